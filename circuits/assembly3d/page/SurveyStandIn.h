// A stand-in for POPUP_SURVEY until the accounts subsystem's survey lands and replaces it: it reads
// the three entries it is opened with [survey id (none: 1), title, completion action or none], shows
// the title, and its submit button closes all popups and runs the completion action. No answer is sent.
#pragma once

#include <functional>
#include <string>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/ui/text/Text.h"

namespace KIVO {

class Popup_Survey : public Frame {
 public:
  std::function<void()> OnClickSubmit;
  engine::Ref<DesignSystem::CustomButton> btn_submit;
  engine::Ref<engine::Text> txt_title;
  void Initialize() override;
  void SetTitle(const std::string& title);
};

class Controller_Survey : public Controller {
 public:
  int surveyId = 1;
  std::string title;
  std::function<void()> onComplete;

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnClickSubmit();
};

KIVO_COMPONENT(Popup_Survey);
KIVO_COMPONENT(Controller_Survey);

}  // namespace KIVO
