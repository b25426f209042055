/*
 * Runs the C chapter page from opening to leaving, for the tablet and phone layouts. OnOpen keeps
 * the chapter and hands LoadData to the loading overlay; the load reads the lessons, then the card
 * template, and builds the cards from both. A refresh reads the lessons again and marks the
 * existing cards by index, without rebuilding them. The phone controller hooks into the same load
 * to turn the screen, place its empty card and set the safe area. Coroutines hold references to
 * the page and model and test them after each wait, since either may have gone.
 */
#include "course/clang/Controller_ChapterDetail.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/cloud/AnalyticsManager.h"
#include "app/common/LearningCourseEnum.h"
#include "app/framework/FrameKey.h"
#include "app/framework/UIManager.h"
#include "app/util/UtilMethod.h"
#include "course/steps/Page_LearningStepContents.h"
#include "platform/core/device/Application.h"
#include "platform/core/log/Log.h"
#include "platform/core/tasks/TaskErrors.h"
#include "platform/core/tasks/Waits.h"

namespace LearningCourse {

using KIVO::UIManager;

namespace {

// Ends the coroutine of a page that has gone; nothing after an await touches it then.
void EnsureAlive(const engine::Ref<Controller_ChapterDetail>& self) {
  // A throw, unlike a return, also ends the LoadData coroutine that made the call.
  if (!self) throw engine::Cancelled("The chapter page has closed.");
}

// Whether the page is still on the screen stack: a closed page may outlive its close for a frame.
bool IsOpen(const engine::Ref<Controller_ChapterDetail>& self) { return self && UIManager::Instance()->IsPageOpen(self->GetFrame()); }

// The chapter may come as a pointer to the base step or to the C step. A base pointer to another
// kind of step gives null through the cast, as a missing argument does, and LoadData refuses null.
std::shared_ptr<Common::CLanguageStep> StepArgument(const engine::Args& args) {
  if (auto step = args.Get<std::shared_ptr<Common::LearningCourseStep>>(0))
    return std::dynamic_pointer_cast<Common::CLanguageStep>(*step);
  return args.Get<std::shared_ptr<Common::CLanguageStep>>(0).value_or(nullptr);
}

// The turn itself is immediate; the coroutine only gives the loading popup a task to run.
engine::Task<> TurnLandscape() {
  engine::Screen::SetOrientation(engine::ScreenOrientation::LANDSCAPE_LEFT);
  co_return;
}

// The phone page's leaving: landscape under the Nilo loading popup, which then closes without
// refreshing the page beneath; a failure toasts and still turns to landscape. It waits one frame, as
// the page may be leaving from inside the Nilo overlay's own failure path (a failed load), which
// would otherwise hand the popup the overlay it is still finishing. Nothing of the page is used.
engine::Task<> OpenClosingPopup() {
  engine::Task<> frame = engine::NextFrame();
  co_await frame;
  // The manager may have gone during the frame's wait, so it is checked before use.
  if (!UIManager::HasInstance()) co_return;
  std::function<void()> onComplete = [] { UIManager::Instance()->CloseFrame(false); };
  std::function<void()> onFailed = [] {
    KIVO::UtilMethod::ShowToast(KIVO::UtilMethod::GetLocalizedText("message_load_failed"), KIVO::TOAST_CODE::ERROR);
    engine::Screen::SetOrientation(engine::ScreenOrientation::LANDSCAPE_LEFT);
  };
  engine::Task<> opening = UIManager::Instance()->OpenPopupAsync(
      KIVO::FRAME_KEY::POPUP_LOADING_NILO, {engine::Box(TurnLandscape()), engine::Box(std::move(onComplete)), engine::Box(std::move(onFailed))});
  co_await opening;
}

}  // namespace

// ---- both pages ----

void Controller_ChapterDetail::SetFrame(KIVO::Frame* frame) {
  // A frame of another type leaves the reference null, which the methods that use the page test
  // for.
  page_ = engine::Ref<Page_ChapterDetail>(dynamic_cast<Page_ChapterDetail*>(frame));
}

void Controller_ChapterDetail::SetModel(KIVO::Model* model) {
  model_ = engine::Ref<Model_ChapterDetail>(dynamic_cast<Model_ChapterDetail*>(model));
}

void Controller_ChapterDetail::Initialize() {
  Page_ChapterDetail* page = page_.Get();
  if (!page) return;
  // The handlers hold a reference instead of a bare this, so a click after the controller has gone
  // does nothing.
  engine::Ref<Controller_ChapterDetail> self(this);
  page->OnClickBack = [self] {
    if (self) self->OnClickBack();
  };
  page->OnClickKitPurchase = [self] {
    if (self) self->OnClickKitPurchase();
  };
  page->OnClickAd = [self] {
    if (self) self->OnClickAd();
  };
}

void Controller_ChapterDetail::OnOpen(const engine::Args& args) {
  stepData = StepArgument(args);
  if (Page_ChapterDetail* page = page_.Get(); page && stepData) page->SetTextTitle(stepData->name);
  // A null chapter goes on to the load as well: LoadData throws for it inside the task, so the
  // overlay meets it like any other failed load.
  UIManager::Instance()->OpenLoading(LoadData(), nullptr, nullptr);
}

engine::Task<> Controller_ChapterDetail::LoadData() {
  // These copies are made before the first wait, because members must not be reached through this
  // once the controller may have gone. The shared pointer also keeps the chapter alive for the
  // whole load.
  engine::Ref<Controller_ChapterDetail> self(this);
  engine::Ref<Model_ChapterDetail> model = model_;
  const std::shared_ptr<Common::CLanguageStep> step = stepData;
  // This comes before the checks, so the phone page is already in portrait if one of them throws.
  OnLoadStarting();
  if (!step) throw std::runtime_error("The chapter page was opened without a C chapter.");
  if (!model) throw std::runtime_error("The chapter page has no model.");
  engine::Task<std::vector<Common::LessonDTO>> reading = model->LoadLessonsData(step->id);
  std::vector<Common::LessonDTO> lessons = co_await reading;
  EnsureAlive(self);
  if (!model) throw engine::Cancelled("The chapter page has closed.");
  // Stored before CreateCards, which takes its records from the model and not from this coroutine.
  model->lessonDto = std::move(lessons);
  engine::Task<> loading = model->LoadCardPrefabs();
  co_await loading;
  EnsureAlive(self);
  CreateCards();
  // Sent only after the cards are built, so a load that failed or was cancelled earlier reports no
  // view.
  KIVO::AnalyticsManager::Instance()->SendEventLog(
      VIEWED_EVENT, {KIVO::AnalyticsManager::Parameter("learningCourseId", static_cast<int>(Common::LearningCourseEnum::C_LANGUAGE)),
                     KIVO::AnalyticsManager::Parameter("stepId", step->id)});
  OnLoadEnding();
}

void Controller_ChapterDetail::CreateCards() {
  Model_ChapterDetail* model = model_.Get();
  if (!model || !stepData) throw std::runtime_error("The chapter page has no model or chapter to build cards from.");
  CLanguage::LessonCardFactory* factory = model->lessonCardFactory.Get();
  if (!factory) throw std::runtime_error("The chapter page has no lesson card factory.");
  factory->CreateCard(stepData->lessons, model->lessonDto, stepData->id);
  // The count is of server records, one card each, and not of the asset's lessons: 7 records
  // against 8 asset lessons pass 7.
  OnCardsCreated(model->lessonDto.size());
}

void Controller_ChapterDetail::OnRefresh() {
  // Set on each refresh, as a page that covered this one may have left the screen turned another
  // way.
  engine::Screen::SetOrientation(PageOrientation());
  CheckLessonComplete().Forget();
}

engine::Task<> Controller_ChapterDetail::CheckLessonComplete() {
  engine::Ref<Controller_ChapterDetail> self(this);
  engine::Ref<Model_ChapterDetail> model = model_;
  const std::shared_ptr<Common::CLanguageStep> step = stepData;
  if (!model || !step) co_return;
  std::vector<Common::LessonDTO> lessons;
  std::string failure;
  // Nobody awaits this coroutine, so a failed read is caught here. The message is only kept for
  // now: the page is tested first, and a closed page logs nothing.
  try {
    engine::Task<std::vector<Common::LessonDTO>> reading = model->LoadLessonsData(step->id);
    lessons = co_await reading;
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (!IsOpen(self) || !model) co_return;
  if (!failure.empty()) {
    engine::Log::Error("Chapter page: the lessons of chapter " + std::to_string(step->id) + " did not load on refresh: " + failure);
    co_return;
  }
  model->afterLessonDto = std::move(lessons);
  CLanguage::LessonCardFactory* factory = model->lessonCardFactory.Get();
  if (!factory) co_return;
  // This pass's own reply: an overlapping refresh may replace the model's list later.
  const std::vector<Common::LessonDTO> after = model->afterLessonDto;
  // Card i takes the mark of record i. With 5 cards and 3 records, cards 0 to 2 are marked, then i
  // = 3 logs the error and stops, and cards 3 and 4 keep their marks. Extra records are ignored,
  // and a refresh before any card exists does nothing.
  for (size_t i = 0; i < factory->ChapterCards.size(); ++i) {
    if (i >= after.size()) {
      engine::Log::Error("Chapter page: chapter " + std::to_string(step->id) + " lists " + std::to_string(after.size()) +
                         " lessons on refresh for " + std::to_string(factory->ChapterCards.size()) + " cards.");
      co_return;
    }
    if (auto* card = dynamic_cast<CLanguage::LessonCard*>(factory->ChapterCards[i].Get())) card->SetIsComplete(after[i].isComplete);
  }
}

void Controller_ChapterDetail::OnClickBack() {
  engine::Screen::SetOrientation(engine::ScreenOrientation::LANDSCAPE_LEFT);
  UIManager::Instance()->CloseFrame(true);
}

void Controller_ChapterDetail::OnClickKitPurchase() { engine::Application::OpenURL(Page_LearningStepContents::KitShopUrl()); }

void Controller_ChapterDetail::OnClickAd() { engine::Application::OpenURL(Page_LearningStepContents::KitShopUrl()); }

// ---- the phone page ----

void Controller_ChapterDetailPt::SetFrame(KIVO::Frame* frame) {
  // The cast is to the phone type though the base reference stores it, so a tablet page is refused
  // and page_ChapterDetailPt() can cast back.
  page_ = engine::Ref<Page_ChapterDetail>(dynamic_cast<Page_ChapterDetailPt*>(frame));
}

void Controller_ChapterDetailPt::SetModel(KIVO::Model* model) {
  model_ = engine::Ref<Model_ChapterDetail>(dynamic_cast<Model_ChapterDetailPt*>(model));
}

void Controller_ChapterDetailPt::OnLoadStarting() { engine::Screen::SetOrientation(engine::ScreenOrientation::PORTRAIT); }

void Controller_ChapterDetailPt::OnCardsCreated(size_t lessonCount) {
  Page_ChapterDetailPt* page = page_ChapterDetailPt();
  if (!page) return;
  // An odd count leaves a gap in the last pair: with 5 lessons the empty card moves behind the
  // fifth as the sixth, with 6 it is hidden. This must follow the building of the cards, or later
  // cards would land behind it.
  if (lessonCount % 2 == 1)
    page->SetLastSiblingEmptyCard();
  else
    page->HideEmptyCard();
}

void Controller_ChapterDetailPt::OnLoadEnding() {
  // The safe area depends on the orientation, so it is set after OnLoadStarting has asked for
  // portrait.
  if (KIVO::SafeArea* area = safeArea.Get()) area->SetScreenSafeArea();
}

// Unlike the base version this does not turn the screen; OnClose does so once the page is leaving.
void Controller_ChapterDetailPt::OnClickBack() { UIManager::Instance()->CloseFrame(true); }

void Controller_ChapterDetailPt::OnClose() {
  // Not under a page that covers it (the lesson page), nor under one it goes from beneath.
  if (UIManager::Instance()->IsLeaving(GetFrame())) OpenClosingPopup().Forget();
}

}  // namespace LearningCourse
