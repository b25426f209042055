// The coding event's guide popup (no screen key; nothing opens it): close, and take part, which
// opens the event's web site in the browser.
#pragma once

#include <functional>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace KIVO {

class Popup_BlitzoraGuide : public Frame {
 public:
  engine::Ref<DesignSystem::CustomButton> btn_close, btn_partcipate;
  std::function<void()> OnClickClose, OnClickPartcipate;
  void Initialize() override;
};

class Controller_BlitzoraGuide : public Controller {
 public:
  engine::Ref<Popup_BlitzoraGuide> popup_BlitzoraGuide;
  Frame* GetFrame() const override { return popup_BlitzoraGuide.Get(); }
  void SetFrame(Frame* frame) override {
    popup_BlitzoraGuide = engine::Ref<Popup_BlitzoraGuide>(dynamic_cast<Popup_BlitzoraGuide*>(frame));
  }
  void Initialize() override {}
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
};

}  // namespace KIVO
