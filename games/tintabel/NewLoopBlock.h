// The repeat block: runs the blocks under its "Content" loopNum times, each child followed by one
// step time, then one more step time before its flag goes up. It shows its executed look for the
// whole run, also for a count of 0. Its count is typed on the number pad, one pad open at a time,
// and taken when the count toggle goes off.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "games/GamesEnum.h"
#include "games/tintabel/NewBlock.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Template.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Toggle.h"

namespace KIVO {

class Controller_BlockPalette;
class NumberPadButton;

class NewLoopBlock : public NewContainerBlock {
 public:
  static constexpr const char* NUMBER_PAD_ADDRESS = "Prefabs/CodingGame/Tintabel/NumberPad";
  static constexpr const char* NUMBER_PAD_NAME = "NumberPad";
  static constexpr engine::Vector3 NUMBER_PAD_OFFSET{0, 55, 0};

  int loopNum = 1;  // passes, 0..99
  bool isIterateComplete = false;  // the end-of-pass flag

  engine::Ref<engine::Transform> content;
  engine::Ref<engine::Toggle> toggle_setNumber;
  engine::Ref<engine::Text> inputNum;
  int CachedLoopNum = 0;  // the count taken when the pad last closed
  bool isFirstInput = true;
  std::shared_ptr<engine::Template> loadedNumberPad;
  engine::Ref<engine::GameObject> numberPad;
  std::vector<engine::Ref<NumberPadButton>> numberPadButtons;
  engine::Ref<Controller_BlockPalette> controller_BlockPalette;

  void Awake() override;
  void SetActiveNumberPad(bool isOn);
  void InitializeNumberPad();
  void OnClickNumber(const std::string& text, Enum::TINTABEL_NUM_PAD_BUTTON_TYPE type);
  // A dragged copy's face: the count (0 shown as 1) in the text and loopNum.
  void SetCachedLoopNumber(int number);
  // Turns the count toggle off, which closes the pad and takes the count.
  void SetNumberPadToggleFalse();

  void Execute(Controller_TintabelGame* controller_TintabelGame, Controller_MyCanvas* controller_MyCanvas) override;
  // Flag down, routines stopped, the body cancelled and the normal look.
  void ExecuteCancel() override;
  void Fields(engine::FieldVisitor& v) override {
    NewBlock::Fields(v);
    v.Field("loopNum", loopNum);
  }

  std::vector<engine::Ref<NewBlock>> GetAllBlocks() const { return GatherBlocks("Content"); }

 private:
  engine::Task<> LoadNumberPad();
  std::string InputText() const;
  void SetInputText(const std::string& text);

  engine::Routine RunLoop(int passes);
  engine::Routine RunPass();
};

}  // namespace KIVO
