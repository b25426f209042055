// What the block tests open under POPUP_MODULE_INFORMATION (71) in place of the curriculum's module
// information popup, which this library does not link: it opens with [title, message, picture], shows
// the two texts and a copy of the picture, and its close button closes it.
#pragma once

#include <functional>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

class Popup_ModuleInformationStandIn : public Frame {
 public:
  std::function<void()> OnClickClose;
  engine::Ref<Typography> text_moduleName;         // "Window/Header/Text_Title"
  engine::Ref<Typography> text_moduleInformation;  // "Window/Body/Text_Information"
  engine::Ref<engine::Image> image_moduleImage;    // "Window/Body/Image_Module"
  engine::Ref<DesignSystem::CustomButton> button_close;  // "Window/Button_Close"

  void Initialize() override;
};

class Controller_ModuleInformationStandIn : public Controller {
 public:
  engine::Ref<Popup_ModuleInformationStandIn> popup_ModuleInformationStandIn;

  Frame* GetFrame() const override { return popup_ModuleInformationStandIn.Get(); }
  void SetFrame(Frame* frame) override { popup_ModuleInformationStandIn = dynamic_cast<Popup_ModuleInformationStandIn*>(frame); }
  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
};

// Puts the stand-in ("blocks/pictures/Popup_ModuleInformationStandIn") under key 71 until the next
// engine::Loop::Reset; a screen manager that already read the frame list is made anew.
void UseModuleInformationStandIn();

KIVO_COMPONENT(Popup_ModuleInformationStandIn);
KIVO_COMPONENT(Controller_ModuleInformationStandIn);

}  // namespace KIVO
