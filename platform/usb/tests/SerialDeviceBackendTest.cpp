/*
 * Runs the serial backend against a pseudo-terminal pair, with the test holding the board's end.
 * Answers reach the receiver only while the loop ticks, and bytes cross the pair with a delay, so
 * the round trip waits on conditions with a limit. A second backend on a path that does not exist
 * covers the failing open.
 */
#include "platform/usb/SerialDeviceBackend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include "platform/core/log/Log.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/GameObject.h"

namespace engine::usb {
namespace {

class SerialReceiver : public Behaviour {
 public:
  void Awake() override {
    RegisterMessageHandler("SerialMonitorMessage", [this](const std::string& t) { states.push_back(t); });
    RegisterMessageHandler("SerialPrint", [this](const std::string& t) { printed += t; });
  }
  std::vector<std::string> states;
  std::string printed;
};

// A pseudo-terminal stands in for the board's USB serial port.
class SerialDeviceBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Loop::Reset();
    Log::SetConsoleEnabled(false);
    char name[256] = {};
    ASSERT_EQ(::openpty(&board, &port, name, nullptr, nullptr), 0);
    portPath = name;
    backend = SerialDeviceBackend::Install("kivo.usb.Serial", portPath);
    plugin = NativePlugin::Create("kivo.usb.Serial");
    receiver = GameObject::Create("SerialMonitorPlugin")->AddComponent<SerialReceiver>();
  }
  void TearDown() override {
    plugin.reset();
    // The installed class also holds the backend, so it lives on until the reset below clears the
    // classes.
    backend.reset();
    Loop::Reset();
    ::close(board);
    ::close(port);
  }

  // The kernel moves pty bytes asynchronously: each frame may wait a few ms for them.
  bool TickUntil(const std::function<bool()>& pred, int frames = 100) {
    // At 5 ms per poll, the default 100 frames spend at most half a second waiting for bytes.
    for (int i = 0; i < frames; ++i) {
      if (pred()) return true;
      pollfd p{port, POLLIN, 0};
      ::poll(&p, 1, 5);
      Loop::Tick(0.02);
    }
    return pred();
  }

  int board = -1, port = -1;
  std::string portPath;
  std::shared_ptr<SerialDeviceBackend> backend;
  std::unique_ptr<NativeObject> plugin;
  SerialReceiver* receiver = nullptr;
};

TEST_F(SerialDeviceBackendTest, OpensWritesReadsAndCloses) {
  // Set while closed: the backend keeps the rate and applies it when it opens.
  plugin->Call("SetBaudRate", int32_t{115200});
  plugin->Call("OpenSerialPort");
  ASSERT_TRUE(TickUntil([&] { return !receiver->states.empty(); }));
  EXPECT_EQ(receiver->states[0], "serialPort_opened");
  EXPECT_EQ(backend->baudRate(), 115200);

  plugin->Call("WriteBytes", "f");
  pollfd p{board, POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 1000), 1);
  char c = 0;
  ASSERT_EQ(::read(board, &c, 1), 1);
  EXPECT_EQ(c, 'f');

  ASSERT_EQ(::write(board, "u_25\r\n", 6), 6);
  // The bytes may come in several answers, so the wait is for the whole joined text.
  ASSERT_TRUE(TickUntil([&] { return receiver->printed == "u_25\r\n"; }));

  plugin->Call("CloseSerialPort");
  ASSERT_TRUE(TickUntil([&] { return receiver->states.size() == 2; }));
  EXPECT_EQ(receiver->states[1], "serialPort_closed");
  EXPECT_FALSE(backend->isOpen());
}

TEST_F(SerialDeviceBackendTest, MissingDeviceNeverReportsOpenAndOddRatesAreKeptOut) {
  auto missing = SerialDeviceBackend::Install("kivo.usb.Missing", "/dev/kivo-no-such-port");
  auto other = NativePlugin::Create("kivo.usb.Missing");
  // 12345 is not among the supported rates, so the initial 9600 stays.
  other->Call("SetBaudRate", int32_t{12345});
  EXPECT_EQ(missing->baudRate(), 9600);
  other->Call("OpenSerialPort");
  // An answer would arrive on the next frame, so three are enough to show there is none; both
  // backends would send to this same receiver.
  Loop::RunFrames(3);
  EXPECT_TRUE(receiver->states.empty());
  EXPECT_FALSE(missing->isOpen());
}

}  // namespace
}  // namespace engine::usb
