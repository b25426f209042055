#include "course/mission/BlockCodingMissionTutorial.h"

#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"

namespace LearningCourse {

void SubPage_BlockCodingMissionTutorial::Initialize() {
  KIVO::GameObjectExtension::LinkComponent(transform(), "Button_Next", button_next);
  KIVO::BindClick(button_next.Get(), this, &SubPage_BlockCodingMissionTutorial::OnClickNext);
}

void Controller_BlockCodingMissionTutorial::SetFrame(KIVO::Frame* frame) {
  subPage_CircuitTemplateTutorial =
      engine::Ref<SubPage_BlockCodingMissionTutorial>(dynamic_cast<SubPage_BlockCodingMissionTutorial*>(frame));
}

void Controller_BlockCodingMissionTutorial::Initialize() {
  SubPage_BlockCodingMissionTutorial* page = subPage_CircuitTemplateTutorial.Get();
  if (!page) return;
  engine::Ref<Controller_BlockCodingMissionTutorial> self(this);
  page->OnClickNext = [self] {
    if (self) self->OnClickNext();
  };
}

void Controller_BlockCodingMissionTutorial::OnOpen(const engine::Args& objects) {
  OnComplete = ArgOf<engine::Box::Action>(objects, 0).value_or(nullptr);
}

void Controller_BlockCodingMissionTutorial::OnClickNext() {
  if (OnComplete) OnComplete();
}

}  // namespace LearningCourse
