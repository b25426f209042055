// The bridge to the serial half of the closed upload plugin: a component on the object named
// "SerialMonitorPlugin" inside the serial monitor page. The plugin instance is made with the
// component and released with it; the plugin answers the port's state to `SerialMonitorMessage`
// and the board's output to `SerialPrint`, both through the message channel.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/usb/NativePlugin.h"

namespace KIVO {

class SerialMonitorPlugin : public engine::Behaviour {
 public:
  static constexpr const char* OBJECT_NAME = "SerialMonitorPlugin";
  static constexpr const char* PORT_OPENED = "serialPort_opened";
  static constexpr const char* PORT_CLOSED = "serialPort_closed";

  std::function<void()> SerialPortOpen;
  std::function<void()> SerialPortClose;
  std::function<void(const std::string&)> PrintSerial;

  void OpenSerialPort();
  void CloseSerialPort();
  void SetBaudRate(int32_t rate);
  // The text goes as it is, without a line end.
  void WriteBytes(const std::string& text);

  // The plugin's answers: the two port texts, any other ignored; a piece of the board's output.
  void SerialMonitorMessage(const std::string& message);
  void SerialPrint(const std::string& text);

  void Awake() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<engine::usb::NativeObject> pluginInstance;
};

}  // namespace KIVO
