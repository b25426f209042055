/*
 * Checks how a Stopwatch counts time on the loop's clock: while running, stopped, reset or
 * restarted, with time scaled to zero, and with the clock replaced. Each test makes a watch, moves
 * time by ticking the loop or advancing a clock, then compares the reading in microseconds or
 * whole milliseconds. The loop is shared by the tests, so the fixture resets it before and after
 * each one.
 */
#include "platform/core/loop/Stopwatch.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/loop/Clock.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/Time.h"
#include "platform/core/tasks/Task.h"
#include "platform/core/tasks/Waits.h"

namespace engine {
namespace {

class StopwatchTest : public ::testing::Test {
 protected:
  void SetUp() override { Loop::Reset(); }
  // Tests replace the clock and set the time scale to 0, so the loop is reset here too, not left
  // changed for whatever runs next.
  void TearDown() override { Loop::Reset(); }
};

TEST_F(StopwatchTest, NewStopwatchIsStoppedAtZero) {
  Stopwatch watch;
  Loop::RunFor(100);
  EXPECT_FALSE(watch.IsRunning());
  EXPECT_EQ(watch.ElapsedMicros(), 0);
}

TEST_F(StopwatchTest, CountsRealTimeWhileRunningAndFreezesWhenStopped) {
  Loop::RunFor(40);  // time before the start does not count
  Stopwatch watch = Stopwatch::StartNew();
  Loop::Tick(0.25);
  EXPECT_EQ(watch.ElapsedMilliseconds(), 250);
  watch.Stop();
  Loop::Tick(1.0);
  EXPECT_EQ(watch.ElapsedMilliseconds(), 250);
  watch.Stop();  // a second stop changes nothing
  EXPECT_EQ(watch.ElapsedMilliseconds(), 250);
  watch.Start();  // resumes from the kept time
  Loop::Tick(0.1);
  EXPECT_EQ(watch.ElapsedMilliseconds(), 350);
}

TEST_F(StopwatchTest, ResetStopsAtZeroAndRestartCountsAfresh) {
  Stopwatch watch = Stopwatch::StartNew();
  Loop::Tick(0.5);
  watch.Reset();
  EXPECT_FALSE(watch.IsRunning());
  Loop::Tick(0.5);
  EXPECT_EQ(watch.ElapsedMicros(), 0);
  watch.Restart();
  Loop::Tick(0.02);
  EXPECT_EQ(watch.ElapsedMilliseconds(), 20);
  // Restarting a running watch drops the 20 ms already counted.
  watch.Restart();
  EXPECT_EQ(watch.ElapsedMicros(), 0);
}

TEST_F(StopwatchTest, WholeMillisecondsDropTheFraction) {
  Stopwatch watch = Stopwatch::StartNew();
  Loop::TickMicros(1999);
  EXPECT_EQ(watch.ElapsedMicros(), 1999);
  EXPECT_EQ(watch.ElapsedMilliseconds(), 1);
}

TEST_F(StopwatchTest, IgnoresTimeScaleLikeRealtimeDelays) {
  Time::SetTimeScale(0);
  Stopwatch watch = Stopwatch::StartNew();
  bool delayed = false;
  // The closure needs a name: the coroutine reaches delayed through it after suspending, and a
  // temporary closure would be gone by then.
  auto wait = [&]() -> Task<> {
    co_await Delay(100, DelayType::REALTIME);
    delayed = true;
  };
  Task<> task = wait();
  Loop::RunUntil([&] { return delayed; }, 100, 0.01);
  EXPECT_TRUE(delayed);
  EXPECT_GE(watch.ElapsedMilliseconds(), 100);
  EXPECT_LE(watch.ElapsedMilliseconds(), 110);
}

TEST_F(StopwatchTest, ReadsTheClockTheLoopIsGiven) {
  auto clock = std::make_shared<VirtualClock>();
  Loop::SetClock(clock);
  Stopwatch watch = Stopwatch::StartNew();
  clock->Advance(3000);  // read live, before any frame runs
  EXPECT_EQ(watch.ElapsedMicros(), 3000);
}

// The start is read late in the loop's run, so a reset can put the clock behind it; the reading
// must then be 0.
TEST_F(StopwatchTest, NeverReadsNegativeAfterTheLoopIsReset) {
  Loop::RunFor(1000);
  Stopwatch watch = Stopwatch::StartNew();
  Loop::Reset();
  EXPECT_EQ(watch.ElapsedMicros(), 0);
}

}  // namespace
}  // namespace engine
