// The play help page PAGE_VOLTIAD_SIMULATION_HELP (61), opened as a popup over the play screen from
// its help button or by the first-play tutorial (with the tutorial overlay): Korean or English
// pictures by the current language. Back shows the editor again when opened from the coding tab.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace Voltiad {

class Page_VoltiadSimulationHelp : public KIVO::Frame {
 public:
  engine::Ref<::DesignSystem::CustomButton> btn_back, btn_tutorialDone;
  engine::Ref<KIVO::Typography> txt_title;
  std::vector<engine::Ref<engine::GameObject>> gmo_tutorialWindow, gmo_images_kor, gmo_images_eng;
  std::function<void()> OnClickBack, OnClickTutorialDone;

  void Initialize() override;
  void SetTitle(const std::string& text);
  void SetTutorialWindow(bool shown);
  void SetImageByLanguage(bool korean);
  void Fields(engine::FieldVisitor& v) override;
};

class Model_VoltiadSimulationHelp : public KIVO::Model {
 public:
  void Initialize() override {}
};

class Controller_VoltiadSimulationHelp : public KIVO::Controller {
 public:
  bool isCoding = false;

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnClickBack();
  void OnClickTutorialDone();
};

}  // namespace Voltiad
