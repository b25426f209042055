/*
 * Passes upload requests to the Android plugin by method name and turns its success text into a
 * call of the stored callback. The plugin object is made by the first call that needs it.
 */
#include "device/upload/ArduinoSketchUploader.h"

#include <utility>

namespace KIVO {

void ArduinoSketchUploader::Awake() {
  RegisterMessageHandler("LogMessage", [this](const std::string& message) { LogMessage(message); });
}

void ArduinoSketchUploader::OnDestroy() {
  if (cachedJavaObject) cachedJavaObject->Release();
  cachedJavaObject.reset();
}

engine::usb::NativeObject& ArduinoSketchUploader::Plugin() {
  if (!cachedJavaObject) cachedJavaObject = engine::usb::NativePlugin::Create(ANDROID_JAVA_CLASS);
  return *cachedJavaObject;
}

void ArduinoSketchUploader::KeepCallback(Callback callback) {
  if (callback) UploadCallback = std::move(callback);
}

void ArduinoSketchUploader::UploadArduino(const std::string& path, int32_t boardId, Callback callback) {
  // Stored before the plugin is called, so an answer finds the callback in place.
  KeepCallback(std::move(callback));
  // The plugin takes the board id first, the reverse of this method's order.
  Plugin().Call("UploadArduino", boardId, path);
}

void ArduinoSketchUploader::UploadEsp8266(const std::string& path, Callback callback) {
  KeepCallback(std::move(callback));
  Plugin().Call("UploadEsp8266", path);
}

void ArduinoSketchUploader::UploadEsp32(const std::string& bootApp, const std::string& bootloader,
                                        const std::string& application, const std::string& partitions,
                                        Callback callback) {
  KeepCallback(std::move(callback));
  Plugin().Call("UploadEsp32", bootApp, bootloader, application, partitions);
}

void ArduinoSketchUploader::ShowNativeErrorAlert() { Plugin().Call("ShowNativeErrorAlert"); }

void ArduinoSketchUploader::LogMessage(const std::string& message) {
  // A prefix test: "result_success 1" matches too. The callback stays stored, so each further
  // match calls it again.
  if (message.rfind(RESULT_SUCCESS, 0) == 0 && UploadCallback) UploadCallback(true);
}

}  // namespace KIVO
