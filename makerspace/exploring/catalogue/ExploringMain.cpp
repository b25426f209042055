/*
 * Loads the maker projects and turns them into cards, with two coroutines that meet on the model's
 * state. The model's Load fills the project and picture lists; the controller's
 * InitializeContentCard, started at each opening, waits until the model is ready or has failed and
 * then builds the cards. A project's index links the steps: it picks the picture, the title and
 * the card, and goes to the project page with the tap. Coroutines and callbacks hold a Ref and
 * test it before use, since the object may be gone by then.
 */
#include "makerspace/exploring/catalogue/ExploringMain.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "app/audio/AudioManager.h"
#include "app/cloud/AnalyticsManager.h"
#include "app/framework/FrameKey.h"
#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "app/util/BindClick.h"
#include "app/util/UtilMethod.h"
#include "makerspace/exploring/catalogue/ExploringContentsContainer.h"
#include "platform/assets/Assets.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/tasks/Combinators.h"
#include "platform/core/tasks/Waits.h"
#include "platform/templates/Instantiate.h"

namespace KIVO {

using ExploringContent::Common::ExploringContents;
using ExploringContent::Common::ExploringContentsContainer;

void Page_ExploringMain::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("btn_back", btn_back);
  v.Field("tr_exploringContents", tr_exploringContents);
}

void Page_ExploringMain::Initialize() { BindClick(btn_back.Get(), this, &Page_ExploringMain::OnClickBack); }

// Nothing awaits Load, so Initialize may return with the lists still empty; the outcome reaches
// the controller through loadFailed and IsReady.
void Model_ExploringMain::Initialize() { Load(engine::Ref<Model_ExploringMain>(this)).Forget(); }

engine::Task<> Model_ExploringMain::Load(engine::Ref<Model_ExploringMain> self) {
  std::shared_ptr<ExploringContentsContainer> container;
  try {
    engine::Task<std::shared_ptr<ExploringContentsContainer>> load =
        ResourceManager::Instance()->LoadAssetAsync<ExploringContentsContainer>(ExploringContentsContainer::ADDRESS);
    container = co_await load;
  } catch (const std::exception&) {
    if (self) self->loadFailed = true;  // the store has logged the failed load
    co_return;
  }
  if (!self) co_return;
  for (const std::shared_ptr<ExploringContents>& content : container->contents) {
    // One missing project fails the whole catalogue. Skipping it would move every later project
    // down by one, and the index is what the project page receives.
    if (!content) {
      engine::Log::Error("The exploring container holds a project that did not load");
      self->loadFailed = true;
      co_return;
    }
    // A missing picture costs only its own card's picture, not the whole catalogue.
    std::shared_ptr<engine::Sprite> sprite;
    try {
      engine::Task<std::shared_ptr<engine::Sprite>> picture =
          engine::Assets::LoadAssetAsync<engine::Sprite>(content->thumbnail).Task();
      sprite = co_await picture;
    } catch (const std::exception& e) {
      engine::Log::Error("The thumbnail of \"" + content->contentName + "\" did not load: " + e.what());
    }
    // No wait stands between this check and the two additions, so a poll of IsReady cannot see one
    // list longer than the other. A failed picture is added as null to keep the positions aligned.
    if (!self) co_return;
    self->exploringContents.push_back(content);
    self->contentsCardSprites.push_back(std::move(sprite));
  }
  // The template has to come last. With an empty container both lists have length 0 and already
  // match, so the template's presence is what holds IsReady back until the loop is over.
  try {
    engine::Task<std::shared_ptr<engine::Template>> card =
        ResourceManager::Instance()->LoadAssetAsync<engine::Template>(CARD_TEMPLATE_ADDRESS);
    std::shared_ptr<engine::Template> loaded = co_await card;
    if (self) self->ExploringContentCardTemplate = std::move(loaded);
  } catch (const std::exception&) {
    if (self) self->loadFailed = true;
  }
}

void Controller_ExploringMain::Initialize() {
  Page_ExploringMain* page = page_ExploringMain.Get();
  if (!page) return;
  engine::Ref<Controller_ExploringMain> self(this);
  page->OnClickBack = [self] {
    if (self) self->OnClickBack();
  };
}

void Controller_ExploringMain::OnOpen(const engine::Args&) {
  // A reused instance would otherwise show the cards of its earlier opening beside the new ones.
  DestroyCards();
  LoadData();
}

void Controller_ExploringMain::LoadData() {
  engine::Ref<Controller_ExploringMain> self(this);
  std::vector<engine::Task<>> tasks;
  tasks.push_back(InitializeContentCard(self));
  // The clips load beside the cards, so that the music started below has them by the time both
  // tasks are done.
  tasks.push_back(AudioManager::Instance()->LoadClips(AudioManager::Contents::MAKINIG_CONTENTS));
  UIManager::Instance()->OpenLoading(
      engine::WhenAll(std::move(tasks)),
      [] {
        // This callback belongs to a successful load: when a task throws, neither the music change
        // nor the viewed event happens.
        AudioManager::Instance()->ChangeBgm(BGM_TYPE::MAKING_CONTENTS_MAIN);
        AnalyticsManager::Instance()->SendEventLog(VIEWED_EVENT);
      },
      nullptr);
}

engine::Task<> Controller_ExploringMain::InitializeContentCard(engine::Ref<Controller_ExploringMain> self) {
  // The wait also ends when the controller or the model is gone or the load has failed; otherwise
  // it would go on with nothing left to make it ready.
  engine::Task<> ready = engine::WaitUntil([self] {
    if (!self) return true;
    const Model_ExploringMain* model = self->model_ExploringMain.Get();
    return !model || model->loadFailed || model->IsReady();
  });
  co_await ready;
  if (!self) co_return;
  const Model_ExploringMain* model = self->model_ExploringMain.Get();
  // The exception passes through WhenAll to the loading overlay, which is how a failed load closes
  // the page. A destroyed controller ends quietly above instead.
  if (!model || model->loadFailed) throw std::runtime_error("The exploring catalogue could not be loaded");
  self->CreateCards();
}

void Controller_ExploringMain::CreateCards() {
  Model_ExploringMain* model = model_ExploringMain.Get();
  Page_ExploringMain* page = page_ExploringMain.Get();
  if (!model || !page) return;
  for (size_t i = 0; i < model->exploringContents.size(); ++i) {
    engine::GameObject* copy = engine::Instantiate(*model->ExploringContentCardTemplate, page->Tr_exploringContents());
    auto* card = copy ? copy->GetComponent<ExploringContentCard>() : nullptr;
    if (!card) {
      engine::Log::Error("The exploring card template has no ExploringContentCard");
      if (copy) engine::Object::Destroy(copy);
      continue;
    }
    // The card must be in the list before InitializeCard, which finds it again by index.
    cards.emplace_back(card);
    InitializeCard(static_cast<int>(i));
  }
}

void Controller_ExploringMain::InitializeCard(int index) {
  Model_ExploringMain* model = model_ExploringMain.Get();
  ExploringContentCard* card = cards[static_cast<size_t>(index)].Get();
  if (!model || !card) return;
  card->SetThumbnailImage(model->contentsCardSprites[static_cast<size_t>(index)]);
  engine::Ref<Controller_ExploringMain> self(this);
  // The index is captured by value, so each card keeps its own: a tap on the second card sets
  // currentContentIndex to 1 and opens the project page with [project, 1].
  card->OnClickCard = [self, index] {
    if (!self) return;
    self->currentContentIndex = index;
    self->OnClickContentCard();
  };
  card->SetContentsAvailable();
  card->SetTitle(UtilMethod::GetLocalizedText(model->exploringContents[static_cast<size_t>(index)]->contentName));
}

void Controller_ExploringMain::DestroyCards() {
  for (const engine::Ref<ExploringContentCard>& card : cards)
    if (card) engine::Object::Destroy(card->gameObject());
  // The list has to be emptied too, because the next CreateCards appends and InitializeCard
  // expects project 0 at position 0.
  cards.clear();
}

void Controller_ExploringMain::OnClickContentCard() {
  Model_ExploringMain* model = model_ExploringMain.Get();
  // Works on currentContentIndex, which the card's callback sets just before the call; an index
  // outside the list opens nothing.
  if (!model || currentContentIndex < 0 || static_cast<size_t>(currentContentIndex) >= model->exploringContents.size())
    return;
  UIManager::Instance()
      ->OpenPageWithLoadingAsync(Enum::LOADING_TYPE::TEK, FRAME_KEY::PAGE_EXPLORING_CONTENT,
                                 engine::Args{model->exploringContents[static_cast<size_t>(currentContentIndex)],
                                              currentContentIndex})
      .Forget();
}

void Controller_ExploringMain::OnClickBack() {
  UIManager::Instance()->CloseAllPopups();
  UIManager::Instance()->CloseFrame(false);
  ResourceManager::Instance()->LoadSceneAsync(LOBBY_SCENE, nullptr).Forget();
}

}  // namespace KIVO
