/*
 * Ties the back button to the page's OnClickBack action, which the controller fills only when a
 * page of the right type is set.
 */
#include "accounts/settings/PrivacyPolicy.h"

#include "accounts/title/ViewActions.h"
#include "app/framework/UIManager.h"
#include "app/util/GameObjectExtension.h"

namespace KIVO {

void Page_PrivacyPolicy::Initialize() {
  Accounts::BindButton(this, BACK_BUTTON_PATH, btn_back, &Page_PrivacyPolicy::OnClickBack);
}

void Controller_PrivacyPolicy::Initialize() {
  if (page_PrivacyPolicy) page_PrivacyPolicy->OnClickBack = [] { UIManager::Instance()->CloseFrame(false); };
}

}  // namespace KIVO
