// The quiz tutorial page, child 6 (QUIZ) of the curriculum tutorial popup: one page whose
// "Button_Next" runs the completion action it was opened with.
#pragma once

#include <functional>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"

namespace Curriculum {

class SubPage_QuizTemplateTutorial : public KIVO::Frame {
 public:
  std::function<void()> OnClickNext;
  engine::Ref<DesignSystem::CustomButton> button_next;  // "Button_Next"
  void Initialize() override;
};

class Controller_QuizTemplateTutorial : public KIVO::Controller {
 public:
  std::function<void()> OnComplete;

  KIVO::Frame* GetFrame() const override { return subPage_QuizTemplateTutorial.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  void Initialize() override;
  // [completion action]; another element counts as none.
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnClickNext();

 private:
  engine::Ref<SubPage_QuizTemplateTutorial> subPage_QuizTemplateTutorial;
};

KIVO_COMPONENT(SubPage_QuizTemplateTutorial);
KIVO_COMPONENT(Controller_QuizTemplateTutorial);

}  // namespace Curriculum
