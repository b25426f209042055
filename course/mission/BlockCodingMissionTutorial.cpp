/*
 * Finds the page's button by name, then binds its click to OnClickNext, so the link must come
 * first.
 */
#include "course/mission/BlockCodingMissionTutorial.h"

#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"

namespace LearningCourse {

void OneButtonTutorialPage::Initialize() {
  KIVO::GameObjectExtension::LinkComponent(transform(), "Button_Next", button_next);
  KIVO::BindClick(button_next.Get(), this, &OneButtonTutorialPage::OnClickNext);
}

}  // namespace LearningCourse
