/*
 * Starts the game and wires its parts together. Start creates the UI controller and the model and
 * opens the level page with a callback that starts the chosen round. Initialize, which needs both
 * objects from Start, adds the runner and the in-game controller and links them by raw pointers,
 * while ownership stays here.
 */
#include "games/travel/screens/AlgorithmTravelInitializer.h"

#include "app/framework/UIManager.h"
#include "games/travel/AlgorithmTravelCodeExecutionController.h"
#include "platform/core/objects/GameObject.h"

namespace KIVO {

void AlgorithmTravelInitializer::Start() {
  uiController = std::make_shared<AlgorithmTravelUIController>();
  algorithmTravelModel = std::make_shared<AlgorithmTravelModel>();
  algorithmTravelModel->initializer = engine::Ref<engine::Behaviour>(this);
  algorithmTravelModel->Initialize();
  // The callback holds the UI controller weakly, so the page does not keep it alive and a late
  // choice does nothing.
  std::weak_ptr<AlgorithmTravelUIController> ui = uiController;
  std::function<void(int32_t)> startRound = [ui](int32_t index) {
    if (std::shared_ptr<AlgorithmTravelUIController> live = ui.lock()) live->StartRound(index);
  };
  UIManager::Instance()
      ->OpenPageWithLoadingAsync(Enum::LOADING_TYPE::NILO, FRAME_KEY::PAGE_ALGORITHM_TRAVEL_LEVEL,
                                 engine::Args{algorithmTravelModel, startRound})
      .Forget();
}

void AlgorithmTravelInitializer::Initialize() {
  // Runs once; a second call would add another runner component.
  if (inGameController_) return;
  AlgorithmTravelModel* model = algorithmTravelModel.get();
  AlgorithmTravelCodeExecutionController* runner = gameObject()->AddComponent<AlgorithmTravelCodeExecutionController>();
  inGameController_ = std::make_unique<AlgorithmTravelInGameController>();
  runner_ = engine::Ref<AlgorithmTravelCodeExecutionController>(runner);
  runner->inGameController = inGameController_.get();
  runner->algorithmTravelModel = model;
  runner->uiController = uiController.get();
  uiController->codeExecutionController = engine::Ref<AlgorithmTravelCodeExecutionController>(runner);
  uiController->algorithmTravelModel = model;
  uiController->sharedModel = algorithmTravelModel;
  inGameController_->algorithmTravelModel = model;
  inGameController_->rootGameObject = engine::Ref<engine::GameObject>(gameObject());
  inGameController_->codeExecutionController = engine::Ref<AlgorithmTravelCodeExecutionController>(runner);
  // Comes last, when the links are complete.
  inGameController_->Initialize();
}

void AlgorithmTravelInitializer::OnDestroy() {
  // The runner is a separate component, so its raw pointers are cleared before the objects behind
  // them are released.
  if (AlgorithmTravelCodeExecutionController* runner = runner_.Get()) {
    runner->inGameController = nullptr;
    runner->uiController = nullptr;
  }
}

}  // namespace KIVO
