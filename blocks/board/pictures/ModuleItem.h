// One part button of the assembler's list: its picture, its label ("title_module_" + the part's
// name) and its state's look. A click raises OnClickModuleItem with the button's sibling index.
#pragma once

#include "blocks/BlocksEnum.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/core/events/Event.h"
#include "platform/core/math/Color.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

class ModuleItem : public engine::Behaviour {
 public:
  static const engine::Color ACTIVE_TEXT_COLOR;
  static const engine::Color DEACTIVE_TEXT_COLOR;
  static constexpr float INACTIVE_IMAGE_ALPHA = 0.4f;

  // Nothing in the assembler raises the drag events; they are there for a drag-to-assemble gesture.
  engine::Event<> OnBeginDragModule;
  engine::Event<> OnEndDragModule;
  engine::Event<> OnAssemblingSucceeded;
  engine::Event<> OnAssemblingFailed;
  engine::Event<> OnModuleCreated;
  engine::Event<int> OnClickModuleItem;

  engine::Ref<engine::Image> image_module;                // "Image"
  engine::Ref<Typography> text_moduleName;                // "TextAndButton/Kit Text"
  engine::Ref<DesignSystem::CustomButton> button_module;  // on its own object
  Enum::MODULE_STATE currentModuleState = Enum::MODULE_STATE::ACTIVE;
  engine::Ref<engine::Image> image_draggedModuleItem;
  engine::Vector2 draggingOffSet;
  engine::Vector3 highlightScale = engine::Vector3::one;

  void Initialize();
  void SetModuleItem();
  void SetImageColorAlpha(float value);
  void SetCircuitModuleName();
  void DeleteDraggingImage();
  void DestroyDraggedImage();

 private:
  bool initialized_ = false;
};

}  // namespace KIVO
