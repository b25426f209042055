// The grid: new lines, painting to the end of the grid, the clears and the marker.
#include "games/gridpaint/tests/GridPaintTestSupport.h"

namespace KIVO::testing {
namespace {

// Loads the scene for each test, so every test starts on a fresh grid. Marker and CellPosition
// read world positions, which lets a test prove that the marker object really moved and not just
// the cursor number.
class Grid : public GridPaintTest {
 protected:
  void SetUp() override {
    GridPaintTest::SetUp();
    LoadScene();
  }
  engine::Vector3 Marker() const { return grid->penguin->transform()->position(); }
  engine::Vector3 CellPosition(int index) const { return grid->grids[static_cast<size_t>(index)]->transform()->position(); }
};

TEST_F(Grid, HoldsTwelveColumnsOfSixRowsAndStartsClearWithTheMarkerOnTheFirstCell) {
  EXPECT_EQ(grid->size, 12);
  EXPECT_EQ(grid->CellCount(), 72);
  EXPECT_EQ(grid->RowCount(), 6);
  for (int i = 0; i < grid->CellCount(); ++i) EXPECT_EQ(Cell(i), engine::Color::clear) << i;
  EXPECT_EQ(grid->Cursor(), 0);
  EXPECT_EQ(Marker(), CellPosition(0));
}

TEST_F(Grid, ANewLineGoesToTheFirstCellOfTheNextRow) {
  const struct {
    int from, to;
  } cases[] = {{0, 12}, {17, 24}, {11, 12}, {12, 24}, {70, 72}};
  // With 12 cells to a row, 17 lies in row 1 (12 to 23) and goes to 24. The first cell of a row
  // moves on as well, 12 to 24, and 70 in the last row goes to 72, one past the last cell.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    grid->SetCursor(c.from);
    grid->newLine();
    EXPECT_EQ(grid->Cursor(), c.to);
  }
}

TEST_F(Grid, PaintingMovesTheMarkerAndThe73rdColourOnSixRowsEndsTheRunAndPaintsNothing) {
  state->SetCurrentExecutionStatus(CourseState::ExecutionStatus::Play);
  grid->SetColor(engine::Color::red);
  EXPECT_EQ(Cell(0), engine::Color::red);
  EXPECT_EQ(grid->Cursor(), 1);
  EXPECT_EQ(Marker(), CellPosition(1));
  // Cell 0 is already red, so these 71 paints fill cells 1 to 71 and leave the cursor at 72.
  // Filling the grid does not stop the run; only the next paint does.
  for (int i = 1; i < 72; ++i) grid->SetColor(engine::Color::green);
  EXPECT_EQ(state->CurrentExecutionStatus(), CourseState::ExecutionStatus::Play);
  EXPECT_EQ(grid->Cursor(), 72);

  grid->SetColor(engine::Color::blue);
  EXPECT_EQ(state->CurrentExecutionStatus(), CourseState::ExecutionStatus::Stop);
  EXPECT_EQ(grid->Cursor(), 72);
  for (int i = 1; i < 72; ++i) EXPECT_EQ(Cell(i), engine::Color::green) << i;
  EXPECT_EQ(Marker(), CellPosition(71)) << "outside the grid the marker stays on the last cell it was on";
}

TEST_F(Grid, ANewLinePastTheLastRowLeavesTheMarkerAndTheNextPaintEndsTheRun) {
  state->SetCurrentExecutionStatus(CourseState::ExecutionStatus::Play);
  // Cell 66 is in the last row (60 to 71), so the new line ends at 72, where there is no cell for
  // the marker to move to.
  grid->SetCursor(66);
  grid->newLine();
  EXPECT_EQ(grid->Cursor(), 72);
  EXPECT_EQ(Marker(), CellPosition(66));
  grid->SetColor(engine::Color::red);
  EXPECT_EQ(state->CurrentExecutionStatus(), CourseState::ExecutionStatus::Stop);
}

TEST_F(Grid, ClearsOneFrameAfterCreationOnPlayAndOnEveryLevelChange) {
  // A second grid, copied while painted, clears itself one frame later.
  PaintAll(engine::Color::red);
  engine::GameObject* copy = engine::Instantiate(grid->gameObject(), grid->transform()->parent());
  auto* second = copy->GetComponent<MyPaint>();
  ASSERT_EQ(second->CellCount(), 72);
  EXPECT_EQ(MyPaint::Instance(), grid) << "the first grid stays the grid";
  // Red here proves that the copy took over the painted colours, so the clear cells after the tick
  // come from the second grid's own clearing.
  EXPECT_EQ(second->grids[5]->color, engine::Color::red);
  engine::Loop::Tick(FRAME);
  for (int i = 0; i < 72; ++i) EXPECT_EQ(second->grids[static_cast<size_t>(i)]->color, engine::Color::clear) << i;
  engine::Object::Destroy(copy);
  engine::Loop::Tick(FRAME);

  const std::function<void()> changes[] = {
      [&] { state->SetCurrentExecutionStatus(CourseState::ExecutionStatus::Play); },
      [&] { state->SetCurrentUnitIndex(3); },
      [&] { state->SetCurrentUnitIndex(4); },
  };
  for (size_t k = 0; k < std::size(changes); ++k) {
    SCOPED_TRACE(k);
    // Starting from Stop makes Play a real change of status. The red cells and the cursor at 30
    // then make each part of the clear visible: colours, cursor and marker.
    state->SetCurrentExecutionStatus(CourseState::ExecutionStatus::Stop);
    PaintAll(engine::Color::red);
    grid->SetCursor(30);
    changes[k]();
    for (int i = 0; i < 72; ++i) EXPECT_EQ(Cell(i), engine::Color::clear) << i;
    EXPECT_EQ(grid->Cursor(), 0);
    EXPECT_EQ(Marker(), CellPosition(0));
  }
  // Stop and Pause leave the picture.
  PaintAll(engine::Color::red);
  state->SetCurrentExecutionStatus(CourseState::ExecutionStatus::Pause);
  state->SetCurrentExecutionStatus(CourseState::ExecutionStatus::Stop);
  EXPECT_EQ(Cell(7), engine::Color::red);
}

TEST_F(Grid, ADestroyedGridReadsAsNoneAndTheBlocksThenDoNothing) {
  engine::Object::Destroy(grid->gameObject());
  engine::Loop::Tick(FRAME);
  EXPECT_EQ(MyPaint::Instance(), nullptr);
  // Nothing is checked after these two calls: the test passes if both blocks run to their end
  // without a grid.
  Put("BlockPaintColor")->GetComponent<Block>()->Execute();
  Put("BlockNewLine")->GetComponent<Block>()->Execute();
}

}  // namespace
}  // namespace KIVO::testing
