// The control nodes on the virtual clock: sections, repeats, conditions, waits, stops and the timer.
#include <gtest/gtest.h>

#include "blocks/nodes/testing/ProgramFixture.h"
#include "platform/core/values/Random.h"

namespace KIVO::testing {
namespace {

using namespace xml;
using ControlNodesTest = ProgramTest;

// A counter the body blocks step: "n" declared int, then `add 1` per pass.
std::string Step() { return Arithmetic("add", "n", "1"); }
// The declaration and the assignment run ahead of body in the same set-up chain, so each program
// built this way counts from 0 whatever an earlier run left in "n".
std::string Counted(const std::string& body) { return Chain({Declare("int", "n"), Assign("variables_assign_int", "0", "n"), body}); }

// The set-up holds no wait and a loop pass suspends only at its closing 1 ms, so Start itself
// carries the program through the first pass. Each frame then ends one pause and runs one more
// pass: 1 + 4 = 5.
TEST_F(ControlNodesTest, SetUpRunsOnceBeforeTheLoopWhichPausesOneMillisecondPerPass) {
  auto run = Start(Program(Counted(Declare("int", "loops")), Arithmetic("add", "n", "1")));
  EXPECT_EQ(Variable("n"), "1") << "the first loop pass runs before the first frame";
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(Variable("n"), "5");
  // The flag falls while the fifth pass is in its closing pause, so no sixth pass starts and "n"
  // stays at 5.
  environment->SetIsOperating(false);
  FramesUntil(run);
  EXPECT_EQ(Variable("n"), "5");
}

// "done" is declared right after the repeat, so its existence marks the end of the loop. A count
// of 3 gives three passes and three pauses, hence 3 ms.
TEST_F(ControlNodesTest, RepeatRunsItsCountOfPassesOneMillisecondEach) {
  struct Case {
    std::string count;
    const char* passes;
    int64_t ms;
  };
  // A negative count runs no pass, and "2.5" is not cut down to 2: it counts as 0.
  for (const Case& c : std::vector<Case>{{"3", "3", 3}, {"0", "0", 0}, {"-2", "0", 0}, {"2.5", "0", 0}, {"", "0", 0}}) {
    SCOPED_TRACE("count \"" + c.count + "\"");
    const std::string count = c.count.empty() ? Value("") : Num(c.count);
    auto run = Start(Program(Chain({Counted(Block("control_repeat", count + Statement(Step()))), Declare("int", "done")})));
    // The clock is read after Start, which has already run the first pass up to its pause. Only
    // the pauses are measured, and a count of 0 shows 0 ms.
    const int64_t before = engine::Time::timeMicros();
    // The limit of 20 frames turns a repeat that never ends into a failed expectation instead of a
    // hang.
    for (int i = 0; i < 20 && !environment->IsInitializedVarible("done"); ++i) Frame();
    EXPECT_EQ(Variable("n"), c.passes);
    EXPECT_EQ((engine::Time::timeMicros() - before) / 1000, c.ms);
    // The empty loop section would go on repeating, so the program is stopped and drained before
    // the next case uses the same environment.
    environment->SetIsOperating(false);
    FramesUntil(run);
  }
}

TEST_F(ControlNodesTest, ARepeatCountInputRunsOncePerPassPlusOnceButOnlyTheFirstFixesThePasses) {
  // The nodes are driven directly here, without a program to raise the flag, so the test raises it
  // by hand.
  environment->SetIsOperating(true);
  auto count = std::make_shared<CountingNode>("2");
  auto body = std::make_shared<RunNode>();
  LoopNode loop;
  for (Node* node : {static_cast<Node*>(&loop), static_cast<Node*>(body.get())}) node->SetOperatingEnvironment(environment);
  loop.value = "control_repeat";
  // The count input comes first and is a child like the body, which is why each pass runs it
  // again.
  loop.childs = {count, body};
  // GetValue starts at once: it reads "2" as the count and runs the first pass up to its pause
  // before returning, so the change to "9" can only reach later runs of the input.
  auto run = loop.GetValue();
  count->value = "9";  // later runs of the input do not lengthen the loop
  for (int i = 0; i < 10 && !run.IsCompleted(); ++i) Frame();
  ASSERT_TRUE(run.IsCompleted());
  // One run fixes the count and each of the two passes adds one: 1 + 2 = 3.
  EXPECT_EQ(count->runs, 3);
  EXPECT_EQ(loop.TargetRepeatCount(), 2);
}

TEST_F(ControlNodesTest, AnIfWithAConditionAndNoBodyRunsATrueConditionTwice) {
  environment->SetIsOperating(true);
  IfNode block;
  block.SetOperatingEnvironment(environment);
  auto condition = std::make_shared<CountingNode>("true");
  block.childs = {condition};
  // Nothing here waits, so the task is finished when GetValue returns and no frame is needed.
  EXPECT_TRUE(block.GetValue().IsCompleted());
  EXPECT_EQ(condition->runs, 2) << "the last child is the condition itself";
  condition->value = "false";
  (void)block.GetValue();
  // A false condition is run once and the last child is left alone, so the total goes from 2 to 3.
  EXPECT_EQ(condition->runs, 3);
}

// Pass 1 takes "n" to 1, then to 101 after its wait, and ends at 11 ms. Pass 2 makes it 102 and
// waits until 21 ms, so the stop at 12 ms falls inside that wait.
TEST_F(ControlNodesTest, AStopDuringTheSecondOfFivePassesFinishesTheRunningChildAndEndsOneMillisecondLater) {
  const std::string body = Statement(Chain({Step(), Wait("0.01"), Arithmetic("add", "n", "100")}));
  auto run = Start(Program(Counted(Block("control_repeat", Num("5") + body))));
  for (int i = 0; i < 12; ++i) Frame();  // pass 1 took 10 ms + 1 ms, pass 2 waits
  EXPECT_EQ(Variable("n"), "102");
  environment->SetIsOperating(false);
  // The wait is not cut short by the stop: 9 ms are left of it and the closing pause adds 1, so
  // the program ends at 22 ms, 10 ms after the stop.
  const int64_t ms = FramesUntil(run);
  EXPECT_EQ(Variable("n"), "102") << "the block after the wait tests the flag and does nothing";
  EXPECT_EQ(ms, 10) << "the wait ends at 21 ms, the pass's 1 ms follows";
}

// The two branches add different amounts, so "n" tells which one ran: 1 for the first, 10 for the
// second, 0 for neither and 11 for both.
TEST_F(ControlNodesTest, ConditionsRunOnTheExactTextTrue) {
  struct Case {
    std::string inputs;
    const char* type;
    const char* n;
  };
  const std::string then = Statement(Arithmetic("add", "n", "1"));
  const std::string otherwise = Statement(Arithmetic("add", "n", "10"));
  for (const Case& c : std::vector<Case>{
           {Value(Block("operator_true")) + then, "control_if", "1"},
           {Num("True") + then, "control_if", "0"},
           {Num("true") + then, "control_if", "1"},
           {then, "control_if", "0"},  // a body without a condition never runs
           {Value(Block("operator_false")) + then + otherwise, "control_if_else", "10"},
           {Num("true") + then + otherwise, "control_if_else", "1"},
           {then + otherwise, "control_if_else", "10"},  // no condition: the else branch
       }) {
    SCOPED_TRACE(std::string(c.type) + " " + c.inputs);
    auto run = Start(Program(Counted(Block(c.type, c.inputs))));
    EXPECT_EQ(Variable("n"), c.n);
    environment->SetIsOperating(false);
    FramesUntil(run);
  }
}

// A block with no child at all fails, and so does an if-else that has its condition but lacks the
// branch to run. An if holding only a condition does not fail, as the test above it shows.
TEST_F(ControlNodesTest, MissingChildrenFailTheRunNamingTheBlock) {
  for (const std::string& block : {Block("control_if"), Block("control_wait"), Block("control_if_else", Num("true")),
                                   Block("control_repeat")}) {
    SCOPED_TRACE(block);
    auto run = Start(Program(block));
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_TRUE(run.IsFaulted());
    try {
      // Result throws the stored error again, and its text must carry the block's type.
      run.Result();
    } catch (const BlockError& e) {
      EXPECT_NE(std::string(e.what()).find("control_"), std::string::npos) << e.what();
    }
  }
}

// 0.0015 s is 1.5 ms and becomes 1. 0.0005 s becomes 0, which still waits for the next frame and
// so counts as 1, as does "abc", read as 0. 3e38 × 1000 overflows a float to infinity and is
// skipped.
TEST_F(ControlNodesTest, WaitsAreTruncatedToWholeMillisecondsAndNegativeOrHugeOnesEndAtOnce) {
  struct Case {
    const char* seconds;
    int64_t ms;
  };
  for (const Case& c : std::vector<Case>{{"0.0015", 1}, {"0.0005", 1}, {"0", 1}, {"0.02", 20}, {"abc", 1}, {"-3", 0},
                                         {"3e38", 0}}) {
    SCOPED_TRACE(c.seconds);
    // The wait is the whole set-up; the marker after it shows when it ended.
    auto run = Start(Program(Chain({Declare("int", "done"), Wait(c.seconds), Assign("variables_assign_int", "1", "done")})));
    int64_t ms = 0;
    // When the wait is skipped, Start has already set the marker, so this loop is never entered
    // and ms stays 0.
    while (Variable("done") != "1" && ms < 100) {
      Frame();
      ++ms;
    }
    EXPECT_EQ(ms, c.ms) << "0 ms waits for the next frame; a negative or non-finite length waits nothing";
    environment->SetIsOperating(false);
    FramesUntil(run);
  }
}

TEST_F(ControlNodesTest, TheTimerBlocksStartStopResetAndRead) {
  const std::string readTimer = Block("variables_assign", Value(Block("control_get_timer")) + Field("t"));
  auto run = Start(Program(Chain({Declare("float", "t"), Block("control_timer", Field("start")), Wait("2"), readTimer})));
  // The wait needs 2000 frames of 1 ms; the extra five make sure the reading after it has been
  // stored.
  for (int i = 0; i < 2005; ++i) Frame();
  EXPECT_NEAR(std::stof(Variable("t")), 2.0f, 0.005f);
  environment->SetIsOperating(false);
  FramesUntil(run);

  run = Start(Program(Chain({Declare("float", "t"), Block("control_timer", Field("start")), Wait("0.1"),
                             Block("control_timer", Field("stop")), readTimer})));
  // The stop comes after 100 ms, so the timer is stopped and read well within 150 frames.
  for (int i = 0; i < 150; ++i) Frame();
  EXPECT_EQ(Variable("t"), "0") << "a stopped timer reads 0";
  environment->SetIsOperating(false);
  FramesUntil(run);
}

// The node tree is built before the flag drops, so what is tested is the running of the nodes: the
// root finishes at once and its set-up declares nothing.
TEST_F(ControlNodesTest, NodesDoNothingOnceTheFlagIsDown) {
  reader.XmlToStringArray(Program(Declare("int", "n")));
  environment->SetIsOperating(false);
  auto run = reader.RootNode()->GetValue();
  EXPECT_TRUE(run.IsCompleted());
  EXPECT_FALSE(environment->IsInitializedVarible("n"));
}

}  // namespace
}  // namespace KIVO::testing
