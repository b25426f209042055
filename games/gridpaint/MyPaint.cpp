// MyPaint: painting, new lines, clearing and the flashes of the condition blocks.
#include "games/gridpaint/MyPaint.h"

#include <utility>

#include "blocks/runner/CourseState.h"
#include "blocks/runner/Execution.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Transform.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

// Runs the painting surface that the paint blocks drive through one shared instance. Awake gathers
// the cells into a flat list, and one cursor into that list decides where the next colour goes,
// where a new line starts and which column or row flashes. Course events reset the grid while it
// is enabled. Flashes are coroutines that outlast the call that started them, so they compare a
// count of clears before they restore any colour.
void MyPaint::Awake() {
  registry_.Register(this);
  grids.clear();
  for (engine::RawImage* cell : GetComponentsInChildren<engine::RawImage>(true)) grids.emplace_back(cell);
  StartCoroutine(ClearNextFrame());
}

engine::Routine MyPaint::ClearNextFrame() {
  co_yield engine::Routine::NextFrame{};
  SetClear();
}

void MyPaint::OnEnable() {
  // The listeners hold a Ref rather than a bare pointer, so a call after the grid is destroyed
  // finds nothing and does nothing.
  engine::Ref<MyPaint> self(this);
  unitListener_ = CourseState::UnitChanged.AddListener([self](CourseState*, const UnitChangedEventArgs&) {
    if (MyPaint* grid = self.Get()) grid->SetClear();
  });
  statusListener_ =
      CourseState::ExecutionStatusChanged.AddListener([self](CourseState*, const ExecutionStatusChangedEventArgs& e) {
        if (MyPaint* grid = self.Get(); grid && e.ExecutionStatus == CourseState::ExecutionStatus::Play) grid->SetClear();
      });
}

void MyPaint::OnDisable() {
  CourseState::UnitChanged.RemoveListener(unitListener_);
  CourseState::ExecutionStatusChanged.RemoveListener(statusListener_);
  unitListener_ = statusListener_ = 0;
}

void MyPaint::SetCursor(int value) {
  cursor = value;
  PenguinMove();
}

void MyPaint::PenguinMove() {
  // After the last cell is painted the cursor equals CellCount(), so the marker stays on that last
  // cell.
  if (cursor < 0 || cursor >= CellCount()) return;
  engine::GameObject* marker = penguin.Get();
  engine::RawImage* cell = grids[static_cast<size_t>(cursor)].Get();
  if (marker && cell) marker->transform()->SetPosition(cell->transform()->position());
}

void MyPaint::SetColor(engine::Color color) {
  if (cursor >= CellCount()) {
    if (CourseState* state = CourseState::Instance())
      state->SetCurrentExecutionStatus(CourseState::ExecutionStatus::Stop);
    return;
  }
  // The cursor moves first, hence the cursor - 1 below. With 36 cells, painting cell 35 leaves the
  // cursor at 36, and the next call stops the run.
  SetCursor(cursor + 1);
  if (engine::RawImage* cell = grids[static_cast<size_t>(cursor - 1)].Get()) cell->color = color;
}

void MyPaint::newLine() {
  // With size 12, cursor 14 goes to 14 + 12 - 2 = 24, and cursor 24 goes to 36.
  if (size > 0) SetCursor(cursor + size - cursor % size);
}

void MyPaint::SetClear() {
  // Counted before the cells change, so that a waiting flash sees this clear.
  ++clears_;
  for (const auto& entry : grids)
    if (engine::RawImage* cell = entry.Get()) cell->color = engine::Color::clear;
  SetCursor(0);
}

void MyPaint::ColHigh() { StartCoroutine(ColHighlight()); }
void MyPaint::LineHigh() { StartCoroutine(LineHighlight()); }

float MyPaint::FlashSeconds() {
  Execution* runner = Execution::Instance();
  return runner ? runner->intervalTime / 10 : 0;
}

// The rows the grid really has, so a shorter grid is never read past its end.
engine::Routine MyPaint::ColHighlight() {
  std::vector<int> cells;
  // Cursor 14 in a grid of 36 cells gives column 2: cells 2, 14 and 26.
  if (size > 0 && cursor >= 0)
    for (int row = 0; row < RowCount(); ++row) cells.push_back(row * size + cursor % size);
  co_yield Flash(std::move(cells));
}

engine::Routine MyPaint::LineHighlight() {
  std::vector<int> cells;
  // Cursor 14 gives first = 12 and cells 12 to 23. A cursor past the end yields an empty list.
  if (size > 0 && cursor >= 0)
    for (int column = 0, first = cursor / size * size; column < size; ++column)
      if (first + column < CellCount()) cells.push_back(first + column);
  co_yield Flash(std::move(cells));
}

engine::Routine MyPaint::Flash(std::vector<int> cells) {
  std::vector<engine::Color> stored;
  for (int index : cells) {
    engine::RawImage* cell = grids[static_cast<size_t>(index)].Get();
    // A destroyed cell still gets an entry, so that stored[i] always belongs to cells[i].
    stored.push_back(cell ? cell->color : engine::Color::clear);
    if (cell) cell->color = HIGHLIGHT_COLOR;
  }
  const uint64_t clearsBefore = clears_;
  co_yield engine::WaitForSeconds(FlashSeconds());
  // A clear during the wait wins: old colours never come back onto a cleared grid.
  if (clears_ != clearsBefore) co_return;
  for (size_t i = 0; i < cells.size(); ++i)
    if (engine::RawImage* cell = grids[static_cast<size_t>(cells[i])].Get()) cell->color = stored[i];
}

void MyPaint::Fields(engine::FieldVisitor& v) {
  v.Field("size", size);
  v.Field("penguin", penguin);
}

}  // namespace KIVO
