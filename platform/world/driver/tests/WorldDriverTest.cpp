// The world driver: finger scripts as the touch-gesture service sees them, taps on world objects,
// and the failures of bad scripts and missing targets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/Transform.h"
#include "platform/ui/events/Input.h"
#include "platform/ui/testing/UiTestSupport.h"
#include "platform/world/driver/WorldDriver.h"
#include "platform/world/gestures/TouchService.h"
#include "platform/world/physics/Collider.h"

namespace engine::testing {
namespace {

// Scripts, drags and taps go through the driver, which ticks the loop itself, and the tests then
// read the fingers, the events and the frame count it leaves behind. The fixture holds the touch
// service throughout, because sampling happens only while there is a holder. Listeners have to be
// added before the driver call, since the events are raised inside it. Tests that aim at world
// objects create the main camera themselves, so its absence can be tested too.
class WorldDriverTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    TouchService::Acquire();
  }
  // The camera sits at z = -10 and looks along +z, so the world origin falls on the screen centre,
  // (960, 540).
  static Camera* MainCamera() {
    GameObject* eye = GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->transform()->SetPosition({0, 0, -10});
    return eye->AddComponent<Camera>();
  }
};

TEST_F(WorldDriverTest, PinchScriptSpreadsTwoFingers) {
  int ups = 0;
  TouchService::OnFingerUp.AddListener([&ups](Finger*) { ++ups; });
  // The frame between the presses and the moves matters: a press sets the last position equal to
  // the current one, so a move merged into the press frame would give a ratio of 1. Here each
  // finger goes from 60 to 120 pixels from the centre at x = 960, and 60 / 120 = 0.5.
  ASSERT_TRUE(ui::Fingers(R"(
    down 0 900 540
    down 1 1020 540   # two fingers, 120 apart
    frame
    move 0 840 540
    move 1 1080 540   # 240 apart
  )"));
  auto fingers = TouchService::GetFingers();
  ASSERT_EQ(fingers.size(), 2u);
  EXPECT_FLOAT_EQ(TouchService::GetPinchRatio(fingers), 0.5f);
  EXPECT_EQ(Input::touchCount(), 2);
  // Both fingers are still down from the first script, which is why a second script may lift them.
  ASSERT_TRUE(ui::Fingers("up 0; up 1"));
  EXPECT_TRUE(TouchService::GetFingers().empty());
  EXPECT_EQ(ups, 2);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(WorldDriverTest, DragBetweenHoldsThenMovesFromAWorldObjectOntoAWidget) {
  MainCamera();
  GameObject* cube = GameObject::Create("Cube");
  cube->AddComponent<BoxCollider>();
  MakeBox("Drop", root(), {100, 100}, {400, 0});
  Finger* lifted = nullptr;
  float age = 0;
  Vector2 start, end;
  TouchService::OnFingerUp.AddListener([&](Finger* f) {
    // The values are copied inside the listener because the finger object is reused by the next
    // touch of the same index.
    lifted = f;
    age = f->age;
    start = f->startScreenPosition;
    end = f->screenPosition;
  });
  int frames = Time::frameCount();
  ASSERT_TRUE(ui::DragBetween("Cube", "Drop", 0.5));
  // Half a second of hold is 30 frames at 60 per second, so the whole gesture takes 42.
  EXPECT_EQ(Time::frameCount() - frames, 1 + 30 + 10 + 1) << "press, hold, ten moves, release";
  ASSERT_NE(lifted, nullptr);
  EXPECT_EQ(start, Vector2(960, 540)) << "the cube's screen point";
  EXPECT_EQ(end, Vector2(1360, 540)) << "the widget's centre";
  // Age is 0 on the press frame and grows by 1/60 s on each of the 41 later frames, the lift
  // included.
  EXPECT_NEAR(age, 41 / 60.0, 1e-4);
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(ui::DragBetween("Cube", "Nowhere").message, "\"Nowhere\" not found");
  EXPECT_EQ(ui::DragBetween("Cube", "Drop", -1).message, "the hold must be 0 to 166 seconds");
}

TEST_F(WorldDriverTest, BadScriptsRunNothingAndNameTheLine) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"jump 0", "Fingers: line 1: unknown command \"jump\""},
      {"down 0 1 2\ndown 0 3 4", "Fingers: line 2: finger 0 is already down"},
      {"frame; move 4 1 1", "Fingers: line 2: finger 4 is not down"},
      {"down 0 1", "Fingers: line 1: down takes a finger id, x and y"},
      {"down x 1 2", "Fingers: line 1: bad finger id \"x\""},
      {"down 0 1 nan", "Fingers: line 1: bad screen point"},
      {"frame 0", "Fingers: line 1: frame count must be 1 to 10000"},
      {"down 0 1 1; up 0; up 0", "Fingers: line 3: finger 0 is not down"},
  };
  int downs = 0;
  TouchService::OnFingerDown.AddListener([&downs](Finger*) { ++downs; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    int frames = Time::frameCount();
    ui::Result result = ui::Fingers(c.script);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(Time::frameCount(), frames) << "nothing ran";
  }
  // Touch changes are queued until a frame runs, so this tick would reveal a press left behind by
  // a good line before the bad one.
  Loop::Tick(1.0 / 60);
  EXPECT_EQ(downs, 0);
}

TEST_F(WorldDriverTest, TapWorldTapsOnceAndFailsWithoutATarget) {
  std::vector<int> taps;
  TouchService::OnFingerTap.AddListener([&taps](Finger* f) { taps.push_back(f->tapCount); });
  ui::Result noCamera = ui::TapWorld(Vector3::zero);
  EXPECT_FALSE(noCamera);
  EXPECT_EQ(noCamera.message, "TapWorld: there is no main camera");

  MainCamera();
  GameObject* crate = GameObject::Create("Crate");
  crate->transform()->SetPosition({1, 0, 0});
  crate->AddComponent<BoxCollider>();
  ASSERT_TRUE(ui::TapWorld("Crate"));
  ASSERT_TRUE(ui::TapWorld("Crate"));
  // The second lift comes two frames after the first, about 0.033 s, well inside the 0.5 s window,
  // so the run counts on to 2.
  EXPECT_EQ(taps, (std::vector<int>{1, 2}));

  // z = -20 lies behind the camera at z = -10.
  ui::Result behind = ui::TapWorld(Vector3{0, 0, -20});
  EXPECT_FALSE(behind);
  EXPECT_EQ(behind.message, "TapWorld: the point is not on the screen");
  ui::Result missing = ui::TapWorld("Nowhere/Crate");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.message.find("Nowhere/Crate"), std::string::npos) << missing.message;
  crate->SetActive(false);
  ui::Result inactive = ui::TapWorld("Crate");
  EXPECT_FALSE(inactive);
  EXPECT_NE(inactive.message.find("Crate"), std::string::npos) << inactive.message;
}

}  // namespace
}  // namespace engine::testing
