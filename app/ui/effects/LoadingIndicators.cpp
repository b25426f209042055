/*
 * Advances a spinner, a row of dots and a sprite cycle from Update. Each adds the frame time to
 * its timer, acts once the timer exceeds its interval, and then resets it to zero, so a long frame
 * still gives a single step. The enable and disable hooks switch a flag that Update checks first.
 */
#include "app/ui/effects/LoadingIndicators.h"

#include "app/util/GameObjectExtension.h"
#include "platform/core/loop/Time.h"

namespace KIVO {

// ---- LoadingCircle ----

void LoadingCircle::Update() {
  if (!nowLoading) return;
  timer += engine::Time::deltaTime();
  // With frames of 0.04 s and a rotateTime of 0.1, the step comes on the third frame, at 0.12.
  if (timer <= rotateTime) return;
  if (!cachedTransform) cachedTransform = engine::Ref<engine::Transform>(transform());
  cachedTransform->Rotate(engine::Vector3(0, 0, rotateAngle));
  timer = 0;
}

void LoadingCircle::Fields(engine::FieldVisitor& v) {
  v.Field("rotateAngle", rotateAngle);
  v.Field("rotateTime", rotateTime);
}

// ---- LoadingText ----

void LoadingText::Awake() {
  text_message = engine::Ref<engine::Text>(GetComponent<engine::Text>());
  GameObjectExtension::LinkComponent(transform(), "Text_Dots", text_dots);
}

void LoadingText::OnDisable() {
  nowLoading = false;
  // Only the message is cleared; the dots and their count stay in step for the next enable, while
  // the message has to be set again.
  if (text_message) text_message->text.clear();
}

void LoadingText::Update() {
  if (!nowLoading) return;
  messageTimer += engine::Time::deltaTime();
  if (messageTimer <= messageChangeTime) return;
  // Counts 1, 2, 3, 0. Appending one dot works only while the text already holds the previous
  // count, so text and dotCount must change together.
  dotCount = (dotCount + 1) % 4;
  if (text_dots) {
    if (dotCount == 0)
      text_dots->text.clear();
    else
      text_dots->text += ".";
  }
  messageTimer = 0;
}

void LoadingText::SetMessage(const std::string& message) {
  if (text_message) text_message->text = message;
}

void LoadingText::Fields(engine::FieldVisitor& v) { v.Field("messageChangeTime", messageChangeTime); }

// ---- BlinkImage ----

void BlinkImage::Awake() { image_blink = engine::Ref<engine::Image>(GetComponent<engine::Image>()); }

void BlinkImage::OnEnable() {
  // Shows the first sprite but keeps currentIndex: if it was 1 of three sprites, the next step
  // shows index 2.
  if (image_blink && !blinkSprites.empty()) image_blink->sprite = blinkSprites.front();
  isLoading = true;
}

void BlinkImage::Update() {
  if (!isLoading) return;
  timer += engine::Time::deltaTime();
  if (timer <= blinkTime) return;
  NextImage();
  timer = 0;
}

void BlinkImage::NextImage() {
  if (blinkSprites.empty()) return;  // nothing to show, and no division by zero
  currentIndex = (currentIndex + 1) % static_cast<int>(blinkSprites.size());
  if (image_blink) image_blink->sprite = blinkSprites[static_cast<size_t>(currentIndex)];
}

void BlinkImage::StopLoading() {
  // The last sprite stays up until the component is enabled again; currentIndex is not moved to
  // it.
  if (image_blink && !blinkSprites.empty()) image_blink->sprite = blinkSprites.back();
  isLoading = false;
}

void BlinkImage::Fields(engine::FieldVisitor& v) {
  v.Field("blinkSprites", blinkSprites);
  v.Field("blinkTime", blinkTime);
}

}  // namespace KIVO
