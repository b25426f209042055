// The facade of the algorithm travel world for the rest of the game: it adds the 3D view to the scene
// start object, rebuilds a round (map, character, items), executes the current block and decides
// whether an interaction picked an item up. A round asked for before the view's templates are loaded
// is built once they are (the view tests its preparation every frame).
#pragma once

#include <string>

#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"

namespace KIVO {

class AlgorithmTravelCodeExecutionController;
class AlgorithmTravelInGameView;
class AlgorithmTravelModel;
class AlgorithmTravelPlayer;

class AlgorithmTravelInGameController {
 public:
  engine::Ref<engine::GameObject> InteractionTarget;
  std::string ItemName;
  engine::Ref<AlgorithmTravelInGameView> inGameView;
  AlgorithmTravelModel* algorithmTravelModel = nullptr;
  engine::Ref<engine::GameObject> rootGameObject;
  engine::Ref<AlgorithmTravelPlayer> player;
  engine::Ref<AlgorithmTravelCodeExecutionController> codeExecutionController;

  ~AlgorithmTravelInGameController();

  void Initialize();
  void LoadRound();
  void SpawnPlayer();
  void Execute();
  void CheckTargetItem();
};

}  // namespace KIVO
