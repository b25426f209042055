/*
 * Shows one card per round and starts the round behind a tapped card. Opening the page hands the
 * controller the shared model and a round action, and LoadData then loads the game data and the
 * card template behind the loading overlay. CreateRoundCards waits for that template, then gives
 * the card at each index its label, stars, lock and tap handler. The cards stay in the page's
 * list, so a refresh updates them instead of building new ones. Both the load and the build can
 * outlive the page, which is why they hold Ref handles and test them after each wait.
 */
#include "games/travel/screens/AlgorithmTravelLevel.h"

#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "games/travel/AlgorithmTravelCodeExecutionController.h"
#include "platform/templates/Instantiate.h"

namespace KIVO {

// ---- card ----

void AlgorithmTravelGameRoundCard::Fields(engine::FieldVisitor& v) {
  // A reference that is not visited here is assigned nowhere else in this file and would stay
  // empty, and the null checks below would then hide the loss.
  v.Field("RoundIndex", RoundIndex);
  v.Field("txt_round", txt_round);
  v.Field("btn_level", btn_level);
  v.Field("img_star", img_star);
  v.Field("lockObject", lockObject);
  v.Field("_activeStarSprite", _activeStarSprite);
  v.Field("_deactiveStarSprite", _deactiveStarSprite);
}

// The member itself is bound, not its present value: CreateRoundCards sets OnClickLevel only after
// the card exists and replaces it on a rebuild.
void AlgorithmTravelGameRoundCard::Awake() { BindClick(btn_level.Get(), this, &AlgorithmTravelGameRoundCard::OnClickLevel); }

void AlgorithmTravelGameRoundCard::SetText(const std::string& text) {
  if (Typography* label = txt_round.Get()) label->text = text;
}

void AlgorithmTravelGameRoundCard::SetActiveLock(bool active) {
  if (engine::GameObject* lock = lockObject.Get()) lock->SetActive(active);
}

// The lock object's own active flag is the only record of the lock. A card without a lock object
// therefore counts as open, whatever SetActiveLock was told.
bool AlgorithmTravelGameRoundCard::IsLocked() const { return lockObject && lockObject->activeSelf(); }

// Every star gets one of the two sprites, so a lower count also turns stars off. With three images
// and a count of 2, indices 0 and 1 are lit and index 2 is not.
void AlgorithmTravelGameRoundCard::UpdateStarImage(int starCount) {
  for (size_t i = 0; i < img_star.size(); ++i)
    if (engine::Image* star = img_star[i].Get())
      star->sprite = static_cast<int>(i) < starCount ? _activeStarSprite : _deactiveStarSprite;
}

// ---- page ----

void Page_AlgorithmTravelLevel::Initialize() {
  // The paths are relative to the page root and must follow the prefab's hierarchy. Cards are
  // later created under Base_Grid, and LoadingOverlay is the cover that CreateRoundCards removes.
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "Button_Back", button_back);
  GameObjectExtension::LinkComponent(root, "Area_Content/ScrollRect_Chapters", scrollRect_chapters);
  GameObjectExtension::LinkComponent(root, "Area_Content/ScrollRect_Chapters/Content", content);
  GameObjectExtension::LinkComponent(root, "Area_Content/ScrollRect_Chapters/Content/Base_Grid", grid);
  GameObjectExtension::LinkGameObject(root, "LoadingOverlay", loader);
  BindClick(button_back.Get(), this, &Page_AlgorithmTravelLevel::OnClickBack);
}

engine::Task<> Page_AlgorithmTravelLevel::LoadRoundCard() {
  // The page can be destroyed during the wait, so the result is stored through this handle and not
  // through the bare this pointer.
  engine::Ref<Page_AlgorithmTravelLevel> self(this);
  engine::Task<std::shared_ptr<engine::Template>> loading =
      ResourceManager::Instance()->LoadAssetAsync<engine::Template>(ROUND_CARD_PREFAB);
  std::shared_ptr<engine::Template> card = co_await loading;
  // Throwing ends the surrounding load with an error that names the prefab; IsRoundCardLoaded
  // stays false.
  if (!card) throw std::runtime_error(std::string("The round card could not be loaded: ") + ROUND_CARD_PREFAB);
  if (self) self->algorithmTravelGameRoundCard = std::move(card);
}

// Returns null when the card is gone, when the template is not loaded yet or when the template
// carries no card component. Callers must go through the indices upwards from 0, because a new
// card is appended at the end of the list and is found again by that position.
AlgorithmTravelGameRoundCard* Page_AlgorithmTravelLevel::CreateNewCard(int32_t index) {
  AlgorithmTravelGameRoundCard* card = nullptr;
  const size_t at = static_cast<size_t>(index);
  if (at < cards.size()) {
    card = cards[at].Get();
  } else if (algorithmTravelGameRoundCard) {
    engine::GameObject* created = engine::Instantiate(*algorithmTravelGameRoundCard, grid.Get());
    card = created ? created->GetComponent<AlgorithmTravelGameRoundCard>() : nullptr;
    // The entry is added even when the component is missing, so that later cards keep the position
    // that matches their round.
    cards.push_back(engine::Ref<AlgorithmTravelGameRoundCard>(card));
  }
  if (!card) return nullptr;
  // Labels count from 1 while RoundIndex counts from 0: index 4 reads "Round 5".
  card->SetText("Round " + std::to_string(index + 1));
  card->RoundIndex = index;
  return card;
}

void Page_AlgorithmTravelLevel::SetLoaderActive(bool active) {
  if (engine::GameObject* cover = loader.Get()) cover->SetActive(active);
}

// ---- controller ----

void Controller_AlgorithmTravelLevel::Initialize() {
  Page_AlgorithmTravelLevel* page = page_AlgorithmTravelLevel.Get();
  if (!page) return;
  engine::Ref<Controller_AlgorithmTravelLevel> self(this);
  page->OnClickBack = [self] {
    if (self) self->OnClickBack();
  };
}

void Controller_AlgorithmTravelLevel::OnOpen(const engine::Args& objects) {
  // A missing argument becomes null. Without a model LoadData does nothing, and without a round
  // action a tap on an open card has no effect.
  algorithmTravelModel = ArgOf<std::shared_ptr<AlgorithmTravelModel>>(objects, 0).value_or(nullptr);
  OnClickCard = ArgOf<std::function<void(int32_t)>>(objects, 1).value_or(nullptr);
  LoadData();
}

void Controller_AlgorithmTravelLevel::LoadData() {
  std::shared_ptr<AlgorithmTravelModel> model = algorithmTravelModel;
  if (!model) return;
  // The lambda below captures nothing and takes these handles as parameters, because a coroutine
  // keeps copies of its parameters, while captures would vanish with the lambda object.
  engine::Ref<Controller_AlgorithmTravelLevel> self(this);
  engine::Ref<Page_AlgorithmTravelLevel> page = page_AlgorithmTravelLevel;
  // The task may run on after the loading overlay gave up and the page is gone: every step after
  // a wait checks the page and the controller again.
  auto load = [](std::shared_ptr<AlgorithmTravelModel> model, engine::Ref<Controller_AlgorithmTravelLevel> self,
                 engine::Ref<Page_AlgorithmTravelLevel> page) -> engine::Task<> {
    // On the first opening this callback can start CreateRoundCards before the template is even
    // requested; its wait for the template bridges that gap.
    engine::Task<> data = model->LoadDatas([self] {
      if (self) self->CreateRoundCards().Forget();
    });
    co_await data;
    // Back may have closed the page while the data was loading; the template is then not requested
    // at all.
    if (!page) co_return;
    engine::Task<> card = page->LoadRoundCard();
    co_await card;
  };
  UIManager::Instance()->OpenLoading(load(model, self, page), nullptr, nullptr);
}

void Controller_AlgorithmTravelLevel::OnClickBack() {
  UIManager::Instance()->CloseFrame(false);
  ResourceManager::Instance()->LoadSceneAsync(LOBBY_SCENE, nullptr).Forget();
}

engine::Task<> Controller_AlgorithmTravelLevel::CreateRoundCards() {
  engine::Ref<Controller_AlgorithmTravelLevel> self(this);
  engine::Ref<Page_AlgorithmTravelLevel> page = page_AlgorithmTravelLevel;
  // A vanished page also ends the wait, otherwise the task would go on polling for a template that
  // nobody will store.
  engine::Task<> loaded = engine::WaitUntil([page] { return !page || page->IsRoundCardLoaded(); });
  co_await loaded;
  if (!self || !page || !self->algorithmTravelModel) co_return;
  AlgorithmTravelModel& model = *self->algorithmTravelModel;
  // ClearRound is the index of the last cleared round. Without user data it is taken as -1, which
  // leaves only round 0 open and without earned stars.
  const int32_t clearRound = model.UserData ? model.UserData->ClearRound : -1;
  const int32_t rounds = static_cast<int32_t>(model.AlgorithmTravelMapDatas.size());
  for (int32_t i = 0; i < rounds; ++i) {
    AlgorithmTravelGameRoundCard* card = page->CreateNewCard(i);
    if (!card) continue;
    if (i <= clearRound) card->UpdateStarImage(AlgorithmTravelCodeExecutionController::StarsOf(&model, i));
    // The round after the last cleared one is open too. With clearRound 1, cards 0 and 1 show
    // stars, card 2 is open and cards 3 and up are locked.
    card->SetActiveLock(i > clearRound + 1);
    engine::Ref<AlgorithmTravelGameRoundCard> tapped(card);
    card->OnClickLevel = [self, tapped, i] {
      // The lock lies over the card; a tap that still reaches a locked card starts nothing.
      if (!self || !tapped || tapped->IsLocked()) return;
      if (self->OnClickCard) self->OnClickCard(i);
    };
  }
  // The cover goes only after the loop, so the player does not see half-built cards.
  page->SetLoaderActive(false);
}

}  // namespace KIVO
