// The two condition blocks. Both read the cursor of the player canvas once, when they start: the
// odd/even block runs the blocks under its "Content" only on odd or only on even rows; the if-else
// block runs "IfArea/Content" while the next cell lies in row conditionColumnNum (counted from 1)
// and "ElseArea/Content" otherwise.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "games/tintabel/NewBlock.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Toggle.h"

namespace KIVO {

class NewConditionBlock : public NewContainerBlock {
 public:
  bool isEvenLine = false;  // false: rows 1, 3, 5 ... counted from 1; true: rows 2, 4, 6 ...

  engine::Ref<engine::Transform> content;
  engine::Ref<engine::Toggle> toggle_oddOrEven;
  engine::Ref<engine::Text> text_oddOrEven;
  std::string cachedOddOrEvenLabel;  // the label shown

  void Awake() override;
  // On: even rows, labelled "text_even"; off: odd rows, "text_odd".
  void SelectOddOrEven(bool isOn);
  // A dragged copy's face: the label, the localised "text_odd" when it is empty.
  void SetCachedOddOrEvenLabel(const std::string& label);

  void Execute(Controller_TintabelGame* controller_TintabelGame, Controller_MyCanvas* controller_MyCanvas) override;
  // Flag down, routines stopped, the body cancelled and the normal look.
  void ExecuteCancel() override;
  void Fields(engine::FieldVisitor& v) override {
    NewBlock::Fields(v);
    v.Field("isEvenLine", isEvenLine);
  }

  std::vector<engine::Ref<NewBlock>> GetAllBlocks() const { return GatherBlocks("Content"); }
  // Whether the block runs its body when the next cell to paint is cursor.
  bool Matches(int cursor) const;

 private:
  engine::Routine RunBody();
  // The run of a row that does not match: the executed look for one step time.
  engine::Routine SetExecuteImage();
};

class NewConditionElseBlock : public NewContainerBlock {
 public:
  int conditionColumnNum = 2;  // the row, counted from 1, that selects the first branch
  // The looks of the running branch's area: entry 0 for "IfArea", entry 1 for "ElseArea".
  std::vector<std::shared_ptr<engine::Sprite>> executedImages;
  engine::Ref<engine::Image> normalIfImage;    // the image of "IfArea"
  engine::Ref<engine::Image> normalElseImage;  // the image of "ElseArea"

  void Awake() override;
  void Execute(Controller_TintabelGame* controller_TintabelGame, Controller_MyCanvas* controller_MyCanvas) override;
  // Flag down, routines stopped, the branch that ran last cancelled and both areas' idle looks.
  void ExecuteCancel() override;
  void Fields(engine::FieldVisitor& v) override {
    v.Field("conditionColumnNum", conditionColumnNum);
    v.Field("executedImages", executedImages);
  }

  std::vector<engine::Ref<NewBlock>> GetIfBlocks() const { return GatherBlocks("IfArea/Content"); }
  std::vector<engine::Ref<NewBlock>> GetElseBlocks() const { return GatherBlocks("ElseArea/Content"); }
  bool TakesFirstBranch(int cursor) const;

 private:
  engine::Routine RunBranch();
  void ShowAreasIdle();

  // The areas' sprites when the block was created.
  std::shared_ptr<engine::Sprite> idleIfSprite_;
  std::shared_ptr<engine::Sprite> idleElseSprite_;
};

}  // namespace KIVO
