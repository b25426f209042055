// ModuleItem: bindings, the state's look and the label.
#include "blocks/board/pictures/ModuleItem.h"

#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"

namespace KIVO {

// Runs one part button: it binds the picture, label and click, and shows the button's state
// through opacity. Initialize comes first, since the look and label setters skip parts that are
// not bound. Changing currentModuleState alone alters nothing on screen; SetModuleItem has to
// follow it.
const engine::Color ModuleItem::ACTIVE_TEXT_COLOR = engine::Color::FromBytes(53, 42, 20, 180);
const engine::Color ModuleItem::DEACTIVE_TEXT_COLOR = engine::Color::FromBytes(53, 42, 20, 100);

void ModuleItem::Initialize() {
  // A second call would otherwise add a second listener and raise each click twice.
  if (initialized_) return;
  initialized_ = true;
  GameObjectExtension::LinkComponent(transform(), "Image", image_module);
  GameObjectExtension::LinkComponent(transform(), "TextAndButton/Kit Text", text_moduleName);
  button_module = GetComponent<DesignSystem::CustomButton>();
  if (DesignSystem::CustomButton* button = button_module.Get()) {
    engine::Ref<ModuleItem> self(this);
    button->onClick.AddListener([self] {
      // The index is read at click time, so it reflects the button's place in the list at that
      // moment.
      if (ModuleItem* item = self.Get()) item->OnClickModuleItem.Invoke(item->transform()->GetSiblingIndex());
    });
  }
}

void ModuleItem::SetModuleItem() {
  switch (currentModuleState) {
    case Enum::MODULE_STATE::INACTIVE:
      SetImageColorAlpha(INACTIVE_IMAGE_ALPHA);
      if (text_moduleName) text_moduleName->color = DEACTIVE_TEXT_COLOR;
      break;
    case Enum::MODULE_STATE::ACTIVE:
      SetImageColorAlpha(1);
      if (text_moduleName) text_moduleName->color = ACTIVE_TEXT_COLOR;
      break;
    default:
      break;
  }
}

void ModuleItem::SetImageColorAlpha(float value) {
  // Changes the alpha alone, so the picture keeps its tint.
  if (engine::Image* picture = image_module.Get()) picture->color.a = value;
}

void ModuleItem::SetCircuitModuleName() {
  std::string name = gameObject()->name;
  // The engine names copies "<name>(Clone)", without a space.
  for (size_t at = name.find("(Clone)"); at != std::string::npos; at = name.find("(Clone)")) name.erase(at, 7);
  if (text_moduleName) text_moduleName->text = UtilMethod::GetLocalizedText("title_module_" + name);
}

void ModuleItem::DeleteDraggingImage() {
  if (engine::Image* copy = image_draggedModuleItem.Get()) engine::Object::Destroy(copy->gameObject());
  // Clearing the reference makes a repeated call do nothing.
  image_draggedModuleItem.Reset();
}

void ModuleItem::DestroyDraggedImage() { DeleteDraggingImage(); }

}  // namespace KIVO
