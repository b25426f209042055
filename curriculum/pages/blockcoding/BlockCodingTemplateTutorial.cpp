#include "curriculum/pages/blockcoding/BlockCodingTemplateTutorial.h"

#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"

namespace Curriculum {

void SubPage_BlockCodingTemplateTutorial::Initialize() {
  TutorialContents.clear();
  for (const char* name : CONTENTS) {
    engine::Ref<engine::GameObject> content;
    KIVO::GameObjectExtension::LinkGameObject(transform(), name, content);
    TutorialContents.push_back(content);
  }
  KIVO::GameObjectExtension::LinkComponent(transform(), "Button_Next", button_next);
  KIVO::BindClick(button_next.Get(), static_cast<StepTutorialPage*>(this), &StepTutorialPage::OnClickNext);
}

}  // namespace Curriculum
