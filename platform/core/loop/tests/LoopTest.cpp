#include "platform/core/loop/Loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log/Log.h"
#include "platform/core/loop/Time.h"

namespace engine {
namespace {

class LoopTest : public ::testing::Test {
 protected:
  void SetUp() override { Loop::Reset(); }
  void TearDown() override {
    for (auto id : ids) Loop::RemovePhaseHandler(id);
    Loop::Reset();
  }
  std::vector<Loop::HandlerId> ids;
};

TEST_F(LoopTest, PhasesRunInFrameOrder) {
  std::vector<std::string> seen;
  ids.push_back(Loop::AddPhaseHandler(FramePhase::DESTROY, 0, [&] { seen.push_back("destroy"); }));
  ids.push_back(Loop::AddPhaseHandler(FramePhase::UPDATE, 0, [&] { seen.push_back("update"); }));
  ids.push_back(Loop::AddPhaseHandler(FramePhase::DEFERRED, phase_order::TASK_WAITS, [&] { seen.push_back("waits"); }));
  ids.push_back(Loop::AddPhaseHandler(FramePhase::DEFERRED, phase_order::SCHEDULED_CALLS, [&] { seen.push_back("calls"); }));
  ids.push_back(Loop::AddPhaseHandler(FramePhase::START, 0, [&] { seen.push_back("start"); }));
  MainThread::Post([&] { seen.push_back("posted"); });
  Loop::Tick(0.01);
  EXPECT_EQ(seen, (std::vector<std::string>{"posted", "start", "update", "calls", "waits", "destroy"}));
}

TEST_F(LoopTest, FiftyMillisecondTickRunsTwoFixedStepsAndCarriesTen) {
  int steps = 0;
  ids.push_back(Loop::AddPhaseHandler(FramePhase::FIXED_STEP, 0, [&] {
    ++steps;
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
  }));
  Loop::Tick(0.05);
  EXPECT_EQ(steps, 2);
  Loop::Tick(0.01);
  EXPECT_EQ(steps, 3);  // the carried 10 ms completes a step
}

TEST_F(LoopTest, ThirtyFramesAtSixtyHertzMakeExactlyHalfASecond) {
  Loop::RunFrames(30, 1.0 / 60);
  EXPECT_EQ(Time::timeMicros(), 500010);  // 16 667 us per frame, rounded
  Loop::Reset();
  for (int i = 0; i < 30; ++i) Loop::TickMicros(16667);
  EXPECT_EQ(Time::frameCount(), 30);
}

TEST_F(LoopTest, TimeScaleZeroStopsScaledTimeAndFixedSteps) {
  int steps = 0;
  ids.push_back(Loop::AddPhaseHandler(FramePhase::FIXED_STEP, 0, [&] { ++steps; }));
  Time::SetTimeScale(0);
  Loop::RunFrames(10, 0.02);
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(Time::timeMicros(), 0);
  EXPECT_EQ(Time::unscaledTimeMicros(), 200000);
  EXPECT_EQ(Time::realtimeMicros(), 200000);
}

TEST_F(LoopTest, ThrowingHandlerIsLoggedAndFrameGoesOn) {
  LogCapture capture;
  bool later = false;
  ids.push_back(Loop::AddPhaseHandler(FramePhase::UPDATE, 0, [] { throw std::runtime_error("bad update"); }));
  ids.push_back(Loop::AddPhaseHandler(FramePhase::LATE_UPDATE, 0, [&] { later = true; }));
  Loop::Tick(0.01);
  EXPECT_TRUE(later);
  EXPECT_TRUE(capture.Contains("bad update"));
}

}  // namespace
}  // namespace engine
