// The algorithm travel page logic that the runner and the scene start share: the start and stop
// control, the mark on the executing block, the block refresh and the way back to the round cards.
// It reaches the game page (the page's own view, which implements IAlgorithmTravelGamePage) through
// gamePage; without one open the page parts do nothing.
#pragma once

#include <cstdint>

#include "app/framework/Frame.h"
#include "app/util/GameEnum.h"
#include "platform/core/objects/Ref.h"

namespace KIVO {

class AlgorithmTravelCodeExecutionController;
class AlgorithmTravelModel;

// What the runner needs of the game page.
class IAlgorithmTravelGamePage {
 public:
  virtual ~IAlgorithmTravelGamePage() = default;
  virtual void HighlightBlock(GameEnum::AREA area, int index) = 0;
  virtual void CancelHighlightCode(int index, GameEnum::AREA area) = 0;
  // The block slots of both areas and the block counter, from the model.
  virtual void RefreshBlocks(const AlgorithmTravelModel& model) = 0;
};

class AlgorithmTravelUIController {
 public:
  AlgorithmTravelModel* algorithmTravelModel = nullptr;
  engine::Ref<Frame> gamePage;
  engine::Ref<AlgorithmTravelCodeExecutionController> codeExecutionController;
  int32_t highlightingIndex = -1;
  GameEnum::AREA highlightingArea = GameEnum::AREA::MAIN;

  void SetGamePage(Frame* page) { gamePage = engine::Ref<Frame>(page); }
  // Starts a run in READY; otherwise puts the round back to its start, the program kept.
  void ControllGameState();
  void HighlightCode();
  void ResetBlocks(GameEnum::AREA area);
  void RefreshBlocks();
  void GoLobby();

 private:
  IAlgorithmTravelGamePage* Page() const { return dynamic_cast<IAlgorithmTravelGamePage*>(gamePage.Get()); }
};

}  // namespace KIVO
