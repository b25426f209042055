// The grid paint game's blocks on the in-app block list: paint a colour, go to a new line, and the
// two conditions that skip their nested blocks unless the cursor is in the right column or row. Each
// highlights in (113, 192, 255, 255) while the runner runs it. Also the colour swatch of one option
// of a paint block's colour dropdown.
#pragma once

#include "blocks/runner/widgets/Block.h"
#include "platform/core/math/Color.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/templates/Methods.h"

namespace engine {
class Dropdown;
class Image;
class Toggle;
}  // namespace engine

namespace KIVO {

// Paints the cell under the cursor in the colour of its colour image.
class BlockPaintColor : public Block {
 public:
  // Without a colour image a block paints this.
  static constexpr engine::Color NO_TARGET_COLOR{0, 0, 1, 1};

  // The block's colour image, which carries the colour dropdown.
  engine::Ref<engine::Image> target;

  void Awake() override;
  void Execute() override;
  // The dropdown's choice: 0 the soft red, 1 the soft green, 2 the soft blue; other values change nothing.
  void SetColor();
  // The colour codes 0–14 of the image's colour (0 when none matches) and back (red for an unlisted code).
  int GetColorInfo() const;
  void SetColorInfo(int code);
  void Fields(engine::FieldVisitor& v) override;
};

class BlockNewLine : public Block {
 public:
  void Awake() override;
  void Execute() override;
};

// The step the two conditions share: a false test jumps the runner past the nested blocks.
class ConditionBlock : public Block {
 public:
  // The nested blocks as the runner's list holds them: every Block below this one, hidden ones too.
  int childNum = 0;

  void Awake() override;
  void Execute() override;
  virtual bool Condition() const = 0;

 protected:
  // After the test, whatever its result.
  virtual void AfterTest() {}
};

// True when the dropdown's value (0 or 1) is the cursor's column mod 2; flashes the column either way.
class BlockColCondition : public ConditionBlock {
 public:
  engine::Ref<engine::Dropdown> dropdown;

  bool Condition() const override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void AfterTest() override;
};

// True when the cursor's row mod 2 is the toggle (on: rows 2, 4, 6 … counted from 1).
class BlockLineCondition : public ConditionBlock {
 public:
  engine::Ref<engine::Toggle> toggle;

  bool Condition() const override;
  void Fields(engine::FieldVisitor& v) override;
};

// Colours its option's swatch, when the option is shown, by the option's place among its siblings:
// 1 the soft red, 2 the soft green, 3 the soft blue (the dropdown's items sit at 1…n).
class BlockDropdownColor : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<engine::Image> image;

  void OnEnable() override;
  void Fields(engine::FieldVisitor& v) override { v.Field("image", image); }
};

}  // namespace KIVO
