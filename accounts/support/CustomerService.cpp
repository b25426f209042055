/*
 * Connects the support page's back and e-mail buttons and builds the "mailto:" link that the
 * e-mail button opens. The link carries a localised subject and a body ending in the device model
 * and system, both escaped.
 */
#include "accounts/support/CustomerService.h"

#include "accounts/title/SignInRoad.h"
#include "app/network/AppConfig.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "platform/core/device/Application.h"
#include "platform/net/UrlEncoding.h"

namespace KIVO {

void Page_CustomerService::Initialize() {
  GameObjectExtension::LinkComponent(transform(), "btn_back", btn_back);
  GameObjectExtension::LinkComponent(transform(), "btn_sendEmail", btn_sendEmail);
  BindClick(btn_back.Get(), this, &Page_CustomerService::OnClickBack);
  BindClick(btn_sendEmail.Get(), this, &Page_CustomerService::OnClickSendEmail);
}

void Controller_CustomerService::Initialize() {
  Page_CustomerService* page = page_CustomerService.Get();
  if (!page) return;
  engine::Ref<Controller_CustomerService> self(this);
  page->OnClickBack = [self] {
    if (self) Accounts::CloseOwnFrame(self->GetFrame(), false);
  };
  page->OnClickSendEmail = [self] {
    if (self) self->OnClickSendEmail();
  };
}

std::string Controller_CustomerService::EscapeURL(const std::string& text) {
  std::string escaped = engine::net::EscapeURL(text);
  std::string out;
  // Turns "a+b", the escaped form of "a b", into "a%20b", because a mailto link takes "+" as a
  // literal plus sign.
  for (char c : escaped) out += c == '+' ? std::string("%20") : std::string(1, c);
  return out;
}

// Subject and body are escaped separately and the separators added afterwards, so an "&" or line
// break in a text cannot split the link. Built at each click, it uses the language of that moment.
std::string Controller_CustomerService::MailAddress() {
  std::string subject = UtilMethod::GetLocalizedText("message_popup_ask");
  std::string body = UtilMethod::GetLocalizedText("message_send_email_guide") +
                     "\n\r\n\r\n\r\n\r________\n\rDevice Model : " + engine::SystemInfo::deviceModel() +
                     "\n\rDevice OS : " + engine::SystemInfo::operatingSystem() + "\n\r________";
  return "mailto:" + AppConfig::Current()->supportMailAddress + "?subject=" + EscapeURL(subject) + "&body=" + EscapeURL(body);
}

void Controller_CustomerService::OnClickSendEmail() { engine::Application::OpenURL(MailAddress()); }

}  // namespace KIVO
