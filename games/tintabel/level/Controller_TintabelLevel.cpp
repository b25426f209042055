/*
 * Fills the level page from the model's level list and keeps its cards in step with stored
 * progress. Opening the page starts one task that waits for the list, then builds headings and
 * cards one after another, and each card gets a tap handler that opens the game page. A refresh
 * reloads the list and repaints the existing cards by position, which works because cards are
 * created in list order. The frame and the model must be set beforehand: without them the tasks
 * end quietly.
 */
#include "games/tintabel/level/Controller_TintabelLevel.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "platform/core/objects/GameObject.h"

namespace KIVO {

void Controller_TintabelLevel::SetFrame(Frame* frame) {
  page_ = engine::Ref<Page_TintabelLevel>(dynamic_cast<Page_TintabelLevel*>(frame));
}

void Controller_TintabelLevel::SetModel(Model* model) {
  model_ = engine::Ref<Model_TintabelLevel>(dynamic_cast<Model_TintabelLevel*>(model));
}

// Needs SetFrame to have run with a level page: its cast yields null for another frame type, and
// then no button gets a handler.
void Controller_TintabelLevel::Initialize() {
  Page_TintabelLevel* page = page_.Get();
  if (!page) return;
  engine::Ref<Controller_TintabelLevel> self(this);
  page->OnClickBack = [self] {
    if (self) self->OnClickBack();
  };
  page->OnClickLearningObjective = [self] {
    if (self) self->OnClickLearningObjective();
  };
}

void Controller_TintabelLevel::OnOpen(const engine::Args&) { LoadData(); }

void Controller_TintabelLevel::LoadData() {
  UIManager::Instance()->OpenLoading(LoadAndCreate(), nullptr, nullptr);
}

engine::Task<> Controller_TintabelLevel::LoadAndCreate() {
  engine::Ref<Controller_TintabelLevel> self(this);
  Model_TintabelLevel* model = model_.Get();
  if (!model) co_return;
  engine::Task<> loading = model->LoadTintabelMapData();
  co_await loading;
  if (!self) co_return;
  engine::Task<> creating = self->CreateLevelCards();
  co_await creating;
}

// With the chapters A, A, B the steps are: heading A, card 0, card 1, heading B, new grid, card 2.
// An empty list makes the loop bound -1, so nothing is built.
engine::Task<> Controller_TintabelLevel::CreateLevelCards() {
  engine::Ref<Controller_TintabelLevel> self(this);
  // The list is read afresh at every step: a reload may have replaced it meanwhile.
  auto records = [self]() -> const std::vector<TintabelMapData>* {
    Model_TintabelLevel* model = self ? self->model_.Get() : nullptr;
    return model ? &model->TintabelMapDatas : nullptr;
  };
  auto count = [&records] {
    const std::vector<TintabelMapData>* list = records();
    return list ? static_cast<int>(list->size()) : 0;
  };
  // The loop below compares neighbours and would not run for a single record, so that case is
  // built here.
  if (count() == 1) {
    Page_TintabelLevel* page = page_.Get();
    if (!page) co_return;
    engine::Task<TintabelPlacard*> heading = page->CreatePlacard(records()->front().chapter);
    TintabelPlacard* placard = co_await heading;
    if (!self) co_return;
    if (placard) placard->transform()->SetAsFirstSibling();
    engine::Task<> card = self->InitializeLevelCard(0, *records());
    co_await card;
    co_return;
  }
  for (int i = 0; i < count() - 1; ++i) {
    // Both names are copied, since a reload during one of the waits below could replace the
    // strings in the list.
    const std::string current = (*records())[static_cast<size_t>(i)].chapter;
    const std::string next = (*records())[static_cast<size_t>(i + 1)].chapter;
    Page_TintabelLevel* page = self ? self->page_.Get() : nullptr;
    if (!page) co_return;
    // One child means that just the template's grid is there; once the first heading exists the
    // count is at least 2.
    if (page->GetContentChildCount() == 1) {
      engine::Task<TintabelPlacard*> heading = page->CreatePlacard(current);
      TintabelPlacard* placard = co_await heading;
      if (!self) co_return;
      // A new heading lands last in the content, so the first one has to be moved above the grid
      // that was already there.
      if (placard) placard->transform()->SetAsFirstSibling();
    }
    engine::Task<> card = self->InitializeLevelCard(i, *records());
    co_await card;
    if (!self) co_return;
    // The heading comes before the grid because both are appended, and the new grid must exist
    // before the next card, which goes into the newest grid.
    if (current != next) {
      page = self->page_.Get();
      if (!page) co_return;
      engine::Task<TintabelPlacard*> heading = page->CreatePlacard(next);
      co_await heading;
      if (!self || !(page = self->page_.Get())) co_return;
      page->CreateGridLayout();
    }
    // The last record has no successor to compare with, so the final pass builds it too: with 5
    // records, pass i = 3 also creates card 4.
    if (count() == i + 2) {
      engine::Task<> last = self->InitializeLevelCard(i + 1, *records());
      co_await last;
      if (!self) co_return;
    }
  }
}

// The list is taken by value so that it outlives the wait and can be moved into the tap handler.
engine::Task<> Controller_TintabelLevel::InitializeLevelCard(int index, std::vector<TintabelMapData> tintabelMapDatas) {
  engine::Ref<Controller_TintabelLevel> self(this);
  Page_TintabelLevel* page = page_.Get();
  if (!page) co_return;
  engine::Task<TintabelLevelCard*> creating = page->CreateLevelCard(index);
  TintabelLevelCard* created = co_await creating;
  if (!self || !created) co_return;
  // The lock state goes first because it resets every star; the earned stars would be wiped in the
  // opposite order.
  self->SetLevelCardAvailableState(index, created);
  if (Model_TintabelLevel* model = self->model_.Get()) created->ShowStarResult(model->GetStarScore(index));
  created->OnClickCard = [list = std::move(tintabelMapDatas), index] {
    UIManager::Instance()->OpenPageAsync(FRAME_KEY::PAGE_TINTABEL_GAME, engine::Args{list, static_cast<int32_t>(index)}).Forget();
  };
}

void Controller_TintabelLevel::SetLevelCardAvailableState(int index, TintabelLevelCard* card) const {
  Model_TintabelLevel* model = model_.Get();
  if (!card || !model) return;
  card->SetActiveLevelCard(model->IsPlayable(index));
}

void Controller_TintabelLevel::OnRefresh() { ResetLevelCardState().Forget(); }

engine::Task<> Controller_TintabelLevel::ResetLevelCardState() {
  engine::Ref<Controller_TintabelLevel> self(this);
  Model_TintabelLevel* model = model_.Get();
  if (!model) co_return;
  engine::Task<> loading = model->LoadTintabelMapData();
  co_await loading;
  if (!self) co_return;
  // Page and model are fetched again, as either may have gone during the reload.
  Page_TintabelLevel* page = self->page_.Get();
  model = self->model_.Get();
  if (!page || !model) co_return;
  std::vector<TintabelLevelCard*> cards = page->gameObject()->GetComponentsInChildren<TintabelLevelCard>(true);
  const size_t walked = std::min(cards.size(), model->TintabelMapDatas.size());
  for (size_t i = 0; i < walked; ++i) {
    self->SetLevelCardAvailableState(static_cast<int>(i), cards[i]);
    cards[i]->ShowStarResult(model->GetStarScore(static_cast<int>(i)));
  }
}

void Controller_TintabelLevel::OnClickBack() {
  ResourceManager::Instance()->LoadSceneAsync(LOBBY_SCENE, nullptr).Forget();
  UIManager::Instance()->CloseFrame(false);
}

void Controller_TintabelLevel::OnClickLearningObjective() {
  UIManager::Instance()->OpenPopupAsync(FRAME_KEY::POPUP_TINTABEL_LEARNING_OBJECTIVE, {}).Forget();
}

}  // namespace KIVO
