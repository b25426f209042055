/*
 * Runs the mission done page: the page forwards its button clicks to the controller, the model
 * posts the completion, and the controller turns the returned status into toasts or navigation.
 * Save takes another road, a script sent to the web view whose answer comes back as a "lecture"
 * message. isRequesting_ covers the time of one POST and hasLeft_ the time after a success; OnOpen
 * resets both. Initialize needs the frame to be set first, as it returns without wiring any button
 * when there is none.
 */
#include "course/editor/done/LearningCourseDone.h"

#include "app/cloud/AnalyticsManager.h"
#include "app/framework/FrameKey.h"
#include "app/framework/UIManager.h"
#include "app/network/api/KivoApiRequest.h"
#include "app/user/UserManager.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "app/webview/WebViewManager.h"
#include "course/editor/EditorMessages.h"
#include "platform/core/log/Log.h"

namespace LearningCourse {
namespace {

using KIVO::UIManager;
using KIVO::UtilMethod;
using KIVO::WebViewManager;
using STATUS = KIVO::Enum::KIVO_API_STATUS_CODE;

bool IsGuest() { return KIVO::UserManager::Instance()->CurrentUser().IsAnonymous(); }

}  // namespace

void Page_LearningCourseDone::Initialize() {
  KIVO::GameObjectExtension::LinkComponent(transform(), "btn_back", btn_back);
  KIVO::GameObjectExtension::LinkComponent(transform(), "Buttons/btn_save", btn_save);
  KIVO::GameObjectExtension::LinkComponent(transform(), "Buttons/btn_done", btn_done);
  // The buttons are linked by path above before their clicks are bound, since binding works on the
  // linked component.
  KIVO::BindClick(btn_back.Get(), this, &Page_LearningCourseDone::OnClickBack);
  KIVO::BindClick(btn_save.Get(), this, &Page_LearningCourseDone::OnClickSave);
  KIVO::BindClick(btn_done.Get(), this, &Page_LearningCourseDone::OnClickDone);
}

void Page_LearningCourseDone::DeActivateButtonSave() {
  if (btn_save) btn_save->SetInteractable(false);
}

engine::Task<STATUS> Model_LearningCourseDone::PostCodingLectureComplete(int practiceId, int missionId) {
  KIVO::KivoApiRequest request;
  request.SetToken(KIVO::UserManager::Instance()->UserToken);
  // The practice and mission ids are integers and go in as they are; the uid is text, so it is
  // encoded before it joins the query.
  const std::string path = "/user/practices/" + std::to_string(practiceId) + "/arduino-basic-missions/" +
                           std::to_string(missionId) + "/complete?userId=" +
                           EditorMessages::Query(KIVO::UserManager::Instance()->CurrentUser().uid);
  co_await request.PostAsync(path);
  co_return static_cast<STATUS>(request.StatusCode);
}

void Controller_LearningCourseDone::SetFrame(KIVO::Frame* frame) {
  // A frame of another type becomes a null reference, which Initialize and the message handler
  // check for.
  page_ = engine::Ref<Page_LearningCourseDone>(dynamic_cast<Page_LearningCourseDone*>(frame));
}

void Controller_LearningCourseDone::SetModel(KIVO::Model* model) {
  model_ = engine::Ref<Model_LearningCourseDone>(dynamic_cast<Model_LearningCourseDone*>(model));
}

void Controller_LearningCourseDone::Initialize() {
  Page_LearningCourseDone* page = page_.Get();
  if (!page) return;
  // The callbacks sit in the page and may outlive the controller, so they hold a checked reference
  // rather than a bare this.
  engine::Ref<Controller_LearningCourseDone> self(this);
  page->OnClickBack = [self] {
    if (self) self->OnClickBack();
  };
  page->OnClickSave = [self] {
    if (self) self->OnClickSave();
  };
  page->OnClickDone = [self] {
    if (self) self->OnClickDone().Forget();
  };
}

void Controller_LearningCourseDone::OnOpen(const engine::Args& objects) {
  // A missing argument falls back to 0 or false, so the page still opens.
  missionId = ArgOf<int>(objects, 0).value_or(0);
  practiceId = ArgOf<int>(objects, 1).value_or(0);
  isExploring = ArgOf<bool>(objects, 2).value_or(false);
  isRequesting_ = false;
  hasLeft_ = false;
}

void Controller_LearningCourseDone::OnClickBack() {
  WebViewManager* manager = WebViewManager::Instance();
  // The editor's web view was hidden, not closed, so it is shown again with the learner's work
  // before this page goes away.
  if (!manager->IsWebViewNull()) manager->ShowWebView();
  UIManager::Instance()->CloseFrame(true);
}

void Controller_LearningCourseDone::OnClickSave() {
  if (IsGuest()) return OpenSignInPopup();
  if (isRequesting_ || hasLeft_) return;
  WebViewManager* manager = WebViewManager::Instance();
  if (manager->IsWebViewNull()) return;
  // The script clicks the web app's own button, so the web app does the saving; the outcome is
  // known only when its message reaches the handler set below.
  manager->SendRequest(SAVE_SCRIPT, {});
  engine::Ref<Controller_LearningCourseDone> self(this);
  // This takes the web view's message handler over from the page beneath.
  manager->SetOnMessageReceived([self](engine::web::WebView* view, const engine::web::Message& message) {
    if (self) self->OnWebViewMessageReceived(view, message);
  });
}

engine::Task<> Controller_LearningCourseDone::OnClickDone() {
  if (IsGuest()) co_return OpenSignInPopup();
  // One completion at a time, and one way out per visit.
  if (isRequesting_ || hasLeft_) co_return;
  engine::Ref<Controller_LearningCourseDone> self(this);
  engine::Ref<Model_LearningCourseDone> model = model_;
  if (!model) co_return engine::Log::Error("The mission done page has no model");
  // Set before the wait, so a second tap on Done during the request returns at the check above
  // instead of posting twice.
  isRequesting_ = true;
  const STATUS status = co_await model->PostCodingLectureComplete(practiceId, missionId);
  // The controller may be destroyed while the request runs, so no member is touched before this
  // check.
  if (!self) co_return;
  isRequesting_ = false;
  CheckApiStatusCode(status);
}

// Only CREATED leads away from the page. After any other status the learner stays, and as
// isRequesting_ is already false, Done can be pressed again.
void Controller_LearningCourseDone::CheckApiStatusCode(STATUS status) {
  switch (status) {
    case STATUS::CREATED: {
      // Set before the frames close, so a late tap on Done or Save can neither post again nor
      // close further screens.
      hasLeft_ = true;
      KIVO::AnalyticsManager::Instance()->SendEventLog(
          DONE_EVENT, {KIVO::AnalyticsManager::Parameter("learningCourseId", isExploring ? 3 : 1),
                       KIVO::AnalyticsManager::Parameter("lessonId", missionId)});
      WebViewManager::Instance()->DestroyWebView();
      UIManager* manager = UIManager::Instance();
      // The first call closes this page, the second the simulation page beneath it, whose web view
      // was just destroyed; that uncovers the mission page.
      manager->CloseFrame(false);
      manager->CloseFrame(false);
      break;
    }
    case STATUS::UNAUTHORIZED:
      UtilMethod::ShowToast(UtilMethod::GetLocalizedText("text_check_logged"), KIVO::TOAST_CODE::WARNING);
      engine::Log::Error("인증되지 않은 유저입니다");
      break;
    case STATUS::NOT_FOUND: engine::Log::Error("코딩 학습을 찾을 수 없습니다"); break;
    default: break;
  }
}

void Controller_LearningCourseDone::OnWebViewMessageReceived(engine::web::WebView*, const engine::web::Message& message) {
  if (message.Path == "close") {
    EditorMessages::CloseWithRefresh();
  } else if (message.Path == "lecture") {
    if (EditorMessages::ArgOf(message, "complete") == "true") {
      UtilMethod::ShowToast(UtilMethod::GetLocalizedText("text_save_to_my_project_done"), KIVO::TOAST_CODE::SUCCESS);
      // Save is switched off only after a confirmed save, so a failed one can be tried again.
      if (Page_LearningCourseDone* page = page_.Get()) page->DeActivateButtonSave();
    } else {
      UtilMethod::ShowToast(UtilMethod::GetLocalizedText("text_save_to_my_project_error"), KIVO::TOAST_CODE::ERROR);
    }
  } else {
    engine::Log::Error("no message path" + gameObject()->name);
  }
}

void Controller_LearningCourseDone::OpenSignInPopup() {
  // Each lambda has a type of its own, so both are stored as Action before they go into the
  // popup's argument list, where they are told apart by position.
  engine::Box::Action cancel = [] { UIManager::Instance()->CloseFrame(false); };
  engine::Box::Action signIn = [] { UIManager::Instance()->OpenPageAsync(KIVO::FRAME_KEY::PAGE_APP_TITLE, {}).Forget(); };
  UIManager::Instance()
      ->OpenPopupAsync(KIVO::FRAME_KEY::POPUP_TWO_BTN_DEFAULT,
                       {UtilMethod::GetLocalizedText("message_signInNeed"),
                        UtilMethod::GetLocalizedText("message_signInRecommend"),
                        UtilMethod::GetLocalizedText("button_cancel"), UtilMethod::GetLocalizedText("text_GoToSignIn"),
                        cancel, signIn, KIVO::Enum::POPUP_NILOTEK_IMAGE_TYPE::SUPRISED_TEK})
      .Forget();
}

}  // namespace LearningCourse
