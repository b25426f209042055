// The bridge to the closed upload plugin: a scene component on the object "ArduinoSketchUploader",
// whose plugin instance is made on first use and released with the component. The plugin answers
// through the message channel to this object's `LogMessage`; only a "result_success…" answer
// reaches the upload callback.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/usb/NativePlugin.h"

namespace KIVO {

class ArduinoSketchUploader : public engine::Behaviour {
 public:
  // The plugin's class; the same class serves the serial monitor.
  static constexpr const char* ANDROID_JAVA_CLASS = "com.nilotek.plugin.KivoUsbPlugin";
  static constexpr const char* OBJECT_NAME = "ArduinoSketchUploader";
  static constexpr const char* RESULT_SUCCESS = "result_success";

  using Callback = std::function<void(bool)>;
  Callback UploadCallback;

  // A non-empty callback replaces UploadCallback; an empty one keeps the previous one.
  void UploadArduino(const std::string& path, int32_t boardId, Callback callback);
  void UploadEsp8266(const std::string& path, Callback callback);
  void UploadEsp32(const std::string& bootApp, const std::string& bootloader, const std::string& application,
                   const std::string& partitions, Callback callback);
  void ShowNativeErrorAlert();
  // The plugin's answer: "result_success…" calls UploadCallback with true; other texts are ignored.
  void LogMessage(const std::string& message);

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::usb::NativeObject& Plugin();
  void KeepCallback(Callback callback);

  std::unique_ptr<engine::usb::NativeObject> cachedJavaObject;
};

}  // namespace KIVO
