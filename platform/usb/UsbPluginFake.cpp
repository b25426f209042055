/*
 * Plays the device side of the plugin without hardware: it updates its own fields at once and
 * posts the answer a method would give. A scripted answer takes the place of the default, and an
 * empty text, scripted or default, sends nothing. Baud rate changes and writes are therefore
 * silent unless scripted.
 */
#include "platform/usb/UsbPluginFake.h"

namespace engine::usb {

std::shared_ptr<UsbPluginFake> UsbPluginFake::Install(const std::string& className) {
  auto fake = std::make_shared<UsbPluginFake>();
  NativePlugin::Install(className, fake);
  return fake;
}

std::string UsbPluginFake::AnswerFor(const std::string& method, const std::string& fallback) const {
  auto it = answers_.find(method);
  return it == answers_.end() ? fallback : it->second;
}

void UsbPluginFake::Print(const std::string& text) {
  // The port is checked when the text is printed, not when it arrives, so text printed just before
  // a close in the same frame is still delivered.
  if (portOpen) NativePlugin::Answer(serialObject, SERIAL_PRINT_METHOD, text);
}

void UsbPluginFake::OnCall(const NativeCall& call) {
  const std::string& m = call.method;
  auto answer = [&](const std::string& object, const char* method, const std::string& text) {
    if (!text.empty()) NativePlugin::Answer(object, method, text);
  };
  if (m == "UploadArduino" || m == "UploadEsp8266" || m == "UploadEsp32") {
    answer(UPLOAD_OBJECT, UPLOAD_METHOD, AnswerFor(m, "result_success"));
  } else if (m == "OpenSerialPort") {
    // Returns before the scripted answer is looked up, so a script cannot open a missing board.
    if (!boardConnected) return;
    portOpen = true;
    answer(serialObject, SERIAL_STATE_METHOD, AnswerFor(m, "serialPort_opened"));
  } else if (m == "CloseSerialPort") {
    portOpen = false;
    answer(serialObject, SERIAL_STATE_METHOD, AnswerFor(m, "serialPort_closed"));
  } else if (m == "SetBaudRate") {
    if (!call.args.empty())
      if (auto* rate = std::get_if<int32_t>(&call.args[0])) baudRate = *rate;
    answer(serialObject, SERIAL_STATE_METHOD, AnswerFor(m, ""));
  } else if (m == "WriteBytes") {
    if (!call.args.empty())
      if (auto* text = std::get_if<std::string>(&call.args[0])) written.push_back(*text);
    answer(serialObject, SERIAL_PRINT_METHOD, AnswerFor(m, ""));
  } else if (m == "ShowNativeErrorAlert") {
    answer(UPLOAD_OBJECT, UPLOAD_METHOD, AnswerFor(m, ""));
  }
}

}  // namespace engine::usb
