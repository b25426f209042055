/*
 * Loads a course, turns its chapter progress into a row of step cards and updates those cards on
 * refresh. OnOpen records the chosen course and starts the load; LoadLearningSteps waits for the
 * course asset, fetches the chapter list and hands over to CreateStepCards, which waits for the
 * template and the material. The model holds the loaded data, and steps, chapters and cards are
 * matched by index, so CheckPlayAnimation relies on the order in which the cards were made.
 * SetFrame must come before Initialize, and SetModel before OnOpen.
 */
#include "course/map/Controller_LearningCourse.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "app/audio/AudioManager.h"
#include "app/cloud/AnalyticsManager.h"
#include "app/framework/FrameKey.h"
#include "app/framework/UIManager.h"
#include "app/util/UtilMethod.h"
#include "course/map/cards/StepCards.h"
#include "platform/core/log/Log.h"
#include "platform/core/tasks/Combinators.h"
#include "platform/core/tasks/TaskErrors.h"
#include "platform/core/tasks/Waits.h"

namespace LearningCourse {

using Common::LearningCourseEnum;
using KIVO::FRAME_KEY;
using KIVO::UIManager;
using KIVO::UtilMethod;

namespace {

// Ends the coroutine of a page that has gone; nothing after an await touches it then.
void EnsureAlive(const engine::Ref<Controller_LearningCourse>& self) {
  if (!self) throw engine::Cancelled("The course map has closed.");
}

}  // namespace

// A frame of another type casts to null and leaves page_ empty, which the methods below treat as
// having no page.
void Controller_LearningCourse::SetFrame(KIVO::Frame* frame) {
  page_ = engine::Ref<Page_LearningCourse>(dynamic_cast<Page_LearningCourse*>(frame));
}

void Controller_LearningCourse::SetModel(KIVO::Model* model) {
  model_ = engine::Ref<Model_LearningCourse>(dynamic_cast<Model_LearningCourse*>(model));
}

// Without a page nothing is bound. The callbacks hold a Ref instead of a bare this, so a tap that
// arrives after the controller has gone does nothing.
void Controller_LearningCourse::Initialize() {
  Page_LearningCourse* page = page_.Get();
  if (!page) return;
  engine::Ref<Controller_LearningCourse> self(this);
  page->OnClickBack = [self] {
    if (self) self->OnClickBack();
  };
  page->OnClickSelectCourse = [self] {
    if (self) self->OnClickSelectCourse();
  };
  page->OnClickViewMore = [self] {
    if (self) self->OnClickViewMore();
  };
}

// Both WaitUntil calls below take this source's token, so cancelling it ends a load that is still
// waiting when the page goes.
void Controller_LearningCourse::OnDestroy() { closing_.Cancel(); }

// Argument 0 is the course and argument 1 an optional action; a missing one becomes NONE_SELECTED
// or an empty function. The model is told the course before the load starts.
void Controller_LearningCourse::OnOpen(const engine::Args& objects) {
  currentSelectedId = objects.Get<LearningCourseEnum>(0).value_or(LearningCourseEnum::NONE_SELECTED);
  const engine::Box::Action* action = objects.Find<engine::Box::Action>(1);
  // The action is copied because objects is only borrowed for this call, while OnLoaded runs it
  // later.
  closePrev = action ? *action : std::function<void()>();
  if (Page_LearningCourse* page = page_.Get()) page->SetPagebyCourseID(currentSelectedId);
  if (Model_LearningCourse* model = model_.Get()) model->SetCourseDataUrlByContents(currentSelectedId);
  LoadLearningCourseData().Forget();
}

engine::Task<> Controller_LearningCourse::LoadLearningCourseData() {
  Model_LearningCourse* model = model_.Get();
  if (!model) throw std::runtime_error("The course map has no model.");
  engine::Task<> course = model->GetLearningCourse();
  engine::Task<> prefab = model->LoadStepCardPrefab();
  engine::Task<> thumbnail = model->LoadStepCardThumbnail();
  engine::Task<> material = model->LoadGrayMaterial();
  // The steps task receives the other tasks' handles so that it can see when they have ended, even
  // if they leave no asset behind.
  engine::Task<> steps = LoadLearningSteps(course, prefab, material);
  engine::Task<> clips = KIVO::AudioManager::Instance()->LoadClips(KIVO::AudioManager::Contents::LEARNING_COURSE);
  // The steps task is part of the joined task, so an exception from building the cards reaches the
  // overlay as well as one from a plain load.
  engine::Task<> all = engine::WhenAll({course, prefab, thumbnail, material, steps, clips});
  engine::Ref<Controller_LearningCourse> self(this);
  UIManager::Instance()->OpenLoading(
      all,
      [self] {
        if (self) self->OnLoaded();
      },
      nullptr);
  co_return;
}

// The caller's action runs here and not in OnOpen, so whatever it closes stays until the map has
// loaded.
void Controller_LearningCourse::OnLoaded() {
  if (closePrev) closePrev();
  KIVO::AudioManager::Instance()->ToggleMuteBgm(true);
  KIVO::AnalyticsManager::Instance()->SendEventLog(
      VIEWED_EVENT, KIVO::AnalyticsManager::Parameter("learningCourseId", static_cast<int>(currentSelectedId)));
}

engine::Task<> Controller_LearningCourse::LoadLearningSteps(engine::Task<> course, engine::Task<> prefab, engine::Task<> material) {
  // Both Refs are taken before the first await, because this may be gone when the coroutine
  // resumes; EnsureAlive must follow each await before a member is used.
  engine::Ref<Controller_LearningCourse> self(this);
  engine::Ref<Model_LearningCourse> model = model_;
  // The course load sets the flag; a failed load leaves it set, so its end also ends the wait.
  engine::Task<> courseLoaded = engine::WaitUntil(
      [model, course] { return !model || !model->isLoadingData || course.IsCompleted(); }, engine::Timing::UPDATE, closing_.Token());
  co_await courseLoaded;
  EnsureAlive(self);
  // The wait above also ends on a failed load, so its end does not prove that there is a course.
  if (!model || !model->learningCourse) throw std::runtime_error("The course asset did not load.");
  engine::Task<> chapters = model->LoadChapterProgress();
  co_await chapters;
  EnsureAlive(self);
  if (model->chapterApiDataList.empty()) throw std::runtime_error("The course map has no chapter list.");
  engine::Task<> cards = CreateStepCards(prefab, material);
  co_await cards;
  EnsureAlive(self);
  if (Page_LearningCourse* page = page_.Get()) page->SetLastSiblingBtnViewMore();
}

// Three true values out of four give 3 / 4 = 0.75. The early return for an empty list also avoids
// dividing by zero.
float Controller_LearningCourse::GetStepProgressValue(const std::vector<bool>& statuses) {
  if (statuses.empty()) return COMPLETE_VALUE;
  int done = 0;
  for (bool status : statuses) done += status ? 1 : 0;
  return static_cast<float>(done) / static_cast<float>(statuses.size());
}

engine::Task<> Controller_LearningCourse::CreateStepCards(engine::Task<> prefab, engine::Task<> material) {
  engine::Ref<Controller_LearningCourse> self(this);
  engine::Ref<Model_LearningCourse> model = model_;
  engine::Task<> loaded = engine::WaitUntil(
      [model, prefab, material] {
        if (!model) return true;
        // A finished task counts as well as a present asset, so a failed template or material load
        // gets past this part of the condition and is reported by the throws below.
        const bool loaded = (model->stepCardPrefab || prefab.IsCompleted()) && (model->mat_gray || material.IsCompleted());
        return loaded && model->exploringContents.size() == model->contentsCardSprites.size();
      },
      engine::Timing::UPDATE, closing_.Token());
  co_await loaded;
  EnsureAlive(self);
  if (!model->stepCardPrefab) throw std::runtime_error("The step card template did not load.");
  if (!model->mat_gray) throw std::runtime_error("The grayscale material did not load.");
  Page_LearningCourse* page = page_.Get();
  engine::Transform* parent = page ? page->tr_StepContents() : nullptr;
  const auto& steps = model->learningCourse->learningCourseSteps;
  std::vector<Common::ChapterDTO>& chapters = model->chapterApiDataList;
  // The shorter list sets the number of cards: six chapters and four steps give four cards, and
  // the last two chapters are left out.
  for (size_t i = 0; i < chapters.size() && i < steps.size(); ++i) {
    const Common::ChapterDTO& chapter = chapters[i];
    const std::shared_ptr<Common::LearningCourseStep>& step = steps[i];
    const float progress = chapter.progress.empty() ? COMPLETE_VALUE : GetStepProgressValue(chapter.progress);
    LearningCourseStepCard* created = step ? step->CreateStepCard(parent) : nullptr;
    LearningCourseStepCard* card = nullptr;
    if (created) {
      // The material is handed over before SetStepCard runs, so the card already has it during its
      // setup.
      created->grayMaterial = model->mat_gray;
      engine::GameObject* object = created->gameObject();
      // The step's asset type decides which component the copy must carry; if the template lacks
      // it, card stays null and the error branch below takes over. A null step also ends there,
      // before its thumbnailkey is read.
      if (std::dynamic_pointer_cast<Common::LearningStep>(step)) {
        card = object->GetComponent<LearningStepCard>();
      } else if (std::dynamic_pointer_cast<Common::CLanguageStep>(step)) {
        card = object->GetComponent<CLanguageStepCard>();
      } else if (std::dynamic_pointer_cast<Common::Certification>(step)) {
        card = object->GetComponent<CertificationCard>();
      } else {
        card = created;  // a kind the map does not set up
      }
    }
    if (!card) {
      engine::Log::Error("Course map: the card of step " + std::to_string(i) + " lacks its kind's component.");
      // The empty entry keeps later cards on their own index. If step 1 were simply skipped, the
      // card of step 2 would sit at place 1 and be animated with the progress of step 1.
      learningCourseStepCards.emplace_back();
      continue;
    }
    // This lets the three known kinds through; a card of another kind skips the setup and gets
    // just its thumbnail and, for an empty progress list, the full outline.
    if (card != created || std::dynamic_pointer_cast<Common::LearningStep>(step) ||
        std::dynamic_pointer_cast<Common::CLanguageStep>(step) || std::dynamic_pointer_cast<Common::Certification>(step)) {
      card->SetProgress(progress);
      card->SetStepCard(step, chapter);
    }
    card->SetCardThumbnail(model->GetThumbnail(step->thumbnailkey));
    if (chapter.progress.empty()) card->SetProgress(1);
    learningCourseStepCards.emplace_back(card);
  }
  if (page) page->SetLastSiblingBtnViewMore();
}

void Controller_LearningCourse::OnRefresh() { CheckPlayAnimation().Forget(); }

engine::Task<> Controller_LearningCourse::CheckPlayAnimation() {
  engine::Ref<Controller_LearningCourse> self(this);
  engine::Ref<Model_LearningCourse> model = model_;
  if (!model) co_return;
  // The list is cleared so that finding it empty after the reload means failure; the copy lets the
  // old content be put back then.
  const std::vector<Common::ChapterDTO> previous = model->afterChapterApiDataList;
  model->afterChapterApiDataList.clear();
  engine::Task<> reload = model->LoadStepsProgressAnimation();
  co_await reload;
  EnsureAlive(self);
  if (!model || model->afterChapterApiDataList.empty()) {
    if (model) model->afterChapterApiDataList = previous;
    co_return;  // the reload failed: nothing animates
  }
  std::vector<Common::ChapterDTO>& before = model->chapterApiDataList;
  const std::vector<Common::ChapterDTO>& after = model->afterChapterApiDataList;
  for (size_t i = 0; i < before.size() && i < after.size() && i < learningCourseStepCards.size(); ++i) {
    LearningCourseStepCard* card = learningCourseStepCards[i].Get();
    if (!card) continue;
    // An empty list counts as 1, so a change from {false} to an empty list would look like a rise
    // from 0 to 1. Both lists must have entries before a difference counts as progress.
    const bool compare = !before[i].progress.empty() && !after[i].progress.empty();
    const float from = GetStepProgressValue(before[i].progress), to = GetStepProgressValue(after[i].progress);
    if (auto* certificate = dynamic_cast<CertificationCard*>(card)) {
      if (!compare) continue;
      if (from < to) certificate->SetProgressAnimation(to);
      // Full progress changes the tap even when nothing rose on this refresh. Assigning
      // OnClickCard is enough, since the card's button listener looks it up at each tap.
      if (to >= COMPLETE_VALUE) {
        engine::Ref<CertificationCard> ref(certificate);
        certificate->OnClickCard = [ref] {
          if (ref) ref->OnClickActivationCertificate();
        };
      }
    } else if (auto* block = dynamic_cast<LearningStepCard*>(card)) {
      if (compare && from < to) block->SetProgressAnimation(to);
      // The new state becomes the base of the next comparison. After {true, false} turns into
      // {true, true} the card animates to 1 once; an unchanged refresh then compares 1 with 1 and
      // stays still.
      before[i].id = after[i].id;
      before[i].progress = after[i].progress;
    } else if (auto* chapterCard = dynamic_cast<CLanguageStepCard*>(card)) {
      if (compare && from < to) chapterCard->SetProgressAnimation(to);
      before[i].id = after[i].id;
      before[i].progress = after[i].progress;
    }
  }
}

void Controller_LearningCourse::OnClickBack() { UIManager::Instance()->CloseFrame(true); }

void Controller_LearningCourse::OnClickSelectCourse() {
  UIManager::Instance()->OpenPopupAsync(FRAME_KEY::PAGE_SELECT_COURSE, {currentSelectedId}).Forget();
}

void Controller_LearningCourse::OnClickViewMore() {
  engine::Ref<Model_LearningCourse> model = model_;
  // The action holds the model rather than the controller, as it needs nothing else, and does
  // nothing once the model has gone.
  engine::Box::Action submit = [model] {
    if (model) model->SubmitFeedback(SURVEY_ID, "", true).Forget();
  };
  engine::Box::Action close = [] { UIManager::Instance()->CloseFrame(false); };
  UIManager::Instance()
      ->OpenPopupAsync(FRAME_KEY::POPUP_TWO_BTN_DEFAULT,
                       {UtilMethod::GetLocalizedText("text_more_learnings_to_come"),
                        UtilMethod::GetLocalizedText("text_looking_forward_update"),
                        UtilMethod::GetLocalizedText("text_looking_forward_it"), UtilMethod::GetLocalizedText("button_close"),
                        submit, close, KIVO::Enum::POPUP_NILOTEK_IMAGE_TYPE::TOOLS_TEK, true})
      .Forget();
}

}  // namespace LearningCourse
