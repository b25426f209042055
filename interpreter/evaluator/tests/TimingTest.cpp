// Where evaluation gives time back to the frame loop (loop passes, waiting host functions) and
// how StopEvaluate ends a running sketch. 20 ms virtual frames.
#include "interpreter/evaluator/tests/EvaluatorTestSupport.h"

namespace CppInterpreter::testing {
namespace {

using Timing = EvaluatorTest;
EVALUATOR_WALKS(Timing);

TEST_P(Timing, CodeWithoutLoopsOrWaitsCompletesInsideEvaluate) {
  // f(1) gives 2 and echo(3) gives 3, hence 5. No Tick is called before the completion check, so
  // everything has to run inside Start.
  engine::Task<Object> task = Start("int x = 1; int f(int a) { if (a > 0) { return a * 2; } return 0; } x = f(x) + echo(3); x;");
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(Describe(task.Result()), "INT_OBJ 5");
}

TEST_P(Timing, HostFunctionsThatCompleteAtOnceNeverYield) {
  Run("int n = 0;");
  engine::Task<Object> task = Start("n = echo(4) + any(5) + abs(-6) + sizeof(n); nothing(); n;");
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(Describe(task.Result()), "INT_OBJ 19");
}

// A wait follows every pass, the last one included, so three passes need three ticks after Start
// and not two.
TEST_P(Timing, EachLoopPassWaitsOneScaledMillisecondAndAFrame) {
  Run("int n = 0;");
  engine::Task<Object> task = Start("for (int i = 0; i < 3; i++) { n = n + 1; }");
  EXPECT_FALSE(task.IsCompleted());
  EXPECT_EQ(Global(u"n"), "INT_OBJ 1");  // the first pass runs inside Evaluate
  engine::Loop::Tick(FRAME);
  EXPECT_EQ(Global(u"n"), "INT_OBJ 2");
  engine::Loop::Tick(FRAME);
  EXPECT_EQ(Global(u"n"), "INT_OBJ 3");
  EXPECT_FALSE(task.IsCompleted());
  engine::Loop::Tick(FRAME);  // the third wait ends and the condition fails
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(Describe(task.Result()), "NULL_OBJ null");
}

TEST_P(Timing, APassWaitsAWholeScaledMillisecond) {
  Run("int n = 0;");
  engine::Task<Object> task = Start("while (n < 5) { n = n + 1; }");
  // Nine ticks of 0.1 ms add up to 0.9 ms, just short of the wait; the tenth completes the
  // millisecond and lets the second pass run.
  for (int frame = 0; frame < 9; ++frame) engine::Loop::Tick(0.0001);
  EXPECT_EQ(Global(u"n"), "INT_OBJ 1");
  engine::Loop::Tick(0.0001);
  EXPECT_EQ(Global(u"n"), "INT_OBJ 2");
  // From here each tick is exactly one millisecond long, so each one releases exactly one pass.
  for (int pass = 3; pass <= 5; ++pass) {
    engine::Loop::Tick(0.001);
    EXPECT_EQ(Global(u"n"), "INT_OBJ " + std::to_string(pass));
  }
  // The fifth pass has run, but its own wait is still open, so the condition has not yet been
  // found false.
  EXPECT_FALSE(task.IsCompleted());
}

TEST_P(Timing, AHostWaitResumesInTheFrameItsTimeIsOver) {
  engine::Task<Object> task = Start("wait(50); 7;");
  // Two frames make 40 ms, less than the 50 asked for; the third reaches 60 ms and resumes the
  // sketch in that same frame.
  engine::Loop::Tick(FRAME);
  engine::Loop::Tick(FRAME);
  EXPECT_FALSE(task.IsCompleted());
  engine::Loop::Tick(FRAME);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(Describe(task.Result()), "INT_OBJ 7");
}

TEST_P(Timing, TimeScaleZeroFreezesALoop) {
  Run("int n = 0;");
  engine::Time::SetTimeScale(0);
  engine::Task<Object> task = Start("while (true) { n = n + 1; }");
  // The first pass has already run inside Start. Its wait counts scaled time, so ten frames at
  // scale 0 bring it no nearer to its end.
  for (int frame = 0; frame < 10; ++frame) engine::Loop::Tick(FRAME);
  EXPECT_EQ(Global(u"n"), "INT_OBJ 1");
  engine::Time::SetTimeScale(1);
  engine::Loop::Tick(FRAME);
  EXPECT_EQ(Global(u"n"), "INT_OBJ 2");
  EXPECT_FALSE(task.IsCompleted());
}

TEST_P(Timing, RecursionWithoutALoopGivesTheFrameBackAfterAFramesWorthOfCalls) {
  constexpr int N = Evaluator::CALLS_PER_FRAME;
  // g(n) calls itself twice down to n = 0, so g(16) makes 2^17 - 1 = 131,071 calls. The counter is
  // raised first in each call and so equals the number of calls begun.
  Run("int calls = 0; void g(int n) { calls = calls + 1; if (n > 0) { g(n - 1); g(n - 1); } }");
  engine::Task<Object> task = Start("g(16); calls;");  // 131,071 calls
  EXPECT_FALSE(task.IsCompleted());
  EXPECT_EQ(Global(u"calls"), "INT_OBJ " + std::to_string(N));
  engine::Loop::Tick(FRAME);
  EXPECT_EQ(Global(u"calls"), "INT_OBJ " + std::to_string(2 * N));
  // Rounds up, so that a last, partly filled frame counts as well.
  const int frames = (131071 + N - 1) / N;  // the frames in which its calls begin
  // Start and the tick above used two frames, and this loop brings the total to frames - 1. Those
  // hold at most (frames - 1) * N calls, fewer than 131,071, so the task must still be open; one
  // more tick finishes it.
  for (int frame = 2; frame < frames - 1; ++frame) engine::Loop::Tick(FRAME);
  EXPECT_FALSE(task.IsCompleted());
  engine::Loop::Tick(FRAME);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(Describe(task.Result()), "INT_OBJ 131071");

  // Stop and a frozen clock act on it as on a loop.
  engine::Loop::Tick(FRAME);
  // The tick before this opens a new frame, so the start gets a full allowance of N calls on top
  // of the 131,071 already counted. g(40) would need 2^41 - 1 calls and cannot finish within the
  // test.
  engine::Task<Object> endless = Start("g(40);");
  engine::Time::SetTimeScale(0);
  for (int frame = 0; frame < 5; ++frame) engine::Loop::Tick(FRAME);
  // Five frozen frames have added nothing to the N calls made inside Start.
  EXPECT_EQ(Global(u"calls"), "INT_OBJ " + std::to_string(131071 + N));
  engine::Time::SetTimeScale(1);
  engine::Loop::Tick(FRAME);
  evaluator.StopEvaluate();
  engine::Loop::Tick(FRAME);
  EXPECT_TRUE(endless.IsCompleted());
}

TEST_P(Timing, StopEndsARunningLoopAtItsNextPass) {
  Run("int n = 0;");
  engine::Task<Object> task = Start("while (true) { n = n + 1; } n = 100;");
  engine::Loop::Tick(FRAME);
  engine::Loop::Tick(FRAME);
  // One pass ran inside Start and one in each of the two ticks.
  EXPECT_EQ(Global(u"n"), "INT_OBJ 3");
  evaluator.StopEvaluate();
  EXPECT_FALSE(task.IsCompleted());  // the pass's wait runs out first
  engine::Loop::Tick(FRAME);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(Describe(task.Result()), "NULL_OBJ null");
  // Neither another pass nor the assignment of 100 after the loop has run: the stop ends the whole
  // evaluation, not just the loop.
  EXPECT_EQ(Global(u"n"), "INT_OBJ 3");
}

TEST_P(Timing, APassOfPlainArithmeticWaitsAndStopsAsEveryPassDoes) {
  Run("long n = 0; long s = 0;");
  engine::Task<Object> task = Start("for (long i = 0; i < 100; i++) { s = s + i; n = n + 1; }");
  EXPECT_EQ(Global(u"n"), "LONG_OBJ 1");
  for (int frame = 0; frame < 5; ++frame) engine::Loop::Tick(FRAME);
  EXPECT_EQ(Global(u"n"), "LONG_OBJ 6");
  // Six passes have added 0 + 1 + 2 + 3 + 4 + 5 = 15.
  EXPECT_EQ(Global(u"s"), "LONG_OBJ 15");
  evaluator.StopEvaluate();
  EXPECT_FALSE(task.IsCompleted());
  engine::Loop::Tick(FRAME);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(Describe(task.Result()), "NULL_OBJ null");
  EXPECT_EQ(Global(u"n"), "LONG_OBJ 6");
}

TEST_P(Timing, StopLetsAWaitInProgressRunOutThenYieldsNull) {
  Run("int n = 0;");
  engine::Task<Object> task = Start("while (true) { wait(50); n = n + 1; }");
  engine::Loop::Tick(FRAME);
  // The stop comes 20 ms into the 50 ms wait, which still takes two more frames to end.
  evaluator.StopEvaluate();
  engine::Loop::Tick(FRAME);
  engine::Loop::Tick(FRAME);  // the host wait ends; the rest of the body yields NULL
  EXPECT_FALSE(task.IsCompleted());
  engine::Loop::Tick(FRAME);  // the pass's own wait ends; the next pass sees the stop
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(Describe(task.Result()), "NULL_OBJ null");
  EXPECT_EQ(Global(u"n"), "INT_OBJ 0");

  // The stop outlasts the evaluation it ended: a later one on the same evaluator completes at once
  // with null and does not carry out its assignment.
  engine::Task<Object> later = Start("n = 5; n;");
  ASSERT_TRUE(later.IsCompleted());
  EXPECT_EQ(Describe(later.Result()), "NULL_OBJ null");
  EXPECT_EQ(Global(u"n"), "INT_OBJ 0");
}

TEST_P(Timing, ALoopInsideAFunctionPacesItsCaller) {
  Run("long sum = 0; void f() { for (long i = 0; i < 4; i++) { sum = sum + (i % 7) * 3; } }");
  engine::Task<Object> task = Start("f(); sum;");
  int frames = 0;
  // The cap of ten frames turns a task that never completes into a failed frame count instead of a
  // hanging test.
  while (!task.IsCompleted() && frames < 10) {
    engine::Loop::Tick(FRAME);
    ++frames;
  }
  // The caller has no loop of its own, yet it needs one frame for each of the four passes in f.
  // The sum is (0 + 1 + 2 + 3) * 3 = 18.
  EXPECT_EQ(frames, 4);
  EXPECT_EQ(Describe(task.Result()), "LONG_OBJ 18");
}

}  // namespace
}  // namespace CppInterpreter::testing
