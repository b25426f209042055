/*
 * Update chooses an action from the number of fingers: one rotates, two scale, and none ends the
 * gesture and may start the AfterTurn coroutine. Drags and the coroutine both rotate through
 * RotateTarget, so they share one tilt sum and its limit. The begin flags make each begin event
 * fire once per gesture, and isEndRotating is the signal by which a new touch stops a running
 * coroutine.
 */
#include "makerspace/steps/viewing/ExaminingTarget.h"

#include <algorithm>

#include "platform/core/math/Mathf.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Transform.h"
#include "platform/world/gestures/TouchService.h"

namespace KIVO {

using engine::Vector2;
using engine::Vector3;

// With the sum at 108, a step of 5 is applied and gives 113; the next positive step becomes 0,
// while a negative one still passes.
void ExaminingTarget::RotateTarget(float xAngle, float yAngle) {
  // The limit is checked before the step, so the sum may pass it by one step.
  if ((xAngle > 0 && AccumulatedXRotation > MAX_ROTATION_X) || (xAngle < 0 && AccumulatedXRotation < -MAX_ROTATION_X))
    xAngle = 0;
  engine::Transform* t = transform();
  t->Rotate(Vector3::up, yAngle, engine::Space::SELF);
  t->Rotate(Vector3::right, xAngle, engine::Space::WORLD);
  AccumulatedXRotation += xAngle;
}

void ExaminingTarget::SetTarget(engine::GameObject* target) {
  if (!target) return;
  target->transform()->SetParent(transform(), false);
  target->transform()->SetLocalPosition(Vector3::zero);
  target->SetActive(true);
}

void ExaminingTarget::SetRotationSpeed(float x, float y) {
  rotationSpeedX = x;
  rotationSpeedY = y;
}

void ExaminingTarget::SetTailing(bool isOn) { isUseTailing = isOn; }

void ExaminingTarget::Start() {
  // Held rather than created: another holder keeps its fingers when this component goes.
  if (!touchService) {
    // The flag pairs this with one Release in OnDestroy, which releases nothing if Start never
    // ran.
    engine::TouchService::Acquire();
    touchService = true;
  }
  onTargetCreated.Invoke();
}

void ExaminingTarget::OnDestroy() {
  if (touchService) engine::TouchService::Release();
  touchService = false;
}

bool ExaminingTarget::AreFingersAvailable(const std::vector<engine::Finger*>& fingers) const {
  if (!ignoreArea) return true;
  // One finger that started outside the area is enough for the gesture to count.
  return !engine::TouchService::IgnoreStartedInRect(fingers, *ignoreArea).empty();
}

void ExaminingTarget::Update() {
  const std::vector<engine::Finger*> fingers = engine::TouchService::GetFingers();
  if (fingers.size() == 2) {
    // Cleared before the area test, so even a touch inside ignoreArea stops the turn after a
    // swipe.
    isEndRotating = false;
    if (AreFingersAvailable(fingers)) {
      isRotateBegin = false;
      AdjustScale(fingers);
    }
  } else if (fingers.size() == 1) {
    isEndRotating = false;
    if (AreFingersAvailable(fingers)) {
      isAdjustBegin = false;
      // Saved while the finger is down, because after the lift there is no finger left to ask.
      lastFingerSwipeScaledDelta = fingers[0]->GetSnapshotScaledDelta(0.05f);
      RotateWithFinger(*fingers[0]);
    }
  } else if (fingers.empty()) {
    // isRotateBegin is cleared right after, so one lift starts one coroutine.
    if (isRotateBegin) StartCoroutine(AfterTurn(lastFingerSwipeScaledDelta));
    isRotateBegin = false;
    isAdjustBegin = false;
  }
}

void ExaminingTarget::RotateWithFinger(const engine::Finger& finger) {
  const Vector2 delta = finger.screenDelta();
  const float x = isRotateX ? -delta.y * rotationSpeedX : 0;
  const float y = isRotateY ? -delta.x * rotationSpeedY : 0;
  RotateTarget(x, y);
  // The threshold delays only the event; the rotation above has already been applied.
  if (!isRotateBegin && delta.magnitude() > beginRotateThreshold) {
    isRotateBegin = true;
    onBeginRotate.Invoke();
  }
}

void ExaminingTarget::AdjustScale(const std::vector<engine::Finger*>& fingers) {
  if (!isAdjust) return;
  const float ratio = engine::TouchService::GetPinchRatio(fingers);
  engine::Transform* t = transform();
  // Recovers the scale factor from the vector length: (2, 2, 2) has length 3.46, divided by 1.73
  // gives 2. A pinch ratio of 0.9 at speed 1 then makes it 2.1.
  const float uniform = t->localScale().magnitude() / Vector3::one.magnitude();
  const float scale = std::clamp(uniform + (1 - ratio) * sizeAdjustmentSpeed, MIN_CAMERA_SCALE, MAX_CAMERA_SCALE);
  t->SetLocalScale({scale, scale, scale});
  if (!isAdjustBegin && std::abs(1 - ratio) > beginAdjustThreshold) {
    isAdjustBegin = true;
    onBeginAdjust.Invoke();
  }
}

engine::Routine ExaminingTarget::AfterTurn(Vector2 swipe) {
  if (!isUseTailing || swipe.magnitude() < SWIPE_THRESHOLD) co_return;
  if (!isRotateX) swipe.y = 0;
  if (!isRotateY) swipe.x = 0;
  // A swipe of 50 along x gives a turn of -2 degrees, so the frames add -3, -2.8 and so on down to
  // -0.2. The factors sum to 12, which makes -24 degrees over 15 frames.
  const float tilt = swipe.y / -25.0f;
  const float turn = swipe.x / -25.0f;
  isEndRotating = true;
  // The factor runs 1.5, 1.4 … 0.1, counted in tenths so that float steps cannot add a frame.
  for (int tenths = 15; isEndRotating && tenths > 0; --tenths) {
    const float factor = static_cast<float>(tenths) / 10.0f;
    RotateTarget(factor * tilt, factor * turn);
    // Update runs between the steps and can clear isEndRotating, which ends the loop.
    co_yield engine::Routine::NextFrame{};
  }
  isEndRotating = false;
}

void ExaminingTarget::Fields(engine::FieldVisitor& v) {
  v.Field("isRotateX", isRotateX);
  v.Field("isRotateY", isRotateY);
  v.Field("isAdjust", isAdjust);
  v.Field("rotationSpeedX", rotationSpeedX);
  v.Field("rotationSpeedY", rotationSpeedY);
  v.Field("sizeAdjustmentSpeed", sizeAdjustmentSpeed);
  v.Field("beginRotateThreshold", beginRotateThreshold);
  v.Field("beginAdjustThreshold", beginAdjustThreshold);
  // x, y, width, height; a rectangle without size is none
  engine::Vector4 area;
  if (ignoreArea) area = {ignoreArea->x, ignoreArea->y, ignoreArea->width, ignoreArea->height};
  v.Field("ignoreArea", area);
  // Reading an area without width and height leaves ignoreArea as it was.
  if (v.IsReading() && (area.z > 0 || area.w > 0)) ignoreArea = engine::Rect(area.x, area.y, area.z, area.w);
  v.Field("isUseTailing", isUseTailing);
  v.Field("AccumulatedXRotation", AccumulatedXRotation);
  v.Field("onBeginRotate", onBeginRotate);
  v.Field("onBeginAdjust", onBeginAdjust);
  v.Field("onTargetCreated", onTargetCreated);
}

}  // namespace KIVO
