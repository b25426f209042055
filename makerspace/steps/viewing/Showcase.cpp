/*
 * Three behaviours turn and stage a model. The controller parents a model under the rotation
 * object and writes it into targetContent, and the rotation object then turns that transform,
 * either a little per frame or in answer to drags. The flag canRotate gates only the idle spin in
 * Update: a press or a reset clears it, a delayed call after release sets it again. The staged
 * sequence runs as one coroutine whose handle is kept so it can be stopped or restarted.
 */
#include "makerspace/steps/viewing/Showcase.h"

#include <algorithm>

#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"
#include "platform/ui/events/EventData.h"
#include "platform/world/gestures/TouchService.h"

namespace KIVO {

using engine::Vector3;

namespace {
constexpr float DEGREES_FACTOR = 0.017453292f;  // kept from the authored feel of the drag
constexpr float DRAG_TURN_FACTOR = 10;
}  // namespace

void RotatableObject::OnDrag(engine::PointerEventData& eventData) {
  engine::Transform* target = objectTransform.Get();
  if (!target) return;
  if (engine::TouchService::GetFingers(true, false, 1).size() != 1) return;
  // With the default sensitivity of 10, a 10-pixel drag gives 10 * 10 * 0.01745, about 1.7
  // degrees. The turn goes about the model's own up axis, while the tilt below uses the fixed
  // world x axis.
  target->Rotate(target->up(), -sensitivity * eventData.delta.x * DEGREES_FACTOR, engine::Space::WORLD);
  target->Rotate(Vector3::right, sensitivity * eventData.delta.y * DEGREES_FACTOR, engine::Space::WORLD);
}

void RotatableObject::Fields(engine::FieldVisitor& v) {
  v.Field("objectTransform", objectTransform);
  v.Field("sensitivity", sensitivity);
}

engine::Transform* TargetContentRotation::Content() {
  // A live target is kept even when it is not child 0. SetTargetContent depends on this, because
  // the model it replaces can still be the first child until its destruction takes effect.
  if (!targetContent.Get() && transform()->childCount() > 0) targetContent = transform()->GetChild(0);
  return targetContent.Get();
}

void TargetContentRotation::OnAnimationEnd() { canRotate = true; }

void TargetContentRotation::SetContentRotation() { canRotate = true; }

void TargetContentRotation::ResetTargetState() {
  canRotate = false;
  // Drops a resume still waiting from OnPointerUp, which would otherwise set canRotate again after
  // the reset.
  CancelInvoke();
  if (engine::Transform* content = Content()) content->SetLocalRotation(engine::Quaternion::identity);
  gameObject()->SetActive(false);
}

void TargetContentRotation::Update() {
  if (!canRotate) return;
  if (engine::Transform* content = Content())
    content->Rotate(Vector3::up, rotationSpeed * engine::Time::deltaTime(), engine::Space::SELF);
}

void TargetContentRotation::OnDrag(engine::PointerEventData& eventData) {
  // At 60 frames per second a 6-pixel drag turns the content 6 * 10 / 60, that is one degree.
  if (engine::Transform* content = Content())
    content->Rotate(Vector3::up, -eventData.delta.x * DRAG_TURN_FACTOR * engine::Time::deltaTime(), engine::Space::SELF);
}

void TargetContentRotation::OnPointerDown(engine::PointerEventData&) {
  // A second press within the resume delay must cancel the earlier release, or the spin would
  // restart under the finger.
  CancelInvoke();
  canRotate = false;
}

void TargetContentRotation::OnPointerUp(engine::PointerEventData&) {
  Invoke([this] { canRotate = true; }, RESUME_SECONDS);
}

void TargetContentRotation::Fields(engine::FieldVisitor& v) {
  v.Field("rotationSpeed", rotationSpeed);
  v.Field("targetContent", targetContent);
  v.Field("canRotate", canRotate);
}

void KivoSpaceAnimationController::ShowContentAnimation() {
  // Ending the old run first keeps two routines from driving the same animators.
  StopContentAnimation();
  contentAnimationRoutine = StartCoroutine(PlayShowcase());
}

// The steps fall at 0, 1 and 1.2 seconds. Each reference is read again after a wait, since its
// object may be gone by then.
engine::Routine KivoSpaceAnimationController::PlayShowcase() {
  if (engine::Animator* desk = slideAnimation.Get()) {
    desk->SetFloat("speed", 2);
    desk->Play(DESK_ANIMATION);
  }
  co_yield engine::WaitForSeconds(1);
  if (engine::Animator* content = targetContentAnimation.Get()) {
    content->gameObject()->SetActive(true);
    content->SetFloat("speed", 1);
    content->Play(CONTENT_ANIMATION);
  }
  co_yield engine::WaitForSeconds(0.2f);
  if (engine::Animator* desk = slideAnimation.Get()) {
    // Back from where the desk stands, so it slides home rather than jumping.
    const float at = std::min(desk->GetCurrentStateInfo().normalizedTime, 1.0f);
    // A position above 1 was cut to 1, so the reverse run starts at the clip's end; 0.6 is used as
    // it is.
    desk->SetFloat("speed", -2);
    desk->Play(DESK_ANIMATION, at);
  }
}

void KivoSpaceAnimationController::StopContentAnimation() {
  if (contentAnimationRoutine) StopCoroutine(contentAnimationRoutine);
  contentAnimationRoutine = {};
}

void KivoSpaceAnimationController::ResetAnimation() {
  if (TargetContentRotation* rotation = targetContentRotation.Get()) rotation->ResetTargetState();
  if (engine::Animator* desk = slideAnimation.Get()) desk->Rebind();
  if (engine::Animator* content = targetContentAnimation.Get()) {
    content->Rebind();
    content->gameObject()->SetActive(false);
  }
}

void KivoSpaceAnimationController::SetTargetContent(engine::Transform* content) {
  if (engine::Transform* previous = currentTargetContentModeling.Get(); previous && previous != content) {
    // Hidden at once, because the destroyed object may stay around until the frame is processed.
    previous->gameObject()->SetActive(false);
    engine::Object::Destroy(previous->gameObject());
  }
  currentTargetContentModeling = content;
  TargetContentRotation* rotation = targetContentRotation.Get();
  if (!content || !rotation) return;
  content->SetParent(rotation->transform(), false);
  content->SetLocalPosition(Vector3::zero);
  content->SetLocalScale(Vector3::one);
  rotation->targetContent = content;
}

void KivoSpaceAnimationController::Fields(engine::FieldVisitor& v) {
  v.Field("slideAnimation", slideAnimation);
  v.Field("targetContentAnimation", targetContentAnimation);
  v.Field("targetContentRotation", targetContentRotation);
  v.Field("currentTargetContentModeling", currentTargetContentModeling);
}

}  // namespace KIVO
