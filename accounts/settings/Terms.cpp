/*
 * The popup's argument picks one of two title and content pairs, which the model fetches as
 * localized text on each opening. Both labels are written only after the type is recognized, so an
 * unknown type never leaves a mixed pair.
 */
#include "accounts/settings/Terms.h"

#include "accounts/title/ViewActions.h"
#include "app/framework/UIManager.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "platform/core/log/Log.h"

namespace KIVO {

void Popup_Terms::Initialize() {
  Accounts::BindButton(this, "Window/btn_close", btn_close, &Popup_Terms::onClickClose);
  GameObjectExtension::LinkComponent(transform(), "Window/txt_title", txt_title);
  GameObjectExtension::LinkComponent(transform(), "Window/txt_content", txt_content);
}

std::string Model_Terms::TitleTermsOfUse() const { return UtilMethod::GetLocalizedText("title_terms_of_use"); }
std::string Model_Terms::ContentTermsOfUse() const {
  // The two parts are separate entries of the language pack; their order here is the reading
  // order.
  return UtilMethod::GetLocalizedText("text_terms_of_use_001") + "\n" + UtilMethod::GetLocalizedText("text_terms_of_use_002");
}
std::string Model_Terms::TitlePrivacyPolicy() const { return UtilMethod::GetLocalizedText("title_privacy_policy"); }
std::string Model_Terms::ContentPrivacyPolicy() const {
  return UtilMethod::GetLocalizedText("text_privacy_policy_001") + "\n" +
         UtilMethod::GetLocalizedText("text_privacy_policy_002");
}

void Controller_Terms::Initialize() {
  if (popup_Terms) popup_Terms->onClickClose = [] { UIManager::Instance()->CloseFrame(false); };
}

void Controller_Terms::OnOpen(const engine::Args& objects) {
  Popup_Terms* popup = popup_Terms.Get();
  Model_Terms* texts = model_Terms.Get();
  if (!popup || !texts) return;
  // A missing argument becomes an empty string, which matches neither type and ends in the last
  // branch.
  std::string type = ArgOf<std::string>(objects, 0).value_or("");
  std::string title, content;
  if (type == "terms") {
    title = texts->TitleTermsOfUse();
    content = texts->ContentTermsOfUse();
  } else if (type == "privacy") {
    title = texts->TitlePrivacyPolicy();
    content = texts->ContentPrivacyPolicy();
  } else {
    engine::Log::Info("not found type");
    // Leaves before the labels are touched, so they keep the texts they already had.
    return;
  }
  if (popup->txt_title) popup->txt_title->text = title;
  if (popup->txt_content) popup->txt_content->text = content;
}

}  // namespace KIVO
