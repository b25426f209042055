// One entry of the unit player's section menu: the icon, the label and the check mark of one section,
// drawn larger and in coral pink while the section holds the page shown.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/ui/graphics/Graphic.h"

namespace Curriculum {

class CurriculumMenuButton : public engine::Behaviour {
 public:
  static constexpr engine::Vector2 NORMAL_RECT{432, 84};
  static constexpr engine::Vector2 CURRENT_MENU_RECT_SCALE{1.08f, 1.14f};

  std::function<void()> OnClickMenu;

  engine::Ref<engine::Image> image_MenuIcon;         // "Image_MenuIcon"
  engine::Ref<engine::Image> image_Checkmark;        // "Image_Checkmark"
  engine::Ref<engine::GameObject> image_Background;  // "Image_Background"
  engine::Ref<KIVO::Typography> text;                // "Text"
  engine::Ref<engine::Image> image;                  // the entry's own body
  engine::Ref<DesignSystem::CustomButton> button;

  void Awake() override;

  void SetButtonSprite(std::shared_ptr<engine::Sprite> sprite);
  void SetButtonName(const std::string& name);
  void SetMenuButton(std::shared_ptr<engine::Sprite> sprite, const std::string& name);
  void SetMenuButtonCompleteState(bool done);
  void SetButtonState(bool current);
};

}  // namespace Curriculum
