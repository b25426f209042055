// The classic link against simulated boards: the "BtConnector" object, the system picker, the
// connection behind the waiting popup, newline-ended ASCII both ways, a board that is off and a drop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks/board/hub/GlobalStateManager.h"
#include "blocks/runner/Execution.h"
#include "device/bluetooth/Bluetooth.h"
#include "device/bluetooth/classic/BluetoothVersion2.h"
#include "device/testing/DeviceTestSupport.h"
#include "platform/bluetooth/SimulatedBoard.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Scene.h"

namespace KIVO {
namespace {

using engine::bluetooth::BluetoothSimulator;
using engine::bluetooth::SimulatedBoard;
using testing::BluetoothLinkTest;

constexpr const char* ADDRESS = "00:11:22:33:44:55";

// Drives the link through the manager, as the screen does, with the simulator standing behind the
// picker and the board.
class BluetoothVersion2Test : public BluetoothLinkTest {
 protected:
  // An object waiting for destruction may still be among the scene's roots, so it is left out of
  // the count.
  static int Connectors() {
    int n = 0;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene()->GetRootGameObjects())
      if (root->name == BluetoothManager::CONNECTOR_NAME && !root->isDestroyPending()) ++n;
    return n;
  }
  // The pick has to be arranged first, because the choice of version is what leads to the picker
  // being shown.
  void ChooseClassicAndPick(const char* address) {
    BluetoothSimulator::PickOnShow(address);
    manager->OnClickBluetooth(Bluetooth::VERSION::VERSION_2);
  }
};

TEST_F(BluetoothVersion2Test, TheConnectorIsCreatedOnceAndPlacedLast) {
  engine::GameObject::Create("Later");
  manager->OnClickBluetooth(Bluetooth::VERSION::VERSION_2);
  std::vector<engine::GameObject*> roots = engine::SceneManager::GetActiveScene()->GetRootGameObjects();
  ASSERT_FALSE(roots.empty());
  EXPECT_EQ(roots.back()->name, "BtConnector");
  EXPECT_NE(roots.back()->GetComponent<engine::bluetooth::BluetoothAdapter>(), nullptr);
  Frames(2);
  EXPECT_TRUE(manager->GetBluetooth()->IsInitialized());
  // The second choice initializes again while the connector exists and must reuse it.
  manager->OnClickBluetooth(Bluetooth::VERSION::VERSION_2);
  Frames(2);
  EXPECT_EQ(Connectors(), 1);
  manager->Disconnect();
  manager->DestroyConnector();
  Frames(1);
  EXPECT_EQ(Connectors(), 0);
}

// Covers three stages on one connection: messages without an Execution, messages with one, and the
// app's own sends.
TEST_F(BluetoothVersion2Test, ThePickedBoardConnectsAndTheFirstStepClosesTheWaitingPopup) {
  SimulatedBoard& board = BluetoothSimulator::AddBoard("HC-06", ADDRESS);
  board.ScriptLines({{100, "c_120"}, {200, "u_25"}, {300, "p_100"}});
  ChooseClassicAndPick(ADDRESS);
  ASSERT_TRUE(engine::Loop::RunUntil([&] { return !PopupKeys().empty(); }, 30));
  EXPECT_EQ(PopupKeys(), std::vector<FRAME_KEY>{FRAME_KEY::POPUP_BLUETOOTH_WAITING});
  ASSERT_TRUE(engine::Loop::RunUntil([&] { return manager->IsBluetoothConnected(); }, 120));
  // ManageConnection reports the connection and closes the popups in the same step, so no extra
  // frame is needed here.
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_EQ(stateChanges, 1);
  EXPECT_EQ(manager->GetBluetoothName(), "HC-06");
  Seconds(0.5);
  // No block list runner: the classic rules change nothing.
  GlobalStateManager& hub = GlobalStateManager::Instance();
  // The scripted c_120 and u_25 have arrived by now, but the classic rules take them only while an
  // Execution exists.
  EXPECT_EQ(hub.LightSensorValue(), 0);
  EXPECT_EQ(hub.UltraSensorValue(), 0);

  engine::GameObject::Create("Execution")->AddComponent<Execution>();
  board.SendNow("c_120");
  // The space before the number and the trailing carriage return must not spoil the value: the hub
  // is expected to read 25.
  board.SendNow("u_ 25\r");
  board.SendNow("");
  board.SendNow("p_100");
  // Four lines were sent and the routine reads at most one per frame, so six frames leave a
  // margin.
  Frames(6);
  EXPECT_EQ(hub.LightSensorValue(), 120);
  EXPECT_EQ(hub.UltraSensorValue(), 25);

  board.received.clear();
  manager->SendString("s");
  manager->SendString("é");
  // "é" is two bytes in UTF-8 but one character, so it goes out as a single "?" before the line
  // feed.
  EXPECT_EQ(board.received, (std::vector<std::string>{"s\n", "?\n"}));
  // The literal is split because "b" is a hexadecimal digit and would otherwise be read as part of
  // the \xAC escape. The three bytes E2 82 AC form one character: the first gives "?" and the
  // other two are skipped.
  EXPECT_EQ(BluetoothVersion2::ToAscii("a\xE2\x82\xAC" "b"), "a?b");
}

TEST_F(BluetoothVersion2Test, ABoardThatIsOffShowsTheAlertWithoutAStateChange) {
  SimulatedBoard& board = BluetoothSimulator::AddBoard("HC-06", ADDRESS);
  board.SwitchOff();
  ChooseClassicAndPick(ADDRESS);
  // Waits for the alert to be the only popup, since the waiting popup is opened first and has to
  // be gone as well.
  ASSERT_TRUE(engine::Loop::RunUntil(
      [&] { return PopupKeys() == std::vector<FRAME_KEY>{FRAME_KEY::POPUP_ALERT_ONE_BUTTON}; }, 120));
  Frames(5);
  EXPECT_EQ(PopupKeys(), std::vector<FRAME_KEY>{FRAME_KEY::POPUP_ALERT_ONE_BUTTON});
  EXPECT_EQ(stateChanges, 0);
  EXPECT_FALSE(manager->IsBluetoothConnected());
}

TEST_F(BluetoothVersion2Test, ADropEndsTheConnectionQuietlyAndKeepsThePickedDevice) {
  SimulatedBoard& board = BluetoothSimulator::AddBoard("HC-06", ADDRESS);
  ChooseClassicAndPick(ADDRESS);
  ASSERT_TRUE(engine::Loop::RunUntil([&] { return manager->IsBluetoothConnected(); }, 120));
  board.Drop();
  Frames(3);
  EXPECT_FALSE(manager->IsBluetoothConnected());
  // One change for the connection and one for the drop: the routine sees that reading has ended,
  // calls Disconnect and returns, so nothing is reported twice.
  EXPECT_EQ(stateChanges, 2);
  EXPECT_TRUE(PopupKeys().empty());
  // The name comes from the device pointer, which Disconnect leaves set, while the initialized
  // flag is cleared.
  EXPECT_EQ(manager->GetBluetoothName(), "HC-06");
  EXPECT_FALSE(manager->GetBluetooth()->IsInitialized());
}

// With no adapter the ready callback does not run, so the flag stays false, no picker opens and
// the name falls back to the default.
TEST_F(BluetoothVersion2Test, AFailedBluetoothStartShowsNothing) {
  BluetoothSimulator::SetAdapterAvailable(false);
  manager->OnClickBluetooth(Bluetooth::VERSION::VERSION_2);
  Frames(5);
  EXPECT_FALSE(manager->GetBluetooth()->IsInitialized());
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_EQ(manager->GetBluetoothName(), "Bluetooth");
}

}  // namespace
}  // namespace KIVO
