// The controllers of the C chapter pages, opened with [the chapter's CLanguageStep] behind the Nilo
// overlay. The load reads the chapter's lessons, loads the lesson card template and builds one card
// per server lesson; each refresh reads the lessons again for the completion marks only. The tablet
// page keeps the screen in landscape; the phone page turns it to portrait while it is shown and back
// to landscape under the loading popup when it leaves (not when the lesson page covers it).
#pragma once

#include <memory>

#include "app/framework/Controller.h"
#include "app/ui/kit/layout/SafeArea.h"
#include "course/clang/Model_ChapterDetail.h"
#include "course/clang/Page_ChapterDetail.h"
#include "course/data/LearningCourseAssets.h"
#include "platform/core/device/Screen.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Fields.h"

namespace LearningCourse {

class Controller_ChapterDetail : public KIVO::Controller {
 public:
  static constexpr const char* VIEWED_EVENT = "viewed_learningStepContents";

  std::shared_ptr<Common::CLanguageStep> stepData;

  Page_ChapterDetail* page_ChapterDetail() const { return page_.Get(); }
  Model_ChapterDetail* model_ChapterDetail() const { return model_.Get(); }
  KIVO::Frame* GetFrame() const override { return page_.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  KIVO::Model* GetModel() const override { return model_.Get(); }
  void SetModel(KIVO::Model* model) override;

  void Initialize() override;
  // [step]: the title, then the load handed to the overlay (no completion or failure action).
  void OnOpen(const engine::Args& args) override;
  engine::Task<> LoadData();
  void CreateCards();
  // The page's orientation, then the marks from a fresh lessons read (not awaited).
  void OnRefresh() override;
  engine::Task<> CheckLessonComplete();
  virtual void OnClickBack();
  void OnClose() override {}
  // Both open the kit shop's product page in the browser.
  void OnClickKitPurchase();
  void OnClickAd();

 protected:
  virtual engine::ScreenOrientation PageOrientation() const { return engine::ScreenOrientation::LANDSCAPE_LEFT; }
  // The phone page's steps of the load: before the lessons read, after the cards, at the end.
  virtual void OnLoadStarting() {}
  virtual void OnCardsCreated(size_t) {}
  virtual void OnLoadEnding() {}

  engine::Ref<Page_ChapterDetail> page_;
  engine::Ref<Model_ChapterDetail> model_;
};

class Controller_ChapterDetailPt : public Controller_ChapterDetail, public engine::Serializable {
 public:
  engine::Ref<KIVO::SafeArea> safeArea;

  Page_ChapterDetailPt* page_ChapterDetailPt() const { return dynamic_cast<Page_ChapterDetailPt*>(page_.Get()); }
  Model_ChapterDetailPt* model_ChapterDetailPt() const { return dynamic_cast<Model_ChapterDetailPt*>(model_.Get()); }
  void SetFrame(KIVO::Frame* frame) override;
  void SetModel(KIVO::Model* model) override;

  void OnClickBack() override;
  // Only when the page itself leaves (a back, a failed load), not when the lesson page covers it:
  // landscape under the Nilo loading popup, which then closes without refreshing the page beneath;
  // a failure toasts and still turns to landscape.
  void OnClose() override;

  void Fields(engine::FieldVisitor& v) override { v.Field("safeArea", safeArea); }

 protected:
  engine::ScreenOrientation PageOrientation() const override { return engine::ScreenOrientation::PORTRAIT; }
  void OnLoadStarting() override;
  void OnCardsCreated(size_t lessonCount) override;
  void OnLoadEnding() override;
};

}  // namespace LearningCourse
