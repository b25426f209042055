// The editor's camera (pinch zoom within [0.5, 10], pans within ±15), the magnifier beside the finger,
// and a part dragged out of the part list.
#include <cmath>
#include <limits>

#include "circuits/editor2d/commands/Commands.h"
#include "circuits/editor2d/input/DraggingCircuitComponent.h"
#include "circuits/editor2d/input/tests/InputTestSupport.h"
#include "circuits/editor2d/model/JumperWire.h"
#include "circuits/editor2d/page/SimulatorView.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/testing/UiTestSupport.h"

namespace Simulation_2D::testing {
namespace {

using engine::testing::MakeBox;
using engine::testing::MakeImageBox;

// Finger scripts drive the editor, and the tests read the outcome from the cameras, the magnifier
// panel, the list's content and the command history. The EditorCamera tests work on the controller
// and cameras that InputTest sets up at zoom 10. The PartList tests add a scrolling list whose one
// button creates an LED through the undoable command. Conversions at 54 pixels a unit hold only
// while the zoom is 10 on a screen 1080 pixels high.
class EditorCamera : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    breadboard->gameObject()->SetActive(false);
  }
  // Two fingers about the screen's centre, the given distance apart.
  static void Spread(float distance) {
    Run(fmt::format("move 0 {} 540; move 1 {} 540", 960 - distance / 2, 960 + distance / 2));
  }
};

TEST_F(EditorCamera, PinchesKeepTheZoomWithinHalfAUnitAndTenAndSetTheOrthographicSize) {
  Run("down 0 940 540; down 1 980 540; frame");
  for (float d = 80; d <= 1280; d *= 2) Spread(d);  // each step halves the zoom
  EXPECT_FLOAT_EQ(camera->Zoom, 0.5f);
  EXPECT_FLOAT_EQ(mainCamera->orthographicSize, 0.5f);
  // Closing starts from the clamped 0.5, so it passes 1, 2, 4 and 8; at 40 pixels 16 is cut to 10,
  // and at 20 the zoom stays there.
  for (float d = 640; d >= 20; d /= 2) Spread(d);  // each step doubles it
  EXPECT_FLOAT_EQ(camera->Zoom, 10);
  EXPECT_FLOAT_EQ(mainCamera->orthographicSize, 10);
  EXPECT_FLOAT_EQ(mainCamera->transform()->position().x, 0);  // a pinch about the centre does not pan
  Run("up 0; up 1; frame");
}

TEST_F(EditorCamera, APinchRatioThatIsNotAPositiveNumberIsIgnored) {
  camera->SetZoom(4);
  for (float ratio : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(ratio);
    camera->ZoomBy(ratio);
    EXPECT_FLOAT_EQ(camera->Zoom, 4);
  }
  // Two fingers on one spot that then part: the first ratio is 0.
  Run("down 0 960 540; down 1 960 540; frame; move 0 900 540; move 1 1020 540");
  EXPECT_FLOAT_EQ(camera->Zoom, 4);
  // The ignored step must still record its distance: the fingers now stand 120 pixels apart, so
  // 240 gives a ratio of 0.5 and takes the zoom from 4 to 2.
  Spread(240);
  EXPECT_FLOAT_EQ(camera->Zoom, 2);
  Run("up 0; up 1; frame");
}

TEST_F(EditorCamera, TwoFingersPanWithinFifteenUnitsAtDepthMinusFifteen) {
  // Two fingers 200 pixels apart swipe together across most of the screen (26 units at 54 pixels a unit).
  auto swipe = [](float fromX, float fromY, float toX, float toY) {
    Run(fmt::format("down 0 {} {}; down 1 {} {}; frame; move 0 {} {}; move 1 {} {}; frame; up 0; up 1; frame", fromX, fromY,
                    fromX + 200, fromY, toX, toY, toX + 200, toY));
  };
  // The camera moves against the fingers: 1400 pixels left asks for 25.9 units right and is cut to
  // 15, while 800 pixels down gives 14.8 units up, still inside the limit.
  swipe(1500, 900, 100, 100);
  engine::Vector3 at = mainCamera->transform()->position();
  EXPECT_FLOAT_EQ(at.x, 15);
  EXPECT_NEAR(at.y, 800.0f / 54, 1e-3);
  EXPECT_FLOAT_EQ(at.z, -15);
  swipe(1500, 900, 100, 100);
  EXPECT_FLOAT_EQ(mainCamera->transform()->position().y, 15);
  // One swipe lowers y by only 14.8, so it takes three: from 15 to about 0.2, then -14.6, then the
  // limit of -15.
  for (int i = 0; i < 3; ++i) swipe(100, 100, 1500, 900);
  at = mainCamera->transform()->position();
  EXPECT_FLOAT_EQ(at.x, -15);
  EXPECT_FLOAT_EQ(at.y, -15);
  EXPECT_FLOAT_EQ(at.z, -15);
  // While the part list is shown the camera stays.
  view->isScrollBlocked = true;
  // From the corner at (-15, -15) this swipe leads back into the allowed area, so only the block
  // can hold the camera still.
  swipe(1500, 900, 100, 100);
  EXPECT_EQ(mainCamera->transform()->position(), at);
}

TEST_F(EditorCamera, TheMagnifierFollowsANewWireEndBesideTheFinger) {
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::CanvasScaler>();
  engine::RectTransform* screen = MakeBox("Simulator", canvas->transform(), {0, 0});
  screen->anchorMin = {0, 0};
  screen->anchorMax = {1, 1};
  engine::RectTransform* panel = MakeBox("Magnifier", screen, {300, 300});
  panel->gameObject()->SetActive(false);
  screen->gameObject()->SetActive(false);  // the screen's own set-up stays out of this test
  auto* simulator = screen->gameObject()->AddComponent<SimulatorView>();
  simulator->_RectTransform_Canvas = screen;
  simulator->_RectTransform_Magnifier = panel;
  camera->_simulatorView = simulator;

  Pin* pin = ArduinoPin("D13");
  // 40 frames at 60 a second last 0.67 s, past the 0.5 s hold, so the wire exists before the
  // finger moves.
  Run("down 0 " + At(PositionOf(pin)) + "; frame 40");
  ASSERT_NE(pin->linkedJumperWire, nullptr);
  const engine::Vector3 to{-6, 4, 0};
  Run("move 0 " + At(to) + "; frame 2");
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  const engine::Vector3 s = mainCamera->WorldToScreenPoint(to);
  // The panel is placed from the screen's centre, 200 pixels left of the finger and 200 above it.
  // The point (-6, 4) is at (636, 756) on the screen, which puts the panel at (-524, 416).
  EXPECT_NEAR(panel->localPosition().x, s.x - 960 - 200, 1e-2);
  EXPECT_NEAR(panel->localPosition().y, s.y - 540 + 200, 1e-2);
  EXPECT_NEAR(zoomedCamera->transform()->position().x, to.x, 1e-3);
  EXPECT_NEAR(zoomedCamera->transform()->position().y, to.y, 1e-3);
  EXPECT_FLOAT_EQ(zoomedCamera->transform()->position().z, -15);
  Run("up 0; frame");
  EXPECT_FALSE(panel->gameObject()->activeSelf());
}

// The list covers the screen from y 0 to 300 with the button in its middle, so a press at (960,
// 150) lands on the button and the drag's path decides between scrolling and creating.
class PartList : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    breadboard->gameObject()->SetActive(false);
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    // A list 300 pixels high along the screen's bottom, its content wider than the screen.
    engine::RectTransform* list = MakeBox("ScrollRect_List", canvas->transform(), {1920, 300}, {0, -390});
    content = MakeBox("Contents", list, {4000, 300});
    scroll = list->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->content = content;
    scroll->vertical = false;
    scroll->inertia = false;
    engine::RectTransform* item = MakeImageBox("LED", content, {200, 200});
    button = item->gameObject()->AddComponent<DraggingCircuitComponent>();
    button->_distanceToCreateComponent = 300;
    button->_ScrollRect_CircuitComponentList = scroll;
    button->_circuitComponent = PartTemplate("LED");
    // The callback returns the view's selected part, so it relies on the create command leaving
    // the new part selected.
    button->OnClickComponentAction = [this](CircuitComponent* partTemplate) {
      controller->SetCreateComponentCommand(partTemplate);
      return view->SelectedComponent();
    };
    Frames(1);
  }
  size_t Creates() const {
    size_t n = 0;
    for (CircuitControlCommand* c : controller->previousCommands()) n += dynamic_cast<CircuitControlCreate*>(c) != nullptr;
    return n;
  }

  engine::RectTransform* content = nullptr;
  engine::ScrollRect* scroll = nullptr;
  DraggingCircuitComponent* button = nullptr;
};

TEST_F(PartList, ADragAlongTheListScrollsIt) {
  const float before = content->anchoredPosition.x;
  Run("down 0 960 150; frame; move 0 900 150; frame; move 0 800 160; frame; move 0 700 170; frame; up 0; frame 3");
  EXPECT_LT(content->anchoredPosition.x, before - 100);
  EXPECT_EQ(Creates(), 0u);
  EXPECT_EQ(view->SelectedComponent(), nullptr);
}

TEST_F(PartList, ADragAboveTheListCreatesThePartOnceWithOneVibrationAndItFollows) {
  for (bool holdFirst : {false, true}) {
    SCOPED_TRACE(holdFirst ? "held past 0.25 s first" : "dragged out at once");
    // Both passes run in one scene, so the counts are taken afresh and compared as differences.
    const size_t vibrations = Vibrations(), creates = Creates();
    Run(std::string("down 0 960 150; frame ") + (holdFirst ? "30" : "1") +
        "; move 0 960 250; frame; move 0 960 500; frame; move 0 980 700; frame; move 0 1000 800; frame; up 0; frame 20");
    EXPECT_EQ(Creates(), creates + 1);
    EXPECT_EQ(Vibrations(), vibrations + 1);
    CircuitComponent* part = view->SelectedComponent();
    ASSERT_NE(part, nullptr);
    EXPECT_NE(part, PartTemplate("LED"));
    // Depth 15 is the distance from the camera at -15 to the plane z = 0. The finger at (1000,
    // 800) is then at (0.74, 4.81) in the world.
    const engine::Vector3 finger = mainCamera->ScreenToWorldPoint({1000, 800, 15});
    EXPECT_NEAR(PositionOf(part).x, finger.x, 1e-3);
    EXPECT_NEAR(PositionOf(part).y, finger.y, 1e-3);
  }
  // A part's group depends on whether it is selected, so both are added up; the inactive
  // breadboard is still a child and counts.
  EXPECT_EQ(view->selectedGroup()->childCount() + view->deselectedGroup()->childCount(), 4);  // two boards, two parts
}

}  // namespace
}  // namespace Simulation_2D::testing
