// The paint blocks: their steps, the colour codes and the conditions' jump.
#include "games/gridpaint/PaintBlocks.h"

#include <array>

#include "blocks/runner/Execution.h"
#include "games/gridpaint/HexToColor32Converter.h"
#include "games/gridpaint/MyPaint.h"
#include "platform/core/objects/Transform.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/widgets/Dropdown.h"
#include "platform/ui/widgets/Toggle.h"

namespace KIVO {

namespace {

// Turns each step of a paint program into calls on the shared MyPaint grid. A colour block passes
// on the colour of its image, a new line block moves the cursor, and a condition block tests the
// cursor and, when the test fails, pushes a jump target for the runner. Colours also travel as
// small integer codes, and one table serves both directions. Without a grid the paint and new line
// blocks do nothing, while the conditions count as false.
engine::Color ColorOf(engine::Color32 c) { return engine::Color::FromBytes(c.r, c.g, c.b, c.a); }

// 127/255, the table's half channel.
constexpr float HALF = 127 / 255.0f;

// The colour of each code, in code order (the soft colours are read when asked).
engine::Color ColorOfCode(int code) {
  static const std::array<engine::Color, 12> plain{{
      {1, 0, 0, 1}, {1, HALF, 0, 1}, {1, 1, 0, 1}, {HALF, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, HALF, 1},
      {0, HALF, 1, 1}, {0, 0, 1, 1}, {HALF, 0, 1, 1}, {1, 0, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1},
  }};
  if (code >= 0 && code < static_cast<int>(plain.size())) return plain[static_cast<size_t>(code)];
  if (code == 12) return ColorOf(HexToColor32Converter::SoftR());
  if (code == 13) return ColorOf(HexToColor32Converter::SoftG());
  // Code 14, but also any other code that got this far, so callers check against CODE_COUNT first.
  return ColorOf(HexToColor32Converter::SoftB());
}
// Twelve plain colours, 0 to 11, and the three soft ones, 12 to 14. Both code methods rely on it,
// so it must grow with the table.
constexpr int CODE_COUNT = 15;

}  // namespace

// ---- BlockPaintColor ----

void BlockPaintColor::Awake() {
  // The base runs first, so the colour set after it is the one that stands.
  Block::Awake();
  activeColor = ACTIVE_COLOR;
}

void BlockPaintColor::Execute() {
  MyPaint* grid = MyPaint::Instance();
  if (!grid) return;
  const engine::Image* colour = target.Get();
  grid->SetColor(colour ? colour->color : NO_TARGET_COLOR);
}

void BlockPaintColor::SetColor() {
  engine::Image* colour = target.Get();
  // The dropdown sits on the same object as the image it colours.
  auto* choice = colour ? colour->GetComponent<engine::Dropdown>() : nullptr;
  if (!choice) return;
  switch (choice->value()) {
    case 0: colour->color = ColorOf(HexToColor32Converter::SoftR()); break;
    case 1: colour->color = ColorOf(HexToColor32Converter::SoftG()); break;
    case 2: colour->color = ColorOf(HexToColor32Converter::SoftB()); break;
    default: break;
  }
}

int BlockPaintColor::GetColorInfo() const {
  const engine::Image* colour = target.Get();
  // 0 is also the code of plain red, so a result of 0 does not tell a red image from a missing or
  // unlisted colour.
  if (!colour) return 0;
  // Color's equality is the table's test: squared channel differences, alpha included, below 1e-10.
  for (int code = 0; code < CODE_COUNT; ++code)
    if (colour->color == ColorOfCode(code)) return code;
  return 0;
}

void BlockPaintColor::SetColorInfo(int code) {
  engine::Image* colour = target.Get();
  if (!colour) return;
  // The range test comes first because ColorOfCode would turn an unlisted code into the soft blue.
  colour->color = code >= 0 && code < CODE_COUNT ? ColorOfCode(code) : engine::Color::red;
}

void BlockPaintColor::Fields(engine::FieldVisitor& v) {
  Block::Fields(v);
  v.Field("target", target);
}

// ---- BlockNewLine ----

void BlockNewLine::Awake() {
  Block::Awake();
  activeColor = ACTIVE_COLOR;
}

void BlockNewLine::Execute() {
  if (MyPaint* grid = MyPaint::Instance()) grid->newLine();
}

// ---- the conditions ----

void ConditionBlock::Awake() {
  Block::Awake();
  activeColor = ACTIVE_COLOR;
}

void ConditionBlock::Execute() {
  // The runner's list holds hidden blocks too, so they count: a jump that left one out would land on
  // a nested block and run it.
  childNum = BlockLoop::DescendantBlockCountOf(*this);
  if (!Condition()) {
    Execution* runner = Execution::Instance();
    // The jump goes into the entry of the block now running. At blockNum 4 with three nested
    // blocks it pushes 7, the index of the last nested block when they directly follow this one.
    if (runner && runner->blockNum >= 0 && runner->blockNum < static_cast<int>(runner->jumpList.size()))
      runner->jumpList[static_cast<size_t>(runner->blockNum)].Push(runner->blockNum + childNum);
  }
  // Comes after the test and the jump, so a column flashes whether or not its nested blocks are
  // skipped.
  AfterTest();
}

bool BlockColCondition::Condition() const {
  const MyPaint* grid = MyPaint::Instance();
  if (!grid) return false;
  const engine::Dropdown* choice = dropdown.Get();
  // Uses the cell index itself: with an even row width its parity is that of the column. Cursor 14
  // in rows of 12 is column 2, and both give 0. A missing dropdown counts as 0.
  return (choice ? choice->value() : 0) == grid->Cursor() % 2;
}

void BlockColCondition::AfterTest() {
  if (MyPaint* grid = MyPaint::Instance()) grid->ColHigh();
}

void BlockColCondition::Fields(engine::FieldVisitor& v) {
  Block::Fields(v);
  v.Field("dropdown", dropdown);
}

bool BlockLineCondition::Condition() const {
  const MyPaint* grid = MyPaint::Instance();
  // The size test also guards the division below.
  if (!grid || grid->size <= 0) return false;
  const engine::Toggle* onOff = toggle.Get();
  // Cursor 14 in rows of 12 is row index 1, which is true with the toggle on. A missing toggle
  // counts as off.
  return (grid->Cursor() / grid->size) % 2 == (onOff && onOff->isOn() ? 1 : 0);
}

void BlockLineCondition::Fields(engine::FieldVisitor& v) {
  Block::Fields(v);
  v.Field("toggle", toggle);
}

// ---- BlockDropdownColor ----

void BlockDropdownColor::OnEnable() {
  engine::Image* swatch = image.Get();
  if (!swatch) return;
  // Place 0 and places above 3 keep the colour the swatch already has.
  switch (transform()->GetSiblingIndex()) {
    case 1: swatch->color = ColorOf(HexToColor32Converter::SoftR()); break;
    case 2: swatch->color = ColorOf(HexToColor32Converter::SoftG()); break;
    case 3: swatch->color = ColorOf(HexToColor32Converter::SoftB()); break;
    default: break;
  }
}

}  // namespace KIVO
