// The block-coding page's tutorial, child 3 (BLOCK_CODING) of the curriculum tutorial popup: six
// contents shown one at a time by one "Button_Next", from the first on each opening.
#pragma once

#include "app/ui/kit/button/CustomButton.h"
#include "curriculum/player/popups/StepTutorial.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"

namespace Curriculum {

class SubPage_BlockCodingTemplateTutorial : public StepTutorialPage {
 public:
  // In showing order.
  static constexpr const char* CONTENTS[] = {"ControlButtons", "PressAndHoldBlock", "SaveBlocksButton",
                                             "CodeButton",     "UploadButton",      "ProblemGuide"};
  engine::Ref<DesignSystem::CustomButton> button_next;  // "Button_Next"
  void Initialize() override;
};

class Controller_BlockCodingTemplateTutorial : public StepTutorialController<SubPage_BlockCodingTemplateTutorial> {
 public:
  Controller_BlockCodingTemplateTutorial() : StepTutorialController(true) {}
};

}  // namespace Curriculum
