/*
 * Passes a click on "Button_Next" to the action the page was opened with. The click reaches the
 * page's OnClickNext field, which the controller fills in Initialize, and from there OnComplete,
 * which OnOpen sets. SetFrame must run before Initialize, or the field stays empty.
 */
#include "curriculum/pages/quiz/QuizTemplateTutorial.h"

#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"

namespace Curriculum {

void SubPage_QuizTemplateTutorial::Initialize() {
  KIVO::GameObjectExtension::LinkComponent(transform(), "Button_Next", button_next);
  KIVO::BindClick(button_next.Get(), this, &SubPage_QuizTemplateTutorial::OnClickNext);
}

void Controller_QuizTemplateTutorial::SetFrame(KIVO::Frame* frame) {
  subPage_QuizTemplateTutorial =
      engine::Ref<SubPage_QuizTemplateTutorial>(dynamic_cast<SubPage_QuizTemplateTutorial*>(frame));
}

void Controller_QuizTemplateTutorial::Initialize() {
  SubPage_QuizTemplateTutorial* page = subPage_QuizTemplateTutorial.Get();
  if (!page) return;
  engine::Ref<Controller_QuizTemplateTutorial> self(this);
  page->OnClickNext = [self] {
    if (self) self->OnClickNext();
  };
}

void Controller_QuizTemplateTutorial::OnOpen(const engine::Args& objects) {
  // Without an action as argument 0 this becomes null, and a click does nothing.
  OnComplete = ArgOf<engine::Box::Action>(objects, 0).value_or(nullptr);
}

void Controller_QuizTemplateTutorial::OnClickNext() {
  if (OnComplete) OnComplete();
}

}  // namespace Curriculum
