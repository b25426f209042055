// The privacy-policy page: a fixed text and a back button that closes it without a refresh. It has
// no key in the screen registry, so nothing in the app opens it.
#pragma once

#include <functional>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/ui/widgets/Button.h"

namespace KIVO {

class Page_PrivacyPolicy : public Frame {
 public:
  static constexpr const char* BACK_BUTTON_PATH = "TopNavBar/Layout_Title/BackButtonContainer/Btn_ic_circle";
  engine::Ref<engine::Button> btn_back;
  std::function<void()> OnClickBack;
  void Initialize() override;
};

class Controller_PrivacyPolicy : public Controller {
 public:
  engine::Ref<Page_PrivacyPolicy> page_PrivacyPolicy;

  Frame* GetFrame() const override { return page_PrivacyPolicy.Get(); }
  void SetFrame(Frame* frame) override {
    page_PrivacyPolicy = engine::Ref<Page_PrivacyPolicy>(dynamic_cast<Page_PrivacyPolicy*>(frame));
  }

  void Initialize() override;
  void OnOpen(const engine::Args&) override {}
  void OnClose() override {}
};

}  // namespace KIVO
