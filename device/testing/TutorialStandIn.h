// What the device tests open under POPUP_CURRICULUM_UNIT_TUTORIAL (89) in place of the curriculum's
// tutorial container, which the device library does not link: it opens with
// [CURRICULUM_TEMPLATE_TUTORIAL value], keeps which tutorial was asked for, and its close button closes it.
#pragma once

#include <functional>
#include <optional>

#include "app/common/Enum.h"
#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"

namespace KIVO {

class Popup_TutorialStandIn : public Frame {
 public:
  std::function<void()> OnClickClose;
  engine::Ref<DesignSystem::CustomButton> btn_close;
  engine::Ref<Typography> txt_tutorial;

  void Initialize() override;
};

class Controller_TutorialStandIn : public Controller {
 public:
  std::optional<Enum::CURRICULUM_TEMPLATE_TUTORIAL> tutorial;
  engine::Ref<Popup_TutorialStandIn> popup_TutorialStandIn;

  Frame* GetFrame() const override { return popup_TutorialStandIn.Get(); }
  void SetFrame(Frame* frame) override { popup_TutorialStandIn = dynamic_cast<Popup_TutorialStandIn*>(frame); }
  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
};

KIVO_COMPONENT(Popup_TutorialStandIn);
KIVO_COMPONENT(Controller_TutorialStandIn);

}  // namespace KIVO
