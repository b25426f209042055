// The LE link against simulated boards: the device list, the connection behind the waiting popup, the
// board's notifications and the app's writes, the 5 s time-out and a peer that drops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks/board/hub/GlobalStateManager.h"
#include "device/bluetooth/Bluetooth.h"
#include "device/bluetooth/le/BluetoothVersion4.h"
#include "device/testing/DeviceTestSupport.h"
#include "platform/bluetooth/BluetoothLE.h"
#include "platform/bluetooth/SimulatedBoard.h"
#include "platform/core/objects/GameObject.h"

namespace KIVO {
namespace {

using engine::bluetooth::BluetoothSimulator;
using engine::bluetooth::SimulatedBoard;
using testing::BluetoothLinkTest;

constexpr const char* ADDRESS = "AA:BB:CC:00:00:01";

// Works through the visible list: the helpers find the popup, read its rows and tap them, so the
// tests take the same path as a user.
class BluetoothVersion4Test : public BluetoothLinkTest {
 protected:

  BluetoothVersion4* Link() const {
    return dynamic_cast<BluetoothVersion4*>(manager->GetBluetooth(Bluetooth::VERSION::VERSION_4));
  }
  // The open device list, or null.
  Popup_BluetoothVersion4ShowDevices* DeviceList() {
    // Only the topmost popup is looked at, so the result is null while another popup covers the
    // list.
    std::vector<Frame*> popups = Manager().PopupStack();
    return popups.empty() ? nullptr : dynamic_cast<Popup_BluetoothVersion4ShowDevices*>(popups.back());
  }
  Controller_BluetoothVersion4ShowDevices* ListController() {
    Popup_BluetoothVersion4ShowDevices* list = DeviceList();
    return list ? list->GetComponent<Controller_BluetoothVersion4ShowDevices>() : nullptr;
  }
  // The shown rows as "name address".
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    Popup_BluetoothVersion4ShowDevices* list = DeviceList();
    if (!list) return rows;
    engine::RectTransform* content = list->content.Get();
    // Child 0 is the row template, so the real rows start at 1.
    for (int i = 1; i < content->childCount(); ++i) {
      engine::GameObject* row = content->GetChild(i)->gameObject();
      if (row->isDestroyPending() || !row->activeSelf()) continue;
      std::vector<Typography*> texts = row->GetComponentsInChildren<Typography>(true);
      // at() throws when a row lacks one of the two texts, so a broken template fails the test
      // instead of reading out of range.
      rows.push_back(texts.at(0)->text + " " + texts.at(1)->text);
    }
    return rows;
  }
  void ChooseLE() {
    manager->OnClickBluetooth(Bluetooth::VERSION::VERSION_4);
    ASSERT_TRUE(engine::Loop::RunUntil([&] { return DeviceList() != nullptr; }, 120));
    // The popup can be on the stack before the scan has reported anything. The extra frames give
    // the rows time to appear.
    Frames(3);
  }
  void TapRow(int index) {
    engine::RectTransform* content = DeviceList()->content.Get();
    // Row 0 is child 1, because the template comes first.
    content->GetChild(index + 1)->gameObject()->GetComponent<DesignSystem::CustomButton>()->onClick.Invoke();
  }
  // The ASSERT macros need a function returning void, and a failure leaves only this helper, not
  // the test that called it.
  void Connect() {
    ChooseLE();
    ASSERT_FALSE(Rows().empty());
    TapRow(0);
    ASSERT_TRUE(engine::Loop::RunUntil([&] { return manager->IsBluetoothConnected(); }, 120));
  }
};

// Follows the list through its whole life: the first scan, a repeated report, a refresh and
// closing, with the scan running only while the list is open.
TEST_F(BluetoothVersion4Test, TheDeviceListShowsEachBoardOnceAndAgainAfterRefresh) {
  BluetoothSimulator::AddBoard("HMSoft", ADDRESS);
  SimulatedBoard& other = BluetoothSimulator::AddBoard("Car", "AA:BB:CC:00:00:02");
  other.services = {{"180F", {"2A19"}}};  // no serial service: never listed
  EXPECT_FALSE(Link()->IsInitialized());
  ChooseLE();
  EXPECT_TRUE(Link()->IsInitialized());
  EXPECT_TRUE(engine::bluetooth::BluetoothLE::isScanning());
  EXPECT_EQ(Rows(), std::vector<std::string>{"HMSoft AA:BB:CC:00:00:01"});
  ListController()->OnScanResult(ADDRESS, "HMSoft");  // reported again: still one row
  EXPECT_EQ(Rows().size(), 1u);
  EXPECT_EQ(ListController()->deviceList, std::vector<std::string>{ADDRESS});
  DeviceList()->btn_refresh->onClick.Invoke();
  // The rows are gone in the same frame, because they are detached at once and not only when they
  // are destroyed.
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(ListController()->deviceList.empty());
  Frames(3);
  EXPECT_EQ(Rows(), std::vector<std::string>{"HMSoft AA:BB:CC:00:00:01"});
  // The window slides in from one width to its left and back out on close.
  engine::RectTransform* window = DeviceList()->window.Get();
  DeviceList()->btn_close->onClick.Invoke();
  Frames(2);
  EXPECT_LT(window->anchoredPosition.x, -560);
  // The slide takes 0.15 s, so 0.3 s is enough for the popup to leave the stack.
  Seconds(0.3);
  EXPECT_TRUE(Manager().PopupStack().empty());
  EXPECT_FALSE(engine::bluetooth::BluetoothLE::isScanning());
  EXPECT_EQ(manager->GetBluetoothName(), "Bluetooth");
}

// Covers a whole session: the tap, the waiting popup, messages in both directions and the
// disconnect.
TEST_F(BluetoothVersion4Test, ATappedRowConnectsBehindTheWaitingPopupAndExchangesMessages) {
  SimulatedBoard& board = BluetoothSimulator::AddBoard("HMSoft", ADDRESS);
  board.ScriptLines({{100, "u_25"}, {200, "c_10_20_30"}});
  ChooseLE();
  TapRow(0);
  Frames(1);
  EXPECT_EQ(PopupKeys(), std::vector<FRAME_KEY>{FRAME_KEY::POPUP_BLUETOOTH_WAITING});
  EXPECT_FALSE(board.isLinked()) << "the central is asked only once the waiting popup is open";
  ASSERT_TRUE(engine::Loop::RunUntil([&] { return manager->IsBluetoothConnected(); }, 120));
  Frames(1);
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_EQ(stateChanges, 1);
  EXPECT_EQ(manager->GetBluetoothName(), "HMSoft");
  Seconds(0.5);
  GlobalStateManager& hub = GlobalStateManager::Instance();
  EXPECT_EQ(hub.UltraSensorValue(), 25);
  // Of c_10_20_30 the third value is blue, so 30 shows that the whole colour message was read.
  EXPECT_EQ(hub.ColorSensorValueB(), 30);

  manager->SendString("f");
  manager->SendString("");
  manager->SendString("é");
  // Three sends give two writes, since the empty text is dropped before it reaches the
  // characteristic.
  ASSERT_EQ(board.writes.size(), 2u);
  EXPECT_EQ(board.writes[0].bytes, "f");
  EXPECT_FALSE(board.writes[0].withResponse);
  EXPECT_EQ(board.writes[1].bytes, "\xC3\xA9");  // UTF-8, no line end

  manager->Disconnect();
  EXPECT_EQ(manager->GetBluetoothName(), "Bluetooth");
  EXPECT_EQ(Link()->GetBluetoothName(), "Bluetooth");
  EXPECT_FALSE(manager->IsBluetoothConnected());
  // One change for the connection and one for the disconnect. The peer's own report must not add a
  // third, as the address no longer matches by then.
  EXPECT_EQ(stateChanges, 2);
  EXPECT_TRUE(Link()->IsInitialized()) << "de-initialising finishes later";
  // De-initializing follows the disconnect callback, so the flag and the board's link are checked
  // some frames later.
  Frames(4);
  EXPECT_FALSE(Link()->IsInitialized());
  EXPECT_FALSE(board.isLinked());
}

TEST_F(BluetoothVersion4Test, AServiceInFullLowerCaseFormMatches) {
  EXPECT_EQ(BluetoothVersion4::FullUUID("FFE0"), "0000FFE0-0000-1000-8000-00805F9B34FB");
  EXPECT_TRUE(BluetoothVersion4::IsEqualUUID("0000ffe1-0000-1000-8000-00805f9b34fb", "FFE1"));
  EXPECT_FALSE(BluetoothVersion4::IsEqualUUID("FFE2", "FFE1"));
  SimulatedBoard& board = BluetoothSimulator::AddBoard("HMSoft", ADDRESS);
  // The board offers its service and characteristic only in the long lower-case form, so
  // connecting proves that the link compares identifiers and not plain strings.
  board.services = {{"0000ffe0-0000-1000-8000-00805f9b34fb", {"0000ffe1-0000-1000-8000-00805f9b34fb"}}};
  Connect();
  EXPECT_TRUE(Link()->IsConnected());
}

TEST_F(BluetoothVersion4Test, WithoutAnAnswerIn5SecondsTheAlertShowsAndALateDiscoveryIsIgnored) {
  SimulatedBoard& late = BluetoothSimulator::AddBoard("Slow", ADDRESS);
  // The board answers after 6 s, one second past the limit, so its discovery comes when the
  // attempt has already been given up.
  late.connectDelayMs = 6000;
  ChooseLE();
  TapRow(0);
  // The checks lie on both sides of the 5 s limit: at 4.9 s the attempt is still waiting, and 0.3
  // s later, at about 5.2 s, the alert has replaced the waiting popup.
  Seconds(4.9);
  EXPECT_EQ(PopupKeys(), std::vector<FRAME_KEY>{FRAME_KEY::POPUP_BLUETOOTH_WAITING});
  EXPECT_EQ(manager->GetBluetoothName(), "Slow");
  Seconds(0.3);
  EXPECT_EQ(PopupKeys(), std::vector<FRAME_KEY>{FRAME_KEY::POPUP_ALERT_ONE_BUTTON});
  EXPECT_EQ(manager->GetBluetoothName(), "Bluetooth");
  // This takes the clock to about 7.2 s, beyond the board's 6 s answer. The alert must still be
  // the only popup, with no link and no state change.
  Seconds(2);
  EXPECT_FALSE(manager->IsBluetoothConnected());
  EXPECT_FALSE(late.isLinked());
  EXPECT_EQ(stateChanges, 0);
  EXPECT_EQ(PopupKeys(), std::vector<FRAME_KEY>{FRAME_KEY::POPUP_ALERT_ONE_BUTTON});
}

TEST_F(BluetoothVersion4Test, APeerWithoutTheSerialCharacteristicEndsInTheAlert) {
  SimulatedBoard& board = BluetoothSimulator::AddBoard("Odd", ADDRESS);
  // The service matches, so the board is listed and can be tapped, but FFE2 is not the serial
  // characteristic. The link is never reported connected and the time-out ends the attempt.
  board.services = {{"FFE0", {"FFE2"}}};
  ChooseLE();
  TapRow(0);
  Seconds(5.2);
  EXPECT_EQ(PopupKeys(), std::vector<FRAME_KEY>{FRAME_KEY::POPUP_ALERT_ONE_BUTTON});
  EXPECT_FALSE(manager->IsBluetoothConnected());
}

TEST_F(BluetoothVersion4Test, APeerThatDropsIsReportedDisconnected) {
  SimulatedBoard& board = BluetoothSimulator::AddBoard("HMSoft", ADDRESS);
  Connect();
  board.Drop();
  Frames(2);
  EXPECT_FALSE(manager->IsBluetoothConnected());
  EXPECT_FALSE(Link()->IsConnected());
  // The drop comes from the peer while the address still matches, so it is reported as the second
  // change after the connection.
  EXPECT_EQ(stateChanges, 2);
}

// Choosing the version again while connected must first end the running connection and then offer
// the list anew. The second connection shows that the link can be used again after its own
// shutdown.
TEST_F(BluetoothVersion4Test, ChoosingLETwiceDisconnectsTheFirstAttempt) {
  SimulatedBoard& board = BluetoothSimulator::AddBoard("HMSoft", ADDRESS);
  Connect();
  manager->OnClickBluetooth(Bluetooth::VERSION::VERSION_4);
  EXPECT_FALSE(manager->IsBluetoothConnected());
  EXPECT_FALSE(board.isLinked());
  // The name is back to the default at once, before the new list has opened.
  EXPECT_EQ(manager->GetBluetoothName(), "Bluetooth");
  ASSERT_TRUE(engine::Loop::RunUntil([&] { return DeviceList() != nullptr; }, 120));
  Frames(3);
  EXPECT_EQ(Rows(), std::vector<std::string>{"HMSoft AA:BB:CC:00:00:01"});
  TapRow(0);
  ASSERT_TRUE(engine::Loop::RunUntil([&] { return manager->IsBluetoothConnected(); }, 120));
  manager->SendString("s");
  EXPECT_EQ(board.writes.back().bytes, "s");
}

TEST_F(BluetoothVersion4Test, AnEAfterTheSecondChunkStopsTheTransmission) {
  SimulatedBoard& board = BluetoothSimulator::AddBoard("HMSoft", ADDRESS);
  // The board answers the second chunk with "e", which stops the manager's transmission.
  board.AddAutoReply("d_e_f_", "e");
  Connect();
  manager->SendCommand("a_b_c_d_e_f_g_h_i");
  Seconds(2);
  EXPECT_FALSE(manager->IsSending());
  // The nine parts go out in chunks of three. The stop comes after "d_e_f_", so the last three, g
  // to i, are never written.
  ASSERT_EQ(board.writes.size(), 2u);
  EXPECT_EQ(board.writes[1].bytes, "d_e_f_");
  // The progress popup is still open after the stop; the "e" ends only the sending.
  EXPECT_EQ(PopupKeys(), std::vector<FRAME_KEY>{FRAME_KEY::POPUP_PROGRESS});
}

}  // namespace
}  // namespace KIVO
