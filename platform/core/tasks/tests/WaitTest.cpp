/*
 * Checks in which frame, and at which point within it, waits end. Tables run delays of different
 * clocks, lengths and time scales in 20 ms frames, and recording coroutines show the order in
 * which waits resume among the loop's phases. The same timing is then asked of WaitFor, which
 * shares the lists with the task waits but lives in the awaiting coroutine. A wait registered in
 * one frame is first tested in the next, and most of the expected counts rest on that.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/loop/Time.h"
#include "platform/core/tasks/Waits.h"
#include "platform/core/tasks/tests/TaskTestSupport.h"

namespace engine::testing {
namespace {

// One row of the table. The wait is given as a function, not as a task, because it must be
// registered after the loop is reset and the time scale is set.
struct TimeCase {
  const char* name;
  float timeScale;
  std::function<Task<>()> start;
  int endFrame;  // 0: at once; -1: not within 100 frames
};

class WaitTest : public TaskTest {};

// The frame is the first whose accumulated time reaches the length. At half speed a frame adds 10
// ms of scaled time, so 100 ms takes 10 frames; 30 ms is not reached at 20 but at 40, so it takes
// 2. Time scale 0 stops scaled time and the fixed steps, while unscaled time runs on and reaches
// 1000 ms in frame 50.
TEST_F(WaitTest, TimeTableAtTwentyMillisecondFrames) {
  const std::vector<TimeCase> cases = {
      {"scaled 1000 ms at time scale 0 never ends", 0.0f, [] { return Delay(1000); }, -1},
      {"unscaled 1000 ms at time scale 0 ends", 0.0f,
       [] { return Delay(1000, DelayType::UNSCALED_DELTA_TIME); }, 50},
      {"scaled Delay(0) takes one frame", 1.0f, [] { return Delay(0); }, 1},
      {"Delay(0, REALTIME) does not suspend", 1.0f, [] { return Delay(0, DelayType::REALTIME); }, 0},
      {"Delay(500, REALTIME) ends in frame 25", 1.0f, [] { return Delay(500, DelayType::REALTIME); }, 25},
      {"Delay(-1) completes at once", 1.0f, [] { return Delay(-1); }, 0},
      {"a non-finite delay completes at once", 1.0f, [] { return Delay(NAN); }, 0},
      {"WaitUntil(true) ends in frame 1", 1.0f, [] { return WaitUntil([] { return true; }); }, 1},
      {"NextFrame ends in frame 1", 1.0f, [] { return NextFrame(); }, 1},
      {"scaled 100 ms at half speed takes 10 frames", 0.5f, [] { return Delay(100); }, 10},
      {"a 30 ms delay ends on the frame that reaches it", 1.0f, [] { return Delay(30); }, 2},
      {"a fixed-step 40 ms delay counts fixed steps", 1.0f,
       [] { return Delay(40, DelayType::DELTA_TIME, Timing::FIXED_UPDATE); }, 2},
      {"no fixed steps at time scale 0", 0.0f, [] { return NextFrame(Timing::FIXED_UPDATE); }, -1},
  };
  for (const TimeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows that never end leave their wait registered; the reset clears it before the next row
    // starts.
    Loop::Reset();
    Time::SetTimeScale(c.timeScale);
    EXPECT_EQ(FramesUntilDone(c.start(), 100), c.endFrame);
  }
}

TEST_F(WaitTest, WaitUntilTestsFromTheNextFrameOncePerFrame) {
  int tests = 0;
  bool open = false;
  Task<> wait = WaitUntil([&] {
    ++tests;
    return open;
  });
  // The call only registers the condition and does not run it.
  EXPECT_EQ(tests, 0);
  Loop::RunFrames(3, kFrame);
  EXPECT_EQ(tests, 3);
  open = true;
  Loop::Tick(kFrame);
  EXPECT_TRUE(wait.IsCompleted());
  Loop::RunFrames(2, kFrame);
  // The fourth test found the condition true and ended the wait, so the two later frames add no
  // test.
  EXPECT_EQ(tests, 4);
}

TEST_F(WaitTest, ThrowingConditionFailsTheWait) {
  // The return type is spelled out because a lambda that only throws would be deduced to return
  // void, which does not fit a condition returning bool.
  Task<> wait = WaitUntil([]() -> bool { throw std::runtime_error("sensor gone"); });
  Loop::Tick(kFrame);
  ASSERT_TRUE(wait.IsFaulted());
  EXPECT_THROW(wait.Result(), std::runtime_error);
}

TEST_F(WaitTest, CancelledTokenEndsTheWaitAtItsNextTest) {
  CancellationTokenSource source;
  Task<> wait = Delay(1000, DelayType::DELTA_TIME, Timing::UPDATE, source.Token());
  Loop::RunFrames(2, kFrame);
  source.Cancel();
  EXPECT_FALSE(wait.IsCompleted());  // a flag is seen at the next test, not at once
  Loop::Tick(kFrame);
  EXPECT_TRUE(wait.IsCanceled());
  EXPECT_THROW(wait.Result(), Cancelled);
  // A token cancelled before the call ends the wait at once.
  EXPECT_TRUE(NextFrame(Timing::UPDATE, source.Token()).IsCanceled());
}

// Resumed code runs after Update and before LateUpdate; fixed-step waits inside the fixed step
// after FixedUpdate; each wait in registration order.
Task<> Record(std::vector<std::string>& seen, Task<> wait, std::string name) {
  co_await wait;
  seen.push_back(name);
}

// One Tick runs the fixed step, then Update, then the waits, then LateUpdate. The first two waits
// differ in kind but share the UPDATE list, so they resume in the order of their registration.
TEST_F(WaitTest, WaitsResumeInFramePhasesAndRegistrationOrder) {
  std::vector<std::string> seen;
  std::vector<Loop::HandlerId> ids = {
      Loop::AddPhaseHandler(FramePhase::FIXED_STEP, phase_order::FIXED_UPDATE, [&] { seen.push_back("fixed"); }),
      Loop::AddPhaseHandler(FramePhase::UPDATE, 0, [&] { seen.push_back("update"); }),
      Loop::AddPhaseHandler(FramePhase::LATE_UPDATE, 0, [&] { seen.push_back("late"); }),
  };
  Record(seen, WaitUntil([] { return true; }), "first").Forget();
  Record(seen, NextFrame(), "second").Forget();
  Record(seen, NextFrame(Timing::FIXED_UPDATE), "fixed wait").Forget();
  Loop::Tick(kFrame);
  EXPECT_EQ(seen, (std::vector<std::string>{"fixed", "fixed wait", "update", "first", "second", "late"}));
  // The handlers hold a reference to seen, so they have to be removed before it goes out of scope.
  for (auto id : ids) Loop::RemovePhaseHandler(id);
}

Task<> CountFrames(int& resumes, int passes) {
  for (int i = 0; i < passes; ++i) {
    // The next wait is made while the wait step is still running. It carries the current frame's
    // number and is passed over until the next frame; otherwise all passes would run in a single
    // Tick.
    co_await NextFrame();
    ++resumes;
  }
}

TEST_F(WaitTest, ALoopOfNextFrameResumesOncePerFrame) {
  int resumes = 0;
  Task<> task = CountFrames(resumes, 5);
  for (int frame = 1; frame <= 5; ++frame) {
    Loop::Tick(kFrame);
    EXPECT_EQ(resumes, frame);
  }
  EXPECT_TRUE(task.IsCompleted());
}

// WaitFor keeps Delay's timing rules, without a task: ms, type, timing -> frame it ends in.
Task<> AwaitWaitFor(double ms, DelayType type, Timing timing) { co_await WaitFor(ms, type, timing); }

TEST_F(WaitTest, WaitForEndsInTheSameFrameAsDelay) {
  // Holds plain values, since the same row starts both a Delay and a WaitFor.
  struct WaitForCase {
    const char* name;
    float timeScale;
    double ms;
    DelayType type;
    Timing timing;
  };
  const std::vector<WaitForCase> cases = {
      {"scaled 1 ms", 1.0f, 1, DelayType::DELTA_TIME, Timing::UPDATE},
      {"scaled 0 ms", 1.0f, 0, DelayType::DELTA_TIME, Timing::UPDATE},
      {"scaled 30 ms", 1.0f, 30, DelayType::DELTA_TIME, Timing::UPDATE},
      {"scaled at time scale 0", 0.0f, 1, DelayType::DELTA_TIME, Timing::UPDATE},
      {"unscaled at time scale 0", 0.0f, 100, DelayType::UNSCALED_DELTA_TIME, Timing::UPDATE},
      {"realtime 0 ms", 1.0f, 0, DelayType::REALTIME, Timing::UPDATE},
      {"realtime 500 ms", 1.0f, 500, DelayType::REALTIME, Timing::UPDATE},
      {"negative", 1.0f, -1, DelayType::DELTA_TIME, Timing::UPDATE},
      {"not finite", 1.0f, NAN, DelayType::DELTA_TIME, Timing::UPDATE},
      {"fixed 40 ms", 1.0f, 40, DelayType::DELTA_TIME, Timing::FIXED_UPDATE},
  };
  for (const WaitForCase& c : cases) {
    SCOPED_TRACE(c.name);
    Loop::Reset();
    Time::SetTimeScale(c.timeScale);
    // Delay's own count is the expected value, so the table needs no frame numbers.
    int delayFrames = FramesUntilDone(Delay(c.ms, c.type, c.timing), 100);
    // The second run starts from a fresh loop with the same time scale, so that both counts begin
    // under the same conditions.
    Loop::Reset();
    Time::SetTimeScale(c.timeScale);
    EXPECT_EQ(FramesUntilDone(AwaitWaitFor(c.ms, c.type, c.timing), 100), delayFrames);
  }
}

Task<> RecordWaitFor(std::vector<std::string>& seen, std::string name) {
  // A scaled wait of 0 ms still suspends and ends in the next frame.
  co_await WaitFor(0);
  seen.push_back(name);
}

// The middle wait sits in a coroutine frame and the outer two are owned by the list, yet all three
// are linked into one list and resume in its order.
TEST_F(WaitTest, WaitForResumesInRegistrationOrderAmongTaskWaits) {
  std::vector<std::string> seen;
  Record(seen, NextFrame(), "first").Forget();
  RecordWaitFor(seen, "second").Forget();
  Record(seen, Delay(0), "third").Forget();
  Loop::Tick(kFrame);
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "second", "third"}));
}

// Has no end of its own: the coroutine stops when its suspended frame is destroyed. The two waits
// take turns, one per frame, so three frames give three resumes.
Task<> WaitForLoop(int& resumes) {
  for (;;) {
    co_await WaitFor(1);
    ++resumes;
    co_await WaitFor(1);  // a wait made while resumed is tested from the next frame
    ++resumes;
  }
}

TEST_F(WaitTest, WaitForLoopsOncePerFrameAndResetDropsTheFrame) {
  int resumes = 0;
  WaitForLoop(resumes).Forget();
  Loop::RunFrames(3, kFrame);
  EXPECT_EQ(resumes, 3);
  Loop::Reset();  // destroys the suspended frame, whose wait leaves the list
  Loop::RunFrames(3, kFrame);
  // The count stays at 3 because neither the coroutine nor its wait is left after the reset.
  EXPECT_EQ(resumes, 3);
}

}  // namespace
}  // namespace engine::testing
