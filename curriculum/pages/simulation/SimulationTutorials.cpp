/*
 * Links the six contents of the simulation guide and the button inside each, and sends the
 * buttons' clicks to the step tutorial's shared OnClickNext.
 */
#include "curriculum/pages/simulation/SimulationTutorials.h"

#include <cstddef>

#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"

namespace Curriculum {

void SubPage_SimulationAndGuideTutorial::Initialize() {
  LinkContents(CONTENTS);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    KIVO::GameObjectExtension::LinkComponent(transform(), BUTTONS[i], buttons[i]);
    KIVO::BindClick(buttons[i].Get(), static_cast<StepTutorialPage*>(this), &StepTutorialPage::OnClickNext);
  }
}

}  // namespace Curriculum
