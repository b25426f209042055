// The curriculum popups: the leave alert POPUP_CURRICULUM_ALERT (88), the tutorial container
// POPUP_CURRICULUM_UNIT_TUTORIAL (89), whose child i is the tutorial of CURRICULUM_TEMPLATE_TUTORIAL
// value i, and the coach mark Popup_CurriculumGuide, which no key opens.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/common/Enum.h"
#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/kit/button/CustomButton.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/text/Text.h"

namespace Curriculum {

class Popup_CurriculumAlert : public KIVO::Frame {
 public:
  std::function<void()> OnClickOK;
  std::function<void()> OnClickCancle;

  engine::Ref<DesignSystem::CustomButton> button_OK;      // "Window/Buttons/Button_OK"
  engine::Ref<DesignSystem::CustomButton> button_Cancle;  // "Window/Buttons/Button_Cancle"
  engine::Ref<engine::Image> image_Icon;                  // "Window/Image_Icon"
  engine::Ref<engine::Text> text_Description;             // "Window/Text_Description"
  engine::Ref<engine::Text> text_OK;                      // "Window/Buttons/Button_OK/Image_Background/Text"
  engine::Ref<engine::Text> text_Cancle;                  // "Window/Buttons/Button_Cancle/Image_Background/Text"
  std::shared_ptr<engine::Sprite> submittedSprite;        // set on the template
  std::shared_ptr<engine::Sprite> unSubmittedSprite;      // the icon's own sprite

  void Fields(engine::FieldVisitor& v) override;
  void Initialize() override;
};

// [0] note handed in (bool), [1] message, [2] OK action, [3] cancel action, [4] OK label, [5] cancel
// label. The popup never closes itself: its actions decide.
class Controller_CurriculumAlert : public KIVO::Controller {
 public:
  KIVO::Frame* GetFrame() const override { return popup_.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}

 private:
  engine::Ref<Popup_CurriculumAlert> popup_;
  std::function<void()> ok_, cancel_;
};

class Popup_CurriculumUnitTutorial : public KIVO::Frame {
 public:
  void Initialize() override {}
};

// [CURRICULUM_TEMPLATE_TUTORIAL value, also a plain int]: shows that child alone, opened with the
// completion action; a value outside the enumeration or a child that is no screen ends at once.
class Controller_CurriculumUnitTutorial : public KIVO::Controller {
 public:
  KIVO::Frame* GetFrame() const override { return popup_.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  void Initialize() override {}
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  // Every child off, then the popup closes and the screen below is refreshed.
  void OnCompleteTutorial();

 private:
  engine::Ref<Popup_CurriculumUnitTutorial> popup_;
};

class Popup_CurriculumGuide : public KIVO::Frame {
 public:
  std::function<void()> OnClickNext;
  std::function<void()> OnClickBackground;
  engine::Ref<engine::Text> text_Message;                     // "Window/Text_Message"
  engine::Ref<DesignSystem::CustomButton> button_Next;        // "Window/Button_Next"
  engine::Ref<DesignSystem::CustomButton> button_Background;  // "Button_Background"
  void Initialize() override;
};

class Model_CurriculumGuide : public KIVO::Model {
 public:
  std::vector<std::string> Messages;
  void Initialize() override {}
};

// [0] messages or none, [1] the control to highlight (a Ref<GameObject>) or none, [2] shouldGetEvent.
class Controller_CurriculumGuide : public KIVO::Controller {
 public:
  int32_t currentTextIndex = 0;
  bool shouldGetEvent = false;

  KIVO::Frame* GetFrame() const override { return popup_.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  KIVO::Model* GetModel() const override { return model_.Get(); }
  void SetModel(KIVO::Model* model) override;
  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnClickNext();
  void OnClickBackground();

  engine::GameObject* highlight() const { return highlight_.Get(); }

 private:
  void ShowMessage();
  void PlaceHighlight(engine::GameObject* target);

  engine::Ref<Popup_CurriculumGuide> popup_;
  engine::Ref<Model_CurriculumGuide> model_;
  engine::Ref<engine::GameObject> highlight_;
};

}  // namespace Curriculum
