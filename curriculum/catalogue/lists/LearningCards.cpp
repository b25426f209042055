/*
 * Binds the widgets of the curriculum cards and fills them with titles, pictures and progress.
 * Awake looks the widgets up by child path, after which controllers push values through the
 * setters and assign the click callback. A setter whose widget was not found does nothing, so a
 * card with a missing child still shows the rest.
 */
#include "curriculum/catalogue/lists/LearningCards.h"

#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"

namespace Curriculum {

using KIVO::GameObjectExtension;

// A 320 by 180 sprite gives about 1.78. Zero or negative sides return 1, which avoids a division
// by zero and keeps a ratio of 0 away from the fitters.
float AspectRatioOf(const engine::Sprite* sprite) {
  if (!sprite || sprite->rect.height <= 0 || sprite->rect.width <= 0) return 1;
  return sprite->rect.width / sprite->rect.height;
}

// With "Area_Unit_Info" the title is sought at "Area_Unit_Info/Text_Title". The button is looked
// up on the card object itself, not below infoArea, and must be found before the click is bound to
// it.
void ProgressCard::Bind(const std::string& infoArea) {
  button_card = engine::Ref<DesignSystem::CustomButton>(gameObject()->GetComponent<DesignSystem::CustomButton>());
  GameObjectExtension::LinkComponent(transform(), infoArea + "/Text_Title", text_title);
  GameObjectExtension::LinkComponent(transform(), infoArea + "/Area_Progress/Slider_Progress", slider_progress);
  GameObjectExtension::LinkComponent(transform(), infoArea + "/Area_Progress/Text_Progress", text_progress);
  KIVO::BindClick(button_card.Get(), this, &ProgressCard::OnClickCard);
}

void ProgressCard::SetProjectTitle(const std::string& title) {
  if (text_title) text_title->text = title;
}

void ProgressCard::SetSliderMaxValue(int value) {
  if (slider_progress) slider_progress->maxValue = static_cast<float>(value);
}

void ProgressCard::SetSliderValue(int value) {
  if (slider_progress) slider_progress->SetValueWithoutNotify(static_cast<float>(value));
}

void ProgressCard::SetProgressText(const std::string& text) {
  if (text_progress) text_progress->text = text;
}

void LearningCurriculumCard::Awake() {
  Bind("Area_Curriculum_Info");
  GameObjectExtension::LinkComponent(transform(), "Area_Curriculum_Info/Image_Background", image_background);
  GameObjectExtension::LinkComponent(transform(), "Area_Curriculum_Info/Image_Thumbnail", image_thumbnail);
}

// Sets the sprite alone: unlike the unit card, this card has no fitter whose ratio would have to
// follow the picture.
void LearningCurriculumCard::SetCurriculumThumbnail(std::shared_ptr<engine::Sprite> sprite) {
  if (image_thumbnail) image_thumbnail->sprite = std::move(sprite);
}

void LearningUnitCard::Awake() {
  Bind("Area_Unit_Info");
  GameObjectExtension::LinkComponent(transform(), "ThumbnailMask/Image_Thumbnail", image_thumbnail);
  // Same path as the image: picture and fitter are two components of one object.
  GameObjectExtension::LinkComponent(transform(), "ThumbnailMask/Image_Thumbnail", thumbnailFitter);
}

void LearningUnitCard::SetProjectThumbnail(std::shared_ptr<engine::Sprite> sprite) {
  // The ratio is taken before the sprite is moved away. In the other order the pointer would be
  // empty here and every picture would get ratio 1.
  if (thumbnailFitter) thumbnailFitter->aspectRatio = AspectRatioOf(sprite.get());
  if (image_thumbnail) image_thumbnail->sprite = std::move(sprite);
}

void CurriculumUnitCard::Awake() {
  GameObjectExtension::LinkComponent(transform(), "Button_Unit", button_unit);
  GameObjectExtension::LinkComponent(transform(), "Text_Title", text_title);
  GameObjectExtension::LinkComponent(transform(), "Button_Unit/Image_UnitActive", image_unit);
  GameObjectExtension::LinkComponent(transform(), "Button_Unit/Image_UnitActive", imageFitter);
  GameObjectExtension::LinkGameObject(transform(), "Button_Unit/Image_UnitInactive", inactiveUnit);
  GameObjectExtension::LinkGameObject(transform(), "Button_Unit/Image_Cover/Image_Complete", image_complete);
  KIVO::BindClick(button_unit.Get(), this, &CurriculumUnitCard::OnClickCurriculumUnitCard);
}

void CurriculumUnitCard::SetTitle(const std::string& title) {
  if (text_title) text_title->text = title;
}

void CurriculumUnitCard::SetImage(std::shared_ptr<engine::Sprite> sprite) {
  if (image_unit) image_unit->sprite = std::move(sprite);
  // Runs after the assignment because it reads the sprite back from the image; called earlier, it
  // would use the proportions of the previous picture.
  SetImageAspectRatio();
}

void CurriculumUnitCard::SetImageAspectRatio() {
  // Without an image or a sprite the ratio falls back to 1, a square.
  if (imageFitter) imageFitter->aspectRatio = AspectRatioOf(image_unit ? image_unit->sprite.get() : nullptr);
}

void CurriculumUnitCard::SetCompleteState(bool complete) {
  if (image_complete) image_complete->SetActive(complete);
}

// Only deactivates the object, so the panel and its state remain for another opening.
void TabMenuPanel::Close() { gameObject()->SetActive(false); }

}  // namespace Curriculum
