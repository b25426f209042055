/*
 * Implements the template helpers, each working on components of its own object or its children.
 * The move animator works in two stages: Awake fixes the base position and the screen scale, then
 * Start turns the configured moves into one sequence through GetTween. The image helpers act only
 * when called and do nothing if the image is missing.
 */
#include "app/ui/effects/Animations.h"

#include "platform/camera/Camera.h"
#include "platform/core/device/Screen.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/canvas/Layout.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

void LoadingAnimationController::Awake() { loadingAnimator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>()); }

void LoadingCamera::Start() {
  auto* camera = GetComponent<engine::Camera>();
  const float width = static_cast<float>(engine::Screen::width());
  if (!camera || width <= 0) return;
  // At 1024x768 the factor is 12288 / 9216 = 1.333, so a field of view of 60 becomes 80.
  camera->fieldOfView *= (16 * static_cast<float>(engine::Screen::height())) / (9 * width);
}

// ---- SimpleMoveAnimator ----

void SimpleMoveAnimator::Awake() {
  // Read once: if Target moves later, the animation keeps the old base position.
  if (Target) targetPosition = Target->position();
  // Has to precede the initial placement and Start's tweens, which use it. On a 960-pixel-wide
  // screen it is 0.5, so an InitDelta of 100 shifts by 50.
  screenScaleDelta = static_cast<float>(engine::Screen::width()) / 1920;
  if (IsInitPosition) transform()->SetPosition(targetPosition + InitDelta * screenScaleDelta);
}

void SimpleMoveAnimator::Start() {
  engine::Sequence sequence = engine::Sequence::Create();
  // A fade of zero duration to alpha 1 makes the image opaque before the first move.
  if (auto* image = GetComponentInChildren<engine::Image>()) sequence.Append(engine::tween::Fade(image, 1, 0));
  // Deltas do not add up: x deltas of 10 and then 20 end at base + 20, not base + 30.
  for (const MoveTweenDetail& detail : TweenDetails) sequence.Append(GetTween(detail));
  sequence.SetLoops(repeatCount);
  sequence_ = sequence;
}

engine::Tween SimpleMoveAnimator::GetTween(const MoveTweenDetail& detail) {
  if (detail.moveType == MOVE_TYPE::LOCAL)
    return engine::tween::LocalMove(transform(), targetPosition + detail.delta, detail.time).SetEase(detail.ease);
  return engine::tween::Move(transform(), targetPosition + detail.delta * screenScaleDelta, detail.time)
      .SetEase(detail.ease);
}

void SimpleMoveAnimator::Fields(engine::FieldVisitor& v) {
  v.Field("Target", Target);
  v.Field("repeatCount", repeatCount);
  v.Field("IsInitPosition", IsInitPosition);
  v.Field("InitDelta", InitDelta);
  v.Field("TweenDetails", TweenDetails);
}

// ---- GrayScale, ImageAspectRatio ----

void GrayScale::ApplyToImageGrayScale(std::shared_ptr<engine::Material> material) {
  if (auto* image = GetComponent<engine::Image>()) image->material = std::move(material);
}

void GrayScale::UnApplyToImageGrayScale() {
  if (auto* image = GetComponent<engine::Image>()) image->material = nullptr;
}

void ImageAspectRatio::SetInsideLayoutGroupImageHeightByWidth() {
  auto* image = GetComponent<engine::Image>();
  if (!image || !image->sprite) return;
  const engine::Rect& rect = image->sprite->rect;
  if (rect.width <= 0 || rect.height <= 0) return;  // no ratio to follow
  const float aspect = rect.width / rect.height;
  if (auto* fitter = GetComponent<engine::AspectRatioFitter>()) fitter->aspectRatio = aspect;
  // A 400x200 sprite has aspect 2, so a fixedWidth of 800 gives a preferred height of 400.
  if (auto* element = GetComponent<engine::LayoutElement>()) element->preferredHeight = fixedWidth / aspect;
}

}  // namespace KIVO
