/*
 * Runs one hamburger round from tutorial or countdown to the clear popup. StartGame resets the
 * order creator, score checker and clock; from then on clock ticks reach OnNext, which drives the
 * order's cook time and the time display. Changes in the coding space rebuild the learner's burger
 * through PreviewUserHamburger, and OnClickSubmit judges the blocks against the current order.
 * Ordered and built burgers each alternate between two slots, so the clearing methods act on
 * whichever slot the index holds at that moment. Every coroutine that goes on using the controller
 * after a wait first tests that it still exists and that its lifetime is not cancelled.
 */
#include "games/hamburger/screens/Controller_HamburgerGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/audio/AudioManager.h"
#include "app/cloud/AnalyticsManager.h"
#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "app/user/UserManager.h"
#include "games/hamburger/HamburgerComboView.h"
#include "games/hamburger/HamburgerRecipeReader.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/tasks/Waits.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/templates/Instantiate.h"

namespace KIVO {

Controller_HamburgerGame::Controller_HamburgerGame() = default;

// Cancelling first makes Gone() true before the helpers are torn down, so a wait that resumes
// later stops at its own check.
Controller_HamburgerGame::~Controller_HamburgerGame() {
  // The creator's tiles may still be held by the clock; the creator goes first, then the clock.
  lifetime_.Cancel();
  orderCreator.reset();
  timer.reset();
}

void Controller_HamburgerGame::Initialize() {
  Page_HamburgerGame* page = page_HamburgerGame();
  if (!page) return;
  // Ties destruction of the game object to lifetime_. The callback holds its own copy of the
  // source, not a pointer to the controller.
  destroyHook_ = engine::CancellationTokenSource::OnDestroyOf(gameObject());
  engine::CancellationTokenSource lifetime = lifetime_;
  destroyHook_.Register([lifetime]() mutable { lifetime.Cancel(); });
  LoadOrderPrefab().Forget();
  // The page keeps these handlers, so they hold a Ref and test it on each call instead of
  // capturing this.
  engine::Ref<Controller_HamburgerGame> self(this);
  page->OnClickBack = [self] {
    if (self) self->OnClickBack();
  };
  page->OnClickAndroidBackButton = page->OnClickBack;
  page->OnClickSubmit = [self] {
    if (self) self->OnClickSubmit().Forget();
  };
  page->OnClickDeleteAll = [self] {
    if (self) self->DeleteAllBlocks();
  };
  page->OnClickTutorialClear = [self] {
    if (self) self->OnClickTutorialClear().Forget();
  };
  // The helpers are built here and not in the constructor, so they stay null when there is no
  // page. The creator must exist before it is subscribed to the clock below.
  orderCreator = std::make_unique<HamburgerOrderCreator>(this);
  scoreChecker = std::make_unique<HamburgerScoreChecker>();
  timer = std::make_unique<HamburgerTimer>();
  timer->Subscribe(this);
  timer->Subscribe(orderCreator.get());
}

void Controller_HamburgerGame::OnOpen(const engine::Args&) {
  Page_HamburgerGame* page = page_HamburgerGame();
  if (!page) return;
  // The buttons stay off through the tutorial and the countdown; StartGame turns them on once the
  // round is running.
  SetGameButtonsInteractable(false);
  if (IsTutorialDone()) {
    StartGame(GAME_SECONDS).Forget();
  } else {
    engine::Ref<Controller_HamburgerGame> self(this);
    // First opening: the popup gets this callback, which leads to OnTutorialDone, then the clear
    // button, then OnClickTutorialClear, and only there to StartGame.
    std::function<void()> done = [self] {
      if (self) self->OnTutorialDone();
    };
    UIManager::Instance()->OpenPopupAsync(FRAME_KEY::POPUP_HAMBURGER_TUTORIAL, {engine::Box(done)}).Forget();
  }
  AnalyticsManager::Instance()->SendEventLog(VIEWED_EVENT);
  if (page->blockCodingSpace) {
    engine::Ref<Controller_HamburgerGame> self(this);
    page->blockCodingSpace->OnBlockChanged = [self] {
      if (self) self->PreviewUserHamburger();
    };
  }
}

void Controller_HamburgerGame::OnTutorialDone() {
  Page_HamburgerGame* page = page_HamburgerGame();
  if (!page || Gone()) return;
  if (page->button_tutorialClear) page->button_tutorialClear->gameObject()->SetActive(true);
  page->PlayTutorialClearAnim();
  // Stored when the popup reports done, before the clear button is pressed, so a learner who
  // leaves at this point goes straight to the countdown next time.
  engine::Prefs::SetInt(TUTORIAL_DONE_KEY, 1);
}

engine::Task<> Controller_HamburgerGame::OnClickTutorialClear() {
  Page_HamburgerGame* page = page_HamburgerGame();
  if (!page) co_return;
  engine::Ref<Controller_HamburgerGame> self(this);
  // Off before the wait, so a second press cannot start a second round while the tutorial is
  // hiding.
  if (page->button_tutorialClear) page->button_tutorialClear->SetInteractable(false);
  engine::Task<> hide = page->HideTutorial();
  co_await hide;
  if (!self || self->Gone()) co_return;
  self->StartGame(GAME_SECONDS).Forget();
}

bool Controller_HamburgerGame::IsTutorialDone() { return engine::Prefs::GetInt(TUTORIAL_DONE_KEY, 0) == 1; }

// Waits for the countdown, then resets the round's state and starts the clock. Replay from the
// clear popup comes through here too, so everything a finished round leaves behind has to be reset
// below.
engine::Task<> Controller_HamburgerGame::StartGame(float duration) {
  Page_HamburgerGame* page = page_HamburgerGame();
  if (!page) co_return;
  engine::Ref<Controller_HamburgerGame> self(this);
  engine::CancellationToken lifetime = Lifetime();
  // Shared with the polling lambda below, which keeps the sequence alive for as long as the wait
  // needs it. Cancelling the lifetime also ends the wait, and the check after it then returns.
  auto countdown = std::make_shared<engine::Sequence>(page->PlayGameStartAnim());
  engine::Task<> counting =
      engine::WaitUntil([countdown, lifetime] { return !countdown->IsActive() || lifetime.IsCancellationRequested(); });
  co_await counting;
  if (!self || self->Gone()) co_return;
  if (Page_HamburgerGame* view = self->page_HamburgerGame(); view && view->image_gameStart)
    view->image_gameStart->gameObject()->SetActive(false);
  // Set before the clock starts, because OnNext ignores ticks while it is false.
  self->isPlaying = true;
  self->orderCreator->ResetOrder();
  self->scoreChecker->ResetScore();
  self->UpdateComboColor();
  if (Page_HamburgerGame* view = self->page_HamburgerGame()) view->SetScore(0);
  self->timer->StartTimer(duration);
  self->DeleteAllBlocks();
  self->ClearUserHamburger();
  // Not awaited: the buttons come on without waiting for the first order or the ingredient
  // templates.
  self->InitFirstOrder().Forget();
  self->SetGameButtonsInteractable(true);
}

engine::Task<> Controller_HamburgerGame::InitFirstOrder() {
  engine::Ref<Controller_HamburgerGame> self(this);
  engine::CancellationToken lifetime = Lifetime();
  engine::Task<> first = orderCreator->CreateFirstOrder();
  co_await first;
  if (!self || self->Gone()) co_return;
  // ShowOrderdHamburger builds its stack from the model's templates, and CreatePiece drops a piece
  // whose template is null, so the creator is not moved on until the ingredients are loaded.
  engine::Task<> loaded = engine::WaitUntil(
      [self] { return !self || self->Gone() || (self->model_HamburgerGame() && self->model_HamburgerGame()->IsIngredientLoaded()); },
      engine::Timing::UPDATE, lifetime);
  co_await loaded;
  if (!self || self->Gone()) co_return;
  self->orderCreator->ClearOrder();
}

engine::Task<> Controller_HamburgerGame::LoadOrderPrefab() {
  engine::Ref<Controller_HamburgerGame> self(this);
  engine::Task<std::shared_ptr<engine::Template>> load = ResourceManager::Instance()->LoadAssetAsync<engine::Template>(ORDER_PREFAB);
  std::shared_ptr<engine::Template> prefab = co_await load;
  if (!self || self->Gone()) co_return;
  self->hamburgerOrderPrefab = prefab;
}

// Makes one order tile for the creator. The result is an empty Ref if the page went away during
// the wait or the template has no HamburgerOrder, so the caller has to test it.
engine::Task<engine::Ref<HamburgerOrder>> Controller_HamburgerGame::CreateHamburgerOrderObject(bool shouldAddToList) {
  engine::Ref<Controller_HamburgerGame> self(this);
  // Tiles may be asked for before LoadOrderPrefab has finished; polling lets such a request wait
  // for the template instead of failing.
  engine::Task<> ready = engine::WaitUntil([self] { return !self || self->Gone() || self->hamburgerOrderPrefab != nullptr; },
                                           engine::Timing::UPDATE, Lifetime());
  co_await ready;
  if (!self || self->Gone()) co_return engine::Ref<HamburgerOrder>();
  engine::GameObject* tile = engine::Instantiate(*self->hamburgerOrderPrefab);
  HamburgerOrder* order = tile ? tile->GetComponent<HamburgerOrder>() : nullptr;
  if (!order) co_return engine::Ref<HamburgerOrder>();
  // The tile follows the game clock from here on, whether or not it is put in the order area.
  self->timer->Subscribe(order);
  Page_HamburgerGame* page = self->page_HamburgerGame();
  if (shouldAddToList && page && page->orderArea) {
    tile->transform()->SetParent(page->orderArea.Get(), false);
    tile->transform()->SetLocalScale(engine::Vector3::one);
  }
  co_return engine::Ref<HamburgerOrder>(order);
}

HamburgerIngredient* Controller_HamburgerGame::CreatePiece(const std::shared_ptr<engine::Template>& piece, engine::Transform* slot) {
  if (!piece || !slot) return nullptr;
  engine::GameObject* made = engine::Instantiate(*piece, slot, false);
  return made ? made->GetComponent<HamburgerIngredient>() : nullptr;
}

// Shows an order as a stack in the next of the two order slots. With the index at 0, the first
// order fills slot 0, the second slot 1, and the third clears slot 0 and fills it again, so the
// previous stack is still there while PlayOrderAnim runs.
void Controller_HamburgerGame::ShowOrderdHamburger(HamburgerOrder* order) {
  Page_HamburgerGame* page = page_HamburgerGame();
  Model_HamburgerGame* model = model_HamburgerGame();
  if (!order || !page || !model) return;
  order->ShowOrder().Forget();
  // The cook time gets the number of ingredients and the current combo, so it has to be restarted
  // for each order shown.
  cookTime.StartOrder(static_cast<int>(order->ingredients.size()), scoreChecker->ComboCount());
  // Clears the slot at currentOrderAreaIndex, so it must run before the new pieces are added and
  // before the index moves on.
  ClearOrderedHamburger();
  const int slot = currentOrderAreaIndex;
  for (HAMBURGER_INGREDIENT_TYPE type : order->ingredients) {
    // The top bread of an order has its own template; the learner's burger takes every type from
    // GetIngredient.
    std::shared_ptr<engine::Template> piece =
        type == HAMBURGER_INGREDIENT_TYPE::BREAD_TOP ? model->GetBreadTopOrderIngredient() : model->GetIngredient(type);
    if (HamburgerIngredient* made = CreatePiece(piece, page->orderHamburgerArea[slot].Get()))
      orderIngredients[slot].push_back(engine::Ref<HamburgerIngredient>(made));
  }
  page->PlayOrderAnim(slot);
  AudioManager::Instance()->PlaySfx(UI_SFX_TYPE::GAME_HAMBURGER_ORDER_CHANGE);
  currentOrderAreaIndex = (currentOrderAreaIndex + 1) % 2;
}

void Controller_HamburgerGame::ResetCombo() {
  scoreChecker->ResetCombo();
  UpdateComboColor();
}

// The value is the time elapsed, so the display shows the total less the value: at 45.5 of 120 s,
// 74.5 s are left and the text reads "01 : 14". On the tick where the cook time runs out the order
// is cleared and the bar is left alone until a later tick.
void Controller_HamburgerGame::OnNext(float value) {
  if (!isPlaying) return;
  HamburgerCookTime::Tick tick = cookTime.OnNext(value);
  if (tick.ranOut) {
    orderCreator->ClearOrder();
  } else if (Page_HamburgerGame* page = page_HamburgerGame(); page && page->slider_time) {
    page->slider_time->SetValue(tick.barValue);
  }
  SetTime(timer->TotalTime() - value);
}

std::string Controller_HamburgerGame::FormatTime(float t) {
  // A long last frame may take the clock past the end.
  const int whole = static_cast<int>(std::max(0.0f, t));
  char text[16];
  // 74.5 is cut to 74, giving 74 / 60 = 1 and 74 % 60 = 14. Minutes wrap at 60, which keeps the
  // text at seven characters and well inside the buffer.
  std::snprintf(text, sizeof text, "%02d : %02d", (whole / 60) % 60, whole % 60);
  return text;
}

void Controller_HamburgerGame::SetTime(float t) {
  if (Page_HamburgerGame* page = page_HamburgerGame()) page->SetTime(FormatTime(t));
}

void Controller_HamburgerGame::OnCompleted() {
  if (Gone()) return;
  // Cleared first, so a submission still in its judging delay finds the round over and is dropped.
  isPlaying = false;
  // Anonymous users still get the clear popup, but their score is not sent to the server.
  if (!UserManager::Instance()->CurrentUser().IsAnonymous())
    if (Model_HamburgerGame* model = model_HamburgerGame()) model->SaveScoreToServer(scoreChecker->TotalScore()).Forget();
  engine::Ref<Controller_HamburgerGame> self(this);
  std::function<void()> home = [] { UIManager::Instance()->CloseFrame(false); };
  std::function<void()> replay = [self] {
    if (self && !self->Gone()) self->StartGame(GAME_SECONDS).Forget();
  };
  // The popup receives, in this order, the score and the burger count as text, then the home and
  // replay callbacks.
  engine::Args args{engine::Box(std::to_string(scoreChecker->TotalScore())), engine::Box(std::to_string(scoreChecker->TotalHamburger())),
                    engine::Box(home), engine::Box(replay)};
  SetGameButtonsInteractable(false);
  UIManager::Instance()->OpenPopupAsync(FRAME_KEY::POPUP_HAMBURGER_CLEAR, args).Forget();
}

void Controller_HamburgerGame::OnClickBack() { UIManager::Instance()->CloseFrame(false); }

void Controller_HamburgerGame::OnClose() {
  lifetime_.Cancel();
  // The clock is null if Initialize found no page. Unsubscribing before the stop keeps anything
  // the stop may report from reaching this controller.
  if (timer) {
    timer->RemoveObserver(this);
    timer->StopTimer();
  }
}

void Controller_HamburgerGame::OnDestroy() {
  lifetime_.Cancel();
  if (timer) timer->RemoveObserver(this);
}

void Controller_HamburgerGame::SetGameButtonsInteractable(bool interactable) {
  if (Page_HamburgerGame* page = page_HamburgerGame()) page->SetGameButtonsInteractable(interactable);
}

void Controller_HamburgerGame::UpdateComboColor() {
  Page_HamburgerGame* page = page_HamburgerGame();
  Model_HamburgerGame* model = model_HamburgerGame();
  // The qualifier is needed: inside the class the member of the same name hides the free function.
  if (page && model) KIVO::UpdateComboColor(scoreChecker->ComboCount(), *model, page->comboView);
}

HamburgerRecipe Controller_HamburgerGame::GetRecipeFromBlock() const {
  Page_HamburgerGame* page = page_HamburgerGame();
  return page ? KIVO::GetRecipeFromBlock<HamburgerCreatedBlockInCodingSpace>(page->blockCodingBox.Get()) : HamburgerRecipe{};
}

// True when current is last with something added at the end. From [a, b], [a, b, c] gives true,
// while [a, c, b] and [a, b] give false; from an empty recipe any non-empty one gives true. The
// size test must come first, because std::equal reads last.size() elements of current without
// checking its length.
bool Controller_HamburgerGame::ShouldPlayReadyAnim(const HamburgerRecipe& last, const HamburgerRecipe& current) {
  return last.size() < current.size() && std::equal(last.begin(), last.end(), current.begin());
}

void Controller_HamburgerGame::PreviewUserHamburger() {
  Page_HamburgerGame* page = page_HamburgerGame();
  Model_HamburgerGame* model = model_HamburgerGame();
  if (!page || !model || Gone()) return;
  HamburgerRecipe recipe = GetRecipeFromBlock();
  // Compared before currentRecipe is overwritten. Growth lets the existing stack stay and animates
  // just the last piece; a removal or a reorder rebuilds the whole stack without animation.
  const bool grow = ShouldPlayReadyAnim(currentRecipe, recipe);
  currentRecipe = recipe;
  engine::Transform* slot = page->userHamburgerArea[currentUserAreaIndex].Get();
  if (grow) {
    // back() is valid here, since a recipe longer than the previous one cannot be empty.
    if (HamburgerIngredient* made = CreatePiece(model->GetIngredient(recipe.back()), slot)) {
      userIngredients[currentUserAreaIndex].push_back(engine::Ref<HamburgerIngredient>(made));
      made->ReadyAssembleWithAnim();
    }
    return;
  }
  ClearUserHamburger();
  for (HAMBURGER_INGREDIENT_TYPE type : recipe)
    if (HamburgerIngredient* made = CreatePiece(model->GetIngredient(type), slot)) {
      userIngredients[currentUserAreaIndex].push_back(engine::Ref<HamburgerIngredient>(made));
      made->ReadyAssemble();
    }
}

// Plays the assembly and holds the judgement for JUDGE_DELAY_MS. No member is touched after the
// wait, so the caller alone has to check that the controller is still there.
engine::Task<> Controller_HamburgerGame::PlayAnimUserHamburger() {
  for (const auto& piece : userIngredients[currentUserAreaIndex])
    if (piece) piece->PlayAssembleAnimation();
  engine::Task<> wait = engine::Delay(JUDGE_DELAY_MS, engine::DelayType::DELTA_TIME, engine::Timing::UPDATE, Lifetime());
  co_await wait;
}

engine::Task<> Controller_HamburgerGame::OnClickSubmit() {
  engine::Ref<Controller_HamburgerGame> self(this);
  engine::Task<> assemble = PlayAnimUserHamburger();
  co_await assemble;
  if (!self || self->Gone()) co_return;
  Page_HamburgerGame* page = self->page_HamburgerGame();
  if (!page) co_return;
  // A burger judged after the clock ran out counts for nothing, so the clear popup and the record agree.
  if (!self->isPlaying) co_return;
  // Read after the delay, so the blocks present at judging time count, not those at the press.
  const HamburgerRecipe recipe = self->GetRecipeFromBlock();
  if (self->orderCreator->IsCorrectBurger(recipe)) {
    // The score for the recipe is worked out before IncreaseScore runs, so it is based on the
    // state before this burger.
    self->scoreChecker->IncreaseScore(self->scoreChecker->GetScoreByRecipe(recipe));
    self->UpdateComboColor();
    page->SetScore(self->scoreChecker->TotalScore());
    self->orderCreator->ClearOrder();
    page->PlaySuccessAnim();
    AudioManager::Instance()->PlaySfx(UI_SFX_TYPE::GAME_HAMBURGER_SUCCESS);
  } else {
    self->scoreChecker->ResetCombo();
    page->PlayFailedAnim();
    AudioManager::Instance()->PlaySfx(UI_SFX_TYPE::GAME_HAMBURGER_FAIL);
  }
  // After a failure this is the call that shows the combo's reset; the failure branch resets just
  // the checker.
  self->UpdateComboColor();
  // While an earlier conveyor animation runs, the slots are not switched and the blocks stay. The
  // score, combo and order changes made above still stand.
  if (page->isPlayingConveyerAnim) co_return;
  // The judged burger rides off in its old slot, so the index moves on before anything is cleared.
  // From slot 0, the conveyor plays for 0, the index becomes 1, and ClearUserHamburger empties
  // what an earlier burger left in slot 1.
  page->PlayConveyorAnim(self->currentUserAreaIndex);
  self->currentUserAreaIndex = (self->currentUserAreaIndex + 1) % 2;
  page->ResetUserArea(self->currentUserAreaIndex);
  self->ClearUserHamburger();
  self->DeleteAllBlocks();
}

void Controller_HamburgerGame::ClearOrderedHamburger() {
  for (const auto& piece : orderIngredients[currentOrderAreaIndex])
    if (piece) engine::Object::Destroy(piece->gameObject());
  orderIngredients[currentOrderAreaIndex].clear();
}

void Controller_HamburgerGame::ClearOrderHamburger() {
  for (const auto& piece : orderIngredients[currentOrderAreaIndex])
    if (piece) piece->gameObject()->SetActive(false);
}

void Controller_HamburgerGame::ClearUserHamburger() {
  for (const auto& piece : userIngredients[currentUserAreaIndex])
    if (piece) {
      // Destroy takes effect at the end of the frame; detaching empties the slot at once, so a
      // stack rebuilt in the same call does not share it with the old pieces.
      piece->transform()->SetParent(nullptr, false);
      engine::Object::Destroy(piece->gameObject());
    }
  userIngredients[currentUserAreaIndex].clear();
}

void Controller_HamburgerGame::DeleteAllBlocks() {
  Page_HamburgerGame* page = page_HamburgerGame();
  if (!page) return;
  for (HamburgerCreatedBlockInCodingSpace* block : GetBlocks<HamburgerCreatedBlockInCodingSpace>(page->blockCodingBox.Get()))
    engine::Object::Destroy(block->gameObject());
}

}  // namespace KIVO
