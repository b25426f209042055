// Key releases: injected, seen by GetKeyUp for exactly one frame.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/loop/Loop.h"
#include "platform/ui/events/Input.h"

namespace engine {
namespace {

class KeyInputTest : public ::testing::Test {
 protected:
  void SetUp() override { Loop::Reset(); }
  void TearDown() override {
    for (auto id : handlers) Loop::RemovePhaseHandler(id);
    Loop::Reset();
  }
  std::vector<Loop::HandlerId> handlers;
};

TEST_F(KeyInputTest, InjectedKeyUpShowsForExactlyTheNextFrame) {
  std::vector<bool> seenInUpdate;
  handlers.push_back(Loop::AddPhaseHandler(FramePhase::UPDATE, 0, [&] {
    seenInUpdate.push_back(Input::GetKeyUp(KeyCode::ESCAPE));
    if (seenInUpdate.size() == 2) Input::InjectKeyUp(KeyCode::ESCAPE);  // during a frame: the next one
  }));
  Input::InjectKeyUp(KeyCode::ESCAPE);
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::ESCAPE));
  Loop::RunFrames(4);
  EXPECT_EQ(seenInUpdate, (std::vector<bool>{true, false, true, false}));
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::RETURN));
}

}  // namespace
}  // namespace engine
