// The course map PAGE_LEARNING_COURSE: a row of step cards under tr_stepContents (the view-more button
// is one of its children, kept last), the header with the course level and title, back and the
// course selection. The widgets are assigned on the template; the controller sets the actions.
#pragma once

#include <functional>

#include "app/common/LearningCourseEnum.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/ui/graphics/Graphic.h"

namespace LearningCourse {

class Page_LearningCourse : public KIVO::Frame {
 public:
  std::function<void()> OnClickBack;
  std::function<void()> OnClickSelectCourse;
  std::function<void()> OnClickViewMore;

  engine::Ref<engine::Transform> tr_stepContents;
  engine::Ref<engine::GameObject> gmo_courseReleased;
  engine::Ref<DesignSystem::CustomButton> button_back;
  engine::Ref<DesignSystem::CustomButton> button_selectCourse;
  engine::Ref<DesignSystem::CustomButton> button_viewMore;
  engine::Ref<engine::Image> img_courseLevel;
  engine::Ref<KIVO::Typography> txt_courseLevel;
  engine::Ref<KIVO::Typography> txt_courseTitle;

  engine::Transform* tr_StepContents() const { return tr_stepContents.Get(); }

  void Fields(engine::FieldVisitor& v) override;
  void Initialize() override;
  void SetPagebyCourseID(Common::LearningCourseEnum id);
  // Moves the view-more button after the cards.
  void SetLastSiblingBtnViewMore();
};

}  // namespace LearningCourse
