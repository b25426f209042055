// The mission tutorial page, child 2 (BLOCK_CODING_MSSION) of the curriculum tutorial popup: one page
// whose "Button_Next" runs the completion action it was opened with.
#pragma once

#include <functional>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"

namespace LearningCourse {

class SubPage_BlockCodingMissionTutorial : public KIVO::Frame {
 public:
  std::function<void()> OnClickNext;
  engine::Ref<DesignSystem::CustomButton> button_next;  // "Button_Next"
  void Initialize() override;
};

class Controller_BlockCodingMissionTutorial : public KIVO::Controller {
 public:
  std::function<void()> OnComplete;

  KIVO::Frame* GetFrame() const override { return subPage_CircuitTemplateTutorial.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  void Initialize() override;
  // [completion action]; another element counts as none.
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnClickNext();

 private:
  engine::Ref<SubPage_BlockCodingMissionTutorial> subPage_CircuitTemplateTutorial;
};

KIVO_COMPONENT(SubPage_BlockCodingMissionTutorial);
KIVO_COMPONENT(Controller_BlockCodingMissionTutorial);

}  // namespace LearningCourse
