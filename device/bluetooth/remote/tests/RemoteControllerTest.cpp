// The remote-controller page: drive letters over the chosen link, the link choice, opening and closing
// with the classic bridge object, and the press-and-hold RemoteControllerButton.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/bluetooth/Bluetooth.h"
#include "device/bluetooth/remote/RemoteController.h"
#include "device/testing/DeviceTestSupport.h"
#include "platform/bluetooth/SimulatedBoard.h"
#include "platform/core/objects/GameObject.h"
#include "platform/ui/events/EventData.h"

namespace KIVO {
namespace {

using engine::bluetooth::BluetoothSimulator;
using engine::bluetooth::SimulatedBoard;
using testing::DeviceTest;

// Runs the real page and its manager against simulated boards, with clicks raised by invoking the
// buttons' events directly.
class RemoteControllerTest : public DeviceTest {
 protected:
  // A page beneath, as the lobby is, so that back has somewhere to go.
  void SetUp() override {
    DeviceTest::SetUp();
    ASSERT_NE(Open(FRAME_KEY::PAGE_LEARNING_MAIN, {}), nullptr);
  }
  // Gives null when opening fails or yields another frame type, so the tests assert the result
  // before using it.
  Page_RemoteController* OpenPage() {
    return dynamic_cast<Page_RemoteController*>(Open(FRAME_KEY::PAGE_REMOTE_CONTROLLER, {}));
  }
  static BluetoothManager* ManagerOf(Page_RemoteController* page) { return page->GetComponent<BluetoothManager>(); }
  // True only when the panel and the background are both active; a false result therefore shows
  // that at least one is hidden, not that both are.
  static bool ChoiceShown(Page_RemoteController* page) {
    return page->gmo_bluetoothSelect->activeSelf() && page->btn_background->gameObject()->activeSelf();
  }
  // Searches by name on each call, so a null result serves as the proof that the connector is
  // gone.
  static engine::GameObject* Connector() { return engine::GameObject::Find(BluetoothManager::CONNECTOR_NAME); }
};

// The page is open and its manager initialized, yet no link is chosen, so the letters stop at the
// manager: the board gets nothing and no popup complains.
TEST_F(RemoteControllerTest, DriveButtonsSendNothingBeforeALinkIsChosen) {
  SimulatedBoard& board = BluetoothSimulator::AddBoard("Car", "AA:01");
  Page_RemoteController* page = OpenPage();
  ASSERT_NE(page, nullptr);
  for (auto* button : {page->btn_forward.Get(), page->btn_backward.Get(), page->btn_right.Get(), page->btn_left.Get(),
                       page->btn_stop.Get()})
    button->onClick.Invoke();
  Frames(2);
  EXPECT_TRUE(board.received.empty());
  EXPECT_TRUE(PopupKeys().empty());
}

TEST_F(RemoteControllerTest, TheLinkChoicesHideThePanelAndStartTheRightLink) {
  SimulatedBoard& board = BluetoothSimulator::AddBoard("Car", "AA:01");
  Page_RemoteController* page = OpenPage();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(ChoiceShown(page));
  page->btn_bluetooth->onClick.Invoke();
  EXPECT_TRUE(ChoiceShown(page));
  // A tap on the background closes the choice without making one, which is why the chosen link is
  // still null below.
  page->btn_background->onClick.Invoke();
  EXPECT_FALSE(ChoiceShown(page));
  EXPECT_EQ(ManagerOf(page)->GetBluetooth(), nullptr);

  page->btn_bluetooth->onClick.Invoke();
  page->btn_version4->onClick.Invoke();
  EXPECT_FALSE(ChoiceShown(page));
  // The chosen link is compared with the one held for that version, which proves that the button
  // picked the right kind.
  EXPECT_EQ(ManagerOf(page)->GetBluetooth(), ManagerOf(page)->GetBluetooth(Bluetooth::VERSION::VERSION_4));
  ASSERT_TRUE(engine::Loop::RunUntil(
      [&] { return PopupKeys() == std::vector<FRAME_KEY>{FRAME_KEY::POPUP_BLUETOOTH_VERSION_4_SHOW_DEVICES}; }, 120));
  // The device list has to be gone before the second choice, and the half second gives it time to
  // close.
  Manager().CloseAllPopups();
  Seconds(0.5);

  // Set before the version 2 button is pressed, because the simulator makes this pick when the
  // device list is shown.
  BluetoothSimulator::PickOnShow("AA:01");
  page->btn_bluetooth->onClick.Invoke();
  page->btn_version2->onClick.Invoke();
  EXPECT_FALSE(ChoiceShown(page));
  EXPECT_EQ(ManagerOf(page)->GetBluetooth(), ManagerOf(page)->GetBluetooth(Bluetooth::VERSION::VERSION_2));
  ASSERT_TRUE(engine::Loop::RunUntil([&] { return ManagerOf(page)->IsBluetoothConnected(); }, 120));
  const std::vector<std::pair<DesignSystem::CustomButton*, std::string>> drives = {
      {page->btn_forward.Get(), "f\n"}, {page->btn_backward.Get(), "b\n"}, {page->btn_right.Get(), "r\n"},
      {page->btn_left.Get(), "l\n"}, {page->btn_stop.Get(), "s\n"}};
  for (const auto& [button, bytes] : drives) {
    // Cleared before each press, so the comparison also fails if a button sends twice or an
    // earlier letter arrives late.
    board.received.clear();
    button->onClick.Invoke();
    EXPECT_EQ(board.received, std::vector<std::string>{bytes});
  }
}

TEST_F(RemoteControllerTest, ClosingThePageDisconnectsAndRemovesTheConnector) {
  SimulatedBoard& board = BluetoothSimulator::AddBoard("Car", "AA:01");
  Page_RemoteController* page = OpenPage();
  ASSERT_NE(page, nullptr);
  BluetoothSimulator::PickOnShow("AA:01");
  // The event is invoked directly, so the choice works here without the panel having been opened
  // first.
  page->btn_version2->onClick.Invoke();
  ASSERT_TRUE(engine::Loop::RunUntil([&] { return board.isLinked(); }, 120));
  engine::GameObject* first = Connector();
  ASSERT_NE(first, nullptr);
  page->btn_back->onClick.Invoke();
  // Gives the page time to close; the link, the connector and the page beneath are checked only
  // afterwards.
  Seconds(1);
  EXPECT_FALSE(board.isLinked());
  EXPECT_EQ(Connector(), nullptr);
  EXPECT_EQ(Manager().KeyOf(Manager().CurrentPage()), FRAME_KEY::PAGE_LEARNING_MAIN);

  // A second visit must build a connector again, which shows that closing leaves the page usable.
  // The old pointer is not compared, since its object is gone and the address may be reused.
  page = OpenPage();
  ASSERT_NE(page, nullptr);
  page->btn_version2->onClick.Invoke();
  Frames(2);
  ASSERT_NE(Connector(), nullptr);
}

// Runs the component alone, without a page or a link, and calls its pointer handlers by hand for
// both colour types.
TEST_F(RemoteControllerTest, ARemoteControllerButtonSendsOncePerPressWithItsPressedColour) {
  for (auto [type, pressed] : {std::pair{RemoteControllerButton::Color_TYPE::PURPLE,
                                         RemoteControllerButton::PRESSED_COLOR_PURPLE},
                               std::pair{RemoteControllerButton::Color_TYPE::GREEN,
                                         RemoteControllerButton::PRESSED_COLOR_GREEN}}) {
    engine::GameObject* object = engine::GameObject::Create("btn_drive");
    // The image is added before the button because the button's Awake looks for it on the same
    // object.
    engine::Image* image = object->AddComponent<engine::Image>();
    auto* button = object->AddComponent<RemoteControllerButton>();
    button->colorType = type;
    int sent = 0;
    button->onClicked.AddListener([&] { ++sent; });
    engine::PointerEventData data;
    button->OnPointerDown(data);
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(image->color, pressed);
    Seconds(1);  // held: nothing more
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(image->color, pressed);
    button->OnPointerUp(data);
    EXPECT_EQ(image->color, engine::Color(1, 1, 1, 1));
    // A new press after the release counts again, taking the total from 1 to 2.
    button->OnPointerDown(data);
    EXPECT_EQ(sent, 2);
  }
  // Pins the purple constant to its numbers, since the loop above compares the image only with the
  // constant itself and would accept a changed value.
  EXPECT_EQ(RemoteControllerButton::PRESSED_COLOR_PURPLE, engine::Color(240 / 255.f, 236 / 255.f, 1, 1));
}

}  // namespace
}  // namespace KIVO
