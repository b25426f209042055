/*
 * Binds a level card's child widgets and paints its lock state and stars; it also sets the chapter
 * heading's text. The card forwards button clicks to OnClickCard, which its creator assigns later.
 * Setters skip widgets that are not bound.
 */
#include "games/tintabel/level/TintabelLevelCard.h"

#include "app/util/GameObjectExtension.h"
#include "platform/core/objects/GameObject.h"

namespace KIVO {

void TintabelLevelCard::Awake() {
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "Button_Card", button_card);
  GameObjectExtension::LinkComponent(root, "Button_Card/Image_Egloo/Text_Level", text_level);
  GameObjectExtension::LinkComponent(root, "Button_Card/Image_Egloo", image_egloo);
  GameObjectExtension::LinkComponent(root, "StarContainer/Star1", starImageArray[0]);
  GameObjectExtension::LinkComponent(root, "StarContainer/Star2", starImageArray[1]);
  GameObjectExtension::LinkComponent(root, "StarContainer/Star3", starImageArray[2]);
  GameObjectExtension::LinkGameObject(root, "Button_Card/Image_Egloo/Icon_Lock", lockObject);
  if (DesignSystem::CustomButton* button = button_card.Get()) {
    engine::Ref<TintabelLevelCard> self(this);
    button->onClick.AddListener([self] {
      // OnClickCard is still empty while Awake runs, so it is read at the click and not copied
      // here.
      if (self && self->OnClickCard) self->OnClickCard();
    });
  }
}

void TintabelLevelCard::SetLevelText(const std::string& text) {
  if (Typography* label = text_level.Get()) label->text = text;
}

// Also clears the stars, so a caller that wants earned ones shown must call ShowStarResult
// afterwards.
void TintabelLevelCard::SetActiveLevelCard(bool isActive) {
  if (DesignSystem::CustomButton* button = button_card.Get()) button->SetInteractable(isActive);
  if (engine::Image* egloo = image_egloo.Get()) egloo->color = isActive ? engine::Color::white : DARK_COLOR;
  if (engine::GameObject* lock = lockObject.Get()) lock->SetActive(!isActive);
  if (Typography* label = text_level.Get()) label->gameObject()->SetActive(isActive);
  for (const engine::Ref<engine::Image>& star : starImageArray)
    if (engine::Image* image = star.Get()) image->sprite = inactiveStarSprite;
}

// Stars fill from the left: 2 lights the first two, 0 or less lights none, and 3 or more lights
// the whole row.
void TintabelLevelCard::ShowStarResult(int starNum) {
  for (int k = 0; k < static_cast<int>(starImageArray.size()); ++k)
    if (engine::Image* image = starImageArray[static_cast<size_t>(k)].Get())
      image->sprite = k < starNum ? activeStarSprite : inactiveStarSprite;
}

// The label comes from the template's fields, so unlike the card this class looks up no child
// paths.
void TintabelPlacard::SetChapterText(const std::string& text) {
  if (Typography* label = text_chapter.Get()) label->text = text;
}

}  // namespace KIVO
