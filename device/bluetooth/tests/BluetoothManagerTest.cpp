// The board messages over each link's rules, the manager's link choice and state event, and the
// chunked transmission with its progress popup on the virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/popups/misc/MiscPopups.h"
#include "blocks/board/hub/GlobalStateManager.h"
#include "blocks/runner/Execution.h"
#include "device/bluetooth/Bluetooth.h"
#include "device/bluetooth/BoardMessage.h"
#include "device/testing/DeviceTestSupport.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"

namespace KIVO {
namespace {

using testing::DeviceTest;

// A link that records what it is asked to send, and when; showing its devices connects it.
class RecordingLink : public Bluetooth {
 public:
  // The manager is a bare pointer that the link does not own, so it must outlive every state
  // report made through it.
  explicit RecordingLink(BluetoothManager* manager) : manager_(manager) {}
  // The time comes from the engine clock at the moment of sending, so the gap between two chunks
  // can be measured afterwards.
  struct Sent {
    std::string text;
    double time;
  };
  std::vector<Sent> sent;
  int disconnects = 0;

  // Showing the devices reports CONNECTED at once, so a test has a working link as soon as the
  // manager initializes this one. The flag is not cleared by Disconnect.
  void Initialize() override { initialized = true; ShowBluetoothDevices(); }
  void Connect() override {}
  // Counts the call and reports the new state to the manager, which lets the tests check both the
  // calls and the events they cause.
  void Disconnect() override {
    ++disconnects;
    manager_->SetBluetoothConnectionState(CONNECTION_STATE::DISCONNECTED);
  }
  // Records the text as it arrives, with no line ending added and no check of the connection. An
  // empty sent list therefore means that the manager held the text back.
  void SendCommand(const std::string& command) override { sent.push_back({command, engine::Time::time()}); }
  void ShowBluetoothDevices() override { manager_->SetBluetoothConnectionState(CONNECTION_STATE::CONNECTED); }
  bool IsInitialized() const override { return initialized; }
  std::string GetBluetoothName() const override { return "Car"; }

  bool initialized = false;

 private:
  BluetoothManager* manager_;
};

// Stands in for an on-screen instrument and keeps the value pairs in order of arrival.
class RecordingInstrument : public IBopliController {
 public:
  std::vector<std::pair<int, int>> received;
  void SetType(int) override {}
  void ReceiveValue(int pre, int cur) override { received.emplace_back(pre, cur); }
};

// Counts change events per sensor, so a test can tell an unchanged reading from one that was set
// again.
struct HubCounts {
  int light = 0, ultra = 0, dust = 0, moisture = 0, humidity = 0, temperature = 0, ir = 0, color = 0;
};

// Gives the tests a manager on a bare object, without a page, and counts the hub's change events.
class BluetoothManagerTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    // Initialize is not called here, so the tests supply their own link or call it themselves.
    manager = engine::GameObject::Create("Manager")->AddComponent<BluetoothManager>();
    // The message test runs SetUp repeatedly. Its expected count of 1 per event holds only if
    // TearDown also discards the listeners added earlier; otherwise one change would be counted
    // several times.
    GlobalStateManager& hub = GlobalStateManager::Instance();
    hub.LightSensorValueChanged.AddListener([this](auto*, const auto&) { ++counts.light; });
    hub.UltraSensorValueChanged.AddListener([this](auto*, const auto&) { ++counts.ultra; });
    hub.DustSensorValueChanged.AddListener([this](auto*, const auto&) { ++counts.dust; });
    hub.MoistureSensorValueChanged.AddListener([this](auto*, const auto&) { ++counts.moisture; });
    hub.HumiditySensorValueChanged.AddListener([this](auto*, const auto&) { ++counts.humidity; });
    hub.TemperatureSensorValueChanged.AddListener([this](auto*, const auto&) { ++counts.temperature; });
    hub.IRSensorValueChanged.AddListener([this](auto*, const auto&) { ++counts.ir; });
    hub.ColorSensorValueChanged.AddListener([this](auto*, const auto&) { ++counts.color; });
  }

  // A recording link, chosen and connected.
  RecordingLink* ChooseRecordingLink() {
    // The link is put in its version slot before the click, so the click picks this one. The
    // manager shares ownership, so the raw pointer returned stays usable while the manager keeps
    // the link.
    auto link = std::make_shared<RecordingLink>(manager);
    RecordingLink* raw = link.get();
    manager->SetBluetooth(Bluetooth::VERSION::VERSION_4, link);
    manager->OnClickBluetooth(Bluetooth::VERSION::VERSION_4);
    return raw;
  }
  // Looks only at the topmost popup and gives null when there is none or when it is of another
  // type.
  Popup_Progress* Progress() {
    std::vector<Frame*> popups = Manager().PopupStack();
    return popups.empty() ? nullptr : dynamic_cast<Popup_Progress*>(popups.back());
  }
  static std::string Label(Popup_Progress* p) { return p->text_progressLabel->text; }
  static bool OkShown(Popup_Progress* p) { return p->button_OK->gameObject()->activeSelf(); }

  BluetoothManager* manager = nullptr;
  HubCounts counts;
};

// One message with its expected result. There are ten readings but eight counters, because red,
// green and blue are three readings that share one event.
struct MessageCase {
  const char* text;
  BOARD_MESSAGE_RULES rules;
  bool execution;
  // Expected hub readings afterwards: light, ultra, dust, moisture, humidity, temperature, ir, r, g, b.
  std::vector<float> values;
  // Expected change events: light, ultra, dust, moisture, humidity, temperature, ir, colour.
  std::vector<int> events;
};

TEST_F(BluetoothManagerTest, BoardMessagesFollowEachLinksRules) {
  using R = BOARD_MESSAGE_RULES;
  // The counters show changes and not messages. "c_10_20_30" on a fresh hub changes three channels
  // and fires the colour event three times, while "c_10_0_30" leaves green at 0 and fires it
  // twice. "c_10_20" lacks a channel and changes nothing at all, while extra fields, as in
  // "u_25_99_98", are ignored.
  const std::vector<MessageCase> cases = {
      {"u_25", R::LE, false, {0, 25, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0}},
      {"p_100", R::LE, false, {100, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0}},
      {"m_7", R::LE, false, {0, 0, 0, 7, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 0, 0}},
      {"t_-3", R::LE, false, {0, 0, 0, 0, 0, -3, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1, 0, 0}},
      {"h_55", R::LE, false, {0, 0, 0, 0, 55, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 0, 0, 0}},
      {"d_12", R::LE, false, {0, 0, 12, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0, 0, 0}},
      {"i_1", R::LE, false, {0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 1, 0}},
      {"c_10_20_30", R::LE, false, {0, 0, 0, 0, 0, 0, 0, 10, 20, 30}, {0, 0, 0, 0, 0, 0, 0, 3}},
      {"c_10_0_30", R::LE, false, {0, 0, 0, 0, 0, 0, 0, 10, 0, 30}, {0, 0, 0, 0, 0, 0, 0, 2}},
      {"u_ 42 ", R::LE, false, {0, 42, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0}},
      {"u_42\r", R::LE, false, {0, 42, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0}},
      {"u_25_99_98", R::LE, false, {0, 25, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0}},
      {"c_10_20", R::LE, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"u", R::LE, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"U_25", R::LE, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"x_25", R::LE, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"", R::LE, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"uu_25", R::LE, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
      // Not a number, or beyond 32 bits: 0, which changes nothing on a fresh hub.
      {"u_abc", R::LE, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"u_4294967296", R::LE, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"u_2147483647", R::LE, false, {0, 2147483647.f, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0}},
      // Classic: c as light and u, only while an Execution exists; everything else ignored.
      {"c_120", R::CLASSIC, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"c_120", R::CLASSIC, true, {120, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0}},
      {"c_10_20_30", R::CLASSIC, true, {10, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0}},
      {"u_25", R::CLASSIC, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"u_ 25\r", R::CLASSIC, true, {0, 25, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0}},
      {"u", R::CLASSIC, true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"p_100", R::CLASSIC, true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"t_20", R::CLASSIC, true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"C_120", R::CLASSIC, true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const MessageCase& c : cases) {
    // All cases share one test body, so the trace names the message, the rules and the Execution
    // state when one fails.
    SCOPED_TRACE(std::string(c.text) + (c.rules == R::LE ? " over LE" : " over classic") +
                 (c.execution ? " with an Execution" : ""));
    // The fixture is already set up when the body starts, so each round tears down first. The last
    // round leaves one set-up fixture for the framework's own TearDown.
    TearDown();
    // The counters belong to the fixture object, which lives through the whole test, so SetUp
    // alone would not reset them.
    counts = {};
    SetUp();
    engine::GameObject* runner = nullptr;
    if (c.execution) runner = engine::GameObject::Create("Execution");
    if (runner) runner->AddComponent<Execution>();
    // Handed straight to the parser, so no link is needed and the rules come from the case alone.
    HandleBoardMessage(c.text, c.rules, manager);
    GlobalStateManager& hub = GlobalStateManager::Instance();
    // Every reading is compared, not just the one addressed, so a message that spills over into
    // another sensor fails too.
    EXPECT_EQ((std::vector<float>{hub.LightSensorValue(), hub.UltraSensorValue(), hub.DustSensorValue(),
                                  hub.MoistureSensorValue(), hub.HumiditySensorValue(),
                                  hub.TemperatureSensorValue(), hub.IRSensorValue(), hub.ColorSensorValueR(),
                                  hub.ColorSensorValueG(), hub.ColorSensorValueB()}),
              c.values);
    EXPECT_EQ((std::vector<int>{counts.light, counts.ultra, counts.dust, counts.moisture, counts.humidity,
                                counts.temperature, counts.ir, counts.color}),
              c.events);
  }
}

// The five messages sent before the check leave two pairs. The first comes before an instrument is
// registered, "z_3" lacks its second value, and the last arrives under the classic rules.
// "z_3_5_7" counts as 3 and 5, its third value being ignored.
TEST_F(BluetoothManagerTest, TouchPinMessagesReachTheRegisteredInstrumentOnlyOverLE) {
  HandleBoardMessage("z_0_1", BOARD_MESSAGE_RULES::LE, manager);  // nothing registered: ignored
  auto* instrument = engine::GameObject::Create("Instrument")->AddComponent<RecordingInstrument>();
  GlobalStateManager::Instance().SetBopliController(instrument);
  HandleBoardMessage("z_0_1", BOARD_MESSAGE_RULES::LE, manager);
  HandleBoardMessage("z_3_5_7", BOARD_MESSAGE_RULES::LE, manager);
  HandleBoardMessage("z_3", BOARD_MESSAGE_RULES::LE, manager);
  HandleBoardMessage("z_1_2", BOARD_MESSAGE_RULES::CLASSIC, manager);
  // Checked before the instrument is destroyed, because the pointer must not be read after that.
  EXPECT_EQ(instrument->received, (std::vector<std::pair<int, int>>{{0, 1}, {3, 5}}));
  engine::Object::Destroy(instrument->gameObject());
  // Gives the destruction a frame to take effect before the next message.
  Frames(1);
  HandleBoardMessage("z_4_5", BOARD_MESSAGE_RULES::LE, manager);  // a destroyed one reads as none
}

// Follows the event count through a life cycle: connecting makes it 1, and reporting CONNECTED
// again adds nothing. Choosing the same kind again disconnects and reconnects, which makes it 3.
TEST_F(BluetoothManagerTest, ChoosingALinkDropsThePreviousOneAndTheStateEventFiresOnChanges) {
  int changes = 0;
  manager->BluetoothConnectionStateChanged.AddListener([&] { ++changes; });
  EXPECT_EQ(manager->GetBluetoothName(), "Bluetooth");
  EXPECT_EQ(manager->GetBluetooth(), nullptr);
  manager->SendString("f");  // no link: nothing, no failure
  RecordingLink* first = ChooseRecordingLink();
  EXPECT_TRUE(manager->IsBluetoothConnected());
  EXPECT_EQ(manager->GetBluetoothName(), "Car");
  // The manager is already connected, so this repeat must not raise the event.
  manager->SetBluetoothConnectionState(Bluetooth::CONNECTION_STATE::CONNECTED);
  EXPECT_EQ(changes, 1);
  manager->SendString("f");
  ASSERT_EQ(first->sent.size(), 1u);
  EXPECT_EQ(first->sent[0].text, "f");
  // The same kind again: the first link is disconnected before it is shown again.
  manager->OnClickBluetooth(Bluetooth::VERSION::VERSION_4);
  EXPECT_EQ(first->disconnects, 1);
  EXPECT_EQ(changes, 3);
  manager->Disconnect();
  // The recording link is still read after the manager has let go of its choice, which relies on
  // the link staying in its version slot.
  EXPECT_EQ(first->disconnects, 2);
  EXPECT_EQ(manager->GetBluetooth(), nullptr);
  EXPECT_EQ(manager->GetBluetoothName(), "Bluetooth");
  // With no link chosen the call has nothing to reach, so the count of disconnects stays at 2.
  manager->Disconnect();
  EXPECT_EQ(first->disconnects, 2);
}

// Looks the links up by version, which works without choosing or connecting one.
TEST_F(BluetoothManagerTest, InitializeAgainReplacesTheLinks) {
  manager->Initialize();
  Bluetooth* classic = manager->GetBluetooth(Bluetooth::VERSION::VERSION_2);
  ASSERT_NE(classic, nullptr);
  ASSERT_NE(manager->GetBluetooth(Bluetooth::VERSION::VERSION_4), nullptr);
  // A second call must build new links and not keep the old ones; the page makes such a call
  // whenever it opens.
  manager->Initialize();
  EXPECT_NE(manager->GetBluetooth(Bluetooth::VERSION::VERSION_2), classic);
}

// A text to transmit and the pieces the link should receive, in order.
struct ChunkCase {
  const char* text;
  std::vector<std::string> chunks;
};

// A chunk ends just after its third underscore, and what remains goes out last. "a_b_c_d_e" gives
// "a_b_c_" and then "d_e". A text that ends exactly on a chunk border still sends its remainder,
// so "a_b_c_" is followed by an empty string, and an empty text sends one empty string.
TEST_F(BluetoothManagerTest, ChunkedTransmissionSendsThreeUnderscoresAtATimeOnTheClock) {
  const std::vector<ChunkCase> cases = {
      {"a_b_c_d_e", {"a_b_c_", "d_e"}},
      {"x_y", {"x_y"}},
      {"a_b_c_", {"a_b_c_", ""}},
      {"a_b_c_d_e_f_", {"a_b_c_", "d_e_f_", ""}},
      {"", {""}},
  };
  for (const ChunkCase& c : cases) {
    SCOPED_TRACE(c.text);
    TearDown();
    SetUp();
    RecordingLink* link = ChooseRecordingLink();
    manager->SendCommand(c.text);
    // The popup needs a moment to open; it is looked up once here and read again after the
    // transmission ends.
    Frames(2);
    Popup_Progress* popup = Progress();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->text_progressTitle->text, "Ready");
    ASSERT_TRUE(engine::Loop::RunUntil([&] { return !manager->IsSending(); }, 600));
    // Asserted and not just expected, because the loop below indexes both lists with the same
    // counter.
    ASSERT_EQ(link->sent.size(), c.chunks.size());
    for (size_t i = 0; i < c.chunks.size(); ++i) {
      EXPECT_EQ(link->sent[i].text, c.chunks[i]);
      // Each chunk follows the previous one after its length times 0.03 s (to the frame).
      if (i > 0) {
        // "a_b_c_" has 6 characters, so the next chunk is due 0.18 s later. Sending happens on
        // frame steps, so one frame of 1/60 s is allowed, plus a little for rounding.
        EXPECT_NEAR(link->sent[i].time - link->sent[i - 1].time, c.chunks[i - 1].size() * 0.03, 1.0 / 60 + 1e-6);
      }
    }
    EXPECT_FLOAT_EQ(popup->slider_progress->value(), 100);
    EXPECT_EQ(Label(popup), "Complete");
    EXPECT_TRUE(OkShown(popup));
  }
  // The five-field text: the percentage and label after the first chunk, while the second waits.
  TearDown();
  SetUp();
  RecordingLink* link = ChooseRecordingLink();
  manager->SendCommand("ab_cd_ef_gh_ij");
  // Stops as soon as the second chunk is recorded, while the popup still shows the progress of the
  // first.
  ASSERT_TRUE(engine::Loop::RunUntil([&] { return link->sent.size() == 2; }, 600));
  Popup_Progress* popup = Progress();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(link->sent[0].text, "ab_cd_ef_");
  EXPECT_EQ(link->sent[1].text, "gh_ij");
  // The first chunk has 9 characters, which makes the wait 0.27 s.
  EXPECT_NEAR(link->sent[1].time - link->sent[0].time, 9 * 0.03, 1.0 / 60 + 1e-6);
  // The 14 characters are measured against position 8, the zero-based place of the third
  // underscore, and not against the 9 characters sent. 8 / 14 is 0.571, which is cut down to 57.
  EXPECT_FLOAT_EQ(popup->slider_progress->value(), 57);  // floor(8 / 14 * 100)
  EXPECT_EQ(Label(popup), "Sent 57%");
  // The OK button stays hidden while chunks remain, and appears on completion or failure.
  EXPECT_FALSE(OkShown(popup));
}

TEST_F(BluetoothManagerTest, AnEFromTheBoardStopsTheTransmissionAndALaterOneDoesNothing) {
  RecordingLink* link = ChooseRecordingLink();
  // Nine fields make three chunks, so stopping after the second leaves "g_h_i" unsent.
  manager->SendCommand("a_b_c_d_e_f_g_h_i");
  ASSERT_TRUE(engine::Loop::RunUntil([&] { return link->sent.size() == 2; }, 600));
  Popup_Progress* popup = Progress();
  ASSERT_NE(popup, nullptr);
  HandleBoardMessage("e", BOARD_MESSAGE_RULES::LE, manager);
  EXPECT_FALSE(manager->IsSending());
  EXPECT_EQ(Label(popup), "Failed");
  EXPECT_TRUE(OkShown(popup));
  // Far longer than the 0.18 s due after a 6-character chunk, so a third chunk would have gone out
  // by now if the stop had not held.
  Seconds(2);
  EXPECT_EQ(link->sent.size(), 2u);
  // A marker text: a later stop that still wrote to the popup would replace it.
  popup->SetProgressLabel("untouched");
  HandleBoardMessage("e", BOARD_MESSAGE_RULES::CLASSIC, manager);
  manager->StopSendCommand();
  EXPECT_EQ(Label(popup), "untouched");
  // After the popup is closed and gone, an "e" reaches nothing.
  Manager().CloseAllPopups();
  // Lets the popup disappear completely. The local pointer must not be used from here on; the last
  // message only has to pass without failing.
  Seconds(1);
  HandleBoardMessage("e", BOARD_MESSAGE_RULES::LE, manager);
}

// Covers three ways to lack a link: none chosen, one chosen but disconnected, and one that drops
// midway. In each case the popup ends on "Failed" with its OK button shown or the sending held
// back.
TEST_F(BluetoothManagerTest, ATransmissionWithoutAWorkingLinkFailsAtOnce) {
  manager->SendCommand("a_b_c_d");  // no link at all
  // The failure shows within a few frames, without the waiting time that a sent chunk would bring.
  Frames(3);
  Popup_Progress* popup = Progress();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(manager->IsSending());
  EXPECT_EQ(Label(popup), "Failed");
  EXPECT_TRUE(OkShown(popup));
  // Nothing was sent, so the bar must still stand at its start.
  EXPECT_FLOAT_EQ(popup->slider_progress->value(), 0);
  Manager().CloseAllPopups();
  Seconds(1);

  RecordingLink* link = ChooseRecordingLink();
  // The state is set on the manager directly, so the link stays chosen and its own Disconnect is
  // not called.
  manager->SetBluetoothConnectionState(Bluetooth::CONNECTION_STATE::DISCONNECTED);  // chosen, not connected
  manager->SendCommand("a_b_c_d");
  Frames(3);
  EXPECT_TRUE(link->sent.empty());
  ASSERT_NE(Progress(), nullptr);
  EXPECT_EQ(Label(Progress()), "Failed");
  Manager().CloseAllPopups();
  Seconds(1);

  // A link that drops during the transmission stops it in the same way.
  manager->SetBluetoothConnectionState(Bluetooth::CONNECTION_STATE::CONNECTED);
  // Splits into "a_b_c_", "d_e_f_" and "g"; the drop comes after the first, so two chunks are
  // still waiting.
  manager->SendCommand("a_b_c_d_e_f_g");
  ASSERT_TRUE(engine::Loop::RunUntil([&] { return link->sent.size() == 1; }, 600));
  manager->SetBluetoothConnectionState(Bluetooth::CONNECTION_STATE::DISCONNECTED);
  // The second chunk would be due after 0.18 s, so a full second proves that it was held back and
  // not just late.
  Seconds(1);
  EXPECT_EQ(link->sent.size(), 1u);
  EXPECT_FALSE(manager->IsSending());
  ASSERT_NE(Progress(), nullptr);
  EXPECT_EQ(Label(Progress()), "Failed");
  EXPECT_TRUE(OkShown(Progress()));
}

}  // namespace
}  // namespace KIVO
