// The mission done page PAGE_LEARNING_COURSE_DONE, opened by the coding simulation page's "frame"
// message with [mission id, practice id, isExploring] while that page's web view, hidden, stays alive
// beneath. Done records the mission's completion (one POST) and leads back to the coding mission page;
// Save presses the web app's own completion button; Back shows the editor again. A guest gets the
// sign-in popup instead. While a completion runs, Done and Save are ignored, and its success road
// runs at most once per visit.
#pragma once

#include <functional>
#include <string>

#include "app/common/Enum.h"
#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/kit/button/CustomButton.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/web/WebView.h"

namespace LearningCourse {

class Page_LearningCourseDone : public KIVO::Frame {
 public:
  engine::Ref<DesignSystem::CustomButton> btn_back;  // "btn_back"
  engine::Ref<DesignSystem::CustomButton> btn_save;  // "Buttons/btn_save"
  engine::Ref<DesignSystem::CustomButton> btn_done;  // "Buttons/btn_done"
  std::function<void()> OnClickBack;
  std::function<void()> OnClickSave;
  std::function<void()> OnClickDone;

  void Initialize() override;
  void DeActivateButtonSave();
};

class Model_LearningCourseDone : public KIVO::Model {
 public:
  void Initialize() override {}
  // POST "/user/practices/{p}/arduino-basic-missions/{m}/complete?userId={uid}" without fields; the
  // reply's HTTP status, 0 without a reply.
  engine::Task<KIVO::Enum::KIVO_API_STATUS_CODE> PostCodingLectureComplete(int practiceId, int missionId);
};

class Controller_LearningCourseDone : public KIVO::Controller {
 public:
  static constexpr const char* SAVE_SCRIPT = "document.getElementById(\"complete-button\").click();";
  static constexpr const char* DONE_EVENT = "viewed_learningDone";

  int missionId = 0;
  int practiceId = 0;
  bool isExploring = false;

  Page_LearningCourseDone* page_LearningCourseDone() const { return page_.Get(); }
  Model_LearningCourseDone* model_LearningCourseDone() const { return model_.Get(); }
  KIVO::Frame* GetFrame() const override { return page_.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  KIVO::Model* GetModel() const override { return model_.Get(); }
  void SetModel(KIVO::Model* model) override;

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}

  void OnClickBack();
  void OnClickSave();
  engine::Task<> OnClickDone();
  void CheckApiStatusCode(KIVO::Enum::KIVO_API_STATUS_CODE status);
  void OnWebViewMessageReceived(engine::web::WebView* view, const engine::web::Message& message);
  static void OpenSignInPopup();
  bool isRequesting() const { return isRequesting_; }

 private:
  engine::Ref<Page_LearningCourseDone> page_;
  engine::Ref<Model_LearningCourseDone> model_;
  bool isRequesting_ = false;
  bool hasLeft_ = false;
};

}  // namespace LearningCourse
