#include "curriculum/pages/simulation/SimulationTutorials.h"

#include <cstddef>

#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"

namespace Curriculum {

void SubPage_SimulationAndGuideTutorial::Initialize() {
  TutorialContents.clear();
  for (const char* name : CONTENTS) {
    engine::Ref<engine::GameObject> content;
    KIVO::GameObjectExtension::LinkGameObject(transform(), name, content);
    TutorialContents.push_back(content);
  }
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    KIVO::GameObjectExtension::LinkComponent(transform(), BUTTONS[i], buttons[i]);
    KIVO::BindClick(buttons[i].Get(), static_cast<StepTutorialPage*>(this), &StepTutorialPage::OnClickNext);
  }
}

}  // namespace Curriculum
