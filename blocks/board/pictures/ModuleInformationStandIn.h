// Until the curriculum circuit page brings the module information popup, the least that the
// part-information buttons need under POPUP_MODULE_INFORMATION (71): it opens with [title, message,
// picture], shows the two texts and a copy of the picture, and its close button closes it.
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

class Popup_ModuleInformation : public Frame {
 public:
  std::function<void()> OnClickClose;
  engine::Ref<Typography> text_moduleName;         // "Window/Header/Text_Title"
  engine::Ref<Typography> text_moduleInformation;  // "Window/Body/Text_Information"
  engine::Ref<engine::Image> image_moduleImage;    // "Window/Body/Image_Module"
  engine::Ref<DesignSystem::CustomButton> button_close;  // "Window/Button_Close"

  void Initialize() override;
};

class Controller_ModuleInformation : public Controller {
 public:
  engine::Ref<Popup_ModuleInformation> popup_ModuleInformation;

  Frame* GetFrame() const override { return popup_ModuleInformation.Get(); }
  void SetFrame(Frame* frame) override { popup_ModuleInformation = dynamic_cast<Popup_ModuleInformation*>(frame); }
  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
};

KIVO_COMPONENT(Popup_ModuleInformation);
KIVO_COMPONENT(Controller_ModuleInformation);

}  // namespace KIVO
