// The module information stand-in: its bindings, texts, picture and close.
#include "blocks/board/pictures/ModuleInformationStandIn.h"

#include "app/framework/UIManager.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"

namespace KIVO {

// Fills a small popup from its opening arguments and closes it on request. The popup's Initialize
// finds the texts, picture and button, the controller's Initialize supplies the close action, and
// OnOpen writes the arguments into whichever parts were found.
void Popup_ModuleInformation::Initialize() {
  GameObjectExtension::LinkComponent(transform(), "Window/Header/Text_Title", text_moduleName);
  GameObjectExtension::LinkComponent(transform(), "Window/Body/Text_Information", text_moduleInformation);
  GameObjectExtension::LinkComponent(transform(), "Window/Body/Image_Module", image_moduleImage);
  GameObjectExtension::LinkComponent(transform(), "Window/Button_Close", button_close);
  // Passes the member itself, not its present value, as the controller assigns OnClickClose
  // separately.
  BindClick(button_close.Get(), this, &Popup_ModuleInformation::OnClickClose);
}

void Controller_ModuleInformation::Initialize() {
  SetCommonActions();
  if (Popup_ModuleInformation* popup = popup_ModuleInformation.Get())
    popup->OnClickClose = [] { UIManager::Instance()->CloseFrame(false); };
}

void Controller_ModuleInformation::OnOpen(const engine::Args& objects) {
  Popup_ModuleInformation* popup = popup_ModuleInformation.Get();
  if (!popup) return;
  // An argument without a value becomes empty text, so nothing from an earlier opening remains.
  if (popup->text_moduleName) popup->text_moduleName->text = ArgOf<std::string>(objects, 0).value_or("");
  if (popup->text_moduleInformation)
    popup->text_moduleInformation->text = ArgOf<std::string>(objects, 1).value_or("");
  engine::Image* picture = ObjectArgOf<engine::Image>(objects, 2);
  // Only the sprite is taken from the passed image; with no image the slot is cleared.
  if (popup->image_moduleImage) popup->image_moduleImage->sprite = picture ? picture->sprite : nullptr;
}

}  // namespace KIVO
