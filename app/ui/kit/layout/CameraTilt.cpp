/*
 * Turns a camera by rotating a pivot object that becomes its parent, so a change of the pivot's
 * angles swings the camera around it. Start must run before Update has any effect, because the
 * pivot does not exist until then. Each frame either a single finger steers the pivot or, once no
 * finger is left, a tween takes it back.
 */
#include "app/ui/kit/layout/CameraTilt.h"

#include "platform/core/math/Quaternion.h"
#include "platform/core/objects/GameObject.h"
#include "platform/tween/TweenTargets.h"
#include "platform/world/gestures/TouchService.h"

namespace KIVO {

void CameraTilt::Start() {
  engine::TouchService::Acquire();
  holdsTouchService = true;
  // Without a target the pivot stays at the anchorPosition from the template.
  if (const engine::Transform* target = focusingTarget.Get()) anchorPosition = target->position();
  CreateAnchor();
}

void CameraTilt::OnDestroy() {
  autoCenterTween.Kill(false);
  // The flag keeps an object destroyed before its start from giving back a hold it never took.
  if (holdsTouchService) engine::TouchService::Release();
  holdsTouchService = false;
}

void CameraTilt::CreateAnchor() {
  engine::GameObject* pivot = engine::GameObject::Create("anchor");
  pivot->transform()->SetPosition(anchorPosition);
  transform()->SetParent(pivot->transform(), true);
  anchor = engine::Ref<engine::Transform>(pivot->transform());
}

void CameraTilt::Update() {
  const std::vector<engine::Finger*> fingers = engine::TouchService::GetFingers();
  if (fingers.size() == 1) {
    isCentered = false;
    // A running return tween would otherwise write the same angles as the drag.
    autoCenterTween.Kill(false);
    TiltCamera(fingers.front());
  } else if (fingers.empty() && isAutoCenter && !isCentered) {
    // Set before centring, so the tween is created once and not again on every frame without a
    // finger.
    isCentered = true;
    AutoCenter();
  }
}

void CameraTilt::AutoCenter() {
  if (engine::Transform* pivot = anchor.Get())
    autoCenterTween = engine::tween::Rotate(pivot, engine::Vector3::zero, AUTO_CENTER_SECONDS, engine::RotateMode::FAST);
}

void CameraTilt::TiltCamera(const engine::Finger* finger) {
  engine::Transform* pivot = anchor.Get();
  if (!pivot || !finger) return;
  const engine::Vector2 movement = finger->screenDelta();
  const float pitchStep = isRotateX ? movement.y * rotationSpeed : 0;
  const float yawStep = isRotateY ? -(movement.x * rotationSpeed) : 0;
  const engine::Vector3 euler = pivot->eulerAngles();
  // With an upper range of 30, a step from 29 to 31 leaves the pitch at 29 and not at 30. With a
  // lower range of 20, a pitch of 350, meaning -10, passes since it is above 340.
  float pitch = euler.x + pitchStep;
  // Between the upper limit and the lower one (read as 360 − lowerAngleRange) the step is refused.
  if (upperAngleRange < pitch && pitch < 360 - lowerAngleRange) pitch = euler.x;
  pivot->SetEulerAngles({pitch, euler.y + yawStep, euler.z});
}

void CameraTilt::Fields(engine::FieldVisitor& v) {
  v.Field("focusingTarget", focusingTarget);
  v.Field("isRotateX", isRotateX);
  v.Field("isRotateY", isRotateY);
  v.Field("isAutoCenter", isAutoCenter);
  v.Field("rotationSpeed", rotationSpeed);
  v.Field("upperAngleRange", upperAngleRange);
  v.Field("lowerAngleRange", lowerAngleRange);
  v.Field("anchorPosition", anchorPosition);
}

void RotationIsolator::Update() { transform()->SetRotation(engine::Quaternion::identity); }

}  // namespace KIVO
