// A serial class served by a real serial device (Linux termios), for running the shell against a
// board on a USB serial port. Off unless installed: Install(className, "/dev/ttyUSB0"). It speaks the
// same answers as UsbPluginFake's serial half: "serialPort_opened" / "serialPort_closed" to
// `serialObject`."SerialMonitorMessage", and what the board prints to `serialObject`."SerialPrint",
// read without blocking once per frame. Raw 8N1; rates 9600, 19200, 38400, 57600 and 115200.
#pragma once

#include <memory>
#include <string>

#include "platform/core/loop/Loop.h"
#include "platform/usb/NativePlugin.h"

namespace engine::usb {

class SerialDeviceBackend : public NativeClass, public std::enable_shared_from_this<SerialDeviceBackend> {
 public:
  explicit SerialDeviceBackend(std::string devicePath) : devicePath_(std::move(devicePath)) {}
  ~SerialDeviceBackend() override;

  static std::shared_ptr<SerialDeviceBackend> Install(const std::string& className, const std::string& devicePath);

  std::string serialObject = "SerialMonitorPlugin";
  bool isOpen() const { return fd_ >= 0; }
  int baudRate() const { return baudRate_; }

  void OnCall(const NativeCall& call) override;
  // Reads what the device has (never blocks) and forwards it; the installed backend runs this each frame.
  void Poll();

 private:
  void Open();
  void Close();
  bool ApplyBaudRate();

  std::string devicePath_;
  int fd_ = -1;
  int baudRate_ = 9600;
  Loop::HandlerId pollHandler_ = 0;
};

}  // namespace engine::usb
