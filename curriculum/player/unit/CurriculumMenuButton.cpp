/*
 * Draws one menu entry and passes its click on. Awake links the child objects by name, and the
 * setters then change icon, label, check mark and highlight through those links. The setters test
 * a link before using it, so an entry without one of the parts still shows the others.
 */
#include "curriculum/player/unit/CurriculumMenuButton.h"

#include <utility>

#include "app/ui/palette/KIVOColor.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/RectTransform.h"

namespace Curriculum {

using KIVO::GameObjectExtension;
using KIVO::KIVOColor;

void CurriculumMenuButton::Awake() {
  GameObjectExtension::LinkComponent(transform(), "Image_MenuIcon", image_MenuIcon);
  GameObjectExtension::LinkComponent(transform(), "Image_Checkmark", image_Checkmark);
  GameObjectExtension::LinkGameObject(transform(), "Image_Background", image_Background);
  GameObjectExtension::LinkComponent(transform(), "Text", text);
  image = engine::Ref<engine::Image>(gameObject()->GetComponent<engine::Image>());
  button = engine::Ref<DesignSystem::CustomButton>(gameObject()->GetComponent<DesignSystem::CustomButton>());
  // The member itself is passed, not its present value, because the controller assigns OnClickMenu
  // after the entry has been created.
  KIVO::BindClick(button.Get(), this, &CurriculumMenuButton::OnClickMenu);
}

void CurriculumMenuButton::SetButtonSprite(std::shared_ptr<engine::Sprite> sprite) {
  if (image_MenuIcon) image_MenuIcon->sprite = std::move(sprite);
}

void CurriculumMenuButton::SetButtonName(const std::string& name) {
  if (text) text->text = name;
}

void CurriculumMenuButton::SetMenuButton(std::shared_ptr<engine::Sprite> sprite, const std::string& name) {
  SetButtonSprite(std::move(sprite));
  SetButtonName(name);
}

void CurriculumMenuButton::SetMenuButtonCompleteState(bool done) {
  // The mark is recoloured, not hidden: an unfinished section keeps a grey one.
  if (image_Checkmark) image_Checkmark->color = done ? KIVOColor::success() : KIVOColor::grey_400();
}

void CurriculumMenuButton::SetButtonState(bool current) {
  if (image) image->color = current ? KIVOColor::coral_pink_50() : engine::Color::white;
  if (auto* rect = dynamic_cast<engine::RectTransform*>(transform())) {
    // The current entry grows through its size, from 432 x 84 to 466.56 x 95.76, so its children
    // are not scaled with it.
    rect->sizeDelta = current ? engine::Vector2(NORMAL_RECT.x * CURRENT_MENU_RECT_SCALE.x,
                                                NORMAL_RECT.y * CURRENT_MENU_RECT_SCALE.y)
                              : NORMAL_RECT;
    // Any scale left on the entry is reset when it returns to the normal size.
    if (!current) rect->SetLocalScale(engine::Vector3(1, 1, 1));
  }
  if (image_Background) image_Background->SetActive(!current);
  if (text) {
    text->color = current ? KIVOColor::coral_pink_300() : KIVOColor::grey_900();
    text->fontStyle = current ? engine::FontStyles::BOLD : engine::FontStyles::NORMAL;
  }
}

}  // namespace Curriculum
