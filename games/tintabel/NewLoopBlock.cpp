/*
 * Repeats a list of child blocks with nested coroutines and lets the player type how often.
 * Execute starts RunLoop, which starts one RunPass per repeat and waits for isIterateComplete
 * before going on. Editing hangs on the toggle: switching it on opens the pad through
 * SetActiveNumberPad, the pad's buttons change only the label text, and switching it off turns
 * that text into loopNum. The pad's template is loaded from Awake and must have arrived before a
 * pad can open.
 */
#include "games/tintabel/NewLoopBlock.h"

#include <utility>

#include "app/resources/ResourceManager.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/Util_Convert.h"
#include "games/tintabel/editor/BlockPads.h"
#include "games/tintabel/editor/BlockPalette.h"
#include "platform/core/objects/GameObject.h"
#include "platform/templates/Instantiate.h"

namespace KIVO {

void NewLoopBlock::Awake() {
  NewBlock::Awake();
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "Content", content);
  GameObjectExtension::LinkComponent(root, "Toggle_SetNumber", toggle_setNumber);
  GameObjectExtension::LinkComponent(root, "Toggle_SetNumber/Text", inputNum);
  // A block with no palette above it keeps this reference empty, and its toggle then opens
  // nothing.
  if (auto* palette = GetComponentInParent<Controller_BlockPalette>(true))
    controller_BlockPalette = engine::Ref<Controller_BlockPalette>(palette);
  isExecuteComplete = false;
  if (engine::Toggle* toggle = toggle_setNumber.Get()) {
    engine::Ref<NewLoopBlock> self(this);
    toggle->onValueChanged.AddListener([self](bool isOn) {
      if (self) self->SetActiveNumberPad(isOn);
    });
  }
  LoadNumberPad().Forget();
}

engine::Task<> NewLoopBlock::LoadNumberPad() {
  // The block can be destroyed while the load is pending, so self is taken before the suspension
  // and no member is touched afterwards except through it.
  engine::Ref<NewLoopBlock> self(this);
  engine::Task<std::shared_ptr<engine::Template>> loading =
      ResourceManager::Instance()->LoadAssetAsync<engine::Template>(NUMBER_PAD_ADDRESS, true);
  std::shared_ptr<engine::Template> pad = co_await loading;
  if (self) self->loadedNumberPad = pad;
}

std::string NewLoopBlock::InputText() const {
  engine::Text* text = inputNum.Get();
  return text ? text->text : std::string();
}

void NewLoopBlock::SetInputText(const std::string& text) {
  if (engine::Text* label = inputNum.Get()) label->text = text;
}

void NewLoopBlock::SetActiveNumberPad(bool isOn) {
  Controller_BlockPalette* palette = controller_BlockPalette.Get();
  if (isOn) {
    // Before the pad's template has arrived a tap opens nothing and the toggle stays off.
    if (!loadedNumberPad || !palette) {
      // Switching off without notifying keeps the listener from calling this method again and
      // running the closing branch for a pad that never opened.
      if (engine::Toggle* toggle = toggle_setNumber.Get()) toggle->SetIsOnWithoutNotify(false);
      return;
    }
    InitializeNumberPad();
    SetInputText("");
    palette->SetActiveBackgroundButton(true);
    return;
  }
  // The pad may already be gone: another loop's pad replaced it.
  if (engine::GameObject* pad = numberPad.Get()) engine::Object::Destroy(pad);
  numberPad.Reset();
  numberPadButtons.clear();
  if (palette) palette->SetActiveBackgroundButton(false);
  const std::string text = InputText();
  // A typed "0" stays 0 and gives a loop without passes, while an empty label becomes 1 below.
  CachedLoopNum = Util_Convert::StringToInt(text, 0);
  if (text.empty()) {
    CachedLoopNum = 1;
    SetInputText("1");
  }
  loopNum = CachedLoopNum;
}

void NewLoopBlock::InitializeNumberPad() {
  Controller_BlockPalette* palette = controller_BlockPalette.Get();
  engine::Toggle* toggle = toggle_setNumber.Get();
  if (!palette || !toggle || !loadedNumberPad) return;
  if (SubPage_BlockPalette* page = palette->subPage_BlockPalette()) page->DestroyNumberPadObject();
  engine::GameObject* pad = engine::Instantiate(*loadedNumberPad, palette->transform());
  if (!pad) return;
  pad->name = NUMBER_PAD_NAME;
  // Subtracting the offset lowers the pad by 55 on y: a toggle at y 300 puts it at y 245.
  pad->transform()->SetPosition(toggle->transform()->position() - NUMBER_PAD_OFFSET);
  numberPad = engine::Ref<engine::GameObject>(pad);
  numberPadButtons.clear();
  engine::Ref<NewLoopBlock> self(this);
  for (NumberPadButton* button : pad->GetComponentsInChildren<NumberPadButton>()) {
    numberPadButtons.emplace_back(button);
    button->OnClickNumber = [self](const std::string& text, Enum::TINTABEL_NUM_PAD_BUTTON_TYPE type) {
      if (self) self->OnClickNumber(text, type);
    };
  }
}

void NewLoopBlock::OnClickNumber(const std::string& text, Enum::TINTABEL_NUM_PAD_BUTTON_TYPE type) {
  using Type = Enum::TINTABEL_NUM_PAD_BUTTON_TYPE;
  if (type == Type::DELETE) {
    std::string shown = InputText();
    if (!shown.empty()) shown.pop_back();
    SetInputText(shown);
    return;
  }
  if (type != Type::NUMBER) {
    // Any button that is neither a digit nor delete closes the pad, by way of the toggle so that
    // the count is taken too.
    SetNumberPadToggleFalse();
    return;
  }
  if (isFirstInput) {
    SetInputText("");
    isFirstInput = false;
  }
  const std::string shown = InputText();
  // The length test holds typed counts to two digits: "1" then "2" gives "12", and a third digit
  // is dropped.
  if (shown.size() <= 1) SetInputText(shown + text);
}

void NewLoopBlock::SetCachedLoopNumber(int number) {
  // Only 0 is replaced here, and CachedLoopNum is left as it was.
  if (number == 0) number = 1;
  SetInputText(std::to_string(number));
  loopNum = number;
}

void NewLoopBlock::SetNumberPadToggleFalse() {
  if (engine::Toggle* toggle = toggle_setNumber.Get()) toggle->SetIsOn(false);
}

void NewLoopBlock::Execute(Controller_TintabelGame* controller_TintabelGame, Controller_MyCanvas* controller_MyCanvas) {
  Bind(controller_TintabelGame, controller_MyCanvas);
  Blocks = GetAllBlocks();
  // The count is passed by value, so editing loopNum during a run does not change the number of
  // passes already started.
  StartOwnRoutine(RunLoop(loopNum));
  ShowExecuted();
}

engine::Routine NewLoopBlock::RunLoop(int passes) {
  for (int done = 0; done < passes; ++done) {
    // Lowered before the pass starts; a flag still up from the previous pass would let the wait
    // below end at once.
    isIterateComplete = false;
    engine::Routine pass = RunPass();
    co_yield std::move(pass);
    co_yield engine::Routine::WaitUntil([this] { return isIterateComplete; });
  }
  // Reached directly when passes is 0, so even an empty run lasts one step time before it reports
  // completion.
  co_yield engine::WaitForSeconds(StepTime());
  engine::Routine complete = RaiseComplete();
  co_yield std::move(complete);
}

engine::Routine NewLoopBlock::RunPass() {
  engine::Routine list = ExecuteBlocks();
  co_yield std::move(list);
  isIterateComplete = true;
}

// The normal look comes back also for a loop with an empty body, which would otherwise keep showing
// that it runs.
void NewLoopBlock::ExecuteCancel() {
  isExecuteComplete = false;
  // The loop's own routines stop before the children are cancelled, so that it cannot start
  // another child afterwards.
  StopOwnRoutines();
  CancelBlocks();
  ShowNormal();
}

}  // namespace KIVO
