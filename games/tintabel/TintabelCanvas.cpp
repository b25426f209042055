/*
 * Turns a stream of integer codes into coloured cells on a grid. Initialize collects the cells,
 * ResetColor puts the grid in its starting state, and PaintCode then applies one code at a time to
 * the shared cursor and the two flags. Once isGridOver is up, PaintCode ignores codes until
 * ResetColor clears it.
 */
#include "games/tintabel/TintabelCanvas.h"

#include <array>

#include "app/framework/UIManager.h"
#include "platform/core/log/Log.h"

namespace KIVO {
namespace {

// Each shift brings one byte to the bottom and the cast drops the rest: 0xFFAA00FF gives 255, 170,
// 0, 255.
engine::Color FromRgba(uint32_t rgba) {
  return engine::Color::FromBytes(static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16),
                                  static_cast<uint8_t>(rgba >> 8), static_cast<uint8_t>(rgba));
}

}  // namespace

std::optional<engine::Color> TintabelCanvas::ColorOfCode(int code) {
  static const std::array<engine::Color, 12> colors = {
      engine::Color::FromBytes(255, 0, 0), engine::Color::FromBytes(0, 255, 0), engine::Color::FromBytes(0, 0, 255),
      FromRgba(ORANGE), FromRgba(YELLOW), FromRgba(YELLOW_GREEN), FromRgba(MINT), FromRgba(SKY_BLUE),
      FromRgba(PURPLE), FromRgba(PINK), engine::Color::FromBytes(255, 255, 255), engine::Color::FromBytes(0, 0, 0),
  };
  if (code < 1 || code > 12) return std::nullopt;
  // The array order must follow the code numbers, since code 4 reads entry 3, orange.
  return colors[static_cast<size_t>(code - 1)];
}

void TintabelCanvas::Initialize() {
  pixelImages.clear();
  engine::GameObject* container = CellContainer();
  if (!container) {
    engine::Log::Error("Tintabel canvas " + gameObject()->name + " has no cell container");
    return;
  }
  // An image on the container itself is left out, because it would shift every cell index by one.
  for (engine::RawImage* cell : container->GetComponentsInChildren<engine::RawImage>(true))
    if (cell->gameObject() != container) pixelImages.emplace_back(cell);
}

void TintabelCanvas::ResetColor() {
  for (size_t cell = 0; cell < pixelImages.size(); ++cell) Paint(static_cast<int>(cell), engine::Color::white);
  Cursor = 0;
  isGridOver = false;
  isEdge = false;
}

// Integer division finds the row start: cursor 13 gives 9, then 18. The flags stay unchanged.
void TintabelCanvas::InsertLine() { Cursor = Cursor / COLUMN_COUNT * COLUMN_COUNT + COLUMN_COUNT; }

bool TintabelCanvas::PaintCode(int code) {
  // Grid over ignores every code, so a flag left at column 8 cannot raise a failure after it.
  if (isGridOver) return false;
  if (isEdge) {
    isEdge = false;
    if (code == 0) return false;  // the cursor already stands at the start of the next row
    // The row was full and another colour came, so nothing is painted and the caller learns of the
    // failure.
    isGridOver = true;
    return true;
  }
  if (code != 0 && Cursor % COLUMN_COUNT == COLUMN_COUNT - 1) isEdge = true;
  const int cellCount = static_cast<int>(pixelImages.size());
  if (code != 0) {
    if (Cursor >= cellCount) {
      isGridOver = true;
      return false;
    }
    if (std::optional<engine::Color> color = ColorOfCode(code)) {
      ++Cursor;
      Paint(Cursor - 1, *color);
    }
    return false;
  }
  // With 27 cells, cursor 13 moves to 18, but cursor 20 would need 27, so the grid is over and the
  // cursor stays.
  const int next = Cursor / COLUMN_COUNT * COLUMN_COUNT + COLUMN_COUNT;
  if (next < cellCount) Cursor = next;
  else isGridOver = true;
  return false;
}

void TintabelCanvas::OpenOverGridPopup() {
  UIManager::Instance()->OpenPopupAsync(FRAME_KEY::POPUP_TINTABEL_FAILED, engine::Args{std::string("overGrid")}).Forget();
}

void TintabelCanvas::Paint(int cell, engine::Color color) {
  if (cell < 0 || static_cast<size_t>(cell) >= pixelImages.size()) return;
  if (engine::RawImage* image = pixelImages[static_cast<size_t>(cell)].Get()) image->color = color;
}

}  // namespace KIVO
