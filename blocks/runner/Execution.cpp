// Execution: the run routine, the jump lists, the stretching routine and Stop's late colour reset.
#include "blocks/runner/Execution.h"

#include <utility>

#include "app/framework/UIManager.h"
#include "app/util/UtilMethod.h"
#include "blocks/runner/CourseState.h"
#include "blocks/runner/widgets/Block.h"
#include "blocks/runner/widgets/Zones.h"
#include "platform/core/objects/Component.h"

namespace KIVO {

namespace {
// Steps through a snapshot of the main zone's blocks in a coroutine, one wait per block, and sets
// the shared status to Stop at the end. Execute fills the block list, clears one jump list per
// position and starts Run. After each step Run follows a pending jump from the list at the current
// position, or else goes on to the next block. Stretching works through intervalTime, which Run
// reads when it begins a wait.
constexpr float kRestColoursAfter = 0.1f;
}  // namespace

// ---- JumpList ----

void JumpList::Push(int target, int times) {
  // Keeps every entry's remaining at 1 or more, which the countdown in TakeLast relies on to reach
  // 0.
  if (times <= 0) return;
  // Only the last entry may be merged, or the last-in first-out order would change: 4, 4, 7, 4 is
  // kept as 4 twice, 7 once, 4 once.
  if (!entries_.empty() && entries_.back().target == target) {
    entries_.back().remaining += times;
  } else {
    entries_.push_back({target, times});
  }
}

int JumpList::TakeLast() {
  // The list must not be empty; Run checks this before it calls.
  Run& last = entries_.back();
  const int target = last.target;
  if (--last.remaining == 0) entries_.pop_back();
  return target;
}

long long JumpList::size() const {
  long long total = 0;
  for (const Run& run : entries_) total += run.remaining;
  return total;
}

// ---- Execution ----

void Execution::Awake() { registry_.Register(this); }

void Execution::Execute() {
  // Two run routines would share blockNum, jumpList and intervalTime.
  if (IsRunning()) Stop();
  // Stop can end a stretching routine before it takes its extra seconds off again, so each run
  // starts from the base length.
  intervalTime = interval;
  blocks.clear();
  if (MainBlockZone* zone = MainBlockZone::Instance())
    for (Block* block : zone->Blocks()) blocks.emplace_back(block);
  // Runs left from the last run keep their capacity, so a new run allocates little.
  jumpList.resize(blocks.size());
  for (JumpList& list : jumpList) list.Clear();
  blockNum = 0;
  exeRoutine = StartCoroutine(Run());
}

void Execution::Stop() {
  StopCoroutine(exeRoutine);
  exeRoutine = {};
  if (delayRoutine) StopCoroutine(delayRoutine);
  delayRoutine = {};
  // The list is passed as a copy because Execute refills blocks right after calling Stop, before
  // the 0.1 s are over.
  StartCoroutine(RestColoursLater(blocks));
}

engine::Routine Execution::RestColoursLater(std::vector<engine::Ref<Block>> snapshot) {
  co_yield engine::WaitForSeconds(kRestColoursAfter);
  for (const auto& entry : snapshot)
    if (Block* block = entry.Get()) block->SetActiveColor(false);
}

void Execution::StretchStep(float extraSeconds) { delayRoutine = StartCoroutine(Stretch(extraSeconds)); }

engine::Routine Execution::Stretch(float extraSeconds) {
  intervalTime += extraSeconds;
  // With a length of 1 and 2 extra seconds, intervalTime becomes 3 and this waits 3 - 2 = 1 second
  // before setting it back to 1. If the block asked for this in its Execute, Run waits the full 3
  // seconds for that step and 1 for the next.
  co_yield engine::WaitForSeconds(intervalTime - extraSeconds);
  intervalTime -= extraSeconds;
}

engine::Routine Execution::Run() {
  co_yield engine::WaitForSeconds(intervalTime);
  if (blocks.empty()) {
    ShowNoBlockAlert();
    co_yield engine::WaitForSeconds(intervalTime);
    co_return;
  }
  int i = 0;
  while (true) {
    blockNum = i;
    if (i >= static_cast<int>(blocks.size())) {
      SetStopStatus();
      co_return;
    }
    Block* block = blocks[static_cast<size_t>(i)].Get();
    // A footer (exactly, not a derived type) and a block destroyed during the run cost no time.
    if (block && !engine::IsExactType<BlockFooter>(block)) {
      engine::Ref<Block> running(block);
      block->Execute();
      block->SetActiveColor(true);
      co_yield engine::WaitForSeconds(intervalTime);
      if (Block* still = running.Get()) still->SetActiveColor(false);
      if (delayEndDelegate) {
        // Emptied before the call, so the delegate can set a new one for the next step without
        // losing it.
        auto endOfStep = std::exchange(delayEndDelegate, nullptr);
        endOfStep();
      }
    }
    JumpList& pending = jumpList[static_cast<size_t>(blockNum)];
    if (!pending.empty()) {
      // A target is the position before the block to run next: 2 continues at block 3, and -1 at
      // block 0.
      blockNum = pending.TakeLast();
      i = blockNum + 1;
    } else {
      i = blockNum + 1;
    }
  }
}

void Execution::ShowNoBlockAlert() {
  engine::Box::Action ok = [] {
    SetStopStatus();
    UIManager::Instance()->CloseFrame(false);
  };
  UIManager::Instance()
      ->OpenPopupAsync(FRAME_KEY::POPUP_ALERT_ONE_BUTTON,
                       engine::Args{"KIVO", UtilMethod::GetLocalizedText("message_popup_NoBlock"), ok,
                                    UtilMethod::GetLocalizedText("button_ok")})
      .Forget();
}

void Execution::SetStopStatus() {
  // Without a CourseState in the scene there is no status to set.
  if (CourseState* state = CourseState::Instance())
    state->SetCurrentExecutionStatus(CourseState::ExecutionStatus::Stop);
}

}  // namespace KIVO
