// The grid of the grid paint game: twelve columns of raw-image cells and a marker on the cell to
// paint next. The paint blocks paint it cell by cell; it clears itself one frame after it is created,
// when a run starts and when the level changes, and flashes a column or a row for the conditions.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/events/Event.h"
#include "platform/core/math/Color.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/Routine.h"
#include "platform/templates/Fields.h"

namespace engine {
class RawImage;
}

namespace KIVO {

class MyPaint : public engine::Behaviour, public engine::Serializable {
 public:
  // The light blue of a flashed column or row: (113, 192, 255, 255).
  static constexpr engine::Color HIGHLIGHT_COLOR{113 / 255.0f, 192 / 255.0f, 1, 1};

  // Cell index = row × size + column, in hierarchy order.
  std::vector<engine::Ref<engine::RawImage>> grids;
  int size = 12;
  int cursor = 0;
  // The marker, placed on the cell under the cursor.
  engine::Ref<engine::GameObject> penguin;

  // The first grid created; a destroyed one reads as none and the next one created registers.
  static MyPaint* Instance() { return registry_.Get(); }

  int Cursor() const { return cursor; }
  // Sets the cursor and moves the marker.
  void SetCursor(int value);
  // Paints the cell under the cursor and moves on; past the last cell the run ends (status Stop) and
  // nothing is painted.
  void SetColor(engine::Color color);
  // To the first cell of the next row; at column 0 a whole row is skipped.
  void newLine();
  // Every cell transparent, the cursor and the marker at 0.
  void SetClear();
  // The marker onto the cell under the cursor; outside the grid it stays where it is.
  void PenguinMove();
  // Flash the cursor's column or row for a tenth of the runner's step.
  void ColHigh();
  void LineHigh();

  int CellCount() const { return static_cast<int>(grids.size()); }
  // Full rows of the grid as it was built.
  int RowCount() const { return size > 0 ? CellCount() / size : 0; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Routine ClearNextFrame();
  engine::Routine ColHighlight();
  engine::Routine LineHighlight();
  engine::Routine Flash(std::vector<int> cells);
  static float FlashSeconds();

  // Counts the clears, so a flash that outlives one writes nothing back.
  uint64_t clears_ = 0;
  engine::ListenerId unitListener_ = 0;
  engine::ListenerId statusListener_ = 0;
  static inline engine::FirstInstanceRegistry<MyPaint> registry_;
};

}  // namespace KIVO
