// The double-tap recentre's tap filter, driven by injected fingers, and the gear's turn on the
// virtual clock.
#include "blocks/board/display/DisplayHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/loop/Loop.h"
#include "platform/ui/testing/UiTestSupport.h"
#include "platform/world/driver/WorldDriver.h"
#include "platform/world/gestures/TouchService.h"

namespace KIVO::testing {
namespace {

namespace ui = engine::ui;

class DisplayHelpersTest : public engine::testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The picture fills the middle of the screen and takes no touches itself; the button sits at the
    // bottom left, around screen point (200, 50).
    picture = engine::testing::MakeBox("Circuit", root(), {800, 600}, {100, 50});
    button = engine::testing::MakeImageBox("Button_Rotate", root(), {200, 100}, {-760, -490});
    center = picture->gameObject()->AddComponent<DoubleTapCenter>();
    center->OnFingerTap.AddListener([this](engine::Finger* finger) {
      taps.push_back(finger->tapCount);
      center->Recenter();
    });
  }

  // n taps in a row by one finger at the screen point, each a press and a lift in the next frame.
  static std::string Taps(int n, int x = 960, int y = 540) {
    std::string script;
    for (int i = 0; i < n; ++i)
      script += "down 0 " + std::to_string(x) + " " + std::to_string(y) + "; frame; up 0; frame;";
    return script;
  }

  engine::RectTransform* picture = nullptr;
  engine::RectTransform* button = nullptr;
  DoubleTapCenter* center = nullptr;
  std::vector<int> taps;  // the tap counts of the taps let through
};

TEST_F(DisplayHelpersTest, OnlyADoubleTapPassesTheDefaultFilter) {
  EXPECT_EQ(center->initialPosition, (engine::Vector2{100, 50}));
  EXPECT_EQ(center->initialScale, 1);
  EXPECT_TRUE(engine::TouchService::isActive()) << "held while enabled";

  ASSERT_TRUE(ui::Fingers(Taps(1)));
  EXPECT_TRUE(taps.empty()) << "a single tap";
  ASSERT_TRUE(ui::Fingers("frame 60"));  // the tap series ends
  ASSERT_TRUE(ui::Fingers(Taps(2)));
  EXPECT_EQ(taps, std::vector<int>{2});
  ASSERT_TRUE(ui::Fingers("frame 60"));
  taps.clear();
  ASSERT_TRUE(ui::Fingers(Taps(3)));
  EXPECT_EQ(taps, std::vector<int>{2}) << "the third tap of a triple tap passes nothing more";
}

TEST_F(DisplayHelpersTest, TapsOverOrStartedOverTheInterfaceAreIgnored) {
  ASSERT_TRUE(ui::Fingers(Taps(2, 200, 50)));
  EXPECT_TRUE(taps.empty()) << "over the button";
  ASSERT_TRUE(ui::Fingers("frame 60"));
  // Started on the button, lifted within the tap distance but off it.
  ASSERT_TRUE(ui::Fingers("down 0 290 50; frame; up 0; frame; down 0 295 50; frame; move 0 310 50; frame; up 0; frame"));
  EXPECT_TRUE(taps.empty()) << "started over the button";

  ASSERT_TRUE(ui::Fingers("frame 60"));
  center->IgnoreIfOverGui = false;
  center->IgnoreIfStartedOverGui = false;
  ASSERT_TRUE(ui::Fingers(Taps(2, 200, 50)));
  EXPECT_EQ(taps, std::vector<int>{2}) << "with both filters off";
}

TEST_F(DisplayHelpersTest, TheCountAndIntervalFiltersTable) {
  struct Case {
    int count, interval;
    std::vector<int> passed;  // of a run of four taps
  };
  const std::vector<Case> cases = {
      {1, 0, {1}}, {0, 0, {1, 2, 3, 4}}, {0, 2, {2, 4}}, {4, 2, {4}}, {3, 2, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " / " + std::to_string(c.interval));
    center->RequiredTapCount = c.count;
    center->RequiredTapInterval = c.interval;
    taps.clear();
    ASSERT_TRUE(ui::Fingers(Taps(4)));
    ASSERT_TRUE(ui::Fingers("frame 60"));
    EXPECT_EQ(taps, c.passed);
  }
}

TEST_F(DisplayHelpersTest, ADoubleTapAfterZoomingAndTurningRestoresThePicture) {
  picture->anchoredPosition = {-300, 220};
  picture->SetLocalScale({2, 2, 2});
  picture->SetLocalRotation(engine::Quaternion::AngleAxis(35, {0, 0, 1}));
  ASSERT_TRUE(ui::Fingers(Taps(2)));
  ASSERT_EQ(taps, std::vector<int>{2});
  EXPECT_EQ(picture->anchoredPosition, (engine::Vector2{100, 50}));
  EXPECT_EQ(picture->localScale(), (engine::Vector3{1, 1, 1}));
  EXPECT_EQ(picture->localRotation(), engine::Quaternion::identity);
}

TEST_F(DisplayHelpersTest, DisablingGivesTheServiceBackAndStopsListening) {
  const int holders = engine::TouchService::holderCount();
  center->SetEnabled(false);
  EXPECT_EQ(engine::TouchService::holderCount(), holders - 1);
  engine::TouchService::Acquire();  // another user keeps the service running
  ASSERT_TRUE(ui::Fingers(Taps(2)));
  EXPECT_TRUE(taps.empty());
  center->SetEnabled(true);
  EXPECT_EQ(engine::TouchService::holderCount(), holders + 1);
  engine::TouchService::Release();
}

TEST_F(DisplayHelpersTest, TheGearTurns150DegreesASecond) {
  auto* gear = engine::GameObject::Create("Gear")->AddComponent<RotateGear>();
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_NEAR(gear->transform()->localEulerAngles().z, 300, 0.05);
}

}  // namespace
}  // namespace KIVO::testing
