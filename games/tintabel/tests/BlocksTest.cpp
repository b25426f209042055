/*
 * Runs colour, new-line, loop, odd/even and if-else blocks against a canvas and checks what they
 * paint, how long they take and which sprites they show meanwhile. A test makes blocks with Block
 * or Color, nests them in a parent's content area, and calls Execute on the outermost one; time
 * then passes as frames are run. Blocks and canvas share the fixture's game, whose speed sets the
 * length of a wait. Results are read back from cell colours, from the recorded codes and from
 * isExecuteComplete, which is up so briefly that tests poll it while frames run.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "games/tintabel/NewColorBlock.h"
#include "games/tintabel/NewConditionBlock.h"
#include "games/tintabel/NewLoopBlock.h"
#include "games/tintabel/tests/TintabelTestSupport.h"
#include "platform/core/loop/Time.h"

namespace KIVO {
namespace {

using testing::TintabelTest;

// Slack in the upper time bounds is counted in frames, because the flag is looked at once per
// frame.
constexpr double FRAME = 1.0 / 60;
// The wait in seconds at the speed the game starts with; one step is 24 frames.
constexpr double STEP = 0.4;

// Blocks built from the shipped templates and run on the virtual clock at 60 frames a second.
class Blocks : public TintabelTest {
 protected:
  void SetUp() override {
    TintabelTest::SetUp();
    canvas = MakeMyCanvas();
  }

  // The area path is looked up only when a parent is given. For an if-else it must name the
  // branch, such as "IfArea/Content"; loop and condition blocks use the default.
  template <class T>
  T* Block(const char* kind, engine::GameObject* parent = nullptr, const char* area = "Content") {
    engine::Transform* under = parent ? parent->transform()->Find(area) : nullptr;
    return Make(std::string("Prefabs/Tintabel/Blocks/") + kind, under)->GetComponent<T>();
  }
  NewColorBlock* Color(int code, engine::GameObject* parent = nullptr, const char* area = "Content") {
    NewColorBlock* block = Block<NewColorBlock>("NewColorBlock", parent, area);
    block->colorIndex = code;
    return block;
  }

  // completedAfter stays empty when the flag did not rise within the budget, so tests assert it
  // before they dereference it.
  struct Run {
    std::optional<double> completedAfter;  // seconds from Execute to the first frame with the flag up
    int framesUp = 0;
  };
  // Executes block and runs frames until it has been complete and idle again (or the budget ends).
  Run Execute(NewBlock* block, double budgetSeconds = 10) {
    Run run;
    const double start = engine::Time::time();
    block->Execute(game, canvas);
    // Stops at the first frame with the flag down after it was up, so framesUp is the length of
    // one unbroken rise and a later second rise would go unseen. The default budget of 10 seconds
    // gives at most 600 frames.
    for (int frame = 0; frame < budgetSeconds * 60; ++frame) {
      Frames(1);
      if (block->isExecuteComplete) {
        ++run.framesUp;
        if (!run.completedAfter) run.completedAfter = engine::Time::time() - start;
      } else if (run.completedAfter) {
        break;
      }
    }
    return run;
  }
  // Paints n white cells, each full row but the last followed by its (absorbed) new line, so the
  // next cell is n and a row that ends at n is still open.
  void MoveCursorTo(int n) {
    canvas->ResetColor();
    // For n = 18 this sends nine colours, a new line and nine colours: the cursor is 18, but 19
    // codes are recorded. The second row is still open, so a colour sent next would fail as the
    // tenth in its row.
    for (int i = 0; i < n; ++i) {
      canvas->SetColor(11, game);
      if (i % 9 == 8 && i + 1 < n) canvas->SetColor(0, game);
    }
    // A failed ASSERT leaves just this helper; the calling test carries on.
    ASSERT_EQ(canvas->GetCursor(), n);
  }
  engine::Color Cell(int cell) const { return canvas->subPage_MyCanvas->pixelImages[static_cast<size_t>(cell)]->color; }
  static engine::Color Code(int code) { return *TintabelCanvas::ColorOfCode(code); }

  Controller_MyCanvas* canvas = nullptr;
};

// Counts over all 60 frames instead of stopping early as the fixture's Execute does, so a flag
// that rose twice within the second would give a framesUp above 1.
TEST_F(Blocks, AColourBlockPaintsAtOnceAndRaisesItsFlagForOneFrameAfterOneStep) {
  NewColorBlock* block = Color(3);
  ASSERT_NE(block->executedImage, nullptr);
  std::shared_ptr<engine::Sprite> normal = block->image->sprite;
  const double start = engine::Time::time();
  block->Execute(game, canvas);
  EXPECT_EQ(Cell(0), Code(3)) << "painted before any frame";
  EXPECT_EQ(block->image->sprite, block->executedImage);
  Run run;
  for (int frame = 0; frame < 60; ++frame) {
    Frames(1);
    if (block->isExecuteComplete) {
      ++run.framesUp;
      if (!run.completedAfter) run.completedAfter = engine::Time::time() - start;
    }
  }
  ASSERT_TRUE(run.completedAfter);
  // The lower bound gives way for rounding only, the upper one for two frames: about 0.400 to
  // 0.433 s.
  EXPECT_GE(*run.completedAfter, STEP - 1e-6);
  EXPECT_LE(*run.completedAfter, STEP + 2 * FRAME + 1e-6);
  EXPECT_EQ(run.framesUp, 1);
  EXPECT_EQ(block->image->sprite, normal);
  EXPECT_EQ(canvas->GetMyMap(), std::vector<int>{3});
}

// Each colour takes its own step and a trailing wait of the same length, and the loop adds one
// step of its own: 3 passes x 2 colours x 0.8 s + 0.4 s = 5.2 s.
TEST_F(Blocks, ALoopOfThreeAroundTwoColoursPaintsSixCellsIn5Point2Seconds) {
  auto* loop = Block<NewLoopBlock>("NewLoopBlock");
  loop->loopNum = 3;
  Color(1, loop->gameObject());
  Color(2, loop->gameObject());
  Run run = Execute(loop);
  ASSERT_TRUE(run.completedAfter);
  EXPECT_EQ(canvas->GetMyMap(), (std::vector<int>{1, 2, 1, 2, 1, 2}));
  EXPECT_GE(*run.completedAfter, 5.2 - 1e-6);
  // Small overshoots add up over many waits, so the slack here is 18 frames, or 0.3 s.
  EXPECT_LE(*run.completedAfter, 5.2 + 6 * 3 * FRAME + 1e-6);
  EXPECT_EQ(run.framesUp, 1);
}

TEST_F(Blocks, ALoopOfZeroPaintsNothingButShowsItsRunForOneStep) {
  auto* loop = Block<NewLoopBlock>("NewLoopBlock");
  loop->loopNum = 0;
  Color(1, loop->gameObject());
  std::shared_ptr<engine::Sprite> normal = loop->image->sprite;
  loop->Execute(game, canvas);
  EXPECT_EQ(loop->image->sprite, loop->executedImage);
  Run run;
  // The clock moves with frames, so reading it after Execute still gives the moment the run began.
  // The 2 s limit ends the loop below if the flag does not rise.
  const double start = engine::Time::time();
  while (!run.completedAfter && engine::Time::time() - start < 2) {
    Frames(1);
    if (loop->isExecuteComplete) run.completedAfter = engine::Time::time() - start;
  }
  ASSERT_TRUE(run.completedAfter);
  EXPECT_GE(*run.completedAfter, STEP - 1e-6);
  EXPECT_LE(*run.completedAfter, STEP + 2 * FRAME + 1e-6);
  Frames(1);
  EXPECT_EQ(loop->image->sprite, normal);
  EXPECT_TRUE(canvas->GetMyMap().empty());
}

// Rows count from 1, as cursor / 9 + 1: cursor 0 is in row 1 and odd, 9 in row 2 and even, 18 in
// row 3 and odd. After nine colours the cursor is already 9, so the even block matches although no
// new line was sent.
TEST_F(Blocks, AnOddOrEvenBlockReadsTheRowOfTheNextCell) {
  struct Case {
    const char* name;
    int colorsBefore;
    bool isEvenLine;
    bool runsBody;
  };
  for (const Case& c : {Case{"odd at cursor 0", 0, false, true}, Case{"even at cursor 0", 0, true, false},
                        Case{"even after nine colours", 9, true, true}, Case{"odd after nine colours", 9, false, false},
                        Case{"odd on the third row", 18, false, true}}) {
    SCOPED_TRACE(c.name);
    MoveCursorTo(c.colorsBefore);
    // Measured after the cursor is placed, since the record then already holds the set-up codes: 9
    // for cursor 9, but 19 for cursor 18.
    const size_t recorded = canvas->GetMyMap().size();
    auto* condition = Block<NewConditionBlock>("NewConditionBlock");
    condition->isEvenLine = c.isEvenLine;
    Color(5, condition->gameObject());
    Run run = Execute(condition);
    ASSERT_TRUE(run.completedAfter);
    // The body's colour is recorded when it runs (after nine colours it ends the row: a failure).
    EXPECT_EQ(canvas->GetMyMap().size(), recorded + (c.runsBody ? 1 : 0));
    // A body of one colour takes two steps and the block one more; no match only one.
    EXPECT_NEAR(*run.completedAfter, c.runsBody ? 3 * STEP : STEP, 6 * FRAME);
    // The cases share one canvas and one popup stack, so the block and any failure popup are
    // removed before the next case.
    engine::Object::Destroy(condition->gameObject());
    UIManager::Instance()->CloseAllPopups();
    Frames(1);
  }
}

// conditionColumnNum selects a row, counted from 1: the value 2 means cells 9 to 17.
// TakesFirstBranch is first tried for every cell without painting; then four cursors in and around
// that range are run for real.
TEST_F(Blocks, AnIfElseWithRowTwoTakesItsFirstBranchExactlyForCells9To17) {
  auto* ifElse = Block<NewConditionElseBlock>("NewConditionElseBlock");
  EXPECT_EQ(ifElse->conditionColumnNum, 2);
  for (int cursor = 0; cursor < 81; ++cursor)
    EXPECT_EQ(ifElse->TakesFirstBranch(cursor), cursor >= 9 && cursor <= 17) << cursor;

  Color(1, ifElse->gameObject(), "IfArea/Content");
  Color(2, ifElse->gameObject(), "ElseArea/Content");
  engine::Image* ifArea = ifElse->normalIfImage.Get();
  engine::Image* elseArea = ifElse->normalElseImage.Get();
  ASSERT_TRUE(ifArea && elseArea);
  std::shared_ptr<engine::Sprite> ifIdle = ifArea->sprite, elseIdle = elseArea->sprite;
  for (int cursor : {0, 9, 17, 18}) {
    SCOPED_TRACE(cursor);
    MoveCursorTo(cursor);
    // The new line is absorbed and leaves the cursor at 9 or 18. Cursor 0 is left out because a
    // new line there would move it to 9.
    if (cursor > 0 && cursor % 9 == 0) canvas->SetColor(0, game);  // closes a full row: the next colour is no tenth one
    const bool first = cursor >= 9 && cursor <= 17;
    ifElse->Execute(game, canvas);
    // The looks are compared while the branch is still running: two frames are well inside the
    // first step of 24.
    Frames(2);
    EXPECT_EQ(ifArea->sprite, first ? ifElse->executedImages[0] : ifIdle);
    EXPECT_EQ(elseArea->sprite, first ? elseIdle : ifElse->executedImages[1]);
    ASSERT_TRUE(engine::Loop::RunUntil([&] { return ifElse->isExecuteComplete; }, 300));
    Frames(1);
    EXPECT_EQ(Cell(cursor), Code(first ? 1 : 2));
    EXPECT_EQ(ifArea->sprite, ifIdle);
    EXPECT_EQ(elseArea->sprite, elseIdle);
  }
}

// The row is looked up anew in each pass. Pass 1 paints cell 0 and moves to 9; pass 2 finds row 2,
// paints nothing and moves to 18; pass 3 paints cell 18 and moves to 27; pass 4 finds row 4 and
// adds just its new line.
TEST_F(Blocks, InsideALoopOddOrEvenIsDecidedAtEachPass) {
  auto* loop = Block<NewLoopBlock>("NewLoopBlock");
  loop->loopNum = 4;
  auto* odd = Block<NewConditionBlock>("NewConditionBlock", loop->gameObject());
  Color(1, odd->gameObject());
  Block<NewLineBlock>("NewLineBlock", loop->gameObject());
  Run run = Execute(loop, 20);
  ASSERT_TRUE(run.completedAfter);
  EXPECT_EQ(canvas->GetMyMap(), (std::vector<int>{1, 0, 0, 1, 0, 0}));
  EXPECT_EQ(Cell(0), Code(1));
  EXPECT_EQ(Cell(9), engine::Color::white);
  EXPECT_EQ(Cell(18), Code(1));
  EXPECT_EQ(Cell(27), engine::Color::white);
}

TEST_F(Blocks, ASpeedChangeDuringALoopChangesTheWaitsThatBeginAfterIt) {
  auto* loop = Block<NewLoopBlock>("NewLoopBlock");
  loop->loopNum = 3;
  Color(1, loop->gameObject());
  const double start = engine::Time::time();
  loop->Execute(game, canvas);
  // Into the first child's trailing wait, which began at the old speed.
  engine::Loop::RunUntil([&] { return engine::Time::time() - start >= 0.5; }, 60);
  game->gameSpeed = 0.1f;
  ASSERT_TRUE(engine::Loop::RunUntil([&] { return loop->isExecuteComplete; }, 600));
  const double took = engine::Time::time() - start;
  // 0.4 + 0.4 at the old speed, then four waits and the loop's own at 0.1: 1.3 s, against 2.8 s.
  EXPECT_GE(took, 1.3 - 1e-6);
  EXPECT_LE(took, 1.3 + 12 * FRAME);
  EXPECT_EQ(canvas->GetMyMap(), (std::vector<int>{1, 1, 1}));
}

// Six frames are 0.1 s, so the cancel falls inside the child's first step. No frame runs before
// the sprites are compared: cancelling the loop must restore the child as well, and at once.
TEST_F(Blocks, ACancelStopsPaintingAndRestoresTheLooks) {
  auto* loop = Block<NewLoopBlock>("NewLoopBlock");
  loop->loopNum = 3;
  NewColorBlock* child = Color(4, loop->gameObject());
  std::shared_ptr<engine::Sprite> loopNormal = loop->image->sprite, childNormal = child->image->sprite;
  loop->Execute(game, canvas);
  Frames(6);
  ASSERT_EQ(child->image->sprite, child->executedImage);
  loop->ExecuteCancel();
  EXPECT_EQ(loop->image->sprite, loopNormal);
  EXPECT_EQ(child->image->sprite, childNormal);
  bool raised = false;
  // These 300 frames are 5 s, longer than the 2.8 s of the whole loop, so a routine that outlived
  // the cancel would show as a raised flag or a second 4 in the record.
  for (int frame = 0; frame < 300; ++frame) {
    Frames(1);
    raised = raised || loop->isExecuteComplete || child->isExecuteComplete;
  }
  EXPECT_FALSE(raised);
  EXPECT_EQ(canvas->GetMyMap(), std::vector<int>{4});

  // An empty loop that runs also comes back to its normal look.
  auto* empty = Block<NewLoopBlock>("NewLoopBlock");
  // No frame runs between the two calls, so the look must come back even when the cancel follows
  // directly on the start.
  empty->Execute(game, canvas);
  empty->ExecuteCancel();
  ASSERT_NE(empty->normalImage, nullptr);
  EXPECT_EQ(empty->image->sprite, empty->normalImage);

  // The if-else gives both areas their idle looks back.
  auto* ifElse = Block<NewConditionElseBlock>("NewConditionElseBlock");
  std::shared_ptr<engine::Sprite> elseIdle = ifElse->normalElseImage->sprite;
  Color(2, ifElse->gameObject(), "ElseArea/Content");
  ifElse->Execute(game, canvas);
  Frames(3);
  ASSERT_EQ(ifElse->normalElseImage->sprite, ifElse->executedImages[1]);
  ifElse->ExecuteCancel();
  EXPECT_EQ(ifElse->normalElseImage->sprite, elseIdle);
}

// After the cancel at 0.05 s the flag is up, unlike that of a cancelled colour block or loop, and
// the next Execute does not lower it first. The 60 frames outlast the second run's step. Both runs
// stay in the record, the cancelled one too.
TEST_F(Blocks, ACancelledNewLineKeepsItsFlagSoItsNextRunDoesNotHoldUpTheRunner) {
  auto* newLine = Block<NewLineBlock>("NewLineBlock");
  EXPECT_EQ(newLine->gameObject()->GetComponent<NewColorBlock>(), nullptr) << "a new line is no colour block";
  newLine->Execute(game, canvas);
  Frames(3);
  newLine->ExecuteCancel();
  EXPECT_TRUE(newLine->isExecuteComplete);
  newLine->Execute(game, canvas);
  EXPECT_TRUE(newLine->isExecuteComplete) << "the runner goes on at its first test";
  Frames(60);
  EXPECT_FALSE(newLine->isExecuteComplete) << "its own routine still ends and lowers the flag";
  EXPECT_EQ(canvas->GetMyMap(), (std::vector<int>{0, 0}));
}

// loopNum is left as the template has it, which gives one pass: the first run records 1, 2, 3
// once.
TEST_F(Blocks, ABlockDestroyedMidRunLetsTheRunEndNormally) {
  auto* loop = Block<NewLoopBlock>("NewLoopBlock");
  Color(1, loop->gameObject());
  NewColorBlock* doomed = Color(2, loop->gameObject());
  Color(3, loop->gameObject());
  loop->Execute(game, canvas);
  // At cursor 2 the second colour has painted and the third has not, so the block is destroyed
  // during its own waits and its code stays in the record.
  ASSERT_TRUE(engine::Loop::RunUntil([&] { return canvas->GetCursor() == 2; }, 300));
  engine::Object::Destroy(doomed->gameObject());
  ASSERT_TRUE(engine::Loop::RunUntil([&] { return loop->isExecuteComplete; }, 600)) << "the run stalled";
  EXPECT_EQ(canvas->GetMyMap(), (std::vector<int>{1, 2, 3}));
  // Lets the flag of the first run fall; if it were still up, the wait for the second run could
  // end before anything was painted.
  Frames(2);
  loop->ExecuteCancel();  // skips the destroyed child

  // Destroyed before its turn: skipped, and the run goes on.
  NewColorBlock* early = Color(5, loop->gameObject());
  loop->Execute(game, canvas);
  // Destroyed before a frame has passed, while the first child has its turn. Of the children 1, 3
  // and 5, the run records 1 and 3.
  engine::Object::Destroy(early->gameObject());
  ASSERT_TRUE(engine::Loop::RunUntil([&] { return loop->isExecuteComplete; }, 600));
  EXPECT_EQ(canvas->GetMyMap(), (std::vector<int>{1, 2, 3, 1, 3}));
}

}  // namespace
}  // namespace KIVO
