/*
 * Checks the functions that combine or wrap tasks: waiting for one or all of a list, limiting a
 * task's time, and cutting an await short by a token. The cases build small delays, tick the loop
 * in 20 ms frames and compare the frame in which the combined task ends with the delay lengths, so
 * 100 ms means frame 5. Frames ticked earlier in a case count towards delays still running, and
 * later expectations are counted from there.
 */
#include "platform/core/tasks/Combinators.h"

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/loop/Time.h"
#include "platform/core/tasks/tests/TaskTestSupport.h"

namespace engine::testing {
namespace {

class CombinatorTest : public TaskTest {};

Task<int> After(double ms, int value) {
  co_await Delay(ms);
  co_return value;
}

// Suspends at least once, so the error arises inside a Tick and not in the call that starts the
// task.
Task<> FailAfter(double ms) {
  co_await Delay(ms);
  throw std::runtime_error("lost link");
}

TEST_F(CombinatorTest, WhenAnyOfNeverAndADelayEndsWithTheDelay) {
  TaskCompletionSource<> never;
  Task<int> any = WhenAny({never.Task(), Delay(100)});
  EXPECT_EQ(FramesUntilDone(any, 20), 5);
  // The result is the position in the list of the task that ended, here 1 for the delay, which
  // gets there after 100 / 20 = 5 frames.
  EXPECT_EQ(any.Result(), 1);
}

TEST_F(CombinatorTest, WhenAnyPicksTheFirstEndedInListOrderAndPassesItsError) {
  // Delay(20) at position 0 is still pending, while positions 1 and 2 have already ended; the
  // lower of those two wins.
  EXPECT_EQ(WhenAny({Delay(20), CompletedTask(), FromResult(3)}).Result(), 1);
  Task<int> failed = WhenAny({Delay(100), FailAfter(20)});
  EXPECT_EQ(FramesUntilDone(failed, 10), 1);
  EXPECT_TRUE(failed.IsFaulted());
  // With an empty list nothing could ever end, so the task faults at once and does not hang.
  EXPECT_TRUE(WhenAny({}).IsFaulted());
}

TEST_F(CombinatorTest, WhenAllCollectsResultsInListOrder) {
  // The tasks end in the order 3, 2, 1, yet the results keep the list's order. The whole ends with
  // the slowest one: 60 ms is 3 frames.
  Task<std::vector<int>> all = WhenAll(std::vector<Task<int>>{After(60, 1), After(20, 2), FromResult(3)});
  EXPECT_EQ(FramesUntilDone(all, 10), 3);
  EXPECT_EQ(all.Result(), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(WhenAll(std::vector<Task<>>{}).IsCompleted());
}

TEST_F(CombinatorTest, WhenAllFailsAtTheFirstFailure) {
  TaskCompletionSource<> never;
  // Delay(20) ends well in frame 1 and changes nothing; the failure at 40 ms ends the whole in
  // frame 2, although the first task never ends.
  Task<> all = WhenAll({never.Task(), FailAfter(40), Delay(20)});
  EXPECT_EQ(FramesUntilDone(all, 10), 2);
  EXPECT_TRUE(all.IsFaulted());
  EXPECT_THROW(all.Result(), std::runtime_error);
}

TEST_F(CombinatorTest, TimeoutRaisesTimeoutErrorAndTheTaskRunsOn) {
  Task<int> slow = After(500, 9);
  Task<int> limited = Timeout(slow, 100);
  EXPECT_EQ(FramesUntilDone(limited, 50), 5);
  ASSERT_TRUE(limited.IsFaulted());
  try {
    limited.Result();
    FAIL() << "no TimeoutError";
  } catch (const TimeoutError& e) {
    // 100 ms is written as a fraction of a second with seven digits.
    EXPECT_STREQ(e.what(), "Exceed Timeout:00:00:00.1000000");
  }
  // The delay of 500 ms takes 25 frames and 5 have passed, so 20 remain.
  EXPECT_EQ(FramesUntilDone(slow, 50), 20);  // abandoned, not cancelled
  EXPECT_EQ(slow.Result(), 9);
}

TEST_F(CombinatorTest, TimeoutPassesTheTasksOwnOutcome) {
  // The limit counts in fixed steps here, while the task itself ends by the frame clock after 40 /
  // 20 = 2 frames.
  Task<int> fast = Timeout(After(40, 4), 15000, DelayType::DELTA_TIME, Timing::FIXED_UPDATE);
  EXPECT_EQ(FramesUntilDone(fast, 10), 2);
  EXPECT_EQ(fast.Result(), 4);
  Task<> failing = Timeout(FailAfter(20), 15000);
  EXPECT_EQ(FramesUntilDone(failing, 10), 1);
  EXPECT_THROW(failing.Result(), std::runtime_error);
  EXPECT_EQ(detail::TimeoutMessage(15000), "Exceed Timeout:00:00:15");
  // 3725000 ms is 3725 s, or 1 h (3600 s), 2 min (120 s) and 5 s; whole seconds carry no fraction.
  EXPECT_EQ(detail::TimeoutMessage(3725000), "Exceed Timeout:01:02:05");
}

TEST_F(CombinatorTest, TimeoutOnScaledTimeWaitsWhilePaused) {
  TaskCompletionSource<> never;
  Time::SetTimeScale(0);
  Task<> limited = Timeout(never.Task(), 100);
  // At time scale 0 the scaled clock stands still, so the limit is not reached and the budget of
  // 50 frames runs out, which gives -1.
  EXPECT_EQ(FramesUntilDone(limited, 50), -1);
}

TEST_F(CombinatorTest, AttachExternalCancellationEndsTheAwaitWhileTheTaskRunsOn) {
  CancellationTokenSource source;
  Task<int> work = After(200, 5);
  Task<int> attached = AttachExternalCancellation(work, source.Token());
  Loop::RunFrames(2, kFrame);
  source.Cancel();
  EXPECT_TRUE(attached.IsCanceled());  // at the moment of Cancel, not at a later test
  EXPECT_FALSE(work.IsCompleted());
  // 200 ms is 10 frames, of which 2 ran before the cancel.
  EXPECT_EQ(FramesUntilDone(work, 20), 8);
  EXPECT_EQ(work.Result(), 5);

  CancellationTokenSource unused;
  Task<int> passes = AttachExternalCancellation(After(20, 6), unused.Token());
  EXPECT_EQ(FramesUntilDone(passes, 5), 1);
  EXPECT_EQ(passes.Result(), 6);
}

Task<std::string> Describe(Task<> task) {
  bool canceled = co_await SuppressCancellationThrow(task);
  co_return canceled ? "canceled" : "done";
}

TEST_F(CombinatorTest, CancelGivesCancelledAndSuppressCancellationThrowTurnsItIntoAResult) {
  CancellationTokenSource source;
  Task<> wait = Delay(1000, DelayType::DELTA_TIME, Timing::UPDATE, source.Token());
  Task<std::string> described = Describe(wait);
  Loop::Tick(kFrame);
  source.Cancel();
  // The delay sees its token at its next test, so the cancel needs one more frame before wait and
  // described end.
  Loop::Tick(kFrame);
  EXPECT_TRUE(wait.IsCanceled());
  EXPECT_EQ(described.Result(), "canceled");
  EXPECT_EQ(Describe(Delay(20)).IsCompleted(), false);

  TaskCompletionSource<int> value;
  auto pair = SuppressCancellationThrow(value.Task());
  value.TrySetResult(8);
  // The first member tells whether the task was canceled, the second holds its value.
  EXPECT_EQ(pair.Result(), (std::pair<bool, int>(false, 8)));
  // Other errors still pass through.
  Task<bool> failed = SuppressCancellationThrow(FailAfter(20));
  Loop::Tick(kFrame);
  EXPECT_THROW(failed.Result(), std::runtime_error);
}

Task<> ResumeAndRecordThread(Task<int> task, std::thread::id& resumedOn, int& value) {
  value = co_await task;
  resumedOn = std::this_thread::get_id();
}

TEST_F(CombinatorTest, CompletionFromAWorkerResumesOnTheMainThreadAtTheNextTick) {
  TaskCompletionSource<int> reply;
  std::thread::id resumedOn;
  int value = 0;
  Task<> waiter = ResumeAndRecordThread(reply.Task(), resumedOn, value);
  // The worker holds its own copy of reply; copies share one state, so the waiter sees the result.
  std::thread worker([reply] { reply.TrySetResult(200); });
  worker.join();
  // After join the result is certainly set, so a waiter still pending shows that the worker's
  // thread did not resume it.
  EXPECT_FALSE(waiter.IsCompleted());
  Loop::Tick(kFrame);
  ASSERT_TRUE(waiter.IsCompleted());
  EXPECT_EQ(resumedOn, std::this_thread::get_id());
  EXPECT_EQ(value, 200);
}

}  // namespace
}  // namespace engine::testing
