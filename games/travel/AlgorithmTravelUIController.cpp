/*
 * Turns the page's start, stop and back controls into model state changes and runner calls, and
 * moves the mark along as blocks execute. The marked index and area are remembered here, so that
 * the next step can unmark them.
 */
#include "games/travel/AlgorithmTravelUIController.h"

#include "app/framework/UIManager.h"
#include "games/travel/AlgorithmTravelCodeExecutionController.h"
#include "games/travel/AlgorithmTravelModel.h"

namespace KIVO {

using STATE = GameEnum::STATE;

void AlgorithmTravelUIController::ControllGameState() {
  AlgorithmTravelModel* model = algorithmTravelModel;
  AlgorithmTravelCodeExecutionController* runner = codeExecutionController.Get();
  if (!model || !runner) return;
  if (model->CurrentState() != STATE::READY) {
    runner->Reset(AlgorithmTravelCodeExecutionController::RESET_TYPE::SOFT);
    return;
  }
  // PLAY is set before the empty check, so an empty program also ends through OnEnd from the PLAY
  // state.
  model->SetCurrentState(STATE::PLAY);
  if (model->BlocksOf(GameEnum::AREA::MAIN).empty()) {
    runner->OnEnd();
    return;
  }
  // -1 means no mark, so the first step of this run unmarks nothing.
  highlightingIndex = -1;
  runner->StartExecuteCode();
}

void AlgorithmTravelUIController::HighlightCode() {
  if (!algorithmTravelModel) return;
  IAlgorithmTravelGamePage* page = Page();
  // Uses the remembered area, because execution may have moved to another area since the block was
  // marked.
  if (highlightingIndex != -1 && page) page->CancelHighlightCode(highlightingIndex, highlightingArea);
  highlightingIndex = algorithmTravelModel->CurrentCodeIndex;
  highlightingArea = algorithmTravelModel->CurrentArea();
  if (page) page->HighlightBlock(highlightingArea, highlightingIndex);
}

void AlgorithmTravelUIController::ResetBlocks(GameEnum::AREA area) {
  IAlgorithmTravelGamePage* page = Page();
  if (!page || !algorithmTravelModel) return;
  const int count = static_cast<int>(algorithmTravelModel->BlocksOf(area).size());
  for (int i = 0; i < count; ++i) page->CancelHighlightCode(i, area);
}

void AlgorithmTravelUIController::RefreshBlocks() {
  if (IAlgorithmTravelGamePage* page = Page(); page && algorithmTravelModel) page->RefreshBlocks(*algorithmTravelModel);
}

void AlgorithmTravelUIController::GoLobby() {
  AlgorithmTravelModel* model = algorithmTravelModel;
  if (!model || model->CurrentState() == STATE::CLEAR) return;
  if (model->CurrentState() != STATE::LEVEL_SELECT) model->SetCurrentState(STATE::LEVEL_SELECT);
  // The speed also sets the engine's time scale, which would otherwise stay changed after the page
  // closes.
  model->SetCurrentSpeed(GameEnum::PLAY_SPEED::NORMAL);
  UIManager::Instance()->CloseFrame(true);
}

}  // namespace KIVO
