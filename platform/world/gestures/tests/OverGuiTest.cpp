// Fingers over the real UI: the service asks the current event system whether a canvas is hit.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/testing/UiTestSupport.h"
#include "platform/ui/widgets/Button.h"
#include "platform/world/driver/WorldDriver.h"
#include "platform/world/gestures/TouchService.h"

namespace engine::testing {
namespace {

// Finger scripts press on and beside a real button, to check both the service's UI filter and the
// clicks that the same touches cause through the pointer.
class OverGuiTest : public UiTest {};

TEST_F(OverGuiTest, AFingerStartedOverAButtonIsFilteredOut) {
  TouchService::Acquire();
  // The button's centre is at (960 - 760, 540 - 490) = (200, 50), so it covers x 100 to 300 and y
  // 0 to 100.
  RectTransform* button = MakeImageBox("Button_Ok", root(), {200, 100}, {-760, -490});  // bottom left
  button->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->GetComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
  ASSERT_TRUE(ui::Fingers("down 0 200 50; down 1 1000 500; frame; move 0 600 400; move 1 1010 500"));
  auto ids = [](const std::vector<Finger*>& fingers) {
    std::vector<int> out;
    for (const Finger* f : fingers) out.push_back(f->index);
    return out;
  };
  EXPECT_EQ(ids(TouchService::GetFingers()), (std::vector<int>{0, 1}));
  // Finger 0 is dropped for where it began, although it has since moved to (600, 400).
  EXPECT_EQ(ids(TouchService::GetFingers(true)), std::vector<int>{1});
  EXPECT_TRUE(TouchService::GetFingers()[0]->startedOverGui);
  EXPECT_FALSE(TouchService::GetFingers()[0]->isOverGui) << "it slid off the button";
  ASSERT_TRUE(ui::Fingers("up 0; up 1"));
  EXPECT_EQ(clicks, 0) << "the press became a drag";

  // With no other finger down, finger 2 is the first one and drives the pointer, whatever its id.
  ASSERT_TRUE(ui::Fingers("down 2 200 50; frame; up 2"));
  EXPECT_EQ(clicks, 1) << "the first finger is also the pointer";
}

}  // namespace
}  // namespace engine::testing
