// The hamburger game's controller: the countdown, 120 s of orders, submissions and scoring, and the
// clear popup with home and replay. Everything it starts (countdown, first order, submit, tiles,
// templates) ends when the page closes or is destroyed.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "app/framework/Controller.h"
#include "games/hamburger/HamburgerCookTime.h"
#include "games/hamburger/HamburgerOrderCreator.h"
#include "games/hamburger/HamburgerScoreChecker.h"
#include "games/hamburger/HamburgerTimer.h"
#include "games/hamburger/Model_HamburgerGame.h"
#include "games/hamburger/screens/HamburgerIngredient.h"
#include "games/hamburger/screens/Page_HamburgerGame.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Cancellation.h"
#include "platform/templates/Template.h"

namespace KIVO {

// Acts as both the order creator's way to the page and an observer of the game clock. The creator
// holds a pointer to it and the clock is subscribed to it, which is why closing and destroying
// unsubscribe it.
class Controller_HamburgerGame : public Controller, public IHamburgerOrderController, public IHamburgerTimerObserver {
 public:
  static constexpr float GAME_SECONDS = 120;
  static constexpr const char* ORDER_PREFAB = "Prefabs/CodingGame/Hamburger/HamburgerOrder";
  // Holds 1 once the tutorial popup has reported done; a missing value reads as 0 and shows the
  // tutorial.
  static constexpr const char* TUTORIAL_DONE_KEY = "isTutorialDone";
  static constexpr const char* VIEWED_EVENT = "viewed_hamburgerGamePlay";
  // Wait between a press on submit and its judgement. The game clock keeps running, so a press at
  // 119.7 s is due at about 120.2 s, after the round has ended, and does not count.
  static constexpr double JUDGE_DELAY_MS = 500;

  // These three are null until Initialize has found its page.
  std::unique_ptr<HamburgerTimer> timer;
  std::unique_ptr<HamburgerOrderCreator> orderCreator;
  std::unique_ptr<HamburgerScoreChecker> scoreChecker;
  HamburgerCookTime cookTime;
  // Null until LoadOrderPrefab finishes; tile creation waits for it.
  std::shared_ptr<engine::Template> hamburgerOrderPrefab;
  // Pieces per slot, bottom of the recipe order first. Each Ref is tested before use, as its piece
  // may already be gone.
  std::array<std::vector<engine::Ref<HamburgerIngredient>>, 2> orderIngredients, userIngredients;
  // The order index names the slot the next order will fill; the user index names the slot being
  // built in now.
  int currentOrderAreaIndex = 0, currentUserAreaIndex = 0;
  // The recipe last previewed, kept to tell an added block from other changes.
  HamburgerRecipe currentRecipe;
  // True from the end of the countdown until the clock completes; ticks and judgements outside
  // that span are ignored.
  bool isPlaying = false;

  Controller_HamburgerGame();
  ~Controller_HamburgerGame() override;

  // Null when the frame is missing or of another type, so callers test the result.
  Page_HamburgerGame* page_HamburgerGame() const { return dynamic_cast<Page_HamburgerGame*>(GetFrame()); }
  Model_HamburgerGame* model_HamburgerGame() const { return dynamic_cast<Model_HamburgerGame*>(GetModel()); }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override;
  void OnDestroy() override;

  // The seam of the order creator.
  engine::Task<engine::Ref<HamburgerOrder>> CreateHamburgerOrderObject(bool shouldAddToList) override;
  int GetHamburgerCount() override { return scoreChecker->TotalHamburger(); }
  void ShowOrderdHamburger(HamburgerOrder* order) override;
  void ResetCombo() override;

  // The game clock.
  void OnNext(float value) override;
  void OnCompleted() override;
  void OnError(std::exception_ptr) override {}

  void OnClickBack();
  engine::Task<> OnClickSubmit();
  engine::Task<> OnClickTutorialClear();
  void OnTutorialDone();
  engine::Task<> StartGame(float duration);
  engine::Task<> InitFirstOrder();
  engine::Task<> LoadOrderPrefab();
  static bool IsTutorialDone();
  void SetGameButtonsInteractable(bool interactable);
  // "mm : ss" of t seconds, never below "00 : 00".
  void SetTime(float t);
  static std::string FormatTime(float t);
  void UpdateComboColor();
  HamburgerRecipe GetRecipeFromBlock() const;
  void PreviewUserHamburger();
  static bool ShouldPlayReadyAnim(const HamburgerRecipe& last, const HamburgerRecipe& current);
  engine::Task<> PlayAnimUserHamburger();
  void ClearOrderedHamburger();
  void ClearUserHamburger();
  void DeleteAllBlocks();
  void ClearOrderHamburger();

  // Cancelled when the page closes or is destroyed.
  engine::CancellationToken Lifetime() const { return lifetime_.Token(); }

 private:
  // Returns null for a missing template or slot, or a template without a HamburgerIngredient.
  HamburgerIngredient* CreatePiece(const std::shared_ptr<engine::Template>& piece, engine::Transform* slot);
  bool Gone() const { return lifetime_.IsCancellationRequested(); }

  engine::CancellationTokenSource lifetime_;
  // Follows the game object's destruction and passes it on to lifetime_.
  engine::CancellationTokenSource destroyHook_;
};

}  // namespace KIVO
