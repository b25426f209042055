/*
 * Wires a tutorial popup for tests: the view links its button and text, then the controller gives
 * the button its closing action and shows which tutorial was asked for.
 */
#include "device/testing/TutorialStandIn.h"

#include <string>

#include "app/framework/UIManager.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"

namespace KIVO {

void Popup_TutorialStandIn::Initialize() {
  GameObjectExtension::LinkComponent(transform(), "Window/btn_close", btn_close);
  GameObjectExtension::LinkComponent(transform(), "Window/txt_tutorial", txt_tutorial);
  BindClick(btn_close.Get(), this, &Popup_TutorialStandIn::OnClickClose);
}

void Controller_TutorialStandIn::Initialize() {
  SetCommonActions();
  if (Popup_TutorialStandIn* popup = popup_TutorialStandIn.Get())
    popup->OnClickClose = [] { UIManager::Instance()->CloseFrame(false); };
}

void Controller_TutorialStandIn::OnOpen(const engine::Args& objects) {
  tutorial = EnumArgOf<Enum::CURRICULUM_TEMPLATE_TUTORIAL>(objects, 0);
  Popup_TutorialStandIn* popup = popup_TutorialStandIn.Get();
  // A tutorial with value 3 shows as "tutorial 3"; without a tutorial argument the text is
  // cleared.
  if (popup && popup->txt_tutorial)
    popup->txt_tutorial->text = tutorial ? "tutorial " + std::to_string(static_cast<int>(*tutorial)) : "";
}

}  // namespace KIVO
