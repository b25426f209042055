/*
 * Lists the units of one curriculum as cards with their page progress. OnOpen takes the curriculum
 * from the first argument and starts Open, which fetches the card template and then gives the
 * unit-count task to the loading overlay. The overlay's callback starts the progress read, and
 * that read's callback builds the cards once the model reports its data complete. A later refresh
 * or a tap on retry builds no cards, it only repaints their progress. Controller, page and model
 * are checked again after each co_await, because the page may be closed during the wait.
 */
#include "curriculum/catalogue/lists/CurriculumPage.h"

#include <exception>
#include <stdexcept>

#include "app/framework/UIManager.h"
#include "app/network/NetworkManager.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "curriculum/catalogue/lists/ProgressText.h"
#include "platform/core/log/Log.h"
#include "platform/core/tasks/Waits.h"
#include "platform/templates/Instantiate.h"

namespace Curriculum {

using KIVO::GameObjectExtension;

// ---- view ----

void Page_Curriculum::Initialize() {
  GameObjectExtension::LinkGameObject(transform(), "LoadingCircle", loadingCircle);
  GameObjectExtension::LinkGameObject(transform(), "Area_Contents/LoadFailed", loadFailedPanel);
  GameObjectExtension::LinkComponent(transform(), "Area_Contents/ScrollRect_CurriculumUnits/Content", unitContent);
  GameObjectExtension::LinkComponent(transform(), "Area_Title/Layout_Title/Text_Title", text_title);
  GameObjectExtension::LinkComponent(transform(), "Area_Title/Layout_Title/Button_Back", button_back);
  GameObjectExtension::LinkComponent(transform(), "Area_Contents/LoadFailed/Button", button_retry);
  // What is bound is the member itself, not a function taken from it, so the controller can assign
  // the handler separately in its own Initialize.
  KIVO::BindClick(button_back.Get(), this, &Page_Curriculum::OnClickBack);
  KIVO::BindClick(button_retry.Get(), this, &Page_Curriculum::OnClickRetry);
}

void Page_Curriculum::SetTitle(const std::string& title) {
  if (text_title) text_title->text = title;
}

// Cards are reused by index and new ones are appended, so callers must count up from 0: with two
// cards held, positions 0 and 1 return those and position 2 makes the third. A failed copy is
// destroyed and not stored, so the list holds no empty slot from it.
LearningUnitCard* Page_Curriculum::CreateUnitCard(int position) {
  if (position < static_cast<int>(curriculumUnitCards.size())) return curriculumUnitCards[position].Get();
  if (!curriculumUnitPrefab || !unitContent) return nullptr;
  engine::GameObject* copy = engine::Instantiate(*curriculumUnitPrefab, unitContent.Get());
  auto* card = copy ? copy->GetComponent<LearningUnitCard>() : nullptr;
  if (!card) {
    engine::Log::Error("The unit card template has no LearningUnitCard");
    if (copy) engine::Object::Destroy(copy);
    return nullptr;
  }
  curriculumUnitCards.emplace_back(card);
  return card;
}

void Page_Curriculum::SetLoadingCircle(bool shown) {
  if (loadingCircle) loadingCircle->SetActive(shown);
}

void Page_Curriculum::SetLoadFailedPanelActive(bool shown) {
  if (loadFailedPanel) loadFailedPanel->SetActive(shown);
}

// ---- controller ----

void Controller_Curriculum::SetFrame(KIVO::Frame* frame) {
  // A frame of another type casts to null, which is why the methods below test page_Curriculum
  // before they use it.
  page_Curriculum = engine::Ref<Page_Curriculum>(dynamic_cast<Page_Curriculum*>(frame));
}

void Controller_Curriculum::SetModel(KIVO::Model* model) {
  model_Curriculum = engine::Ref<Model_Curriculum>(dynamic_cast<Model_Curriculum*>(model));
}

void Controller_Curriculum::Initialize() {
  Page_Curriculum* page = page_Curriculum.Get();
  if (!page) return;
  // The handlers hold a Ref and test it at the tap instead of capturing a bare this, because the
  // page that stores them may outlive the controller.
  engine::Ref<Controller_Curriculum> self(this);
  page->OnClickBack = [self] {
    if (self) self->OnClickBack();
  };
  page->OnClickRetry = [self] {
    if (self) self->OnRefresh();
  };
}

void Controller_Curriculum::OnOpen(const engine::Args& objects) {
  std::optional<CurriculumData> curriculum = ArgOf<CurriculumData>(objects, 0);
  if (!curriculum || !page_Curriculum || !model_Curriculum) {
    // Without its curriculum the page has nothing to list: the overlay's failure road closes it.
    KIVO::UIManager::Instance()->OpenLoading(
        [] () -> engine::Task<> { throw std::runtime_error("The unit list was opened without its curriculum"); co_return; }(),
        nullptr, nullptr);
    return;
  }
  Open(engine::Ref<Controller_Curriculum>(this), std::move(*curriculum)).Forget();
}

// Static, with self and the curriculum passed by value: both are kept in the coroutine's frame,
// while OnOpen's local copy ends as soon as the first wait returns control to it.
engine::Task<> Controller_Curriculum::Open(engine::Ref<Controller_Curriculum> self, CurriculumData curriculum) {
  self->model_Curriculum->curriculumData = curriculum;
  self->page_Curriculum->SetTitle(KIVO::UtilMethod::GetLocalizedText(curriculum.curriculum_title));
  std::shared_ptr<engine::Template> prefab;
  // The exception is carried out of the handler so that the check for a closed page comes first,
  // whether the template load succeeded or failed.
  std::exception_ptr failure;
  try {
    engine::Task<std::shared_ptr<engine::Template>> load = self->model_Curriculum->GetUnitCardPrefab();
    prefab = co_await load;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self || !self->page_Curriculum || !self->model_Curriculum) co_return;
  if (failure) {
    // The overlay still needs its task: a failed one takes its failure road.
    KIVO::UIManager::Instance()->OpenLoading([](std::exception_ptr e) -> engine::Task<> {
      // The exception comes in as a parameter, not a capture, because the lambda object is a
      // temporary that may be gone while its coroutine still runs.
      std::rethrow_exception(e);
      // Never reached, but its presence makes the lambda a coroutine. Without it the rethrow would
      // leave the call directly, before OpenLoading is entered.
      co_return;
    }(failure), nullptr, nullptr);
    co_return;
  }
  // Must come before any card is built: CreateUnitCard returns null while the page has no
  // template.
  self->page_Curriculum->SetUnitCardPrefab(std::move(prefab));
  // Read once, before the overlay starts, so the panel reflects the connection at this moment and
  // not at the end of the load.
  const bool online = KIVO::NetworkManager::IsNetworkOn();
  KIVO::UIManager::Instance()->OpenLoading(
      self->model_Curriculum->GetCurriculumUnitCountDatas(),
      [self, online] {
        if (!self || !self->page_Curriculum || !self->model_Curriculum) return;
        self->page_Curriculum->SetLoadFailedPanelActive(!online);
        self->model_Curriculum->LoadProgressStatus([self] {
          if (self) CreateCurriculumUnitCard(self).Forget();
        });
      },
      nullptr);
}

engine::Task<> Controller_Curriculum::CreateCurriculumUnitCard(engine::Ref<Controller_Curriculum> self) {
  engine::Task<> atlas = engine::WaitUntil([self] {
    // A vanished controller or model also ends the wait, otherwise it could go on with nothing
    // left to report completion.
    return !self || !self->model_Curriculum || self->model_Curriculum->IsDataLaodCompleted();
  });
  co_await atlas;
  if (!self || !self->page_Curriculum || !self->model_Curriculum) co_return;
  Model_Curriculum* model = self->model_Curriculum.Get();
  // A copy, so the loop does not depend on the model's list staying unchanged while cards are
  // made.
  const std::vector<SimpleUnitData> units = model->curriculumData.unit_list;
  for (size_t i = 0; i < units.size(); ++i) {
    LearningUnitCard* card = self->page_Curriculum->CreateUnitCard(static_cast<int>(i));
    if (!card) continue;
    self->SetUnitCard(card, units[i]);
  }
}

// Expects a live model and does not test it; its caller has just done so and does not suspend in
// between.
void Controller_Curriculum::SetUnitCard(LearningUnitCard* card, const SimpleUnitData& unit) {
  Model_Curriculum* model = model_Curriculum.Get();
  card->SetProjectTitle(KIVO::UtilMethod::GetLocalizedText(unit.title));
  card->SetProjectThumbnail(model->GetUnitThumbnail(unit.ThumbnailName()));
  ShowPageProgress(card, model->GetUnitProgressStatus(unit.key), model->GetUnitTemplateCount(unit.key));
  // Copied into the tap handler because unit belongs to the caller's local list, which is gone by
  // the time of a tap.
  const std::string unitKey = unit.key;
  const std::string curriculumKey = model->curriculumData.curriculum_key;
  engine::Ref<Model_Curriculum> owner(model);
  card->OnClickCard = [owner, unitKey, curriculumKey] {
    Catalogue::OpenUnit(unitKey, curriculumKey, [owner, unitKey] {
      if (owner) owner->FindUnitCard(unitKey);  // looked up only; the list refreshes on return
    });
  };
  model->StackUnitCard(unit.key, card);
}

// Serves both the framework's refresh and the retry button. Offline it only shows the panel and
// leaves the cards with their last numbers; online it hides the panel before the new read has
// answered.
void Controller_Curriculum::OnRefresh() {
  Page_Curriculum* page = page_Curriculum.Get();
  Model_Curriculum* model = model_Curriculum.Get();
  if (!page || !model) return;
  const bool online = KIVO::NetworkManager::IsNetworkOn();
  page->SetLoadFailedPanelActive(!online);
  if (!online) return;
  engine::Ref<Controller_Curriculum> self(this);
  model->LoadProgressStatus([self] {
    if (self) self->RefreshUnitCards();
  });
}

void Controller_Curriculum::RefreshUnitCards() {
  Model_Curriculum* model = model_Curriculum.Get();
  if (!model) return;
  for (const auto& [unitKey, card] : model->UnitCardPrefabs)
    if (card) ShowPageProgress(card.Get(), model->GetUnitProgressStatus(unitKey), model->GetUnitTemplateCount(unitKey));
}

void Controller_Curriculum::OnClickBack() { KIVO::UIManager::Instance()->CloseFrame(true); }

}  // namespace Curriculum
