// The C lesson done page: one triple in two templates, PAGE_LEARNING_COURSE_DONE_PT (phones) and
// PAGE_CLANG_LESSON_DONE (tablets), opened by the C lesson page with [lesson id, lesson title] after it
// destroyed its web view. Done records the lesson (one POST) and leaves the done and lesson pages; a
// guest leaves without a request. Every status but 201 shows a toast; 400, 401 and 404 keep the page,
// from which the device back key leaves as the guest does. While the request runs Done is ignored,
// and the way out runs at most once per visit.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/ads/AdMob.h"
#include "app/common/Enum.h"
#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"

namespace LearningCourse {

class Page_LearningCourseDonePt : public KIVO::Frame {
 public:
  static constexpr engine::Vector2 TABLET_BUTTON_SIZE{1272, 132};

  engine::Ref<KIVO::Typography> txt_title;           // "txt_title"
  engine::Ref<DesignSystem::CustomButton> btn_save;   // "Buttons/btn_save"
  engine::Ref<DesignSystem::CustomButton> btn_done;   // "Buttons/btn_done"
  engine::Ref<engine::RectTransform> rtr_save;        // the two buttons' rectangles
  engine::Ref<engine::RectTransform> rtr_done;
  engine::Ref<engine::GameObject> gmo_nilo;           // "Mascot/gmo_nilo"
  engine::Ref<engine::GameObject> gmo_tek;            // "Mascot/gmo_tek"
  std::function<void()> OnClickSave;
  std::function<void()> OnClickDone;

  void Initialize() override;
};

class Model_LearningCourseDonePt : public KIVO::Model {
 public:
  std::unique_ptr<KIVO::AdMobInterstitial> interstitialAd;

  void Initialize() override;
  // POST "/user/c-problems/lessons/{id}/progress" with {"complete": true}; the reply's HTTP status,
  // 0 without a reply.
  engine::Task<KIVO::Enum::KIVO_API_STATUS_CODE> PostCodingLectureComplete(int lessonId);
};

class Controller_LearningCourseDonePt : public KIVO::Controller {
 public:
  static constexpr const char* DONE_EVENT = "viewed_learningDone";
  static constexpr float TABLE_INCH = 7;

  int lessonId = 0;
  std::string lessonTitle;
  float deviceInch = 0;

  Page_LearningCourseDonePt* page_LearningCourseDonePt() const { return page_.Get(); }
  Model_LearningCourseDonePt* model_LearningCourseDonePt() const { return model_.Get(); }
  KIVO::Frame* GetFrame() const override { return page_.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  KIVO::Model* GetModel() const override { return model_.Get(); }
  void SetModel(KIVO::Model* model) override;

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}

  engine::Task<> OnClickDone();
  void CheckApiStatusCode(KIVO::Enum::KIVO_API_STATUS_CODE status);
  bool isRequesting() const { return isRequesting_; }

 private:
  // The web view destroyed, then the done page and the lesson page closed without refresh.
  void Leave();

  engine::Ref<Page_LearningCourseDonePt> page_;
  engine::Ref<Model_LearningCourseDonePt> model_;
  bool isRequesting_ = false;
  bool hasLeft_ = false;
};

}  // namespace LearningCourse
