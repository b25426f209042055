/*
 * Links a page's contents by child name and switches them so that at most the one at a given index
 * shows.
 */
#include "curriculum/player/popups/StepTutorial.h"

#include "app/util/GameObjectExtension.h"

namespace Curriculum {

void StepTutorialPage::ShowContent(int index) {
  for (int i = 0; i < static_cast<int>(TutorialContents.size()); ++i)
    if (engine::GameObject* content = TutorialContents[i].Get()) content->SetActive(i == index);
}

void StepTutorialPage::LinkContents(std::span<const char* const> names) {
  TutorialContents.clear();
  for (const char* name : names) {
    engine::Ref<engine::GameObject> content;
    KIVO::GameObjectExtension::LinkGameObject(transform(), name, content);
    // Pushed even if the link left it empty, so step numbers keep matching the names.
    TutorialContents.push_back(content);
  }
}

}  // namespace Curriculum
