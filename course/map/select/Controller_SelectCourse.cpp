#include "course/map/select/Controller_SelectCourse.h"

#include "app/cloud/AnalyticsManager.h"
#include "app/framework/FrameKey.h"
#include "app/framework/UIManager.h"
#include "platform/device/prefs/Prefs.h"

namespace LearningCourse {

using Common::LearningCourseEnum;

void Controller_SelectCourse::SetFrame(KIVO::Frame* frame) {
  page_ = engine::Ref<Page_SelectCourse>(dynamic_cast<Page_SelectCourse*>(frame));
}

void Controller_SelectCourse::Initialize() {
  Page_SelectCourse* page = page_.Get();
  if (!page) return;
  engine::Ref<Controller_SelectCourse> self(this);
  page->OnClickBack = [self] {
    if (self) self->OnClickBack();
  };
  page->OnClickPanelToggle = [self](bool state) {
    if (self) self->OnClickPanelToggle(state);
  };
}

void Controller_SelectCourse::OnOpen(const engine::Args& objects) {
  // The lobby's plain int 0 is no course value: it gives NONE_SELECTED too.
  currentCourseId = objects.Get<LearningCourseEnum>(0).value_or(LearningCourseEnum::NONE_SELECTED);
  Page_SelectCourse* page = page_.Get();
  if (page && (currentCourseId == LearningCourseEnum::NONE_SELECTED ||
               currentCourseId == LearningCourseEnum::BLOCK_CODING || currentCourseId == LearningCourseEnum::C_LANGUAGE)) {
    const bool block = currentCourseId != LearningCourseEnum::C_LANGUAGE;
    page->SetPanelToggle(block);
    // Only a change of the toggle chooses: starting it on the current course (on for block coding,
    // off otherwise) lets a tap choose the other one, and from the lobby the first tap the block
    // course, the highlighted one.
    if (page->toggle_blockCoding) page->toggle_blockCoding->SetIsOnWithoutNotify(currentCourseId == LearningCourseEnum::BLOCK_CODING);
  }
  KIVO::AnalyticsManager::Instance()->SendEventLog(VIEWED_EVENT);
}

void Controller_SelectCourse::OnClickBack() { KIVO::UIManager::Instance()->CloseFrame(false); }

void Controller_SelectCourse::OnClickPanelToggle(bool state) {
  if (Page_SelectCourse* page = page_.Get()) page->SetPanelToggle(state);
  const LearningCourseEnum course = state ? LearningCourseEnum::BLOCK_CODING : LearningCourseEnum::C_LANGUAGE;
  engine::Prefs::SetInt(SELECTED_COURSE_KEY, static_cast<int>(course));
  engine::Box closePrevious;
  if (currentCourseId != LearningCourseEnum::NONE_SELECTED)
    closePrevious = engine::Box(engine::Box::Action([] { KIVO::UIManager::Instance()->ClosePrevFrame(); }));
  KIVO::UIManager::Instance()
      ->OpenPageWithLoadingAsync(KIVO::Enum::LOADING_TYPE::NILO, KIVO::FRAME_KEY::PAGE_LEARNING_COURSE,
                                 engine::Args{course, closePrevious})
      .Forget();
}

}  // namespace LearningCourse
