/*
 * Shows one C lesson in the web view of the remote editor. Opening stores the arguments, loads the
 * chapter's lessons to learn whether this one is complete, then builds the address and opens the
 * view. From there the editor drives the page by messages, which close it, open the done page or
 * the serial monitor, or follow a link. After a refresh the lesson is opened again once the popups
 * are gone; a generation counter voids a reopening that a later refresh, a close or a new opening
 * has overtaken.
 */
#include "course/editor/lesson/CodingLessonPt.h"

#include <stdexcept>
#include <utility>

#include "app/cloud/AnalyticsManager.h"
#include "app/framework/FrameKey.h"
#include "app/framework/UIManager.h"
#include "app/network/NetworkManager.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "app/webview/WebViewManager.h"
#include "course/data/LearningCourseApiRequest.h"
#include "course/editor/EditorMessages.h"
#include "course/editor/SignInCookie.h"
#include "course/map/cards/LearningCourseStepCard.h"
#include "platform/core/device/Screen.h"
#include "platform/core/tasks/Waits.h"
#include "platform/net/UrlEncoding.h"
#include "platform/device/i18n/Localization.h"

namespace LearningCourse {
namespace {

using KIVO::UIManager;
using KIVO::WebViewManager;

// Yields an empty base while Urls is not set, so that a null pointer is not followed.
std::string CeditorBase() {
  KIVO::NetworkManager* network = KIVO::NetworkManager::Instance();
  return network->Urls ? network->Urls->ceditorUrl() : std::string();
}

}  // namespace

void Page_CodingLessonPt::Initialize() {
  KIVO::GameObjectExtension::LinkComponent(transform(), "SafeArea/btn_back", btn_back);
  KIVO::GameObjectExtension::LinkComponent(transform(), "SafeArea/WebView", webViewContainer);
  // The click is bound to the member, not to its present value, because the controller fills
  // OnClickBack later, in OnOpen.
  KIVO::BindClick(btn_back.Get(), this, &Page_CodingLessonPt::OnClickBack);
}

// For lesson 5, not completed, the address is the editor's base joined with "lessons/5", then the
// language, then "&completed=false".
std::string Model_CodingLessonPt::GetRemoteURL(int lessonId, bool isCompleted) const {
  return engine::net::JoinUrl(CeditorBase(), "lessons/" + std::to_string(lessonId)) +
         "?lang=" + EditorMessages::Query(engine::Localization::currentLanguageCode()) +
         "&completed=" + (isCompleted ? "true" : "false");
}

engine::Task<std::vector<Common::LessonDTO>> Model_CodingLessonPt::LoadLessonsData(int chapterId) const {
  return Common::LearningCourseApiRequest::GetChapterLessons(chapterId);
}

void Controller_CodingLessonPt::SetFrame(KIVO::Frame* frame) {
  // A frame of another type becomes null here, which is why later code checks page_ before using
  // it.
  page_ = engine::Ref<Page_CodingLessonPt>(dynamic_cast<Page_CodingLessonPt*>(frame));
}

void Controller_CodingLessonPt::SetModel(KIVO::Model* model) {
  model_ = engine::Ref<Model_CodingLessonPt>(dynamic_cast<Model_CodingLessonPt*>(model));
}

void Controller_CodingLessonPt::Initialize() {
  codeUploader = engine::Ref<KIVO::CodeUploader>(GetComponent<KIVO::CodeUploader>());
  // Needs codeUploader from the line above, since it is handed that pointer.
  messages_ = KIVO::EditorPageMessages(gameObject(), codeUploader.Get());
  interstitialAd = std::make_unique<KIVO::AdMobInterstitial>(std::make_shared<KIVO::RevealAnswer>());
  interstitialAd->LoadInterstitialAd();
  isTablet = ScreenDiagonalInches() >= TABLET_INCH;
}

void Controller_CodingLessonPt::OnOpen(const engine::Args& objects) {
  lessonId = ArgOf<int>(objects, 0).value_or(0);
  lessonTitle = ArgOf<std::string>(objects, 1).value_or("");
  chapterId = ArgOf<int>(objects, 2).value_or(0);
  lessonIndex = ArgOf<int>(objects, 3).value_or(0);
  // Until the new list has arrived the completion is unknown, and an empty value keeps
  // ReopenWhenSettled from opening the view. Raising the generation drops a reopening still
  // waiting for the previous lesson.
  lessonCompleted_.reset();
  ++reopenGeneration_;
  engine::Ref<Controller_CodingLessonPt> self(this);
  if (Page_CodingLessonPt* page = page_.Get()) {
    page->OnClickBack = [self] {
      if (self) self->OnClickBack();
    };
  }
  UIManager::Instance()->OpenLoading(LoadLessonData(), nullptr, nullptr);
}

void Controller_CodingLessonPt::TurnScreen() const {
  engine::Screen::SetOrientation(isTablet ? engine::ScreenOrientation::LANDSCAPE_LEFT
                                          : engine::ScreenOrientation::PORTRAIT);
}

engine::Task<> Controller_CodingLessonPt::LoadLessonData() {
  engine::Ref<Controller_CodingLessonPt> self(this);
  TurnScreen();
  // Copied before the wait, so that the list and the index belong to the same opening even if
  // OnOpen changes the fields meanwhile.
  const int chapter = chapterId;
  const int index = lessonIndex;
  // Stands in when no model is set. It lives in the coroutine's frame and so outlasts the wait
  // below.
  Model_CodingLessonPt fallback;
  const Model_CodingLessonPt* model = model_ ? model_.Get() : &fallback;
  engine::Task<std::vector<Common::LessonDTO>> loading = model->LoadLessonsData(chapter);
  std::vector<Common::LessonDTO> lessons = co_await loading;
  if (!self) co_return;
  if (!self->isTablet)
    if (KIVO::SafeArea* area = self->safeArea.Get()) area->SetScreenSafeArea();
  // Valid indexes run from 0 to size - 1: with 3 lessons an index of 3 throws, and an empty list
  // throws even for 0. The exception ends up in the task that OnOpen gave to OpenLoading.
  if (index < 0 || static_cast<size_t>(index) >= lessons.size())
    throw std::out_of_range("The lesson index " + std::to_string(index) + " lies outside the " +
                            std::to_string(lessons.size()) + " lessons of chapter " + std::to_string(chapter));
  self->OpenWebView(lessons[static_cast<size_t>(index)].isComplete);
}

void Controller_CodingLessonPt::OpenWebView(bool isCompleted) {
  // Kept for reopening, which then needs no second load of the lessons. The sign-in cookie is
  // applied before the view opens the address.
  lessonCompleted_ = isCompleted;
  Model_CodingLessonPt fallback;
  const std::string url = (model_ ? model_.Get() : &fallback)->GetRemoteURL(lessonId, isCompleted);
  SignInCookie::Apply(url);
  Page_CodingLessonPt* page = page_.Get();
  EditorMessages::OpenOrAttachWebView(engine::Ref<Controller_CodingLessonPt>(this), url, page ? page->GetWebViewRect() : nullptr);
  KIVO::AnalyticsManager::Instance()->SendEventLog(LESSON_EVENT, KIVO::AnalyticsManager::Parameter("lessonId", lessonId));
}

void Controller_CodingLessonPt::OnWebViewMessageReceived(engine::web::WebView*, const engine::web::Message& message) {
  const std::string& path = message.Path;
  if (path == "ceditor") {
    OnCeditor(EditorMessages::ArgOf(message, "action"), EditorMessages::ArgOf(message, "target"));
  } else if (path == "go") {
    EditorMessages::OpenLink(message);
  } else if (path == "signin") {
    EditorMessages::SignIn(message);
  } else if (path == "serial") {
    OpenSerialMonitor();
  } else {
    messages_.Handle(message);
  }
}

void Controller_CodingLessonPt::OnCeditor(const std::string& action, const std::string& target) {
  // The action is tested first, so "close" wins whatever the target says.
  if (action == "close") {
    TurnScreen();
    UIManager::Instance()->CloseFrame(false);
    WebViewManager::Instance()->DestroyWebView();
  } else if (target == "complete-page") {
    const KIVO::FRAME_KEY done =
        isTablet ? KIVO::FRAME_KEY::PAGE_CLANG_LESSON_DONE : KIVO::FRAME_KEY::PAGE_LEARNING_COURSE_DONE_PT;
    UIManager::Instance()->OpenPageAsync(done, {lessonId, lessonTitle}).Forget();
    WebViewManager::Instance()->DestroyWebView();
  }
  // "ad" and every other target: nothing.
}

void Controller_CodingLessonPt::OpenSerialMonitor() {
  // Repeated "serial" messages are dropped while the count is above 0; OnClose sets it back too.
  if (callCount > 0) return;
  ++callCount;
  engine::Ref<Controller_CodingLessonPt> self(this);
  // A failed load opens the way again; the overlay's refresh then shows the lesson again.
  KIVO::EditorPageMessages::OpenSerialMonitor([self] {
    if (self) self->callCount = 0;
  });
}

void Controller_CodingLessonPt::OnClickBack() { UIManager::Instance()->CloseFrame(false); }

void Controller_CodingLessonPt::OnClose() {
  callCount = 0;
  ++reopenGeneration_;
  WebViewManager::Instance()->DestroyWebView();
}

// Two refreshes in a row reopen once: if the first takes generation 4 and the second 5, the first
// finds 5 and gives up.
void Controller_CodingLessonPt::OnRefresh() { ReopenWhenSettled(++reopenGeneration_).Forget(); }

engine::Task<> Controller_CodingLessonPt::ReopenWhenSettled(int generation) {
  engine::Ref<Controller_CodingLessonPt> self(this);
  // A page that a close only passes through (the done page closes it right after) is gone by then, and
  // the serial monitor's closing overlay turns the screen to landscape before it goes.
  auto stale = [self, generation] {
    // The order matters: self is checked before its fields are read, and HasInstance before
    // Instance is used.
    return !self || self->reopenGeneration_ != generation || !UIManager::HasInstance() ||
           UIManager::Instance()->CurrentPage() != self->page_.Get();
  };
  engine::Task<> frame = engine::NextFrame();
  co_await frame;
  engine::Task<> settled = engine::WaitUntil([stale] { return stale() || UIManager::Instance()->PopupStack().empty(); });
  co_await settled;
  // The wait also ends when the page has become stale, so this has to be asked again before self
  // is used.
  if (stale() || !self->lessonCompleted_) co_return;
  self->TurnScreen();
  self->OpenWebView(*self->lessonCompleted_);
}

bool Controller_CodingLessonPt::OnShouldClose(engine::web::WebView*) {
  WebViewManager::Instance()->DestroyWebView();
  return false;
}

}  // namespace LearningCourse
