/*
 * Steps through the program held in the model, using its current area and index as the program
 * counter and waypoints_ as the call stack. StartExecuteCode rewinds these and starts the
 * ExecuteCode coroutine, which keeps going only while the model's state is PLAY. That state must
 * therefore be set by the time the coroutine first checks it. OnEnd, OnClear and Reset each move
 * the state away from PLAY, which stops the loop at its next check. OnClear also updates and saves
 * the record, then opens the popup whose actions lead to NextRound, Reset or the lobby.
 */
#include "games/travel/AlgorithmTravelCodeExecutionController.h"

#include <algorithm>

#include "app/framework/UIManager.h"
#include "games/travel/AlgorithmTravelInGameController.h"
#include "games/travel/AlgorithmTravelModel.h"
#include "games/travel/AlgorithmTravelUIController.h"
#include "platform/core/log/Log.h"

namespace KIVO {
namespace {

using AREA = GameEnum::AREA;
using CODE = GameEnum::CODE;
using STATE = GameEnum::STATE;

}  // namespace

void AlgorithmTravelCodeExecutionController::StartExecuteCode() {
  if (!algorithmTravelModel) return;
  algorithmTravelModel->CurrentCodeIndex = 0;
  algorithmTravelModel->SetCurrentArea(AREA::MAIN);
  // A stopped run that still waits must never resume inside this one.
  if (run_.IsRunning()) StopCoroutine(run_);
  // Return points left by a stopped run would otherwise send this one back into the old program's
  // positions.
  waypoints_.clear();
  pushedWaypoints_ = 0;
  run_ = StartCoroutine(ExecuteCode());
}

// Depends on the current area, so the result changes as soon as a call or a return switches lists.
size_t AlgorithmTravelCodeExecutionController::CurrentListLength() const {
  return algorithmTravelModel->BlocksOf(algorithmTravelModel->CurrentArea()).size();
}

// Pushing MAIN 2, FUNCTION 0 and FUNCTION 0 leaves two entries with counts 1 and 2, while
// pushedWaypoints_ rises by 3.
void AlgorithmTravelCodeExecutionController::PushWaypoint(Waypoint waypoint) {
  ++pushedWaypoints_;
  if (!waypoints_.empty() && waypoints_.back().waypoint == waypoint) {
    ++waypoints_.back().count;
    return;
  }
  waypoints_.push_back({waypoint, 1});
}

// With a call at index 1 of a four-block main list and a two-block function, index 2 reaches the
// function's end, the return point is popped and the run goes on at main index 2. An empty
// function list returns at once, since 0 >= 0. False means that the list is finished and no return
// point remains.
bool AlgorithmTravelCodeExecutionController::ReturnFromFinishedLists() {
  AlgorithmTravelModel& model = *algorithmTravelModel;
  while (model.CurrentCodeIndex >= static_cast<int32_t>(CurrentListLength())) {
    if (waypoints_.empty()) return false;
    // Copied because the pop on the next line may destroy the entry.
    const Waypoint back = waypoints_.back().waypoint;
    if (--waypoints_.back().count == 0) waypoints_.pop_back();
    model.CurrentCodeIndex = back.index + 1;
    model.SetCurrentArea(back.area);
  }
  return true;
}

engine::Routine AlgorithmTravelCodeExecutionController::ExecuteCode() {
  AlgorithmTravelModel& model = *algorithmTravelModel;
  // Checked again after every wait, so a state change during the pause ends the run before another
  // block executes.
  while (model.CurrentState() == STATE::PLAY) {
    if (!ReturnFromFinishedLists()) {
      OnEnd();
      co_return;
    }
    // Read before the block runs, so the branch below follows the highlighted block even if
    // executing it changes the model.
    const CODE code = model.GetCurrentCode();
    if (uiController) uiController->HighlightCode();
    if (inGameController)
      inGameController->Execute();
    else if (AlgorithmTravelBlock* block = model.GetCurrentBlock())
      block->Execute();
    if (code != CODE::FUNCTION) {
      model.CurrentCodeIndex += 1;
      co_yield engine::WaitForSeconds(CODE_EXECUTION_INTERVAL);
      continue;
    }
    // A call from the last position has nothing to return to and pushes nothing.
    if (model.CurrentCodeIndex + 1 < static_cast<int32_t>(CurrentListLength()))
      PushWaypoint({model.CurrentArea(), model.CurrentCodeIndex});
    // When a call at index 3 of 4 pushes nothing, the end of the function returns straight to an
    // older return point, or ends the run if there is none.
    model.CurrentCodeIndex = 0;
    model.SetCurrentArea(AREA::FUNCTION);
    // Without this yield, a function whose first block calls itself would loop forever within a
    // single frame.
    co_yield engine::Routine::NextFrame{};
  }
}

// Acts only from PLAY, so an end reported after a clear or a reset cannot overwrite that state.
void AlgorithmTravelCodeExecutionController::OnEnd() {
  if (!algorithmTravelModel || algorithmTravelModel->CurrentState() != STATE::PLAY) return;
  algorithmTravelModel->CurrentCodeIndex = 0;
  algorithmTravelModel->SetCurrentState(STATE::END);
}

void AlgorithmTravelCodeExecutionController::OnClear() {
  AlgorithmTravelModel* model = algorithmTravelModel;
  if (!model || model->CurrentState() != STATE::PLAY) return;
  model->CurrentCodeIndex = 0;
  model->SetCurrentState(STATE::CLEAR);
  // The record is dereferenced from here on, so it has to be loaded first.
  if (!model->UserData) model->UserData = model->LoadAlgorithmTravelUserData();
  // Replaying an earlier round keeps the progress: with ClearRound at 5, clearing round 2 leaves
  // it at 5.
  model->UserData->ClearRound = std::max(model->UserData->ClearRound, model->CurrentRoundIndex());
  // Must come before StarsOf, which reads the recorded best and not the blocks of this clear.
  UpdateItemAndBlockCount(model->CurrentItemCount, model->GetCurrentBlockCount());
  model->SaveAlgorithmTravelUserData(*model->UserData, nullptr);
  ShowClearPopup(StarsOf(model->CurrentRoundIndex()));
}

int AlgorithmTravelCodeExecutionController::StarsOf(int32_t round) const { return StarsOf(algorithmTravelModel, round); }

// With a minimum of 5, a best of 5 gives 3 stars and a best of 6 gives 2. A best of 0 means
// nothing is recorded and also gives 2, as do a missing model, a missing record or a round out of
// range.
int AlgorithmTravelCodeExecutionController::StarsOf(const AlgorithmTravelModel* model, int32_t round) {
  if (!model || !model->UserData || round < 0 || round >= static_cast<int32_t>(model->AlgorithmTravelMapDatas.size()))
    return 2;
  const int32_t best = AlgorithmTravelUserData::EntryOf(model->UserData->RoundBlocks, round);
  return best != 0 && best <= model->AlgorithmTravelMapDatas[static_cast<size_t>(round)].minimumBlockCount ? 3 : 2;
}

// Needs a loaded record. With 2 items and 6 blocks recorded, a clear with 3 items and 9 blocks
// stores 3 and 9, while one with 2 items and 5 blocks only lowers the blocks to 5.
void AlgorithmTravelCodeExecutionController::UpdateItemAndBlockCount(int32_t items, int32_t blocks) {
  AlgorithmTravelUserData& record = *algorithmTravelModel->UserData;
  const size_t r = static_cast<size_t>(std::max(0, algorithmTravelModel->CurrentRoundIndex()));
  if (record.RoundItems.size() < r + 1) record.RoundItems.resize(r + 1, 0);
  if (record.RoundBlocks.size() < r + 1) record.RoundBlocks.resize(r + 1, 0);
  // More items count even with more blocks: the record follows the better clear.
  if (items > record.RoundItems[r]) {
    record.RoundItems[r] = items;
    UpdateBlock(blocks);
  } else if (record.RoundBlocks[r] == 0 || blocks < record.RoundBlocks[r]) {
    UpdateBlock(blocks);
  }
}

// Adjusts the total by the difference, so a round is counted once: going from 6 to 9 blocks adds
// 3. It grows the list itself because it can also be called on its own.
void AlgorithmTravelCodeExecutionController::UpdateBlock(int32_t blocks) {
  AlgorithmTravelUserData& record = *algorithmTravelModel->UserData;
  const size_t r = static_cast<size_t>(std::max(0, algorithmTravelModel->CurrentRoundIndex()));
  if (record.RoundBlocks.size() < r + 1) record.RoundBlocks.resize(r + 1, 0);
  const int32_t old = record.RoundBlocks[r];
  record.RoundBlocks[r] = blocks;
  record.TotalBlocks += blocks - old;
}

void AlgorithmTravelCodeExecutionController::ShowClearPopup(int stars) {
  const int32_t r = algorithmTravelModel->CurrentRoundIndex();
  const int32_t rounds = static_cast<int32_t>(algorithmTravelModel->AlgorithmTravelMapDatas.size());
  // The popup may still hold its actions after this controller is gone, so they keep a checked
  // reference and do nothing once it is empty.
  engine::Ref<AlgorithmTravelCodeExecutionController> self(this);
  std::function<void()> next = [self, r, rounds] {
    if (!self) return;
    // With 10 rounds, index 8 advances to the next round and index 9 goes back to the lobby.
    if (r < rounds - 1) return self->NextRound();
    self->algorithmTravelModel->SetCurrentState(STATE::READY);
    if (self->uiController) self->uiController->GoLobby();
  };
  std::function<void()> replay = [self] {
    if (self) self->Reset(RESET_TYPE::STRONG);
  };
  UIManager::Instance()
      ->OpenPopupAsync(FRAME_KEY::POPUP_ALGORITHM_TRAVEL_CLEAR, engine::Args{stars, r + 1 == rounds, r + 1, next, replay})
      .Forget();
}

// Both kinds rewind the state, map and round; only STRONG also empties the program. The final
// refresh comes after that, so the display is rebuilt from the blocks that remain.
void AlgorithmTravelCodeExecutionController::Reset(RESET_TYPE type) {
  AlgorithmTravelModel* model = algorithmTravelModel;
  if (!model) return;
  model->SetCurrentState(STATE::READY);
  model->UpdateMapInfo();
  if (inGameController) inGameController->LoadRound();
  if (uiController) {
    uiController->ResetBlocks(AREA::MAIN);
    uiController->ResetBlocks(AREA::FUNCTION);
  }
  if (type == RESET_TYPE::STRONG) {
    model->ClearBlocks();
    model->SetCurrentArea(AREA::MAIN);
  }
  if (uiController) uiController->RefreshBlocks();
}

// The index moves first because Reset loads the map of whichever round is current. There is no
// upper bound here; the popup action checks it before calling.
void AlgorithmTravelCodeExecutionController::NextRound() {
  algorithmTravelModel->SetCurrentRoundIndex(algorithmTravelModel->CurrentRoundIndex() + 1);
  Reset(RESET_TYPE::STRONG);
}

}  // namespace KIVO
