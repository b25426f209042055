/*
 * Serves a native class from a serial device: calls arrive through OnCall, and state changes and
 * received bytes go back as posted answers to serialObject. The port is open exactly while fd_ is
 * not negative, and opening, polling and writing check that first. A frame handler added at
 * installation drives the reading. A rate set while closed is kept and applied by the next open.
 */
#include "platform/usb/SerialDeviceBackend.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/log/Log.h"
#include "platform/usb/UsbPluginFake.h"

namespace engine::usb {
namespace {

// Leaves speed untouched when the rate is unknown, so callers check the result or preset a value.
bool SpeedFor(int rate, speed_t& speed) {
  switch (rate) {
    case 9600: speed = B9600; return true;
    case 19200: speed = B19200; return true;
    case 38400: speed = B38400; return true;
    case 57600: speed = B57600; return true;
    case 115200: speed = B115200; return true;
    default: return false;
  }
}

}  // namespace

std::shared_ptr<SerialDeviceBackend> SerialDeviceBackend::Install(const std::string& className,
                                                                  const std::string& devicePath) {
  auto backend = std::make_shared<SerialDeviceBackend>(devicePath);
  // The handler holds only a weak pointer: a shared one would keep the backend alive, and its
  // destructor, which removes the handler, would not run.
  std::weak_ptr<SerialDeviceBackend> weak = backend;
  backend->pollHandler_ = Loop::AddPhaseHandler(FramePhase::UPDATE, -100, [weak] {
    if (auto b = weak.lock()) b->Poll();
  });
  NativePlugin::Install(className, backend);
  return backend;
}

SerialDeviceBackend::~SerialDeviceBackend() {
  Close();
  if (pollHandler_) Loop::RemovePhaseHandler(pollHandler_);
}

void SerialDeviceBackend::OnCall(const NativeCall& call) {
  const std::string& m = call.method;
  if (m == "OpenSerialPort") {
    Open();
  } else if (m == "CloseSerialPort") {
    Close();
    NativePlugin::Answer(serialObject, UsbPluginFake::SERIAL_STATE_METHOD, "serialPort_closed");
  } else if (m == "SetBaudRate" && !call.args.empty()) {
    if (auto* rate = std::get_if<int32_t>(&call.args[0])) {
      speed_t speed;
      if (!SpeedFor(*rate, speed)) {
        Log::Warning("Serial rate " + std::to_string(*rate) + " is not supported; kept " + std::to_string(baudRate_));
        return;
      }
      baudRate_ = *rate;
      if (isOpen()) ApplyBaudRate();
    }
  } else if (m == "WriteBytes" && !call.args.empty() && isOpen()) {
    if (auto* text = std::get_if<std::string>(&call.args[0])) {
      if (::write(fd_, text->data(), text->size()) < 0) Log::Error("Serial write failed: " + std::string(std::strerror(errno)));
    }
  }
}

void SerialDeviceBackend::Open() {
  if (isOpen()) return;
  // O_NOCTTY keeps the device from becoming the controlling terminal; O_NONBLOCK lets the reads in
  // Poll return at once when no bytes are waiting.
  fd_ = ::open(devicePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd_ < 0) {
    // As with an unplugged board, the port simply never reports open.
    Log::Warning("Cannot open serial device " + devicePath_ + ": " + std::strerror(errno));
    return;
  }
  if (!ApplyBaudRate()) {
    Close();
    return;
  }
  NativePlugin::Answer(serialObject, UsbPluginFake::SERIAL_STATE_METHOD, "serialPort_opened");
}

bool SerialDeviceBackend::ApplyBaudRate() {
  termios tio{};
  speed_t speed = B9600;
  SpeedFor(baudRate_, speed);
  if (::tcgetattr(fd_, &tio) != 0) {
    Log::Warning("Serial device " + devicePath_ + " is not a terminal");
    return false;
  }
  ::cfmakeraw(&tio);
  tio.c_cflag |= CLOCAL | CREAD;
  ::cfsetispeed(&tio, speed);
  ::cfsetospeed(&tio, speed);
  return ::tcsetattr(fd_, TCSANOW, &tio) == 0;
}

void SerialDeviceBackend::Close() {
  if (fd_ >= 0) ::close(fd_);
  // Marks the port closed, so a second Close, such as the destructor's, does not close a
  // descriptor number that may be in use again.
  fd_ = -1;
}

void SerialDeviceBackend::Poll() {
  if (!isOpen()) return;
  char buffer[4096];
  std::string got;
  for (;;) {
    ssize_t n = ::read(fd_, buffer, sizeof buffer);
    // Zero or an error ends the loop; with nothing waiting, read returns -1. The pieces read so
    // far go out as one answer.
    if (n <= 0) break;
    got.append(buffer, static_cast<size_t>(n));
  }
  if (!got.empty()) NativePlugin::Answer(serialObject, UsbPluginFake::SERIAL_PRINT_METHOD, got);
}

}  // namespace engine::usb
