/*
 * Runs blocks as chained coroutines. A painting step sends one code and waits; a container walks
 * its gathered children one at a time, starting a child and polling its completion flag before
 * going on. Bind has to come before these routines start, since they take the speed and the canvas
 * from the stored references.
 */
#include "games/tintabel/NewBlock.h"

#include <utility>

namespace KIVO {

// The idle sprite is captured here, before ShowExecuted can replace it. Without an Image the look
// never changes.
void NewBlock::Awake() {
  if (engine::Image* own = gameObject()->GetComponent<engine::Image>()) {
    image = engine::Ref<engine::Image>(own);
    normalImage = own->sprite;
  }
}

float NewBlock::StepTime() const {
  Controller_TintabelGame* game = game_.Get();
  return game ? game->gameSpeed : Controller_TintabelGame::GAME_SPEED_DEFAULT;
}

engine::Routine NewBlock::RaiseComplete() {
  isExecuteComplete = true;
  co_yield engine::Routine::NextFrame{};
  isExecuteComplete = false;
  ShowNormal();
}

engine::Routine NewBlock::PaintStep(int code) {
  ShowExecuted();
  // A code too many in the row calls OnClickPlay from inside this call, so the run can be stopped
  // before the wait begins.
  if (Controller_MyCanvas* canvas = canvas_.Get()) canvas->SetColor(code, game_.Get());
  co_yield engine::WaitForSeconds(StepTime());
  engine::Routine complete = RaiseComplete();
  co_yield std::move(complete);
}

void NewBlock::StartOwnRoutine(engine::Routine routine) {
  // Drops finished handles first, so the list does not grow from run to run.
  std::erase_if(routines_, [](const engine::Coroutine& c) { return !c.IsRunning(); });
  if (engine::Coroutine started = StartCoroutine(std::move(routine))) routines_.push_back(started);
}

void NewBlock::StopOwnRoutines() {
  for (const engine::Coroutine& routine : routines_) StopCoroutine(routine);
  routines_.clear();
}

void NewBlock::ShowNormal() {
  if (engine::Image* own = image.Get()) own->sprite = normalImage;
}

void NewBlock::ShowExecuted() {
  if (engine::Image* own = image.Get()) own->sprite = executedImage;
}

void NewBlock::Bind(Controller_TintabelGame* controller_TintabelGame, Controller_MyCanvas* controller_MyCanvas) {
  game_ = engine::Ref<Controller_TintabelGame>(controller_TintabelGame);
  canvas_ = engine::Ref<Controller_MyCanvas>(controller_MyCanvas);
}

std::vector<engine::Ref<NewBlock>> NewContainerBlock::GatherBlocks(std::string_view path) const {
  std::vector<engine::Ref<NewBlock>> blocks;
  engine::Transform* content = transform()->Find(path);
  if (!content) return blocks;
  // Looks at direct children only; deeper blocks are gathered by the container that holds them.
  for (int i = 0; i < content->childCount(); ++i)
    if (NewBlock* block = content->GetChild(i)->gameObject()->GetComponent<NewBlock>()) blocks.emplace_back(block);
  return blocks;
}

engine::Routine NewContainerBlock::ExecuteBlocks() {
  for (size_t i = 0; i < Blocks.size(); ++i) {
    current_ = Blocks[i];
    if (!current_) continue;  // destroyed before its turn
    engine::Routine starter = ExecuteBlock();
    co_yield std::move(starter);
    // A child destroyed while it runs counts as complete.
    co_yield engine::Routine::WaitUntil([this] { return !current_ || current_->isExecuteComplete; });
    // The pause follows the last child too: two colour blocks at 0.4 s take 4 x 0.4 = 1.6 s plus a
    // few frames.
    co_yield engine::WaitForSeconds(StepTime());
  }
  current_.Reset();
}

engine::Routine NewContainerBlock::ExecuteBlock() {
  // Hands on the references stored by Bind; a child destroyed since it was picked is skipped.
  if (NewBlock* live = current_.Get()) live->Execute(game_.Get(), canvas_.Get());
  co_yield engine::Routine::NextFrame{};
}

void NewContainerBlock::CancelBlocks() {
  for (const engine::Ref<NewBlock>& block : Blocks)
    if (NewBlock* live = block.Get()) live->ExecuteCancel();
}

}  // namespace KIVO
