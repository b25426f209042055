/*
 * Chooses which nested blocks run from the row where the player canvas's cursor stands. The test
 * is made once, at Execute, so painting by the children does not change the choice. The chosen
 * list goes through the shared child runner, then a closing step and the completion flag follow.
 * The odd/even block runs its list or lets one step pass; the if-else block runs one of two lists
 * and marks that area.
 */
#include "games/tintabel/NewConditionBlock.h"

#include "games/tintabel/TintabelCanvas.h"

#include <utility>

#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"

namespace KIVO {
namespace {

// Rows count from 0: cursor COLUMN_COUNT - 1 is still in row 0, and COLUMN_COUNT is the first cell
// of row 1.
int RowOf(int cursor) { return cursor / TintabelCanvas::COLUMN_COUNT; }

engine::Image* AreaImage(engine::Transform* root, std::string_view path) {
  engine::Transform* area = root->Find(path);
  return area ? area->gameObject()->GetComponent<engine::Image>() : nullptr;
}

}  // namespace

void NewConditionBlock::Awake() {
  NewBlock::Awake();
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "Content", content);
  GameObjectExtension::LinkComponent(root, "Toggle_SelectOddEven", toggle_oddOrEven);
  GameObjectExtension::LinkComponent(root, "Toggle_SelectOddEven/Text_OddOrEven", text_oddOrEven);
  isExecuteComplete = false;
  if (engine::Toggle* toggle = toggle_oddOrEven.Get()) {
    engine::Ref<NewConditionBlock> self(this);
    toggle->onValueChanged.AddListener([self](bool isOn) {
      if (self) self->SelectOddOrEven(isOn);
    });
  }
}

void NewConditionBlock::SelectOddOrEven(bool isOn) {
  isEvenLine = isOn;
  cachedOddOrEvenLabel = UtilMethod::GetLocalizedText(isOn ? "text_even" : "text_odd");
  if (engine::Text* label = text_oddOrEven.Get()) label->text = cachedOddOrEvenLabel;
}

// Sets the text alone; isEvenLine, which decides the run, is left as it was.
void NewConditionBlock::SetCachedOddOrEvenLabel(const std::string& label) {
  const std::string shown = label.empty() ? UtilMethod::GetLocalizedText("text_odd") : label;
  if (engine::Text* text = text_oddOrEven.Get()) text->text = shown;
}

bool NewConditionBlock::Matches(int cursor) const { return (RowOf(cursor) % 2 == 1) == isEvenLine; }

void NewConditionBlock::Execute(Controller_TintabelGame* controller_TintabelGame,
                                Controller_MyCanvas* controller_MyCanvas) {
  Bind(controller_TintabelGame, controller_MyCanvas);
  const int cursor = controller_MyCanvas ? controller_MyCanvas->GetCursor() : 0;
  // A condition that does not hold still takes one step with the executed look, then reports
  // completion, so the runner moves on.
  if (!Matches(cursor)) {
    StartOwnRoutine(SetExecuteImage());
    return;
  }
  Blocks = GetAllBlocks();
  ShowExecuted();
  StartOwnRoutine(RunBody());
}

engine::Routine NewConditionBlock::RunBody() {
  engine::Routine list = ExecuteBlocks();
  co_yield std::move(list);
  // Comes on top of the runner's pause after the last child: one colour block inside at 0.4 s
  // makes 3 x 0.4 = 1.2 s plus a few frames.
  co_yield engine::WaitForSeconds(StepTime());
  engine::Routine complete = RaiseComplete();
  co_yield std::move(complete);
}

engine::Routine NewConditionBlock::SetExecuteImage() {
  ShowExecuted();
  co_yield engine::WaitForSeconds(StepTime());
  engine::Routine complete = RaiseComplete();
  co_yield std::move(complete);
}

void NewConditionBlock::ExecuteCancel() {
  isExecuteComplete = false;
  // Stopping the own routines keeps further children from starting; a child already running has
  // routines of its own, hence CancelBlocks.
  StopOwnRoutines();
  CancelBlocks();
  ShowNormal();
}

// The base Awake is not called, so image stays empty; the two areas carry the look, and their idle
// sprites are saved before a run replaces them.
void NewConditionElseBlock::Awake() {
  if (engine::Image* area = AreaImage(transform(), "IfArea")) {
    normalIfImage = engine::Ref<engine::Image>(area);
    idleIfSprite_ = area->sprite;
  }
  if (engine::Image* area = AreaImage(transform(), "ElseArea")) {
    normalElseImage = engine::Ref<engine::Image>(area);
    idleElseSprite_ = area->sprite;
  }
}

// Despite its name, conditionColumnNum is compared with a row counted from 1: 3 matches a cursor
// in row index 2.
bool NewConditionElseBlock::TakesFirstBranch(int cursor) const { return conditionColumnNum == RowOf(cursor) + 1; }

void NewConditionElseBlock::Execute(Controller_TintabelGame* controller_TintabelGame,
                                    Controller_MyCanvas* controller_MyCanvas) {
  Bind(controller_TintabelGame, controller_MyCanvas);
  const bool first = TakesFirstBranch(controller_MyCanvas ? controller_MyCanvas->GetCursor() : 0);
  Blocks = first ? GetIfBlocks() : GetElseBlocks();
  // The area of the branch that runs shows its executed look while the branch runs.
  engine::Image* area = first ? normalIfImage.Get() : normalElseImage.Get();
  const size_t look = first ? 0 : 1;
  // Entry 0 belongs to the if area and 1 to the else area; with an entry missing, that area keeps
  // its idle look.
  if (area && look < executedImages.size()) area->sprite = executedImages[look];
  StartOwnRoutine(RunBranch());
}

engine::Routine NewConditionElseBlock::RunBranch() {
  engine::Routine list = ExecuteBlocks();
  co_yield std::move(list);
  co_yield engine::WaitForSeconds(StepTime());
  // Raises the flag by hand instead of through RaiseComplete, which would restore the block's own
  // image and not the areas.
  isExecuteComplete = true;
  co_yield engine::Routine::NextFrame{};
  isExecuteComplete = false;
  ShowAreasIdle();
}

void NewConditionElseBlock::ExecuteCancel() {
  isExecuteComplete = false;
  StopOwnRoutines();
  CancelBlocks();
  ShowAreasIdle();
}

// Restores both areas, so callers need not know which branch ran.
void NewConditionElseBlock::ShowAreasIdle() {
  if (engine::Image* area = normalIfImage.Get()) area->sprite = idleIfSprite_;
  if (engine::Image* area = normalElseImage.Get()) area->sprite = idleElseSprite_;
}

}  // namespace KIVO
