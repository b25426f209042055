// The start object of the algorithm travel scene: at the scene's start it creates the model and the
// page logic and opens the round cards behind the Nilo loading overlay; after each completed data
// load the model calls Initialize, which wires the runner, the 3D world and the page logic together.
#pragma once

#include <memory>

#include "games/travel/AlgorithmTravelCodeExecutionController.h"
#include "games/travel/AlgorithmTravelInGameController.h"
#include "games/travel/AlgorithmTravelModel.h"
#include "games/travel/AlgorithmTravelUIController.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace KIVO {

class AlgorithmTravelInitializer : public engine::Behaviour, public IAlgorithmTravelInitializer {
 public:
  // Shared with the pages, which may outlive the scene for a moment while they close.
  std::shared_ptr<AlgorithmTravelModel> algorithmTravelModel;
  std::shared_ptr<AlgorithmTravelUIController> uiController;

  void Start() override;
  // The scene wiring; a second load keeps the wiring of the first.
  void Initialize() override;
  // The runner on this object may run a last step: it no longer reaches the world or the page logic.
  void OnDestroy() override;

  AlgorithmTravelInGameController* InGameController() const { return inGameController_.get(); }

 private:
  std::unique_ptr<AlgorithmTravelInGameController> inGameController_;
  engine::Ref<AlgorithmTravelCodeExecutionController> runner_;
};

}  // namespace KIVO
