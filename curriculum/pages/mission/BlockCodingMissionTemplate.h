// The block-coding mission page ("block_coding_mission"): a slide show of built-in pictures with a
// localised explanation each. Next steps forward; on the last slide Reset replaces Next, and reaching
// it reports completion. The mission tutorial opens over the page the first time it is shown on a device.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/kit/button/CustomButton.h"
#include "curriculum/player/data/CurriculumTemplateData.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/values/Box.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/text/Text.h"

namespace Curriculum {

class SubPage_BlockCodingMissionTemplate : public KIVO::Frame {
 public:
  std::function<void()> OnClickNext;
  std::function<void()> OnClickPrevious;
  std::function<void()> OnClickReset;

  engine::Ref<DesignSystem::CustomButton> button_Next;   // "Button_Next"
  engine::Ref<DesignSystem::CustomButton> button_Prev;   // "Button_Prev"
  engine::Ref<DesignSystem::CustomButton> button_Reset;  // "Button_Reset"
  engine::Ref<engine::Image> image_Circuit;              // "Image_Circuit"
  engine::Ref<engine::Text> typography_Message;          // "Window_Description/Typography_Message"

  void Initialize() override;
  void SetImage(std::shared_ptr<engine::Sprite> sprite);
  void SetMessage(const std::string& text);
  void ShowNextButton() { ShowOnly(button_Next); }
  void ShowPreviousButton() { ShowOnly(button_Prev); }
  void ShowResetButton() { ShowOnly(button_Reset); }

 private:
  void ShowOnly(const engine::Ref<DesignSystem::CustomButton>& shown);
};

class Model_BlockCodingMissionTemplate : public KIVO::Model {
 public:
  static constexpr const char* TUTORIAL_KEY = "complete_block_coding_mission_template_tutorial";

  std::shared_ptr<const BlockCodingMissionTemplateData> TemplateData;
  std::vector<std::shared_ptr<engine::Sprite>> Sprites;  // none for a path without a built-in picture
  std::vector<std::string> Messages;
  bool ShouldShowTutorial = false;

  int DataCount() const { return TemplateData ? static_cast<int>(TemplateData->explains.size()) : 0; }

  void Initialize() override;
  void LoadImages();
  void LocalizeMessages();
  void SaveTutorialCompleteData();
};

class Controller_BlockCodingMissionTemplate : public KIVO::Controller {
 public:
  int32_t currentIndex = 0;
  engine::Box::BoolAction OnCompleted;

  KIVO::Frame* GetFrame() const override { return view_.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  KIVO::Model* GetModel() const override { return model_.Get(); }
  void SetModel(KIVO::Model* model) override;

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnRefresh() override;
  void OnClickNext();
  void OnClickPrevious();
  void OnClickReset();

 private:
  void SetImageAndMessage();
  void ReportIfLast();

  engine::Ref<SubPage_BlockCodingMissionTemplate> view_;
  engine::Ref<Model_BlockCodingMissionTemplate> model_;
};

}  // namespace Curriculum
