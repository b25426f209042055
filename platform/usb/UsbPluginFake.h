// The stand-in for the USB upload and serial plugin. Uploads answer "result_success" to
// "ArduinoSketchUploader"."LogMessage"; the serial port answers "serialPort_opened" /
// "serialPort_closed" to `serialObject`."SerialMonitorMessage" and sends board output to
// `serialObject`."SerialPrint". Answers can be scripted per method; nothing is flashed.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/usb/NativePlugin.h"

namespace engine::usb {

class UsbPluginFake : public NativeClass {
 public:
  static constexpr const char* UPLOAD_OBJECT = "ArduinoSketchUploader";
  static constexpr const char* UPLOAD_METHOD = "LogMessage";
  static constexpr const char* SERIAL_STATE_METHOD = "SerialMonitorMessage";
  static constexpr const char* SERIAL_PRINT_METHOD = "SerialPrint";

  // Installs a new fake for className and returns it.
  static std::shared_ptr<UsbPluginFake> Install(const std::string& className);

  // The object that carries the serial bridge.
  std::string serialObject = "SerialMonitorPlugin";
  // A board on the USB port: without one, OpenSerialPort gets no answer.
  bool boardConnected = true;
  int baudRate = 9600;
  bool portOpen = false;

  // Replaces the answer to method (an empty text: no answer).
  void ScriptAnswer(const std::string& method, std::string text) { answers_[method] = std::move(text); }
  // The board prints text; it reaches SerialPrint on the next frame while the port is open.
  void Print(const std::string& text);

  // What the port got through WriteBytes.
  std::vector<std::string> written;

  void OnCall(const NativeCall& call) override;

 private:
  std::string AnswerFor(const std::string& method, const std::string& fallback) const;

  std::map<std::string, std::string> answers_;
};

}  // namespace engine::usb
