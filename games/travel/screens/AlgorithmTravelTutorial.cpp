// The page logic's round start and tutorial steps: they reach the game page of this folder.
#include <fmt/format.h>

#include "app/framework/UIManager.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "games/travel/AlgorithmTravelInGameController.h"
#include "games/travel/AlgorithmTravelModel.h"
#include "games/travel/AlgorithmTravelUIController.h"
#include "games/travel/screens/AlgorithmTravelGame.h"
#include "platform/core/log/Log.h"

namespace KIVO {

using STATE = GameEnum::STATE;

// Null when no page is set or when the page is of another type. A caller has to test the result,
// since tutorial calls can arrive without an open game page.
Page_AlgorithmTravelGame* AlgorithmTravelUIController::GamePage() const {
  return dynamic_cast<Page_AlgorithmTravelGame*>(gamePage.Get());
}

// The order matters: LoadRound takes no index, so the model must already hold the new round when
// the world is built. The page is opened after that, and its opening is not awaited, so the area
// is set to MAIN whether or not the page is there yet.
void AlgorithmTravelUIController::StartRound(int32_t index) {
  AlgorithmTravelModel* model = algorithmTravelModel;
  if (!model) return;
  model->SetCurrentState(STATE::READY);
  model->SetCurrentRoundIndex(index);
  if (AlgorithmTravelCodeExecutionController* runner = codeExecutionController.Get())
    if (runner->inGameController) runner->inGameController->LoadRound();
  OpenGameUIView();
  model->SetCurrentArea(GameEnum::AREA::MAIN);
}

void AlgorithmTravelUIController::OpenGameUIView() {
  // This yields a pointer only if the controller is owned by a shared_ptr; otherwise the page
  // receives null.
  std::shared_ptr<AlgorithmTravelUIController> self = weak_from_this().lock();
  // The shared model is passed on only if it is the very object this controller works with, so
  // page and controller cannot act on two different models.
  std::shared_ptr<AlgorithmTravelModel> model = sharedModel.get() == algorithmTravelModel ? sharedModel : nullptr;
  std::weak_ptr<AlgorithmTravelUIController> weak = self;
  // The callback holds the controller weakly: keeping it does not prolong the controller's life,
  // and a call after its end does nothing.
  std::function<void(Page_AlgorithmTravelGame*)> setPage = [weak](Page_AlgorithmTravelGame* page) {
    if (std::shared_ptr<AlgorithmTravelUIController> live = weak.lock()) live->SetGamePage(page);
  };
  UIManager::Instance()
      ->OpenPageAsync(FRAME_KEY::PAGE_ALGORITHM_TRAVEL_GAME_UI, engine::Args{self, model, setPage})
      .Forget();
}

void AlgorithmTravelUIController::Reset(AlgorithmTravelCodeExecutionController::RESET_TYPE type) {
  if (AlgorithmTravelCodeExecutionController* runner = codeExecutionController.Get()) runner->Reset(type);
}

// May be called at any time, also twice or without a page: the page part is skipped then, but the
// step list and index are still reset. A later NextTutorial finds index 0 in an empty list and
// merely ends again.
void AlgorithmTravelUIController::EndTutorial() {
  if (Page_AlgorithmTravelGame* page = GamePage()) {
    page->DestroyClonedTargets();
    page->HideCursor();
    page->HideTutorialPopup();
    page->ShowOverlay(false);
  }
  currentTutorial.clear();
  currentFlowIndex = 0;
  currentTutorialType = TUTORIAL_TYPE::TEXT;
}

void AlgorithmTravelUIController::StartTutorial() {
  // A refresh in the middle of a tutorial starts from a clean page.
  EndTutorial();
  if (!algorithmTravelModel) return;
  const auto& tutorials = algorithmTravelModel->AlgorithmTravelTutorialDatas;
  auto it = tutorials.find(algorithmTravelModel->CurrentRoundIndex());
  // A round without steps leaves the page as EndTutorial left it, with the overlay off.
  if (it == tutorials.end() || it->second.empty()) return;
  // The steps are copied, so the clear in EndTutorial does not touch the model's data and the
  // tutorial can run again.
  currentTutorial = it->second;
  currentFlowIndex = 0;
  if (Page_AlgorithmTravelGame* page = GamePage()) page->ShowOverlay(true);
  NextTutorial();
}

// The path is relative to the game page's root. The result may be null, which NextTutorial treats
// as a step to skip.
engine::GameObject* AlgorithmTravelUIController::GetTutorialTargetGameObject(const std::string& path) {
  Page_AlgorithmTravelGame* page = GamePage();
  if (!page) return nullptr;
  engine::GameObject* target = nullptr;
  GameObjectExtension::LinkGameObject(page->transform(), path, target);
  return target;
}

// Shows one step per call and returns; the following step needs another call. The loop only serves
// to pass over cursor steps that cannot be shown. If none is left, the size check ends the
// tutorial and takes the overlay away again.
void AlgorithmTravelUIController::NextTutorial() {
  Page_AlgorithmTravelGame* page = GamePage();
  if (!page) return;
  while (true) {
    if (currentFlowIndex >= static_cast<int32_t>(currentTutorial.size())) {
      EndTutorial();
      return;
    }
    // Taken as a copy, so the step stays valid even if a call below clears or replaces the list.
    const AlgorithmTravelTutorial step = currentTutorial[static_cast<size_t>(currentFlowIndex)];
    // Advancing before the step is handled lets each continue move on, so the loop must end. It
    // also makes the index in the warning below count from 1: the first step is reported as step
    // 1.
    currentFlowIndex += 1;
    if (step.type == "text") {
      page->HideCursor();
      currentTutorialType = TUTORIAL_TYPE::TEXT;
      page->ShowTutorialPopup(UtilMethod::GetLocalizedText(step.contents.empty() ? "" : step.contents[0]));
      return;
    }
    // Any type other than "text" is handled as a cursor step.
    currentTutorialType = TUTORIAL_TYPE::CURSOR;
    const std::string guidePath = step.contents.size() > 0 ? step.contents[0] : "";
    // With a single path the guided control is also the one that takes the tap. Contents {"a"}
    // give "a" for both and different is false; {"a", "b"} guide to "a", take the event on "b" and
    // set different to true.
    const std::string eventPath = step.contents.size() > 1 ? step.contents[1] : guidePath;
    page->GuideTarget = engine::Ref<engine::GameObject>(GetTutorialTargetGameObject(guidePath));
    page->EventTarget = engine::Ref<engine::GameObject>(GetTutorialTargetGameObject(eventPath));
    const bool different = guidePath != eventPath;
    // A step that names no control, or a control without a button, cannot be tapped: it is skipped.
    if (!page->GuideTarget || !page->GetGuinTargetButton()) {
      engine::Log::Warning(fmt::format("Algorithm travel tutorial: step {} of round {} names no control with a button "
                                     "(\"{}\", \"{}\"); it is skipped",
                                     currentFlowIndex, algorithmTravelModel ? algorithmTravelModel->CurrentRoundIndex() + 1 : 0,
                                     guidePath, eventPath));
      continue;
    }
    // A target that has a button can still fail to be highlighted, and that step is passed over as
    // well, before a cursor is shown for it.
    if (!page->HighlightTutorialTarget(different)) continue;
    page->ShowCursor(different);
    return;
  }
}

}  // namespace KIVO
