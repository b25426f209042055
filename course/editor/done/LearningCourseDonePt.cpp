/*
 * Runs the lesson done page of the C course: Done posts the lesson's completion, and the status
 * decides between leaving and staying with a toast. Every way out goes through Leave, which
 * hasLeft_ limits to one run per opening, whether it comes from Done, the Android back button or a
 * failed request. isRequesting_ blocks a second POST but not the back button, so a reply may
 * arrive after the learner has left. OnOpen resets both flags and prepares the page.
 */
#include "course/editor/done/LearningCourseDonePt.h"

#include "app/cloud/AnalyticsManager.h"
#include "app/framework/UIManager.h"
#include "app/network/api/KivoApiRequest.h"
#include "app/user/UserManager.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "app/webview/WebViewManager.h"
#include "course/editor/done/ClanguageAds.h"
#include "course/map/cards/LearningCourseStepCard.h"
#include "platform/core/log/Log.h"

namespace LearningCourse {
namespace {

using KIVO::UIManager;
using KIVO::UtilMethod;
using STATUS = KIVO::Enum::KIVO_API_STATUS_CODE;

void ShowError() { UtilMethod::ShowToast(UtilMethod::GetLocalizedText("message_load_failed"), KIVO::TOAST_CODE::ERROR); }

}  // namespace

void Page_LearningCourseDonePt::Initialize() {
  KIVO::GameObjectExtension::LinkComponent(transform(), "txt_title", txt_title);
  KIVO::GameObjectExtension::LinkComponent(transform(), "Buttons/btn_save", btn_save);
  KIVO::GameObjectExtension::LinkComponent(transform(), "Buttons/btn_done", btn_done);
  // The same two objects are linked a second time as rect transforms, because OnOpen resizes them
  // on large screens.
  KIVO::GameObjectExtension::LinkComponent(transform(), "Buttons/btn_save", rtr_save);
  KIVO::GameObjectExtension::LinkComponent(transform(), "Buttons/btn_done", rtr_done);
  KIVO::GameObjectExtension::LinkGameObject(transform(), "Mascot/gmo_nilo", gmo_nilo);
  KIVO::GameObjectExtension::LinkGameObject(transform(), "Mascot/gmo_tek", gmo_tek);
  KIVO::BindClick(btn_save.Get(), this, &Page_LearningCourseDonePt::OnClickSave);
  KIVO::BindClick(btn_done.Get(), this, &Page_LearningCourseDonePt::OnClickDone);
}

void Model_LearningCourseDonePt::Initialize() {
  // The model owns the interstitial, which in turn holds the ad unit that supplies its id.
  interstitialAd = std::make_unique<KIVO::AdMobInterstitial>(std::make_shared<ClanguageContinueAd>());
  interstitialAd->LoadInterstitialAd();
}

engine::Task<STATUS> Model_LearningCourseDonePt::PostCodingLectureComplete(int lessonId) {
  KIVO::KivoApiRequest request;
  // Neither the path nor the body carries a user id; only the token goes with the request.
  request.SetToken(KIVO::UserManager::Instance()->UserToken).AddField("complete", true);
  co_await request.PostAsync("/user/c-problems/lessons/" + std::to_string(lessonId) + "/progress");
  co_return static_cast<STATUS>(request.StatusCode);
}

void Controller_LearningCourseDonePt::SetFrame(KIVO::Frame* frame) {
  // A frame of another type leaves the reference null; Initialize and OnOpen then return before
  // using the page.
  page_ = engine::Ref<Page_LearningCourseDonePt>(dynamic_cast<Page_LearningCourseDonePt*>(frame));
}

void Controller_LearningCourseDonePt::SetModel(KIVO::Model* model) {
  model_ = engine::Ref<Model_LearningCourseDonePt>(dynamic_cast<Model_LearningCourseDonePt*>(model));
}

void Controller_LearningCourseDonePt::Initialize() {
  Page_LearningCourseDonePt* page = page_.Get();
  if (!page) return;
  engine::Ref<Controller_LearningCourseDonePt> self(this);
  page->OnClickDone = [self] {
    if (self) self->OnClickDone().Forget();
  };
  // A learner kept on the page by a refused completion still has a way out.
  page->OnClickAndroidBackButton = [self] {
    if (self) self->Leave();
  };
}

void Controller_LearningCourseDonePt::OnOpen(const engine::Args& objects) {
  lessonId = ArgOf<int>(objects, 0).value_or(0);
  lessonTitle = ArgOf<std::string>(objects, 1).value_or("");
  isRequesting_ = false;
  hasLeft_ = false;
  Page_LearningCourseDonePt* page = page_.Get();
  if (!page) return;
  if (page->gmo_tek) page->gmo_tek->SetActive(true);
  if (page->gmo_nilo) page->gmo_nilo->SetActive(false);
  if (page->txt_title) page->txt_title->text = UtilMethod::GetLocalizedText("text_lesson_complete");
  // Save is hidden at each opening, which leaves Done and the Android back button as the ways on.
  if (page->btn_save) page->btn_save->gameObject()->SetActive(false);
  deviceInch = ScreenDiagonalInches();
  // A screen of exactly TABLE_INCH already counts as large. Below it the buttons keep the size
  // they have in the layout.
  if (deviceInch >= TABLE_INCH) {
    if (page->rtr_save) page->rtr_save->sizeDelta = Page_LearningCourseDonePt::TABLET_BUTTON_SIZE;
    if (page->rtr_done) page->rtr_done->sizeDelta = Page_LearningCourseDonePt::TABLET_BUTTON_SIZE;
  }
}

engine::Task<> Controller_LearningCourseDonePt::OnClickDone() {
  if (isRequesting_ || hasLeft_) co_return;
  // A guest leaves at once: nothing is posted and no completion event is sent.
  if (KIVO::UserManager::Instance()->CurrentUser().IsAnonymous()) co_return Leave();
  engine::Ref<Controller_LearningCourseDonePt> self(this);
  engine::Ref<Model_LearningCourseDonePt> model = model_;
  if (!model) co_return engine::Log::Error("The lesson done page has no model");
  isRequesting_ = true;
  const STATUS status = co_await model->PostCodingLectureComplete(lessonId);
  // The wait may outlive the controller, so this check comes before any member is used.
  if (!self) co_return;
  isRequesting_ = false;
  // When the learner went back during the request, the reply is dropped: no toast over the next
  // screen and no event.
  if (!hasLeft_) CheckApiStatusCode(status);
}

// The three named refusals keep the learner on the page, where Done can be pressed again. Any
// other status, for example 500, shows the error and leaves anyway, so a server failure does not
// hold the learner here.
void Controller_LearningCourseDonePt::CheckApiStatusCode(STATUS status) {
  switch (status) {
    case STATUS::CREATED:
      KIVO::AnalyticsManager::Instance()->SendEventLog(
          DONE_EVENT, {KIVO::AnalyticsManager::Parameter("learningCourseId", 2),
                       KIVO::AnalyticsManager::Parameter("lessonId", lessonId)});
      Leave();
      break;
    case STATUS::BAD_REQUEST:
      engine::Log::Error("잘못된 요청입니다");
      ShowError();
      break;
    case STATUS::UNAUTHORIZED:
      engine::Log::Error("인증되지 않은 유저입니다");
      UtilMethod::ShowToast(UtilMethod::GetLocalizedText("text_check_logged"), KIVO::TOAST_CODE::WARNING);
      break;
    case STATUS::NOT_FOUND:
      engine::Log::Error("레슨을 찾을 수 없습니다");
      ShowError();
      break;
    default:
      engine::Log::Error("The lesson completion failed with status " + std::to_string(static_cast<int>(status)));
      ShowError();
      Leave();
      break;
  }
}

void Controller_LearningCourseDonePt::Leave() {
  if (hasLeft_) return;
  // Set before the frames close: a second run, say a back press just after a success, would close
  // two more screens.
  hasLeft_ = true;
  KIVO::WebViewManager::Instance()->DestroyWebView();
  UIManager* manager = UIManager::Instance();
  // One call closes this page, the other the screen beneath it, both without a refresh.
  manager->CloseFrame(false);
  manager->CloseFrame(false);
}

}  // namespace LearningCourse
