/*
 * Drives the classic and LE bridges against simulated boards, with frames advanced by hand through
 * Loop. The tests share a pattern: set up a board, issue a request, check that no callback has
 * fired yet where that matters, then run a bounded number of frames and check what arrived. Boards
 * and adapter state are global, so the fixture resets the loop on both sides of each test.
 * Callbacks capture locals by reference, so these must outlive the frames that may call them.
 */
#include <gtest/gtest.h>

#include "platform/bluetooth/BluetoothClassic.h"
#include "platform/bluetooth/BluetoothLE.h"
#include "platform/bluetooth/SimulatedBoard.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/GameObject.h"

namespace engine::bluetooth {
namespace {

class BluetoothTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Loop::Reset();
    Log::SetConsoleEnabled(false);
  }
  void TearDown() override { Loop::Reset(); }
};

// Coroutine that takes at most one packet per frame and skips empty reads. It sets ended only
// after IsReading turns false, which it notices when it is next resumed. The pointers must stay
// valid until then.
Routine ReadPackets(BluetoothDevice* device, std::vector<std::string>* packets, bool* ended) {
  while (device->IsReading()) {
    if (device->IsDataAvailable()) {
      std::string packet = device->Read();
      if (!packet.empty()) packets->push_back(packet);
    }
    co_yield Routine::NextFrame{};
  }
  *ended = true;
}

TEST_F(BluetoothTest, ClassicPickConnectReadAndSend) {
  SimulatedBoard& board = BluetoothSimulator::AddBoard("HC-06", "00:11:22:33:44:55");
  // Times count from the opening of the link, not from this call: "u_25" is due at once and
  // "c_120" 100 ms later.
  board.ScriptLines({{0, "u_25"}, {100, "c_120"}});
  board.AddAutoReply("a_b_c_", "e");
  auto* adapter = GameObject::Create("BtConnector")->AddComponent<BluetoothAdapter>();
  BluetoothDevice* picked = nullptr;
  adapter->OnDevicePicked.AddListener([&](BluetoothDevice* d) { picked = d; });
  BluetoothSimulator::PickOnShow("00:11:22:33:44:55");
  adapter->ShowDevices();
  EXPECT_EQ(picked, nullptr) << "the pick arrives on a later frame";
  ASSERT_TRUE(Loop::RunUntil([&] { return picked != nullptr; }, 3));
  EXPECT_EQ(picked->Name(), "HC-06");

  std::vector<std::string> packets;
  bool ended = false;
  // 10 is the newline that the classic link adds after each board line; the packets are expected
  // without it.
  picked->endByte = 10;
  picked->SetReadingRoutine([&](BluetoothDevice* d) { return ReadPackets(d, &packets, &ended); });
  picked->Connect();
  ASSERT_TRUE(Loop::RunUntil([&] { return packets.size() == 1; }, 3));
  EXPECT_EQ(packets[0], "u_25");
  // Allows more frames than the first wait because this line is due only 100 ms after the link
  // opened.
  ASSERT_TRUE(Loop::RunUntil([&] { return packets.size() == 2; }, 20));
  EXPECT_EQ(packets[1], "c_120");

  picked->Send("f\n");
  // Checked without running a frame: the send reaches the board within the call. Two bytes means
  // "f\n" arrived as given, with nothing added.
  ASSERT_EQ(board.received.size(), 1u);
  EXPECT_EQ(board.received[0].size(), 2u);
  // Contains the auto-reply trigger, unlike "f\n" before it, so exactly one reply follows, on a
  // later frame.
  picked->Send("a_b_c_");
  ASSERT_TRUE(Loop::RunUntil([&] { return packets.size() == 3; }, 3));
  EXPECT_EQ(packets[2], "e");

  board.Drop();
  // The link state changes at once, but the routine needs another frame to leave its loop, hence
  // the wait below.
  EXPECT_FALSE(picked->IsReading());
  ASSERT_TRUE(Loop::RunUntil([&] { return ended; }, 3)) << "the reading routine sees the end";
}

TEST_F(BluetoothTest, ClassicConnectToASwitchedOffBoardRaisesDeviceOff) {
  SimulatedBoard& board = BluetoothSimulator::AddBoard("HC-06", "AA");
  auto* adapter = GameObject::Create("BtConnector")->AddComponent<BluetoothAdapter>();
  BluetoothDevice* off = nullptr;
  BluetoothDevice* picked = nullptr;
  adapter->OnDevicePicked.AddListener([&](BluetoothDevice* d) { picked = d; });
  adapter->OnDeviceOff.AddListener([&](BluetoothDevice* d) { off = d; });
  BluetoothSimulator::PickOnShow("AA");
  adapter->ShowDevices();
  ASSERT_TRUE(Loop::RunUntil([&] { return picked != nullptr; }, 3));
  // Switched off only after the pick, so that the connect is what fails and not the picker.
  board.SwitchOff();
  picked->Connect();
  ASSERT_TRUE(Loop::RunUntil([&] { return off != nullptr; }, 3));
  EXPECT_EQ(off, picked);
  EXPECT_FALSE(picked->IsReading());

  // A dismissed picker reports nothing.
  picked = nullptr;
  // The first ShowDevices used up the choice, so this one behaves as a dismissed picker.
  adapter->ShowDevices();
  Loop::RunFrames(3);
  EXPECT_EQ(picked, nullptr);
}

// Collects what the LE callbacks report, in arrival order, so that tests can compare whole lists.
struct Central {
  std::vector<std::string> found;
  std::vector<std::string> characteristics;
  std::vector<std::string> notifications;
  std::vector<std::string> disconnected;
};

TEST_F(BluetoothTest, LEScanListsOnlyPeersOfTheServiceOnceEach) {
  BluetoothSimulator::AddBoard("Kit-1", "A1");
  BluetoothSimulator::AddBoard("Other", "B2").services = {{"180F", {"2A19"}}};
  // The same service as FFE0 in its long lowercase form, so the scan has to compare UUIDs by value
  // and not as plain text. B2 fails on its service and D4 because it is off.
  BluetoothSimulator::AddBoard("Kit-2", "C3").services = {{"0000ffe0-0000-1000-8000-00805f9b34fb", {"FFE1"}}};
  BluetoothSimulator::AddBoard("Kit-off", "D4").SwitchOff();
  bool ok = false;
  BluetoothLE::Initialize(true, false, [&] { ok = true; }, nullptr);
  ASSERT_TRUE(Loop::RunUntil([&] { return ok; }, 3));
  Central c;
  BluetoothLE::ScanForPeripheralsWithServices({"FFE0"}, [&](const std::string& a, const std::string&) { c.found.push_back(a); }, false, true);
  // Runs several frames so that a peer reported once per frame would show up as a duplicate.
  Loop::RunFrames(5);
  EXPECT_EQ(c.found, (std::vector<std::string>{"A1", "C3"}));
  BluetoothLE::ScanForPeripheralsWithServices({"FFE0"}, [&](const std::string& a, const std::string&) { c.found.push_back(a); }, false, true);
  Loop::RunFrames(2);
  // Two peers from the first scan plus the same two again make 4.
  EXPECT_EQ(c.found.size(), 4u) << "clearing the list reports each peer again";
  BluetoothLE::StopScan();
}

TEST_F(BluetoothTest, LEConnectSubscribeWriteAndDrop) {
  SimulatedBoard& board = BluetoothSimulator::AddBoard("Kit", "A1");
  // Both lines are due at 0 ms, which checks that they keep their order and arrive as two
  // notifications, not joined into one.
  board.ScriptLines({{0, "u_25"}, {0, "t_30"}});
  Central c;
  BluetoothLE::ConnectToPeripheral(
      "A1", nullptr, nullptr,
      [&](const std::string& address, const std::string& service, const std::string& characteristic) {
        c.characteristics.push_back(characteristic);
        // Subscribes from inside the discovery callback, once the characteristic is known to
        // exist.
        if (IsEqualUUID(service, "FFE0") && IsEqualUUID(characteristic, "FFE1"))
          BluetoothLE::SubscribeCharacteristicWithDeviceAddress(
              address, "FFE0", "FFE1",
              [&](const std::string&, const std::string&, const std::string& bytes) { c.notifications.push_back(bytes); });
      },
      [&](const std::string& address) { c.disconnected.push_back(address); });
  ASSERT_TRUE(Loop::RunUntil([&] { return c.notifications.size() == 2; }, 5));
  EXPECT_EQ(c.notifications, (std::vector<std::string>{"u_25", "t_30"})) << "one message per notification";

  // Has to exist before the write so that it catches the log line.
  LogCapture log;
  bool written = false;
  BluetoothLE::WriteCharacteristic("A1", "FFE0", "FFE1", "f", false, [&](const std::string&) { written = true; });
  // The board has the bytes as soon as the call returns; only the completion callback waits for a
  // later frame.
  EXPECT_EQ(board.received, (std::vector<std::string>{"f"}));
  EXPECT_TRUE(log.Contains("LE write A1 FFE1: f"));
  ASSERT_TRUE(Loop::RunUntil([&] { return written; }, 3));

  board.Drop();
  ASSERT_TRUE(Loop::RunUntil([&] { return !c.disconnected.empty(); }, 3));
  EXPECT_EQ(c.disconnected, (std::vector<std::string>{"A1"}));
}

TEST_F(BluetoothTest, LEPeerWithoutTheCharacteristicNeverReportsItAndLateCallbacksAreDropped) {
  BluetoothSimulator::AddBoard("NoSerial", "N1").services = {{"FFE0", {"FFE2"}}};
  Central c;
  auto onCharacteristic = [&](const std::string&, const std::string&, const std::string& ch) { c.characteristics.push_back(ch); };
  BluetoothLE::ConnectToPeripheral("N1", nullptr, nullptr, onCharacteristic, nullptr);
  Loop::RunFrames(3);
  EXPECT_TRUE(c.characteristics.empty()) << "a peer without FFE1 never calls onCharacteristic";

  BluetoothSimulator::AddBoard("Kit", "A1");
  c.characteristics.clear();
  BluetoothLE::ConnectToPeripheral("A1", nullptr, nullptr, onCharacteristic, nullptr);
  // Same frame as the connect, so the request is still pending and its callbacks must be dropped.
  BluetoothLE::DisconnectPeripheral("A1", nullptr);  // given up before the peer answered
  Loop::RunFrames(3);
  EXPECT_TRUE(c.characteristics.empty());
}

TEST_F(BluetoothTest, LEInitializeReportsOnALaterFrameAndFailsWithoutAnAdapter) {
  std::vector<std::string> seen;
  BluetoothLE::Initialize(true, false, [&] { seen.push_back("ok"); }, [&](const std::string&) { seen.push_back("error"); });
  EXPECT_TRUE(seen.empty());
  // One tick is enough to deliver the result, and the list shows that only one of the two
  // callbacks ran.
  Loop::Tick(0.02);
  EXPECT_EQ(seen, (std::vector<std::string>{"ok"}));
  EXPECT_TRUE(BluetoothLE::isInitialized());
  BluetoothLE::DeInitialize([&] { seen.push_back("deinit"); });
  Loop::Tick(0.02);
  EXPECT_FALSE(BluetoothLE::isInitialized());

  // Stays in force until the loop is reset, which TearDown does, so other tests get a working
  // adapter again.
  BluetoothSimulator::SetAdapterAvailable(false);
  BluetoothLE::Initialize(true, false, [&] { seen.push_back("ok"); }, [&](const std::string&) { seen.push_back("error"); });
  Loop::Tick(0.02);
  EXPECT_EQ(seen, (std::vector<std::string>{"ok", "deinit", "error"}));
  EXPECT_FALSE(BluetoothLE::isInitialized());
}

TEST_F(BluetoothTest, LEWritesKeepTheirResponseFlagAndASlowBoardAnswersLateUnlessWithdrawn) {
  SimulatedBoard& board = BluetoothSimulator::AddBoard("Slow", "S1");
  board.connectDelayMs = 1000;
  bool connected = false;
  BluetoothLE::ConnectToPeripheral("S1", [&](const std::string&) { connected = true; }, nullptr, nullptr, nullptr);
  // 50 ticks of 1/60 s are about 833 ms, short of the 1000 ms delay. The next 20 bring the total
  // to about 1167 ms, past it.
  for (int i = 0; i < 50; ++i) Loop::Tick(1.0 / 60);
  EXPECT_FALSE(connected);
  for (int i = 0; i < 20; ++i) Loop::Tick(1.0 / 60);
  ASSERT_TRUE(connected);
  BluetoothLE::WriteCharacteristic("S1", "FFE0", "FFE1", "f", false, nullptr);
  BluetoothLE::WriteCharacteristic("S1", "FFE0", "FFE1", "b", true, nullptr);
  ASSERT_EQ(board.writes.size(), 2u);
  EXPECT_EQ(board.writes[0].bytes, "f");
  EXPECT_FALSE(board.writes[0].withResponse);
  EXPECT_TRUE(board.writes[1].withResponse);

  // A request withdrawn before the board answers is never answered.
  BluetoothLE::DisconnectPeripheral("S1", nullptr);
  connected = false;
  BluetoothLE::ConnectToPeripheral("S1", [&](const std::string&) { connected = true; }, nullptr, nullptr, nullptr);
  // Lets one frame pass so that the withdrawal hits a request already waiting on the board's
  // delay, not one made in the same frame.
  Loop::Tick(1.0 / 60);
  BluetoothLE::DisconnectPeripheral("S1", nullptr);
  // 90 ticks are 1500 ms, well past the delay, so an answer still pending would have shown up.
  for (int i = 0; i < 90; ++i) Loop::Tick(1.0 / 60);
  EXPECT_FALSE(connected);
  EXPECT_FALSE(board.isLinked());
}

TEST_F(BluetoothTest, ALineSentNowGoesOutOnTheNextBoardStep) {
  SimulatedBoard& board = BluetoothSimulator::AddBoard("Kit", "A1");
  std::vector<std::string> notifications;
  // Needs no UUID check: a default board offers just FFE1 under FFE0.
  BluetoothLE::ConnectToPeripheral(
      "A1", nullptr, nullptr,
      [&](const std::string& address, const std::string&, const std::string&) {
        BluetoothLE::SubscribeCharacteristicWithDeviceAddress(
            address, "FFE0", "FFE1",
            [&](const std::string&, const std::string&, const std::string& bytes) { notifications.push_back(bytes); });
      },
      nullptr);
  // Gives the connect and the subscription time to complete before the line is queued; without a
  // script nothing else is sent.
  Loop::RunFrames(3);
  board.SendNow("u_7");
  // SendNow only queues; the line leaves when the board step runs in the next frame.
  EXPECT_TRUE(notifications.empty());
  Loop::RunFrames(1);
  EXPECT_EQ(notifications, std::vector<std::string>{"u_7"});
}

}  // namespace
}  // namespace engine::bluetooth
