/*
 * Holds what the step cards share: title, thumbnail, progress outline, tap and the creation of a
 * card from a step's template. Awake subscribes to language changes and, unless a kind opts out,
 * wires the button; OnDestroy drops the subscription. The title is kept as a key so that it can be
 * translated again, and the tap goes through OnClickCard, which others may replace at any time.
 */
#include "course/map/cards/LearningCourseStepCard.h"

#include <cmath>

#include "app/ui/palette/KIVOColor.h"
#include "app/util/UtilMethod.h"
#include "platform/core/device/Screen.h"
#include "platform/core/device/Vibration.h"
#include "platform/device/i18n/Localization.h"
#include "platform/templates/Instantiate.h"
#include "platform/tween/TweenTargets.h"

namespace LearningCourse {

using KIVO::KIVOColor;
using LEARNING_STEP_PROGRAM = KIVO::Enum::LEARNING_STEP_PROGRAM;

// A screen of 1080 by 1920 pixels at 400 dpi has a diagonal of about 2203 pixels, which gives
// roughly 5.5 inches.
float ScreenDiagonalInches() {
  const double w = engine::Screen::width(), h = engine::Screen::height();
  const double dpi = engine::Screen::dpi();
  if (dpi <= 0) return 0;  // an unknown density counts as a phone
  return static_cast<float>(std::sqrt(w * w + h * h) / dpi);
}

void LearningCourseStepCard::Fields(engine::FieldVisitor& v) {
  v.Field("progress", progress);
  v.Field("img_thumbnail", img_thumbnail);
  v.Field("txt_title", txt_title);
  v.Field("btn_card", btn_card);
  v.Field("img_hexagonLine", img_hexagonLine);
  v.Field("img_hexagonLineProgress", img_hexagonLineProgress);
  v.Field("titleLocalizationKey", titleLocalizationKey);
}

void LearningCourseStepCard::Awake() {
  engine::Ref<LearningCourseStepCard> self(this);
  languageListener_ = engine::Localization::onLanguageChanged.AddListener([self] {
    if (self && self->txt_title) self->txt_title->text = KIVO::UtilMethod::GetLocalizedText(self->titleLocalizationKey);
  });
  if (WiresCardOnAwake()) SetCardButtonAction();
  OnAwake();
}

void LearningCourseStepCard::OnDestroy() { engine::Localization::onLanguageChanged.RemoveListener(languageListener_); }

void LearningCourseStepCard::SetCardThumbnail(std::shared_ptr<engine::Sprite> picture) {
  if (img_thumbnail) img_thumbnail->sprite = std::move(picture);
}

void LearningCourseStepCard::SetProgress(float value) {
  progress = value;
  if (img_hexagonLineProgress) img_hexagonLineProgress->SetFillAmount(value);
}

// The key is stored even without a title widget; the language listener reads it to translate the
// title again.
void LearningCourseStepCard::SetCardTitle(const std::string& key) {
  if (txt_title) txt_title->text = KIVO::UtilMethod::GetLocalizedText(key);
  titleLocalizationKey = key;
}

void LearningCourseStepCard::SetCardThumbnailColor(engine::Color color) {
  if (img_thumbnail) img_thumbnail->color = color;
}

// Only MASTER gets the primary colours; any other program falls to the danger and warning pair.
void LearningCourseStepCard::SetColorHexagon(LEARNING_STEP_PROGRAM program) {
  const bool master = program == LEARNING_STEP_PROGRAM::MASTER;
  if (img_hexagonLine) img_hexagonLine->color = master ? KIVOColor::primary_100() : KIVOColor::danger_100();
  if (img_hexagonLineProgress) img_hexagonLineProgress->color = master ? KIVOColor::primary_500() : KIVOColor::warning_500();
}

void LearningCourseStepCard::SetCardButtonAction() {
  // The flag keeps a second call from adding a second listener, which would run the action twice
  // per tap. It is not set while btn_card is missing, so a later call can still wire the card.
  if (cardWired_ || !btn_card) return;
  cardWired_ = true;
  engine::Ref<LearningCourseStepCard> self(this);
  btn_card->onClick.AddListener([self] {
    if (self && self->OnClickCard) self->OnClickCard();
  });
}

// Without the progress image nothing happens at all, so onFull does not run either. A target of
// 0.75 ends with the vibration alone, a target of 1 also runs onFull.
void LearningCourseStepCard::SetCardProgressAnimation(float target, float duration, std::function<void()> onFull) {
  if (!img_hexagonLineProgress) return;
  engine::tween::FillAmount(img_hexagonLineProgress.Get(), target, duration).OnComplete([target, onFull = std::move(onFull)] {
    engine::Vibration::Vibrate(40);
    if (target >= 1 && onFull) onFull();
  });
}

}  // namespace LearningCourse

namespace LearningCourse::Common {

::LearningCourse::LearningCourseStepCard* LearningCourseStep::CreateStepCard(engine::Transform* cardParent) const {
  // A missing template, a failed copy and a copy without a step card component all give null,
  // which the course map logs and keeps as an empty place.
  if (!stepCard) return nullptr;
  engine::GameObject* object = engine::Instantiate(*stepCard, cardParent);
  return object ? object->GetComponent<::LearningCourse::LearningCourseStepCard>() : nullptr;
}

}  // namespace LearningCourse::Common
