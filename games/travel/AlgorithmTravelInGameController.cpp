/*
 * Ties the model, the 3D view and the character together through plain pointers and engine
 * references. Initialize has to run first, because LoadRound does nothing without a view. Building
 * a round goes map, character, items, all placed from the model's current MapData. During play
 * Execute runs the model's current block, and CheckTargetItem turns an interaction into progress
 * and reports the clear to the code runner.
 */
#include "games/travel/AlgorithmTravelInGameController.h"

#include "games/travel/AlgorithmTravelCodeExecutionController.h"
#include "games/travel/AlgorithmTravelInGameView.h"
#include "games/travel/AlgorithmTravelModel.h"
#include "games/travel/AlgorithmTravelPlayer.h"

namespace KIVO {

AlgorithmTravelInGameController::~AlgorithmTravelInGameController() {
  // The scene may outlive this controller for a frame: nothing there may call back into it.
  if (AlgorithmTravelInGameView* view = inGameView.Get()) view->inGameController = nullptr;
  if (AlgorithmTravelPlayer* character = player.Get()) character->inGameController = nullptr;
}

void AlgorithmTravelInGameController::Initialize() {
  if (!rootGameObject) return;
  AlgorithmTravelInGameView* view = rootGameObject->AddComponent<AlgorithmTravelInGameView>();
  view->algorithmTravelModel = algorithmTravelModel;
  // Both pointers are set after AddComponent returns, so code the view runs while it is being
  // added cannot count on them.
  view->inGameController = this;
  inGameView = engine::Ref<AlgorithmTravelInGameView>(view);
}

void AlgorithmTravelInGameController::LoadRound() {
  AlgorithmTravelInGameView* view = inGameView.Get();
  if (!view) return;
  if (!view->IsPreparationOver()) {
    view->LoadRoundWhenPrepared();  // calls back here once the templates are in
    return;
  }
  if (!view->IsPrepared()) return view->LoadRoundWhenPrepared();  // logs the failure
  view->GenerateMap();
  SpawnPlayer();
  view->SpawnItems();
}

void AlgorithmTravelInGameController::SpawnPlayer() {
  // A move still running would keep overwriting the start position that the view sets next.
  if (AlgorithmTravelPlayer* character = player.Get()) character->KillTweens();
  if (AlgorithmTravelInGameView* view = inGameView.Get()) view->SpawnPlayer();
  // Looked up again because the first spawn fills player from inside the view's SpawnPlayer.
  if (AlgorithmTravelPlayer* character = player.Get()) {
    character->SetPlayerRotatein();
    if (algorithmTravelModel) algorithmTravelModel->Player = player;
  }
}

void AlgorithmTravelInGameController::Execute() {
  if (!algorithmTravelModel) return;
  if (AlgorithmTravelBlock* block = algorithmTravelModel->GetCurrentBlock()) block->Execute();
}

void AlgorithmTravelInGameController::CheckTargetItem() {
  engine::GameObject* target = InteractionTarget.Get();
  // The name is matched as a substring, so an instance whose name adds something to the template's
  // name still counts. An empty ItemName is excluded because it would be found in any name.
  if (target && !ItemName.empty() && target->name.find(ItemName) != std::string::npos && algorithmTravelModel) {
    algorithmTravelModel->CurrentItemCount += 1;
    // Equality makes OnClear fire on the pickup that completes the set: with 3 items, when the
    // count goes from 2 to 3.
    if (algorithmTravelModel->CurrentItemCount == algorithmTravelModel->ClearItemCount)
      if (AlgorithmTravelCodeExecutionController* runner = codeExecutionController.Get()) runner->OnClear();
    target->SetActive(false);
  }
  // Dropped whether or not it matched, so one target cannot be counted twice.
  InteractionTarget = engine::Ref<engine::GameObject>();
}

}  // namespace KIVO
