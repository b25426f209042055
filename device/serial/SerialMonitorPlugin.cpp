/*
 * Passes the serial monitor's requests to the native plugin and hands its answers to whoever set
 * the callbacks. Awake creates the plugin object and registers the two message names; requests
 * made before that, or after OnDestroy, do nothing because each one tests the pointer.
 */
#include "device/serial/SerialMonitorPlugin.h"

#include "device/upload/ArduinoSketchUploader.h"

namespace KIVO {

void SerialMonitorPlugin::Awake() {
  pluginInstance = engine::usb::NativePlugin::Create(ArduinoSketchUploader::ANDROID_JAVA_CLASS);
  RegisterMessageHandler("SerialMonitorMessage", [this](const std::string& message) { SerialMonitorMessage(message); });
  RegisterMessageHandler("SerialPrint", [this](const std::string& text) { SerialPrint(text); });
}

void SerialMonitorPlugin::OnDestroy() {
  if (pluginInstance) pluginInstance->Release();
  pluginInstance.reset();
}

void SerialMonitorPlugin::OpenSerialPort() {
  if (pluginInstance) pluginInstance->Call("OpenSerialPort");
}
void SerialMonitorPlugin::CloseSerialPort() {
  if (pluginInstance) pluginInstance->Call("CloseSerialPort");
}
void SerialMonitorPlugin::SetBaudRate(int32_t rate) {
  if (pluginInstance) pluginInstance->Call("SetBaudRate", rate);
}
void SerialMonitorPlugin::WriteBytes(const std::string& text) {
  if (pluginInstance) pluginInstance->Call("WriteBytes", text);
}

void SerialMonitorPlugin::SerialMonitorMessage(const std::string& message) {
  // The match is exact, letter case included, and a known text without a callback set is dropped
  // like an unknown one.
  if (message == PORT_OPENED && SerialPortOpen) SerialPortOpen();
  else if (message == PORT_CLOSED && SerialPortClose) SerialPortClose();
}

void SerialMonitorPlugin::SerialPrint(const std::string& text) {
  if (PrintSerial) PrintSerial(text);
}

}  // namespace KIVO
