// The painting rules shared by the paint-by-code game's two canvases: a grid of raw-image cells nine
// columns wide, a cursor that walks through it row by row, the row-end flag and grid over. A colour
// code paints the cursor's cell and moves on; code 0 starts a new row; a tenth colour in a row fails.
// The mission canvas (the target) and the player canvas (painted by the blocks) derive from it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/framework/Frame.h"
#include "platform/core/math/Color.h"
#include "platform/core/objects/Ref.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

// The colour codes of the blocks and the level maps; 0 (no member) is the new-line code.
enum class TINTABEL_BLOCK_COLOR : int32_t {
  RED = 1, GREEN = 2, BLUE = 3, ORANGE = 4, YELLOW = 5, YELLOW_GREEN = 6,
  MINT = 7, SKY_BLUE = 8, PURPLE = 9, PINK = 10, WHITE = 11, BLACK = 12,
};

class TintabelCanvas : public Frame {
 public:
  static constexpr int COLUMN_COUNT = 9;

  // 0xRRGGBBAA.
  static constexpr uint32_t ORANGE = 0xFFAA00FF;
  static constexpr uint32_t YELLOW = 0xFFFF00FF;
  static constexpr uint32_t YELLOW_GREEN = 0xAAFF00FF;
  static constexpr uint32_t MINT = 0x00FFAAFF;
  static constexpr uint32_t SKY_BLUE = 0x00AAFFFF;
  static constexpr uint32_t PURPLE = 0xAA00FFFF;
  static constexpr uint32_t PINK = 0xFF00FFFF;

  // The colour a code paints; none for 0 (a new line) and for codes outside 1..12.
  static std::optional<engine::Color> ColorOfCode(int code);

  std::vector<engine::Ref<engine::RawImage>> pixelImages;  // cell index = row * 9 + column
  int Cursor = 0;           // the next cell to paint
  bool isEdge = false;      // the last colour went to column 8: the cursor stands on the next row
  bool isGridOver = false;  // further codes change nothing until the next reset

  // Collects the cells once: every raw image under the cell container, in hierarchy order.
  void Initialize() override;
  // Every cell white, the cursor at 0, both flags cleared.
  void ResetColor();
  // The start of the next row, without any test.
  void InsertLine();

 protected:
  // The object whose raw images are the cells.
  virtual engine::GameObject* CellContainer() const = 0;
  // Applies one code; true when it was a tenth colour in a row (the "overGrid" failure), which the
  // canvas reports through the failed popup.
  bool PaintCode(int code);
  static void OpenOverGridPopup();

 private:
  void Paint(int cell, engine::Color color);
};

}  // namespace KIVO
