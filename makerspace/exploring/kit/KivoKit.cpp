/*
 * Runs the entrance list of kits: the page turns button clicks into callbacks, the controller
 * fills those callbacks, and the model holds the course asset and the chapter list. Opening loads
 * the course first and the chapters second behind a loading overlay, and the mood-lamp button
 * later hands both results to the kit course page. A course that does not load fails the opening,
 * whereas a chapter request that fails is reported with a toast and the opening goes on.
 */
#include "makerspace/exploring/kit/KivoKit.h"

#include <exception>
#include <utility>

#include "app/cloud/AnalyticsManager.h"
#include "app/framework/FrameKey.h"
#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/user/UserManager.h"
#include "app/util/BindClick.h"
#include "app/util/UtilMethod.h"
#include "course/data/LearningCourseApiRequest.h"
#include "platform/core/log/Log.h"
#include "platform/core/values/Box.h"

namespace KIVO {

using LearningCourse::Common::LearningCourseApiRequest;

void Page_KivoKit::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("btn_back", btn_back);
  v.Field("btn_more", btn_more);
  v.Field("btn_smartCar", btn_smartCar);
  v.Field("btn_moodLamp", btn_moodLamp);
}

void Page_KivoKit::Initialize() {
  BindClick(btn_back.Get(), this, &Page_KivoKit::OnClickBack);
  BindClick(btn_more.Get(), this, &Page_KivoKit::OnClickMore);
  BindClick(btn_smartCar.Get(), this, &Page_KivoKit::OnClickSmartCar);
  BindClick(btn_moodLamp.Get(), this, &Page_KivoKit::OnClickMoodLamp);
}

void Model_KivoKit::Fields(engine::FieldVisitor& v) { v.Field("adImageAtlas", adImageAtlas); }

engine::Task<> Model_KivoKit::LoadKivoKitCourse(engine::Ref<Model_KivoKit> self) {
  engine::Task<std::shared_ptr<LearningCourse::Common::LearningCourse>> load =
      ResourceManager::Instance()->LoadAssetAsync<LearningCourse::Common::LearningCourse>(COURSE_ADDRESS);
  std::shared_ptr<LearningCourse::Common::LearningCourse> course = co_await load;
  // The model can be destroyed while the asset loads, so the Ref is tested again before the result
  // is stored.
  if (self) self->learningCourse_ = std::move(course);
}

engine::Task<> Model_KivoKit::LoadChapterProgress(engine::Ref<Model_KivoKit> self) {
  if (!self) co_return;
  // Copied before the first await: the later requests and the error text need the id even if the
  // model has gone by then.
  const int courseId = self->COURSE_ID;
  LearningCourseApiRequest request;
  // A guest's copy is fetched and stored before it is read; a failure here fails the opening.
  if (UserManager::Instance()->CurrentUser().IsAnonymous() && !request.IsLocalStepDataInitialized(courseId)) {
    engine::Task<> seeding = request.CreateNewLocalChapterData(courseId);
    co_await seeding;
  }
  try {
    engine::Task<std::optional<std::vector<LearningCourse::Common::ChapterDTO>>> chapters =
        request.GetChaptersData(courseId);
    std::optional<std::vector<LearningCourse::Common::ChapterDTO>> list = co_await chapters;
    // A missing list is thrown so that it ends in the same log line and toast as a failed request.
    if (!list) throw std::runtime_error("no chapters are stored for course " + std::to_string(courseId));
    if (self) self->chapterApiDataList_ = std::move(list);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("The kit course's chapters did not load: ") + e.what());
    UtilMethod::ShowToast(UtilMethod::GetLocalizedText("message_load_failed"), TOAST_CODE::ERROR);
  }
}

void Controller_KivoKit::Initialize() {
  Page_KivoKit* page = page_KivoKit.Get();
  if (!page) return;
  engine::Ref<Controller_KivoKit> self(this);
  // Turns a member function into a callback that does nothing once the controller is gone, since
  // the page keeps these callbacks.
  auto route = [self](void (Controller_KivoKit::*operation)()) {
    return [self, operation] {
      if (self) (self.Get()->*operation)();
    };
  };
  page->OnClickBack = route(&Controller_KivoKit::OnClickBack);
  page->OnClickMore = route(&Controller_KivoKit::OnClickMore);
  page->OnClickSmartCar = route(&Controller_KivoKit::OnClickSmartCar);
  page->OnClickMoodLamp = route(&Controller_KivoKit::OnClickMoodLamp);
}

void Controller_KivoKit::OnOpen(const engine::Args&) {
  // The viewed event is the success callback: a failed course load sends none, while a failed
  // chapter request still does because LoadChapterProgress catches it.
  UIManager::Instance()->OpenLoading(
      LoadData(model_KivoKit), [] { AnalyticsManager::Instance()->SendEventLog(VIEWED_EVENT); }, nullptr);
}

engine::Task<> Controller_KivoKit::LoadData(engine::Ref<Model_KivoKit> model) {
  if (!model) throw std::runtime_error("The kit list has no model");
  engine::Task<> course = Model_KivoKit::LoadKivoKitCourse(model);
  // Awaited before the chapters are asked for, so a failing course asset costs no chapter request.
  co_await course;
  engine::Task<> chapters = Model_KivoKit::LoadChapterProgress(model);
  co_await chapters;
}

void Controller_KivoKit::OnClickBack() {
  // Popups go first, so none is left over the page that appears when this one closes.
  UIManager::Instance()->CloseAllPopups();
  UIManager::Instance()->CloseFrame(false);
}

void Controller_KivoKit::OnClickMoodLamp() {
  Model_KivoKit* model = model_KivoKit.Get();
  if (!model) return;
  // Without a chapter list an empty Box takes its place, which keeps the atlas at position 2 and
  // lets the course page tell a missing list from an empty one.
  engine::Box chapters = model->chapterApiDataList() ? engine::Box(*model->chapterApiDataList()) : engine::Box();
  UIManager::Instance()
      ->OpenPageWithLoadingAsync(Enum::LOADING_TYPE::TEK, FRAME_KEY::PAGE_KIVO_KIT_CONTENT,
                                 engine::Args{model->learningCourse(), chapters, model->adImageAtlas})
      .Forget();
}

void Controller_KivoKit::OnClickSmartCar() {
  UtilMethod::ShowToast(UtilMethod::GetLocalizedText("text_service_in_preparation"), TOAST_CODE::INFO);
  AnalyticsManager::Instance()->SendEventLog(PREPARING_EVENT);
}

void Controller_KivoKit::OnClickMore() {
  // Opening the catalogue is the completion, so it waits until the labelled assets are on the
  // device.
  CheckResourceDownload(EXPLORING_LABEL, [] {
    UIManager::Instance()->OpenPageWithLoadingAsync(Enum::LOADING_TYPE::TEK, FRAME_KEY::PAGE_EXPLORING_MAIN, {}).Forget();
  }).Forget();
}

engine::Task<> Controller_KivoKit::CheckResourceDownload(std::string label, std::function<void()> completion) {
  // The lobby's check ends silently on a failing size query; here the learner learns that nothing opens.
  return Controller_LobbyStart::CheckResourceDownload(std::move(label), std::move(completion), [] {
    UtilMethod::ShowToast(UtilMethod::GetLocalizedText("message_load_failed"), TOAST_CODE::ERROR);
  });
}

}  // namespace KIVO
