/*
 * Links the guide popup's two buttons and gives them their actions. Initialize binds the buttons
 * to the popup's handler members, and OnOpen fills those members each time the popup opens.
 */
#include "accounts/support/BlitzoraGuide.h"

#include "accounts/title/SignInRoad.h"
#include "app/network/AppConfig.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "platform/core/device/Application.h"

namespace KIVO {

void Popup_BlitzoraGuide::Initialize() {
  GameObjectExtension::LinkComponent(transform(), "Window/btn_close", btn_close);
  GameObjectExtension::LinkComponent(transform(), "Window/btn_partcipate", btn_partcipate);
  BindClick(btn_close.Get(), this, &Popup_BlitzoraGuide::OnClickClose);
  BindClick(btn_partcipate.Get(), this, &Popup_BlitzoraGuide::OnClickPartcipate);
}

void Controller_BlitzoraGuide::OnOpen(const engine::Args&) {
  Popup_BlitzoraGuide* popup = popup_BlitzoraGuide.Get();
  if (!popup) return;
  engine::Ref<Controller_BlitzoraGuide> self(this);
  popup->OnClickClose = [self] {
    if (self) Accounts::CloseOwnFrame(self->GetFrame(), false);
  };
  // The address is read from the configuration at the click, so it is the one then current.
  popup->OnClickPartcipate = [] { engine::Application::OpenURL(AppConfig::Current()->eventSiteUrl); };
}

}  // namespace KIVO
