#include "curriculum/player/popups/StepTutorial.h"

namespace Curriculum {

void StepTutorialPage::ShowContent(int index) {
  for (int i = 0; i < static_cast<int>(TutorialContents.size()); ++i)
    if (engine::GameObject* content = TutorialContents[i].Get()) content->SetActive(i == index);
}

}  // namespace Curriculum
