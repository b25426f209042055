// The customer-service page (PAGE_CUSTOMER_SERVICE): one button that opens a prepared support mail
// in the mail app, with the device's model and operating system in its body; back closes the page.
#pragma once

#include <functional>
#include <string>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace KIVO {

class Page_CustomerService : public Frame {
 public:
  engine::Ref<DesignSystem::CustomButton> btn_back, btn_sendEmail;
  std::function<void()> OnClickBack, OnClickSendEmail;
  void Initialize() override;
};

class Controller_CustomerService : public Controller {
 public:
  engine::Ref<Page_CustomerService> page_CustomerService;
  Frame* GetFrame() const override { return page_CustomerService.Get(); }
  void SetFrame(Frame* frame) override {
    page_CustomerService = engine::Ref<Page_CustomerService>(dynamic_cast<Page_CustomerService*>(frame));
  }
  void Initialize() override;
  void OnOpen(const engine::Args&) override {}
  void OnClose() override {}
  void OnClickSendEmail();

  // URL escaping with a blank as "+", then every "+" as "%20" (a "+" of the text is "%2B" by then).
  static std::string EscapeURL(const std::string& text);
  // "mailto:<support>?subject=…&body=…".
  static std::string MailAddress();
};

}  // namespace KIVO
