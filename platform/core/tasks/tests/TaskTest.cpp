/*
 * Checks the task type itself: when a coroutine runs inline and when it suspends, how results and
 * errors travel through co_await, and what Forget and Loop::Reset do to tasks nobody awaits. Small
 * coroutines write into vectors or flags owned by the test, which then compares the order of
 * entries. Those locals are passed by reference or pointer, so they have to outlive the coroutine
 * frames that write to them.
 */
#include "platform/core/tasks/Task.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/tasks/TaskCompletionSource.h"
#include "platform/core/tasks/Waits.h"
#include "platform/core/tasks/tests/TaskTestSupport.h"

namespace engine::testing {
namespace {

class TaskBasics : public TaskTest {};

Task<int> Immediate(std::vector<std::string>& seen, int value) {
  seen.push_back("inner");
  co_return value;
}

// The inner task has already ended when it is awaited, so this coroutine goes on without
// suspending and the caller gets back a finished task.
Task<int> Outer(std::vector<std::string>& seen) {
  seen.push_back("outer before");
  int v = co_await Immediate(seen, 20);
  seen.push_back("outer after");
  co_return v + 1;
}

TEST_F(TaskBasics, TaskWithoutWaitCompletesSynchronouslyAndContinuesInline) {
  std::vector<std::string> seen;
  Task<int> task = Outer(seen);
  seen.push_back("caller");
  EXPECT_EQ(seen, (std::vector<std::string>{"outer before", "inner", "outer after", "caller"}));
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Result(), 21);
}

TEST_F(TaskBasics, FromResultAndCompletedTaskHaveEnded) {
  EXPECT_EQ(FromResult(std::string("ok")).Result(), "ok");
  EXPECT_TRUE(CompletedTask().IsCompleted());
  // A default-made task counts as ended, and its result is the default value of its type.
  EXPECT_TRUE(Task<>().IsCompleted());
  EXPECT_EQ(Task<int>().Result(), 0);
}

Task<int> Slow(int value, double ms) {
  co_await Delay(ms);
  co_return value;
}

// The second Slow starts only when the first has ended. The first takes 40 ms, or frames 1 and 2;
// the second starts in frame 2 and ends in frame 3.
Task<int> Sum() {
  int a = co_await Slow(1, 40);
  int b = co_await Slow(2, 20);
  co_return a + b;
}

TEST_F(TaskBasics, ChainedTasksResumeOnTheFrameLoop) {
  Task<int> task = Sum();
  EXPECT_FALSE(task.IsCompleted());
  // Asking a pending task for its result is an error and does not block.
  EXPECT_THROW(task.Result(), std::logic_error);
  EXPECT_EQ(FramesUntilDone(task, 10), 3);
  EXPECT_EQ(task.Result(), 3);
}

// With afterWait false the error is raised during the call itself, yet it is kept in the returned
// task and does not reach the caller.
Task<> Throws(bool afterWait) {
  if (afterWait) co_await NextFrame();
  throw std::runtime_error("boom");
}

Task<std::string> Catches(Task<> inner) {
  try {
    co_await inner;
  } catch (const std::runtime_error& e) {
    co_return std::string("caught ") + e.what();
  }
  co_return "nothing";
}

TEST_F(TaskBasics, ExceptionsPassThroughCoAwait) {
  for (bool afterWait : {false, true}) {
    SCOPED_TRACE(afterWait ? "after a wait" : "synchronous");
    Task<> inner = Throws(afterWait);
    Task<std::string> outer = Catches(inner);
    // The synchronous pass ends in frame 0 and the other in frame 1, so the check accepts both and
    // rejects -1, an exhausted budget.
    EXPECT_GE(FramesUntilDone(outer, 2), 0);
    EXPECT_TRUE(inner.IsFaulted());
    EXPECT_FALSE(inner.IsCanceled());
    EXPECT_EQ(outer.Result(), "caught boom");
  }
}

Task<> AwaitAndRecord(Task<int> task, std::vector<int>& seen, int tag) {
  int v = co_await task;
  // Tag and value share one number: tag 1 with value 7 gives 107.
  seen.push_back(tag * 100 + v);
}

TEST_F(TaskBasics, CompletionSourceResumesEveryWaiterInAwaitOrder) {
  TaskCompletionSource<int> source;
  std::vector<int> seen;
  AwaitAndRecord(source.Task(), seen, 1).Forget();
  AwaitAndRecord(source.Task(), seen, 2).Forget();
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(source.TrySetResult(7));
  // No Tick comes before this check: on the main thread TrySetResult resumes the waiters before it
  // returns.
  EXPECT_EQ(seen, (std::vector<int>{107, 207}));
  // The first outcome stands. Later attempts return false and leave the result at 7.
  EXPECT_FALSE(source.TrySetResult(8));
  EXPECT_FALSE(source.TrySetCanceled());
  EXPECT_EQ(source.Task().Result(), 7);
}

TEST_F(TaskBasics, CompletionSourceOutcomes) {
  TaskCompletionSource<> canceled;
  EXPECT_TRUE(canceled.TrySetCanceled());
  EXPECT_TRUE(canceled.Task().IsCanceled());
  EXPECT_TRUE(canceled.Task().IsCompleted());
  EXPECT_THROW(canceled.Task().Result(), Cancelled);

  TaskCompletionSource<std::string> faulted;
  faulted.TrySetException(std::make_exception_ptr(std::runtime_error("no reply")));
  EXPECT_TRUE(faulted.Task().IsFaulted());
  EXPECT_THROW(faulted.Task().Result(), std::runtime_error);
}

TEST_F(TaskBasics, ThrowingForgottenTaskLogsOneLine) {
  for (bool afterWait : {false, true}) {
    SCOPED_TRACE(afterWait ? "after a wait" : "synchronous");
    // Both passes log the same text, so the first pass's line must go before the second is
    // counted.
    log.Clear();
    Task<> task = Throws(afterWait);
    task.Forget();
    // Forgetting a task twice must not report its error twice.
    task.Forget();
    Loop::RunFrames(3, kFrame);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Unobserved task error: boom"});
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1u);
  }
}

TEST_F(TaskBasics, ForgottenCanceledTaskLogsNothing) {
  CancellationTokenSource source;
  source.Cancel();
  // The token is cancelled before the call, so Delay returns a task that has already ended as
  // canceled and registers no wait.
  Delay(100, DelayType::DELTA_TIME, Timing::UPDATE, source.Token()).Forget();
  Loop::RunFrames(2, kFrame);
  EXPECT_TRUE(log.Texts().empty());
}

// Each level suspends on the one below, and only the innermost waits for a frame. The levels add 1
// on the way back, so depth 1000 gives 1000.
Task<int> NestedDelay(int depth) {
  if (depth == 0) {
    co_await NextFrame();
    co_return 0;
  }
  co_return 1 + co_await NestedDelay(depth - 1);
}

TEST_F(TaskBasics, DeepChainCompletesThroughOneResume) {
  Task<int> task = NestedDelay(1000);
  // One frame is enough for the whole chain: the end of the innermost wait carries through all the
  // awaiting levels within this Tick.
  Loop::Tick(kFrame);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Result(), 1000);
}

// Loop::Reset between tests destroys frames left suspended, with their locals, and a late
// completion resumes nothing.
struct Flag {
  // Points outside the coroutine frame, so the test can read the value after the frame is gone.
  bool* destroyed;
  ~Flag() { *destroyed = true; }
};

// The flag lives in the coroutine frame and is set when that frame is destroyed, by a normal end
// or by a reset; resumed tells the two apart.
Task<> HoldsFlag(bool* destroyed, Task<int> wait, bool* resumed) {
  Flag flag{destroyed};
  co_await wait;
  *resumed = true;
}

TEST_F(TaskBasics, ResetDestroysSuspendedFramesAndIgnoresLateCompletions) {
  bool destroyedOnWait = false, destroyedOnSource = false, resumed = false;
  TaskCompletionSource<int> source;
  // 10000 ms would take 500 frames, so this wait is still pending at the reset two frames later.
  Task<> onWait = HoldsFlag(&destroyedOnWait, Slow(1, 10000), &resumed);
  Task<> onSource = HoldsFlag(&destroyedOnSource, source.Task(), &resumed);
  Loop::RunFrames(2, kFrame);
  Loop::Reset();
  EXPECT_TRUE(destroyedOnWait);
  EXPECT_TRUE(destroyedOnSource);
  // A reset drops the coroutine without giving its task an outcome: the task stays pending for
  // good.
  EXPECT_FALSE(onWait.IsCompleted());
  // The source outlives the reset, but the coroutine that awaited it is destroyed, so there is
  // nothing left to resume.
  source.TrySetResult(1);
  Loop::RunFrames(2, kFrame);
  EXPECT_FALSE(resumed);
  EXPECT_FALSE(onSource.IsCompleted());
}

}  // namespace
}  // namespace engine::testing
