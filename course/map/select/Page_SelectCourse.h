// The course selection page PAGE_SELECT_COURSE: a toggle between the block-coding course (on) and the
// C-language course (off), each choice panel with a highlighted and a plain look, and back. The
// lobby opens it as a page before a course is chosen; the course map opens it as a popup over itself.
// The widgets are assigned on the template; the controller sets the actions.
#pragma once

#include <functional>

#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/ui/widgets/Toggle.h"

namespace LearningCourse {

class Page_SelectCourse : public KIVO::Frame {
 public:
  std::function<void()> OnClickBack;
  std::function<void(bool)> OnClickPanelToggle;

  engine::Ref<DesignSystem::CustomButton> btn_back;
  engine::Ref<engine::Toggle> toggle_blockCoding;  // on: block coding, off: C language
  engine::Ref<engine::GameObject> gmo_blockCodingHighlighted;
  engine::Ref<engine::GameObject> gmo_blockCodingUnhighlighted;
  engine::Ref<engine::GameObject> gmo_cLanguageHighlighted;
  engine::Ref<engine::GameObject> gmo_cLanguageUnhighlighted;

  void Fields(engine::FieldVisitor& v) override;
  void Initialize() override;

  // The block panel looks highlighted when state is true, the C panel when it is false.
  void SetPanelToggle(bool state);
};

}  // namespace LearningCourse
