// The remote-controller unit page from its shipped template on the page host, with a simulated classic
// board: nothing is sent before connecting, the five buttons send their letters, holding sends once,
// every refresh reports completion and leaving drops the link and its bridge object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "curriculum/pages/remote/RemoteControllerTemplate.h"
#include "curriculum/player/testing/PageHost.h"
#include "platform/bluetooth/SimulatedBoard.h"
#include "platform/core/loop/Loop.h"
#include "platform/ui/events/EventData.h"

namespace Curriculum {
namespace {

using engine::bluetooth::BluetoothSimulator;
using engine::bluetooth::SimulatedBoard;

// Opens the template as a hosted page and works its buttons; a test brings in its own simulated
// board with AddBoard before opening the page.
class RemotePage : public testing::PageHost {
 protected:
  // The cast gives null when the host opened a page of another type. EXPECT_TRUE only records
  // that, so each test asserts the returned pointer again before using it.
  SubPage_RemoteControllerTemplate* Open() {
    auto* view = dynamic_cast<SubPage_RemoteControllerTemplate*>(OpenKind("remote_controller", Record(R"({"template_key": "remote_controller"})")));
    EXPECT_TRUE(view);
    return view;
  }
  KIVO::BluetoothManager* Bluetooth() const { return page->GetComponent<KIVO::BluetoothManager>(); }
  static engine::GameObject* Connector() { return engine::GameObject::Find(KIVO::BluetoothManager::CONNECTOR_NAME); }
  // Holds the button down for the given number of frames at 1/60 s and then lets go. No frame runs
  // after the release, so callers let time pass before they look at what the board received.
  static void Press(KIVO::RemoteControllerButton* button, int frames) {
    engine::PointerEventData data;
    button->OnPointerDown(data);
    for (int i = 0; i < frames; ++i) engine::Loop::Tick(1.0 / 60);
    button->OnPointerUp(data);
  }
  // The pick of AA:01 is set up before the click that needs it. The wait asks both ends, manager
  // and board, since either alone could report the link first.
  void Connect(SubPage_RemoteControllerTemplate* view, SimulatedBoard& board) {
    BluetoothSimulator::PickOnShow("AA:01");
    view->button_Bluetooth->onClick.Invoke();
    ASSERT_TRUE(Until([&] { return Bluetooth()->IsBluetoothConnected() && board.isLinked(); }, 5));
  }
};

TEST_F(RemotePage, ForwardBeforeConnectingSendsNothing) {
  SimulatedBoard& board = BluetoothSimulator::AddBoard("Car", "AA:01");
  SubPage_RemoteControllerTemplate* view = Open();
  ASSERT_TRUE(view);
  Show();
  Press(view->button_Forward.Get(), 2);
  view->button_Stop->onClick.Invoke();
  Seconds(0.2);
  EXPECT_TRUE(board.received.empty());
  for (const std::string& line : log.Texts()) EXPECT_EQ(line.find("Not Found"), std::string::npos) << line;
}

TEST_F(RemotePage, ConnectedTheFiveButtonsSendTheirLettersAndHoldingSendsOnce) {
  SimulatedBoard& board = BluetoothSimulator::AddBoard("Car", "AA:01");
  SubPage_RemoteControllerTemplate* view = Open();
  ASSERT_TRUE(view);
  Show();
  Connect(view, board);
  // The bridge in use must be the one the manager returns for VERSION_2.
  ASSERT_EQ(Bluetooth()->GetBluetooth(), Bluetooth()->GetBluetooth(KIVO::Bluetooth::VERSION::VERSION_2));
  const std::vector<std::pair<KIVO::RemoteControllerButton*, std::string>> holds = {
      {view->button_Forward.Get(), "f\n"}, {view->button_Back.Get(), "b\n"},
      {view->button_Left.Get(), "l\n"}, {view->button_Right.Get(), "r\n"}};
  for (const auto& [button, bytes] : holds) {
    // Cleared before each press, so the comparison with a single entry fails on a missing, wrong
    // or repeated letter.
    board.received.clear();
    Press(button, 1);
    Seconds(0.2);
    EXPECT_EQ(board.received, std::vector<std::string>{bytes});
  }
  board.received.clear();
  view->button_Stop->onClick.Invoke();
  Seconds(0.2);
  EXPECT_EQ(board.received, std::vector<std::string>{"s\n"});
  board.received.clear();
  // 90 frames are 1.5 s of holding; the further 0.5 s gives a repeated or late send time to
  // arrive.
  Press(view->button_Forward.Get(), 90);
  Seconds(0.5);
  EXPECT_EQ(board.received, std::vector<std::string>{"f\n"}) << "holding Forward sends once";
}

TEST_F(RemotePage, EveryRefreshReportsAndLeavingDropsTheLink) {
  SimulatedBoard& board = BluetoothSimulator::AddBoard("Car", "AA:01");
  SubPage_RemoteControllerTemplate* view = Open();
  ASSERT_TRUE(view);
  EXPECT_TRUE(callbacks.empty());
  Show();
  EXPECT_EQ(callbacks, (std::vector<bool>{true}));
  Connect(view, board);
  // Checked while linked, so that the null after leaving shows a removal.
  ASSERT_NE(Connector(), nullptr);
  Leave();
  Seconds(1);
  EXPECT_FALSE(board.isLinked());
  EXPECT_FALSE(Bluetooth()->IsBluetoothConnected());
  EXPECT_EQ(Connector(), nullptr);
  Show();
  EXPECT_EQ(callbacks, (std::vector<bool>{true, true}));
}

}  // namespace
}  // namespace Curriculum
