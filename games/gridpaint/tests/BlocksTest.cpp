// The paint blocks run by the block list runner (interval 1 s) on the virtual clock: painting, the
// conditions' jumps past their nested blocks, the column flash, and the run toggle.
#include "blocks/runner/widgets/Block.h"
#include "games/gridpaint/HexToColor32Converter.h"
#include "games/gridpaint/PaintBlocks.h"
#include "games/gridpaint/tests/GridPaintTestSupport.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/ui/widgets/Dropdown.h"
#include "platform/ui/widgets/Toggle.h"

namespace KIVO::testing {
namespace {

// The tests copy palette blocks into the list, start the runner, advance the virtual clock to
// chosen moments and then read cell colours, the cursor and the status. Cells lie row by row,
// twelve to a row, so cell 13 is row 1, column 1. Steps fall on whole seconds after the start, and
// a flash lasts a tenth of a step, so the times waited for sit just before or after those moments.
// SOFT_RED is what a fresh copy of the paint block paints. The last test builds its own smaller
// grid instead of loading the scene.
const engine::Color SOFT_RED = engine::Color::FromBytes(213, 0, 0);

class PaintRun : public GridPaintTest {
 protected:
  void SetUp() override {
    GridPaintTest::SetUp();
    LoadScene();
  }
  // Starts the runner now; the first block runs one interval later.
  double Start() {
    runner->Execute();
    // Until counts from this moment, so the first block that runs is due at 1 s, the second at 2
    // s.
    return engine::Time::time();
  }
  engine::GameObject* ColCondition(int value) {
    engine::GameObject* block = Put("BlockColCondition");
    block->GetComponent<BlockColCondition>()->dropdown->SetValue(value);
    return block;
  }
  engine::GameObject* LineCondition(bool on) {
    engine::GameObject* block = Put("BlockLineCondition");
    block->GetComponent<BlockLineCondition>()->toggle->SetIsOn(on);
    return block;
  }
  // Column 1, for example, is cells 1, 13, 25, 37, 49 and 61 of the scene's six-row grid.
  void ColourColumn(int column, engine::Color color) const {
    for (int row = 0; row < 6; ++row) grid->grids[static_cast<size_t>(row * 12 + column)]->color = color;
  }
  void ExpectColumn(int column, engine::Color color) const {
    for (int row = 0; row < 6; ++row) EXPECT_EQ(Cell(row * 12 + column), color) << "row " << row;
  }
};

TEST_F(PaintRun, PaintAndNewLineBlocksPaintTheirColourAndMoveOnOneStepEach) {
  Put("BlockPaintColor");
  Put("BlockNewLine");
  // The target image's colour is what the block paints, so recolouring it here makes this copy
  // paint green while the first one stays soft red.
  Put("BlockPaintColor")->GetComponent<BlockPaintColor>()->target->color = engine::Color::green;
  const double start = Start();
  Until(start, 1);
  EXPECT_EQ(Cell(0), SOFT_RED);
  EXPECT_EQ(grid->Cursor(), 1);
  Until(start, 2);
  // The first paint left the cursor at 1; the new line takes it to the start of the next row,
  // index 12, and not twelve cells on to 13.
  EXPECT_EQ(grid->Cursor(), 12);
  Until(start, 3);
  EXPECT_EQ(Cell(12), engine::Color::green);
  EXPECT_EQ(grid->Cursor(), 13);
  // The three blocks run at 1, 2 and 3 s. The runner finds the end of the list one interval later,
  // at 4 s, and only then is the status Stop.
  Until(start, 4.05);
  EXPECT_EQ(state->CurrentExecutionStatus(), CourseState::ExecutionStatus::Stop);
}

TEST_F(PaintRun, EachPaintBlockHighlightsInLightBlueAndWithoutAColourImagePaintsBlue) {
  for (const char* kind : {"BlockPaintColor", "BlockNewLine", "BlockColCondition", "BlockLineCondition"})
    EXPECT_EQ(Put(kind)->GetComponent<Block>()->activeColor, engine::Color::FromBytes(113, 192, 255)) << kind;
  auto* paint = Put("BlockPaintColor")->GetComponent<BlockPaintColor>();
  // Execute is called directly, without the runner, to show the fallback colour when there is no
  // image to read one from.
  paint->target.Reset();
  grid->SetCursor(5);
  paint->Execute();
  EXPECT_EQ(Cell(5), engine::Color(0, 0, 1, 1));
}

TEST_F(PaintRun, AFalseColumnConditionJumpsPastItsNestedBlocksAndFlashesItsColumnForATenthOfTheStep) {
  engine::GameObject* condition = ColCondition(0);
  Put("BlockPaintColor", Nested(condition));
  Put("BlockPaintColor", Nested(condition));
  Put("BlockPaintColor")->GetComponent<BlockPaintColor>()->target->color = engine::Color::green;
  // Cell 13 is in column 1 (13 % 12), where a condition with value 0 is false. Yellow in that
  // column makes it visible whether the flash puts the old colours back.
  grid->SetCursor(13);
  ColourColumn(1, engine::Color::yellow);
  const double start = Start();
  Until(start, 1);

  EXPECT_FALSE(condition->GetComponent<BlockColCondition>()->Condition());
  EXPECT_EQ(condition->GetComponent<BlockColCondition>()->childNum, 2);
  // A copy, so that TakeLast leaves the runner's own pending jump in place for the next step.
  JumpList pending = runner->jumpList[0];
  ASSERT_EQ(pending.size(), 1);
  // The condition is block 0 and its nested blocks are 1 and 2. The jump names the last one to
  // skip, so block 3, the green paint, runs next.
  EXPECT_EQ(pending.TakeLast(), 0 + 2) << "blockNum + childNum";
  ExpectColumn(1, MyPaint::HIGHLIGHT_COLOR);
  EXPECT_EQ(Cell(2), engine::Color::clear);
  // With a step of 1 s the flash begins at 1 s and ends at 1.1 s; 1.08 and 1.13 lie on either side
  // of that end.
  Until(start, 1.08);
  ExpectColumn(1, MyPaint::HIGHLIGHT_COLOR);
  Until(start, 1.13);
  ExpectColumn(1, engine::Color::yellow);

  // The jump costs no step of its own: the green paint runs at 2 s, where the first nested block
  // would have run.
  Until(start, 2);
  EXPECT_EQ(Cell(13), engine::Color::green) << "the block after the condition runs next";
  EXPECT_EQ(grid->Cursor(), 14);
  Until(start, 3.05);
  EXPECT_EQ(grid->Cursor(), 14) << "the nested blocks never ran";
  EXPECT_EQ(state->CurrentExecutionStatus(), CourseState::ExecutionStatus::Stop);
}

TEST_F(PaintRun, ATrueColumnConditionRunsItsNestedBlocksAndStillFlashes) {
  engine::GameObject* condition = ColCondition(1);
  Put("BlockPaintColor", Nested(condition));
  grid->SetCursor(13);
  const double start = Start();
  Until(start, 1);
  // A true condition leaves no jump, so the runner goes on to the nested block at 2 s. The flash
  // does not depend on the result.
  EXPECT_TRUE(runner->jumpList[0].empty());
  ExpectColumn(1, MyPaint::HIGHLIGHT_COLOR);
  Until(start, 2);
  EXPECT_EQ(Cell(13), SOFT_RED);
}

TEST_F(PaintRun, ALineConditionSwitchedOnIsTrueOnTheSecondRowAndItsNestedPaintRuns) {
  // Switched on, the condition wants the second, fourth or sixth row, counted from one; switched
  // off, the others. Cursor 12 is in the second row, 0 and 5 are in the first, and 30 is in the
  // third (30 / 12 = 2, counted from zero).
  const struct {
    int cursor;
    bool on, expected;
  } cases[] = {{12, true, true}, {12, false, false}, {0, false, true}, {5, true, false}, {30, false, true}};
  auto* condition = LineCondition(false)->GetComponent<BlockLineCondition>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cursor);
    grid->SetCursor(c.cursor);
    condition->toggle->SetIsOn(c.on);
    EXPECT_EQ(condition->Condition(), c.expected);
  }
  // The block used for the table must be gone before the run, or it would stand first in the list
  // and take the first step. The tick lets the removal take effect.
  engine::Object::Destroy(condition->gameObject());
  engine::Loop::Tick(FRAME);

  engine::GameObject* line = LineCondition(true);
  Put("BlockPaintColor", Nested(line));
  grid->SetCursor(12);
  const double start = Start();
  Until(start, 2);
  EXPECT_EQ(Cell(12), SOFT_RED);
  EXPECT_EQ(grid->Cursor(), 13);
  EXPECT_EQ(Cell(0), engine::Color::clear) << "the line condition flashes nothing";
}

// Regression: the column condition counted active nested blocks only, so with a hidden one its jump
// landed one block short and the runner ran the hidden block.
TEST_F(PaintRun, AHiddenNestedBlockIsSkippedWithTheOthersByBothConditions) {
  for (const std::string kind : {"BlockColCondition", "BlockLineCondition"}) {
    SCOPED_TRACE(kind);
    // The second kind needs an empty list, a clear grid and the cursor back at 0, since the first
    // pass leaves it at 1.
    zone->DeleteAllImmediately();
    engine::Loop::Tick(FRAME);
    grid->SetClear();
    // Both are false at cursor 0: value 1 wants an odd column, on wants an even row.
    engine::GameObject* condition = kind == "BlockColCondition" ? ColCondition(1) : LineCondition(true);
    Put("BlockPaintColor", Nested(condition));
    Put("BlockPaintColor", Nested(condition))->SetActive(false);
    Put("BlockPaintColor")->GetComponent<BlockPaintColor>()->target->color = engine::Color::green;
    const double start = Start();
    Until(start, 4.05);
    // The hidden block counts too, so the jump is 0 + 2. With a count of 1 the hidden block would
    // run at 2 s and the green one at 3 s, leaving the cursor at 2 and cell 0 soft red.
    EXPECT_EQ(condition->GetComponent<ConditionBlock>()->childNum, 2);
    EXPECT_EQ(grid->Cursor(), 1) << "only the block after the condition painted";
    EXPECT_EQ(Cell(0), engine::Color::green);
  }
}

// Regression: a flash wrote its stored colours back after a clear during its wait.
TEST_F(PaintRun, AClearDuringTheFlashStaysClear) {
  ColCondition(0);
  grid->SetCursor(13);
  // Yellow everywhere, so that a late write-back of the stored colours would show against the
  // cleared cells.
  PaintAll(engine::Color::yellow);
  const double start = Start();
  Until(start, 1.04);
  ExpectColumn(1, MyPaint::HIGHLIGHT_COLOR);
  // Play clears the grid at 1.04 s, while the flash still waits for its end at 1.1 s. The check at
  // 1.3 s comes well after that.
  state->SetCurrentExecutionStatus(CourseState::ExecutionStatus::Play);
  Until(start, 1.3);
  for (int i = 0; i < grid->CellCount(); ++i) EXPECT_EQ(Cell(i), engine::Color::clear) << i;
}

TEST_F(PaintRun, TheLineFlashColoursTheCursorsRowOnly) {
  PaintAll(engine::Color::yellow);
  // Cell 30 is in row 2, which spans cells 24 to 35; 23 and 36 are the neighbours just outside it.
  grid->SetCursor(30);
  // The flash takes its length from the interval, here 0.1 s, so the 0.12 s waited below outlasts
  // it.
  runner->intervalTime = 1;
  grid->LineHigh();
  for (int i = 24; i < 36; ++i) EXPECT_EQ(Cell(i), MyPaint::HIGHLIGHT_COLOR) << i;
  EXPECT_EQ(Cell(23), engine::Color::yellow);
  EXPECT_EQ(Cell(36), engine::Color::yellow);
  Seconds(0.12);
  for (int i = 24; i < 36; ++i) EXPECT_EQ(Cell(i), engine::Color::yellow) << i;
}

TEST_F(PaintRun, TheRunToggleStartsTheRunOnAndTurnsOffWhenTheRunEnds) {
  auto* run = Find("Toggle_Run")->GetComponent<engine::Toggle>();
  Put("BlockPaintColor");
  Put("BlockNewLine");
  PaintAll(engine::Color::yellow);
  // A cursor left over from earlier: switching on must bring it back to the start, which the paint
  // in cell 0 shows.
  grid->SetCursor(40);
  run->SetIsOn(true);
  EXPECT_EQ(state->CurrentExecutionStatus(), CourseState::ExecutionStatus::Play);
  EXPECT_EQ(Cell(40), engine::Color::clear) << "Play clears the grid";
  EXPECT_TRUE(runner->IsRunning());
  // The paint runs at 1 s, the new line at 2 s, and the end of the list at 3 s turns the toggle
  // off.
  Seconds(3.1);
  EXPECT_EQ(Cell(0), SOFT_RED);
  EXPECT_EQ(grid->Cursor(), 12);
  EXPECT_FALSE(run->isOn());
  EXPECT_EQ(state->CurrentExecutionStatus(), CourseState::ExecutionStatus::Stop);

  // Off during a run stops it: nothing more is painted.
  run->SetIsOn(true);
  Seconds(1.05);
  EXPECT_EQ(grid->Cursor(), 1);
  run->SetIsOn(false);
  EXPECT_FALSE(runner->IsRunning());
  EXPECT_EQ(state->CurrentExecutionStatus(), CourseState::ExecutionStatus::Stop);
  // Had the runner gone on, the new line due at 2 s would have moved the cursor to 12.
  Seconds(2);
  EXPECT_EQ(grid->Cursor(), 1);
}

TEST_F(PaintRun, APaintPastTheLastCellStopsTheRunAndTurnsTheToggleOff) {
  auto* run = Find("Toggle_Run")->GetComponent<engine::Toggle>();
  Put("BlockPaintColor");
  Put("BlockPaintColor");
  run->SetIsOn(true);
  // 72 is one past the last cell of six rows of twelve. It is set after switching on, because
  // switching on returns the cursor to the start.
  grid->SetCursor(72);
  Seconds(1.05);
  EXPECT_FALSE(run->isOn());
  EXPECT_FALSE(runner->IsRunning()) << "the second paint never runs";
  EXPECT_EQ(state->CurrentExecutionStatus(), CourseState::ExecutionStatus::Stop);
}

// Regression: the flashes assumed six rows and read past a shorter grid.
TEST(GridPaintFlash, AFourRowGridFlashesFourCells) {
  engine::Loop::Reset();
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::RectTransform>();
  auto* runner = canvas->AddComponent<Execution>();
  runner->intervalTime = 1;
  engine::GameObject* object = engine::GameObject::Create("Grid", canvas);
  // The grid becomes active only once its cells and MyPaint are in place; 48 cells at twelve to a
  // row give the four rows asserted below.
  object->SetActive(false);
  object->AddComponent<engine::RectTransform>();
  for (int i = 0; i < 48; ++i) {
    engine::GameObject* cell = engine::GameObject::Create("Cell_" + std::to_string(i), object);
    cell->AddComponent<engine::RectTransform>();
    cell->AddComponent<engine::RawImage>();
  }
  auto* grid = object->AddComponent<MyPaint>();
  object->SetActive(true);
  engine::Loop::Tick(0.01);
  ASSERT_EQ(grid->RowCount(), 4);
  grid->SetCursor(13);
  grid->ColHigh();
  // Counting over the whole grid shows that nothing outside the column flashed; the loop after it
  // checks that the four are cells 1, 13, 25 and 37.
  int flashed = 0;
  for (auto& cell : grid->grids) flashed += cell->color == MyPaint::HIGHLIGHT_COLOR;
  EXPECT_EQ(flashed, 4);
  for (int row = 0; row < 4; ++row) EXPECT_EQ(grid->grids[static_cast<size_t>(row * 12 + 1)]->color, MyPaint::HIGHLIGHT_COLOR);
  // Twelve ticks of 0.01 s outlast the flash of 0.1 s.
  for (int i = 0; i < 12; ++i) engine::Loop::Tick(0.01);
  for (auto& cell : grid->grids) EXPECT_EQ(cell->color, engine::Color::clear);
  engine::Loop::Reset();
}

}  // namespace
}  // namespace KIVO::testing
