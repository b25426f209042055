#include "accounts/settings/PrivacyPolicy.h"

#include "app/framework/UIManager.h"
#include "app/util/GameObjectExtension.h"

namespace KIVO {

void Page_PrivacyPolicy::Initialize() {
  GameObjectExtension::LinkComponent(transform(), BACK_BUTTON_PATH, btn_back);
  engine::Ref<Page_PrivacyPolicy> self(this);
  if (btn_back)
    btn_back->onClick.AddListener([self] {
      if (self && self->OnClickBack) self->OnClickBack();
    });
}

void Controller_PrivacyPolicy::Initialize() {
  if (page_PrivacyPolicy) page_PrivacyPolicy->OnClickBack = [] { UIManager::Instance()->CloseFrame(false); };
}

}  // namespace KIVO
