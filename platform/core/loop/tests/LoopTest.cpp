#include "platform/core/loop/Loop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log/Log.h"
#include "platform/core/loop/Clock.h"
#include "platform/core/loop/Time.h"

namespace engine {
namespace {

class LoopTestBase : public ::testing::Test {
 protected:
  void SetUp() override { Loop::Reset(); }
  void TearDown() override { Loop::Reset(); }
};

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

// Handlers added during a frame: to the running phase from the next frame on, to a later phase
// (even one that had none) in the same frame; a handler may remove itself while it runs.
TEST_F(LoopTest, HandlersAddedOrRemovedDuringAFrame) {
  std::vector<std::string> seen;
  Loop::HandlerId once = 0;
  once = Loop::AddPhaseHandler(FramePhase::UPDATE, 0, [&] {
    seen.push_back("once");
    Loop::RemovePhaseHandler(once);
    ids.push_back(Loop::AddPhaseHandler(FramePhase::UPDATE, 1, [&] { seen.push_back("update"); }));
    ids.push_back(Loop::AddPhaseHandler(FramePhase::LATE_UPDATE, 0, [&] { seen.push_back("late"); }));
  });
  Loop::Tick(0.01);
  EXPECT_EQ(seen, (std::vector<std::string>{"once", "late"}));
  seen.clear();
  Loop::Tick(0.01);
  EXPECT_EQ(seen, (std::vector<std::string>{"update", "late"}));
}

// A switched handler runs at its turn while awake: woken before its turn in a frame (earlier phase,
// earlier handler of its phase) it runs in that frame, woken after its turn from the next frame on.
TEST_F(LoopTest, SwitchedHandlerRunsFromItsNextTurnOnceWoken) {
  struct Row {
    const char* name;
    FramePhase wakeIn;
    int wakeOrder;
    std::vector<std::string> firstFrame;  // what frame 1 (the waking one) and frame 2 record
    std::vector<std::string> secondFrame;
  };
  const std::vector<Row> rows = {
      {"in an earlier phase", FramePhase::START, 0, {"wake", "work"}, {"work"}},
      {"earlier in its phase", FramePhase::UPDATE, -1, {"wake", "work"}, {"work"}},
      {"later in its phase", FramePhase::UPDATE, 1, {"wake"}, {"work"}},
      {"in a later phase", FramePhase::LATE_UPDATE, 0, {"wake"}, {"work"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> seen;
    bool wake = true;
    PhaseSwitch& work = Loop::AddSwitchedPhaseHandler(FramePhase::UPDATE, 0, [&] { seen.push_back("work"); });
    ids.push_back(work.id());
    ids.push_back(Loop::AddPhaseHandler(row.wakeIn, row.wakeOrder, [&] {
      if (!wake) return;
      wake = false;
      seen.push_back("wake");
      work.Wake();
    }));
    Loop::Tick(0.01);
    EXPECT_EQ(seen, row.firstFrame);
    seen.clear();
    Loop::Tick(0.01);
    EXPECT_EQ(seen, row.secondFrame);
    work.Park();
    seen.clear();
    Loop::Tick(0.01);
    EXPECT_EQ(seen, std::vector<std::string>{});
    for (auto id : ids) Loop::RemovePhaseHandler(id);
    ids.clear();
  }
}

// Parking keeps a handler's place among handlers of its order added after it; removed, it stays
// silent whatever wakes it; parked by an earlier handler of its phase, it skips that frame.
TEST_F(LoopTest, SwitchedHandlerKeepsItsPlaceAndObeysParkAndRemove) {
  std::vector<std::string> seen;
  PhaseSwitch& first = Loop::AddSwitchedPhaseHandler(FramePhase::UPDATE, 0, [&] { seen.push_back("first"); });
  ids.push_back(first.id());
  ids.push_back(Loop::AddPhaseHandler(FramePhase::UPDATE, 0, [&] { seen.push_back("second"); }));
  first.Wake();
  Loop::Tick(0.01);
  first.Park();
  Loop::Tick(0.01);
  first.Wake();
  Loop::Tick(0.01);
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "second", "second", "first", "second"}));

  seen.clear();
  ids.push_back(Loop::AddPhaseHandler(FramePhase::UPDATE, -1, [&] { first.Park(); }));
  Loop::Tick(0.01);
  EXPECT_EQ(seen, std::vector<std::string>{"second"});
  EXPECT_FALSE(first.awake());

  seen.clear();
  Loop::RemovePhaseHandler(first.id());
  first.Wake();
  Loop::Tick(0.01);
  EXPECT_EQ(seen, std::vector<std::string>{"second"});
  EXPECT_FALSE(first.awake());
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
  EXPECT_EQ(Time::timeMicros(), 500000);  // frames of 16 667 and 16 666 us: the rest carries over
  EXPECT_EQ(Time::unscaledTimeMicros(), 500000);
  Loop::RunFrames(60 * 60 * 10, 1.0 / 60);  // ten minutes drift by no microsecond
  EXPECT_EQ(Time::unscaledTimeMicros(), 600500000);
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

namespace engine {
namespace {

class ClockTest : public LoopTestBase {};

TEST_F(ClockTest, TickFromClockRunsAFrameAsLongAsTheClockMoved) {
  auto clock = std::make_shared<VirtualClock>();
  Loop::SetClock(clock);
  clock->Advance(50000);
  Loop::TickFromClock();
  EXPECT_EQ(Time::unscaledDeltaTimeMicros(), 50000);
  EXPECT_EQ(Time::fixedStepCount(), 2);
  EXPECT_EQ(Time::realtimeMicros(), 50000);
  Loop::Tick(0.01);  // Tick moves a virtual clock itself
  EXPECT_EQ(clock->NowMicros(), 60000);
  EXPECT_EQ(Time::realtimeMicros(), 60000);
  Loop::TickFromClock();  // the clock has not moved since: an empty frame
  EXPECT_EQ(Time::unscaledDeltaTimeMicros(), 0);
  EXPECT_EQ(Time::frameCount(), 3);
}

TEST_F(ClockTest, RealClockTimeIsReadLiveAndNeverRunsBackwards) {
  Loop::Tick(0.5);
  Loop::SetClock(std::make_shared<RealClock>());
  const int64_t first = Time::realtimeMicros();
  EXPECT_GE(first, 500000);  // realtime goes on from where the virtual clock left it
  Loop::TickFromClock();
  EXPECT_GE(Time::realtimeMicros(), first);
  Loop::Reset();
  EXPECT_EQ(Time::realtimeMicros(), 0);  // back on a fresh virtual clock
}

TEST_F(ClockTest, RunHelpersStopOnTheirBudget) {
  Loop::RunFor(100, 0.02);
  EXPECT_EQ(Time::frameCount(), 5);
  Loop::RunFor(100, 0);  // a zero frame never gets there: nothing runs
  EXPECT_EQ(Time::frameCount(), 5);
  EXPECT_FALSE(Loop::RunUntil([] { return false; }, 3, 0.02));
  EXPECT_EQ(Time::frameCount(), 8);
  EXPECT_TRUE(Loop::RunUntil([] { return Time::frameCount() == 10; }, 100, 0.02));
  EXPECT_EQ(Time::frameCount(), 10);
}

TEST_F(ClockTest, PostsFromFourThreadsKeepEachThreadsOrder) {
  constexpr int kThreads = 4, kPosts = 1000;
  std::vector<std::vector<int>> seen(kThreads);
  std::vector<std::thread> workers;
  for (int w = 0; w < kThreads; ++w) {
    workers.emplace_back([w, &seen] {
      for (int i = 0; i < kPosts; ++i) MainThread::Post([w, i, &seen] { seen[w].push_back(i); });
    });
  }
  for (auto& worker : workers) worker.join();
  EXPECT_TRUE(seen[0].empty());  // nothing runs before the next frame
  Loop::Tick(0.02);
  for (int w = 0; w < kThreads; ++w) {
    SCOPED_TRACE(w);
    ASSERT_EQ(seen[w].size(), size_t{kPosts});
    for (int i = 0; i < kPosts; ++i) ASSERT_EQ(seen[w][i], i);
  }
}

}  // namespace
}  // namespace engine
