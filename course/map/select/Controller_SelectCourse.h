// The course selection's controller (no model): shows the current course's panel, stores a new choice
// under "SelectedCourseId" and opens the course map with it behind the NILO overlay. Opened over a
// course map, it hands the new map an action that drops the old one once the new one has loaded.
#pragma once

#include "app/common/LearningCourseEnum.h"
#include "app/framework/Controller.h"
#include "course/map/select/Page_SelectCourse.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace LearningCourse {

class Controller_SelectCourse : public KIVO::Controller {
 public:
  static constexpr const char* SELECTED_COURSE_KEY = "SelectedCourseId";
  static constexpr const char* VIEWED_EVENT = "viewed_selectCourse";

  Common::LearningCourseEnum currentCourseId = Common::LearningCourseEnum::NONE_SELECTED;

  Page_SelectCourse* page_SelectCourse() const { return page_.Get(); }
  KIVO::Frame* GetFrame() const override { return page_.Get(); }
  void SetFrame(KIVO::Frame* frame) override;

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}

  void OnClickBack();
  void OnClickPanelToggle(bool state);

 private:
  engine::Ref<Page_SelectCourse> page_;
};

}  // namespace LearningCourse
