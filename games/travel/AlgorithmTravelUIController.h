// The algorithm travel page logic that the runner and the scene start share: the start and stop
// control, the mark on the executing block, the block refresh and the way back to the round cards.
// It reaches the game page (the page's own view, which implements IAlgorithmTravelGamePage) through
// gamePage; without one open the page parts do nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/Frame.h"
#include "app/util/GameEnum.h"
#include "games/travel/AlgorithmTravelCodeExecutionController.h"
#include "games/travel/AlgorithmTravelData.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"

namespace KIVO {

class AlgorithmTravelModel;
class Page_AlgorithmTravelGame;

// What the runner needs of the game page.
class IAlgorithmTravelGamePage {
 public:
  virtual ~IAlgorithmTravelGamePage() = default;
  virtual void HighlightBlock(GameEnum::AREA area, int index) = 0;
  virtual void CancelHighlightCode(int index, GameEnum::AREA area) = 0;
  // The block slots of both areas and the block counter, from the model.
  virtual void RefreshBlocks(const AlgorithmTravelModel& model) = 0;
};

// Held through a shared pointer by the scene start, so that the pages it opens can keep it.
class AlgorithmTravelUIController : public std::enable_shared_from_this<AlgorithmTravelUIController> {
 public:
  enum class TUTORIAL_TYPE { TEXT = 0, CURSOR = 1 };

  TUTORIAL_TYPE currentTutorialType = TUTORIAL_TYPE::TEXT;
  std::vector<AlgorithmTravelTutorial> currentTutorial;
  int32_t currentFlowIndex = 0;
  AlgorithmTravelModel* algorithmTravelModel = nullptr;
  // The same model, as the scene start shares it: the game page it opens keeps it through this.
  std::shared_ptr<AlgorithmTravelModel> sharedModel;
  engine::Ref<Frame> gamePage;
  engine::Ref<AlgorithmTravelCodeExecutionController> codeExecutionController;
  int32_t highlightingIndex = -1;
  GameEnum::AREA highlightingArea = GameEnum::AREA::MAIN;

  void SetGamePage(Frame* page) { gamePage = engine::Ref<Frame>(page); }
  // Prepares the round and opens the game page over the round cards.
  void StartRound(int32_t index);
  void OpenGameUIView();
  void Reset(AlgorithmTravelCodeExecutionController::RESET_TYPE type);
  // Starts a run in READY; otherwise puts the round back to its start, the program kept.
  void ControllGameState();
  void HighlightCode();
  void ResetBlocks(GameEnum::AREA area);
  void RefreshBlocks();
  void GoLobby();

  // ---- tutorial steps (on the game page's overlay) ----
  // Ends a tutorial still showing, then plays the steps of the current round, if it has any.
  void StartTutorial();
  void NextTutorial();
  // The game page's child at a path relative to the page; none (logged) when there is none.
  engine::GameObject* GetTutorialTargetGameObject(const std::string& path);
  // Hides the overlay, the pointer and the message and destroys the copies of a running tutorial.
  void EndTutorial();

 private:
  Page_AlgorithmTravelGame* GamePage() const;
  IAlgorithmTravelGamePage* Page() const { return dynamic_cast<IAlgorithmTravelGamePage*>(gamePage.Get()); }
};

}  // namespace KIVO
