// The touch-gesture service: holders, finger filters, taps in a row, set measures (pinch, twist,
// centre movement) and the snapshot history, driven through the touch screen frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/core/device/Screen.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Transform.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/world/gestures/TouchService.h"
#include "platform/world/gestures/Touchscreen.h"

namespace engine {
namespace {

// Touches are queued on the touch screen, frames are run, and the fingers, measures and events of
// the service are then checked. A queued change shows only after the next frame, so presses and
// moves are kept in separate frames wherever movement is measured. Each test starts from a reset
// loop with one holder, and the reset at the end also removes listeners that refer to a test's
// local variables.
class TouchServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    // The reset comes first because it would also discard the holder acquired below.
    Loop::Reset();
    Screen::SetResolution(1920, 1080);
    // Twice the reference of 200 dpi, so scaled values are half the pixel values.
    Screen::SetDpi(400);
    TouchService::Acquire();
  }
  void TearDown() override { Loop::Reset(); }

  static void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) Loop::Tick(1.0 / 60);
  }
  static std::vector<int> Indices(const std::vector<Finger*>& fingers) {
    std::vector<int> out;
    for (const Finger* f : fingers) out.push_back(f->index);
    return out;
  }
};

TEST_F(TouchServiceTest, SpreadingTwoFingersGivesAPinchRatioBelowOne) {
  Touchscreen::Press(0, {900, 500});
  Touchscreen::Press(1, {1000, 500});
  Frame();
  auto fingers = TouchService::GetFingers();
  ASSERT_EQ(fingers.size(), 2u);
  // On the press frame last and current positions are equal, so the spread of 50 is divided by
  // itself.
  EXPECT_EQ(TouchService::GetPinchRatio(fingers), 1) << "no movement on the press frame";
  Touchscreen::Move(0, {850, 500});
  Touchscreen::Move(1, {1050, 500});
  Frame();
  fingers = TouchService::GetFingers();
  // Each finger goes from 50 to 100 pixels from the centre at x = 950: 50 / 100 for the ratio, and
  // the inverse, 2, for the scale.
  EXPECT_FLOAT_EQ(TouchService::GetPinchRatio(fingers), 0.5f);
  EXPECT_FLOAT_EQ(TouchService::GetPinchScale(fingers), 2);
  EXPECT_EQ(TouchService::GetScreenDelta(fingers), Vector2::zero) << "the centre stayed";
  EXPECT_FLOAT_EQ(TouchService::GetTwistDegrees(fingers), 0);
}

TEST_F(TouchServiceTest, MovingAndTurningFingersGiveCentreDeltaAndTwist) {
  Touchscreen::Press(0, {900, 500});
  Touchscreen::Press(1, {1100, 500});
  Frame();
  // The pair moves up by 30 and turns a quarter turn clockwise about its centre.
  Touchscreen::Move(0, {1000, 630});
  Touchscreen::Move(1, {1000, 430});
  Frame();
  auto fingers = TouchService::GetFingers();
  // The centre goes from (1000, 500) to (1000, 530).
  EXPECT_EQ(TouchService::GetScreenDelta(fingers), (Vector2{0, 30}));
  EXPECT_EQ(TouchService::GetScaledDelta(fingers), (Vector2{0, 15})) << "200 dpi reference on a 400 dpi screen";
  // Seen from the centre, finger 0 turns from -90 degrees (left) to 0 (up) and finger 1 from 90
  // (right) to 180 (down), so the mean is 90.
  EXPECT_NEAR(TouchService::GetTwistDegrees(fingers), 90, 1e-3f);
  EXPECT_NEAR(TouchService::GetPinchRatio(fingers), 1, 1e-6f);
  EXPECT_EQ(fingers[0]->screenDelta(), (Vector2{100, 130}));
}

TEST_F(TouchServiceTest, SingleFingerMeasuresAreNeutral) {
  Touchscreen::Press(0, {100, 100});
  Frame();
  Touchscreen::Move(0, {150, 100});
  Frame();
  auto fingers = TouchService::GetFingers();
  EXPECT_EQ(TouchService::GetPinchScale(fingers), 1);
  EXPECT_EQ(TouchService::GetPinchRatio(fingers), 1);
  EXPECT_EQ(TouchService::GetTwistDegrees(fingers), 0);
  EXPECT_EQ(TouchService::GetScreenDelta(fingers), (Vector2{50, 0}));
  EXPECT_EQ(TouchService::GetScreenDelta({}), Vector2::zero);
  // The reference is the finger's own last position, so the earlier direction is a zero vector,
  // which counts as 0 degrees; the new one, (50, 0), points right, at 90.
  EXPECT_FLOAT_EQ(fingers[0]->GetDeltaDegrees(fingers[0]->lastScreenPosition), 90) << "rightward, clockwise from up";
}

// Taps by timing and travel; the second tap of each script is measured.
TEST_F(TouchServiceTest, TapCountGrowsOnlyForQuickNearTaps) {
  struct Case {
    const char* name;
    int holdFrames;   // of the second touch
    int gapFrames;    // between the two touches
    float travel;     // of the second touch, in pixels
    bool secondIsTap;
    int tapCount;
  };
  // The second touch is held holdFrames / 60 s, and its lift comes gapFrames + holdFrames after
  // the first. The double tap has 13 frames between lifts, about 0.22 s, while the late one has
  // 43, about 0.72 s, beyond the 0.5 s window. Holding for 20 frames is 0.33 s, over the 0.25 s
  // limit, and 25 pixels exceed the 20 allowed.
  const Case cases[] = {
      {"double tap", 3, 10, 0, true, 2},
      {"second tap too late", 3, 40, 0, true, 1},
      {"second touch held too long", 20, 10, 0, false, 0},
      {"second touch moved too far", 3, 10, 25, false, 0},
      {"small wobble still taps", 3, 10, 15, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Ends the previous case's tap run and removes its listener, which refers to a vector that no
    // longer exists. It drops the holder too, hence the new Acquire.
    Loop::Reset();
    TouchService::Acquire();
    std::vector<int> taps;
    TouchService::OnFingerTap.AddListener([&taps](Finger* f) { taps.push_back(f->tapCount); });
    Touchscreen::Press(0, {500, 500});
    Frame(3);
    Touchscreen::Lift(0);
    Frame(c.gapFrames);
    Touchscreen::Press(0, {500, 500});
    Frame(c.holdFrames - 1);
    Touchscreen::Move(0, {500 + c.travel, 500});
    Frame();
    Touchscreen::Lift(0);
    Frame();
    // The first touch taps with count 1 in each case. A second touch that is no tap raises no tap
    // event, so its tapCount in the table is not compared.
    std::vector<int> expected{1};
    if (c.secondIsTap) expected.push_back(c.tapCount);
    EXPECT_EQ(taps, expected);
  }
}

TEST_F(TouchServiceTest, EventsComeDownThenTapThenUp) {
  std::vector<std::string> events;
  TouchService::OnFingerDown.AddListener([&](Finger* f) { events.push_back("down " + std::to_string(f->index)); });
  TouchService::OnFingerTap.AddListener([&](Finger* f) { events.push_back("tap " + std::to_string(f->index)); });
  TouchService::OnFingerUp.AddListener([&](Finger* f) { events.push_back("up " + std::to_string(f->index)); });
  Touchscreen::Press(3, {10, 10});
  Frame();
  EXPECT_EQ(Indices(TouchService::GetFingers()), std::vector<int>{3});
  // Lifted after one frame, the touch is a tap, so the tap and the lift are raised in the same
  // frame and their order can be checked.
  Touchscreen::Lift(3);
  Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"down 3", "tap 3", "up 3"}));
  EXPECT_TRUE(TouchService::GetFingers().empty());
}

TEST_F(TouchServiceTest, FingersStartedOverTheUiAreFilteredOut) {
  // A button in the lower-left corner of an overlay canvas.
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  auto* button = GameObject::Create("Button", canvas)->AddComponent<RectTransform>();
  // With anchors and pivot at zero the button covers x 0 to 200 and y 0 to 100 from the screen's
  // corner.
  button->anchorMin = button->anchorMax = button->pivot = Vector2::zero;
  button->sizeDelta = {200, 100};
  button->gameObject()->AddComponent<Image>();
  // Brings the canvas up to date before the press frame, whose hit test fixes startedOverGui for
  // the whole touch.
  Canvas::ForceUpdateCanvases();
  Touchscreen::Press(0, {50, 50});
  Touchscreen::Press(1, {800, 600});
  Frame();
  Touchscreen::Move(0, {400, 400});  // slides off the button
  Touchscreen::Move(1, {100, 50});   // slides onto it
  Frame();
  EXPECT_EQ(Indices(TouchService::GetFingers()), (std::vector<int>{0, 1}));
  EXPECT_EQ(Indices(TouchService::GetFingers(true)), std::vector<int>{1});
  EXPECT_EQ(Indices(TouchService::GetFingers(false, true)), std::vector<int>{0});
  // Each filter removes a different finger: 0 began on the button and 1 is on it now.
  EXPECT_EQ(Indices(TouchService::GetFingers(true, true)), std::vector<int>{});
  EXPECT_EQ(Indices(TouchService::GetFingers(false, false, 2)), (std::vector<int>{0, 1}));
  EXPECT_EQ(Indices(TouchService::GetFingers(true, false, 2)), std::vector<int>{}) << "only one left";
  // Only the start counts: finger 1 is inside the rectangle now, at (100, 50), but began at (800,
  // 600).
  EXPECT_EQ(Indices(TouchService::IgnoreStartedInRect(TouchService::GetFingers(), Rect(0, 0, 300, 300))),
            std::vector<int>{1});
}

TEST_F(TouchServiceTest, TheServiceRunsWhileAnyHolderIsLeft) {
  TouchService::Acquire();  // a second holder
  Touchscreen::Press(0, {10, 10});
  Frame();
  // One of two holders leaves, so sampling goes on and the move below is still measured.
  TouchService::Release();
  Touchscreen::Move(0, {20, 10});
  Frame();
  EXPECT_TRUE(TouchService::isActive());
  ASSERT_EQ(TouchService::GetFingers().size(), 1u);
  EXPECT_EQ(TouchService::GetFingers()[0]->screenDelta(), (Vector2{10, 0}));
  TouchService::Release();
  EXPECT_FALSE(TouchService::isActive());
  EXPECT_TRUE(TouchService::GetFingers().empty());
  {
    LogCapture capture;
    TouchService::Release();  // one too many: ignored
    // The count must stay at 0: if it fell to -1, the next Acquire would only bring it back to 0
    // and the service would not run.
    EXPECT_EQ(TouchService::holderCount(), 0);
  }
  int downs = 0;
  TouchService::OnFingerDown.AddListener([&downs](Finger*) { ++downs; });
  Frame();
  EXPECT_EQ(downs, 0) << "nothing is sampled without a holder";
  TouchService::Acquire();
  Frame();
  // The last Release emptied the service's own list, but the touch screen kept the touch, so the
  // next sample finds an id it does not know.
  EXPECT_EQ(downs, 1) << "a finger still down shows as pressed once the service runs again";
}

TEST_F(TouchServiceTest, SnapshotDeltaCoversTheWindowInUnscaledTime) {
  Time::SetTimeScale(0);  // paused: the history still runs on unscaled time
  Touchscreen::Press(0, {0, 0});
  Frame();
  // After the press at x = 0, frame i puts the finger at x = 10 × i, ending at 100.
  for (int i = 1; i <= 10; ++i) {
    Touchscreen::Move(0, {10.0f * static_cast<float>(i), 0});
    Frame();
  }
  Finger* f = TouchService::GetFingers()[0];
  // 0.05 s at 60 fps is three frames back: from 70 to 100 pixels, halved by the scaling.
  EXPECT_EQ(f->GetSnapshotScaledDelta(0.05f), (Vector2{15, 0}));
  // No snapshot is as old as the window's start, so the oldest one, the press at 0, is used: 100
  // pixels × 0.5 = 50.
  EXPECT_EQ(f->GetSnapshotScaledDelta(10), (Vector2{50, 0})) << "a window longer than the touch: from the press";
  EXPECT_FLOAT_EQ(TouchService::ScalingFactor(), 0.5f);
  Screen::SetDpi(0);
  EXPECT_EQ(TouchService::ScalingFactor(), 1);
}

TEST_F(TouchServiceTest, RaysAndWorldDeltaGoThroughTheMainCamera) {
  GameObject* eye = GameObject::Create("Main Camera");
  eye->tag = "MainCamera";
  eye->transform()->SetPosition({0, 0, -10});
  auto* camera = eye->AddComponent<Camera>();
  camera->orthographic = true;
  // The view is 2 × 5 = 10 units high on 1080 pixels, so a move of 108 pixels is one world unit.
  camera->orthographicSize = 5;  // 108 pixels per unit
  Touchscreen::Press(0, {960, 540});
  Frame();
  Touchscreen::Move(0, {960 + 108, 540});
  Frame();
  auto fingers = TouchService::GetFingers();
  // Depth 10 from a camera at z = -10 is the plane z = 0; in an orthographic view the depth does
  // not change the sideways movement.
  Vector3 delta = TouchService::GetWorldDelta(fingers, 10);
  EXPECT_NEAR(delta.x, 1, 1e-4f);
  EXPECT_NEAR(delta.y, 0, 1e-4f);
  Ray ray = fingers[0]->GetRay();
  // Orthographic rays are parallel, so the finger's offset shows in the origin while the direction
  // stays forward.
  EXPECT_NEAR(ray.origin.x, 1, 1e-4f);
  EXPECT_EQ(ray.direction, Vector3::forward);
}

}  // namespace
}  // namespace engine
