/*
 * Links the tutorial's contents and its next button by name, and ties the button's click to the
 * base page's OnClickNext member.
 */
#include "curriculum/pages/blockcoding/BlockCodingTemplateTutorial.h"

#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"

namespace Curriculum {

void SubPage_BlockCodingTemplateTutorial::Initialize() {
  LinkContents(CONTENTS);
  KIVO::GameObjectExtension::LinkComponent(transform(), "Button_Next", button_next);
  KIVO::BindClick(button_next.Get(), static_cast<StepTutorialPage*>(this), &StepTutorialPage::OnClickNext);
}

}  // namespace Curriculum
