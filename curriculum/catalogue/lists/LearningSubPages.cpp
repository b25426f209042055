/*
 * Drives the two card lists of the learning hub, one of curricula and one of all units. In both,
 * opening starts a coroutine that waits for the model's catalogue, makes the grid with the first
 * card and then adds a card per entry. Which road a refresh takes depends on the model's cancel
 * state: normally it rereads progress and repaints the existing cards, but after a cancelled load
 * it clears everything and builds again. Closing a tab cancels only a catalogue load that is still
 * running. View maps, card maps and the unit filter must be cleared together, since each can stop
 * a card from being built again.
 */
#include "curriculum/catalogue/lists/LearningSubPages.h"

#include <algorithm>

#include "app/framework/FrameKey.h"
#include "app/framework/UIManager.h"
#include "app/network/NetworkManager.h"
#include "app/ui/kit/text/Typography.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "curriculum/catalogue/lists/ProgressText.h"
#include "platform/core/log/Log.h"
#include "platform/core/tasks/Waits.h"
#include "platform/templates/Instantiate.h"

namespace Curriculum {

using KIVO::GameObjectExtension;

namespace {

// Compared with the result of GetLocalizedText to notice a title without a translation, so it must
// match that text exactly.
constexpr const char* NOT_FOUND_TEXT = "Localized text not found";

// Leaves the map's entries in place; the caller has to clear it afterwards.
void DestroyAll(std::map<std::string, engine::Ref<engine::GameObject>>& copies) {
  for (const auto& [key, copy] : copies)
    if (copy) engine::Object::Destroy(copy.Get());
}

}  // namespace

// ---- the shared view ----

void LearningListView::AddGridToDictionary(const std::string& key, engine::GameObject* grid) {
  // For a key already present emplace keeps the first grid and drops the new one from view of the
  // map. Callers therefore ask IsGridContainsKey first, as an unrecorded copy would be out of
  // reach of ClearAllContents.
  grids.emplace(key, engine::Ref<engine::GameObject>(grid));
}

void LearningListView::AddTitleToDictionary(const std::string& key, engine::GameObject* title) {
  titles.emplace(key, engine::Ref<engine::GameObject>(title));
}

// The cards sit inside the grid copies, so a controller that calls this must also empty its own
// card map.
void LearningListView::ClearAllContents() {
  DestroyAll(grids);
  DestroyAll(titles);
  grids.clear();
  titles.clear();
}

void LearningListView::SetLoadingCircle(bool shown) {
  if (loadingCircle) loadingCircle->SetActive(shown);
}

engine::GameObject* LearningListView::CopyUnderContent(const engine::Ref<engine::GameObject>& original) {
  if (!original || !contentTransform) return nullptr;
  engine::GameObject* copy = engine::Instantiate(original.Get(), contentTransform.Get());
  // Only the copy is activated. The original lies under the same content and keeps its state,
  // serving as the pattern for further copies.
  if (copy) copy->SetActive(true);
  return copy;
}

// Defined here and not in the header, so it can be instantiated only in this source; the two typed
// wrappers below are its users.
template <class C>
C* LearningListView::CreateCardIn(const engine::Template* prefab, const std::string& gridKey) {
  auto grid = grids.find(gridKey);
  // A key can be present with an empty grid, when the grid copy itself failed; then no card is
  // made for that key.
  if (!prefab || grid == grids.end() || !grid->second) return nullptr;
  engine::GameObject* copy = engine::Instantiate(*prefab, grid->second->transform());
  C* card = copy ? copy->GetComponent<C>() : nullptr;
  if (!card) {
    engine::Log::Error("A curriculum card template has no card component");
    // Without its component the copy could be neither filled nor tracked, so it is removed and the
    // caller gets null.
    if (copy) engine::Object::Destroy(copy);
  }
  return card;
}

void SubPage_LearningCurriculum::Initialize() {
  GameObjectExtension::LinkGameObject(transform(), "ScrollRect_Curriculum/Content/Title", titlePrefab);
  GameObjectExtension::LinkGameObject(transform(), "ScrollRect_Curriculum/Content/CurriculumGrid", curriculumGridPrefab);
  GameObjectExtension::LinkGameObject(transform(), "LoadingCircle", loadingCircle);
  GameObjectExtension::LinkComponent(transform(), "ScrollRect_Curriculum/Content", contentTransform);
}

LearningCurriculumCard* SubPage_LearningCurriculum::CreateCurriculumCard(const engine::Template* prefab,
                                                                         const std::string& gridKey) {
  return CreateCardIn<LearningCurriculumCard>(prefab, gridKey);
}

void SubPage_LearningUnit::Initialize() {
  GameObjectExtension::LinkGameObject(transform(), "ScrollRect_Unit/Content/Grid", gridPrefab);
  GameObjectExtension::LinkGameObject(transform(), "LoadFailed", loadFailedPanel);
  GameObjectExtension::LinkGameObject(transform(), "LoadingCircle", loadingCircle);
  GameObjectExtension::LinkComponent(transform(), "ScrollRect_Unit/Content", contentTransform);
  GameObjectExtension::LinkComponent(transform(), "LoadFailed/Button", button_retry);
  KIVO::BindClick(button_retry.Get(), this, &SubPage_LearningUnit::OnClickRetry);
}

LearningUnitCard* SubPage_LearningUnit::CreateUnitCard(const engine::Template* prefab, const std::string& gridKey) {
  return CreateCardIn<LearningUnitCard>(prefab, gridKey);
}

void SubPage_LearningUnit::SetLoadFailedPanelActive(bool shown) {
  if (loadFailedPanel) loadFailedPanel->SetActive(shown);
}

// ---- the curriculum tab ----

void Controller_LearningCurriculum::SetFrame(KIVO::Frame* frame) {
  subPage_LearningCurriculum = engine::Ref<SubPage_LearningCurriculum>(dynamic_cast<SubPage_LearningCurriculum*>(frame));
}

void Controller_LearningCurriculum::SetModel(KIVO::Model* model) {
  model_learningCurriculum = engine::Ref<Model_LearningCurriculum>(dynamic_cast<Model_LearningCurriculum*>(model));
}

void Controller_LearningCurriculum::OnOpen(const engine::Args&) {
  ShowCurriculumContents(engine::Ref<Controller_LearningCurriculum>(this)).Forget();
}

// The loading circle covers the progress read, not the building of the cards. The read's callback
// starts the builder as a task of its own, which may still be waiting for the catalogue when the
// circle goes off.
engine::Task<> Controller_LearningCurriculum::ShowCurriculumContents(engine::Ref<Controller_LearningCurriculum> self) {
  if (!self->subPage_LearningCurriculum || !self->model_learningCurriculum) co_return;
  self->subPage_LearningCurriculum->SetLoadingCircle(true);
  engine::Task<> read = self->model_learningCurriculum->LoadUnitProgressStatus([self] {
    if (self) CreateCurriculumCards(self).Forget();
  });
  co_await read;
  if (self && self->subPage_LearningCurriculum) self->subPage_LearningCurriculum->SetLoadingCircle(false);
}

engine::Task<> Controller_LearningCurriculum::CreateCurriculumCards(engine::Ref<Controller_LearningCurriculum> self) {
  engine::Task<> loaded = engine::WaitUntil([self] {
    // Also ends when the controller or model is gone; the check after the wait tells that case
    // from a finished load.
    return !self || !self->model_learningCurriculum || self->model_learningCurriculum->IsLoadingDataComplete();
  });
  co_await loaded;
  if (!self || !self->subPage_LearningCurriculum || !self->model_learningCurriculum) co_return;
  // A cancelled load builds nothing here; the next OnRefresh finds the cancel state and starts
  // over.
  if (self->model_learningCurriculum->IsTaskCanceled()) co_return;
  // Copied so that the loop is independent of the model's list, which a reload may replace.
  const std::vector<CurriculumData> curricula = self->model_learningCurriculum->CurriculumDatas;
  for (const CurriculumData& curriculum : curricula) self->CreateCurriculumCard(curriculum);
}

// Expects view and model to be live, as its caller has checked. Title and grid are made along with
// the first curriculum, so an empty catalogue shows neither.
void Controller_LearningCurriculum::CreateCurriculumCard(const CurriculumData& curriculum) {
  SubPage_LearningCurriculum* view = subPage_LearningCurriculum.Get();
  Model_LearningCurriculum* model = model_learningCurriculum.Get();
  if (!view->IsGridContainsKey(GRID_KEY)) {
    std::string text = KIVO::UtilMethod::GetLocalizedText(TITLE_KEY);
    // A missing translation is shown with a trailing 1, as "Localized text not found1".
    if (text == NOT_FOUND_TEXT) text = std::string(NOT_FOUND_TEXT) + "1";
    if (engine::GameObject* title = view->CreateTitle()) {
      if (auto* label = title->GetComponent<KIVO::Typography>()) label->text = text;
      // The title is filed under the text it shows, not under TITLE_KEY. Nothing looks it up by
      // key here; the map serves to destroy it later.
      view->AddTitleToDictionary(text, title);
    }
    view->AddGridToDictionary(GRID_KEY, view->CreateCurriculumGrid());
  }
  // A card is built once per curriculum, also when two builders end in the same frame.
  auto held = model->CurriculumCards.find(curriculum.curriculum_key);
  // An entry alone is not enough, its card must still exist. If the card is gone, a new one is
  // built and replaces the entry at the end.
  if (held != model->CurriculumCards.end() && held->second) return;
  LearningCurriculumCard* card = view->CreateCurriculumCard(model->curriculumCardPrefab.get(), GRID_KEY);
  // Returns before anything is recorded, so a later call for the same curriculum tries again.
  if (!card) return;
  // Progress counts whole units here, not pages: 3 completed out of a unit_list of 8 is shown as 3
  // of 8.
  const int total = static_cast<int>(curriculum.unit_list.size());
  card->SetProjectTitle(KIVO::UtilMethod::GetLocalizedText(curriculum.curriculum_title));
  card->SetCurriculumThumbnail(model->GetThumbnail(curriculum.curriculum_key));
  ShowPageProgress(card, model->GetCompletedUnitCount(curriculum.curriculum_key), total);
  // The handler keeps a full copy of the curriculum, since the reference points into the builder's
  // local list. The same copy travels as the first argument, where Controller_Curriculum::OnOpen
  // expects it.
  card->OnClickCard = [curriculum] {
    KIVO::UIManager::Instance()
        ->OpenPageWithLoadingAsync(KIVO::Enum::LOADING_TYPE::TEK, KIVO::FRAME_KEY::PAGE_CURRICULUM, engine::Args{curriculum})
        .Forget();
  };
  model->CurriculumCards[curriculum.curriculum_key] = engine::Ref<LearningCurriculumCard>(card);
}

void Controller_LearningCurriculum::OnRefresh() {
  SubPage_LearningCurriculum* view = subPage_LearningCurriculum.Get();
  Model_LearningCurriculum* model = model_learningCurriculum.Get();
  if (!view || !model) return;
  engine::Ref<Controller_LearningCurriculum> self(this);
  // An uncancelled model keeps its cards, so only their numbers are read again.
  if (!model->IsTaskCanceled()) {
    model->LoadUnitProgressStatus([self] {
           if (self) self->RefreshCurriculumCards();
         })
        .Forget();
    return;
  }
  // The cancel state has to be renewed before the builder runs, or its own check for cancellation
  // would end it without a card.
  model->RefreshCancellationToken();
  model->LoadCurriculumDatas();
  view->ClearAllContents();
  // An entry left behind with a card that still counts as alive would make CreateCurriculumCard
  // skip that curriculum.
  model->CurriculumCards.clear();
  ShowCurriculumContents(self).Forget();
}

void Controller_LearningCurriculum::RefreshCurriculumCards() {
  Model_LearningCurriculum* model = model_learningCurriculum.Get();
  if (!model) return;
  for (const auto& [key, card] : model->CurriculumCards) {
    if (!card) continue;
    auto curriculum = std::find_if(model->CurriculumDatas.begin(), model->CurriculumDatas.end(),
                                   [&](const CurriculumData& c) { return c.curriculum_key == key; });
    // A card whose curriculum is no longer in the catalogue keeps its last numbers.
    if (curriculum == model->CurriculumDatas.end()) continue;
    const int done = model->GetCompletedUnitCount(key);
    card->SetSliderValue(done);  // the maximum stays as built
    card->SetProgressText(ProgressText(done, static_cast<int>(curriculum->unit_list.size())));
  }
}

// After a finished load nothing is cancelled, so the cards stay and the next refresh merely
// repaints them.
void Controller_LearningCurriculum::OnClose() {
  if (Model_LearningCurriculum* model = model_learningCurriculum.Get())
    if (!model->IsLoadingDataComplete()) model->CancelCurrentTask();
}

// ---- the all-units tab ----

void Controller_LearningUnit::SetFrame(KIVO::Frame* frame) {
  subPage_LearningUnit = engine::Ref<SubPage_LearningUnit>(dynamic_cast<SubPage_LearningUnit*>(frame));
}

void Controller_LearningUnit::SetModel(KIVO::Model* model) {
  model_LearningUnit = engine::Ref<Model_LearningUnit>(dynamic_cast<Model_LearningUnit*>(model));
}

void Controller_LearningUnit::Initialize() {
  SubPage_LearningUnit* view = subPage_LearningUnit.Get();
  if (!view) return;
  engine::Ref<Controller_LearningUnit> self(this);
  view->OnClickRetry = [self] {
    if (self) self->OnRefresh();
  };
}

void Controller_LearningUnit::OnOpen(const engine::Args&) {
  if (SubPage_LearningUnit* view = subPage_LearningUnit.Get())
    view->SetLoadFailedPanelActive(!KIVO::NetworkManager::IsNetworkOn());
  // Runs offline as well: the panel is shown, yet the cards are still built from whatever the
  // model delivers.
  CreateUnitCards(engine::Ref<Controller_LearningUnit>(this)).Forget();
}

engine::Task<> Controller_LearningUnit::CreateUnitCards(engine::Ref<Controller_LearningUnit> self) {
  if (!self->subPage_LearningUnit || !self->model_LearningUnit) co_return;
  self->subPage_LearningUnit->SetLoadingCircle(true);
  // The cards show the completion that the model's first read delivers.
  engine::Task<> loaded = engine::WaitUntil([self] {
    const Model_LearningUnit* model = self ? self->model_LearningUnit.Get() : nullptr;
    // Both parts are needed. With the catalogue alone, cards could be built before the progress
    // has arrived; a missing model ends the wait at once.
    return !model || (model->IsLoadingDataCompleted() && !model->IsProgressReadPending());
  });
  co_await loaded;
  if (!self || !self->subPage_LearningUnit || !self->model_LearningUnit) co_return;
  if (self->model_LearningUnit->IsTaskCanceled()) co_return;  // the loading circle stays
  const std::vector<CurriculumData> curricula = self->model_LearningUnit->CurriculumDatas;
  for (const CurriculumData& curriculum : curricula)
    for (const SimpleUnitData& unit : curriculum.unit_list) self->CreateUnitCard(unit, curriculum.curriculum_key);
  self->subPage_LearningUnit->SetLoadingCircle(false);
}

void Controller_LearningUnit::CreateUnitCard(const SimpleUnitData& unit, const std::string& curriculumKey) {
  SubPage_LearningUnit* view = subPage_LearningUnit.Get();
  Model_LearningUnit* model = model_LearningUnit.Get();
  // A unit shows once, at its first place, so it opens with the first curriculum that lists it.
  if (std::find(UnitFilterList.begin(), UnitFilterList.end(), unit.key) != UnitFilterList.end()) return;
  // Recorded before the card exists, so a unit whose card could not be made is not tried again at
  // its next listing, only after OnRefresh has cleared the list. For a unit listed in a first and
  // a third curriculum, the third is skipped here and a tap opens it with the first one's key.
  UnitFilterList.push_back(unit.key);
  if (!view->IsGridContainsKey(GRID_KEY)) view->AddGridToDictionary(GRID_KEY, view->CreateGrid());
  LearningUnitCard* card = view->CreateUnitCard(model->unitCardPrefab.get(), GRID_KEY);
  if (!card) return;
  card->SetProjectTitle(KIVO::UtilMethod::GetLocalizedText(unit.title));
  card->SetProjectThumbnail(model->GetUnitThumbnail(unit.ThumbnailName()));
  ShowPageProgress(card, model->GetUnitProgressStatus(unit.key), model->GetUnitTemplateCount(unit.key));
  const std::string unitKey = unit.key;
  engine::Ref<Model_LearningUnit> owner(model);
  // curriculumKey is a reference in this method, but capturing it by value stores a string of its
  // own in the handler.
  card->OnClickCard = [owner, unitKey, curriculumKey] {
    Catalogue::OpenUnit(unitKey, curriculumKey, [owner, unitKey] {
      if (owner) owner->FindUnitCard(unitKey);  // looked up only; the tab refreshes on return
    });
  };
  model->StackUnitCard(unit.key, card);
}

void Controller_LearningUnit::OnRefresh() {
  SubPage_LearningUnit* view = subPage_LearningUnit.Get();
  Model_LearningUnit* model = model_LearningUnit.Get();
  // Offline this changes nothing: the panel stays as it is and a cancelled state is kept, so the
  // next refresh with a connection still takes the rebuild road.
  if (!view || !model || !KIVO::NetworkManager::IsNetworkOn()) return;
  view->SetLoadFailedPanelActive(false);
  engine::Ref<Controller_LearningUnit> self(this);
  if (!model->IsTaskCanceled()) {
    model->LoadProgressStatus([self] {
      if (self) self->RefreshUnitCards();
    });
    return;
  }
  view->ClearAllContents();
  // Without this every unit seen before would count as already shown and the rebuilt tab would
  // lack its card.
  UnitFilterList.clear();
  model->UnitCards.clear();
  model->RefreshCancellationToken();
  // The catalogue load and the progress read are both started before the builder, which runs from
  // the read's callback and then waits until neither is pending.
  model->LoadCurriculumDatas();
  model->LoadProgressStatus([self] {
    if (self) CreateUnitCards(self).Forget();
  });
}

void Controller_LearningUnit::RefreshUnitCards() {
  Model_LearningUnit* model = model_LearningUnit.Get();
  if (!model) return;
  for (const auto& [unitKey, card] : model->UnitCards)
    if (card) ShowPageProgress(card.Get(), model->GetUnitProgressStatus(unitKey), model->GetUnitTemplateCount(unitKey));
  // Turns off a circle that may still be showing, as the builder leaves it on when it stops at a
  // cancelled load.
  if (SubPage_LearningUnit* view = subPage_LearningUnit.Get()) view->SetLoadingCircle(false);
}

// Only the catalogue load decides: a progress read still pending after it does not lead to a
// cancel, so the cards need no rebuild.
void Controller_LearningUnit::OnClose() {
  if (Model_LearningUnit* model = model_LearningUnit.Get())
    if (!model->IsLoadingDataCompleted()) model->CancelCurrentTask();
}

}  // namespace Curriculum
