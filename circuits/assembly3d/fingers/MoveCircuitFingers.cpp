// One finger turns the model, two drag and pinch it; the inertia turn runs on after a swipe.
#include "circuits/assembly3d/fingers/MoveCircuitFingers.h"

#include <cmath>

#include "platform/core/device/Screen.h"
#include "platform/core/math/Mathf.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Transform.h"
#include "platform/core/tasks/Cancellation.h"
#include "platform/core/tasks/Waits.h"
#include "platform/world/gestures/TouchService.h"

namespace Circuit {
namespace {

// Below this squared length a two-finger delta counts as no movement.
constexpr float NO_MOVEMENT_SQR = 0.0000000001f;
// A pinch ratio closer to 1 than this leaves the size alone.
constexpr float PINCH_DEAD_ZONE = 0.025f;
// How far back the swipe that feeds the inertia turn is measured.
constexpr float SWIPE_SECONDS = 0.05f;

}  // namespace

// Turns the number of touching fingers into changes of a transform, once a frame. For the model,
// Update picks a handler by finger count; the handler calls Turn, Drag or Resize and keeps flags
// that tell the next frames what was going on. The lift after a one-finger turn starts
// RotateInertia, a task that runs beside Update and shares isEndRotating with it: clearing that
// flag stops the turn. Start must run before any gesture, since it takes the scale limits and rest
// position from the transform. The image has a shorter path, from pinch scale straight to ScaleBy.
void MoveCircuitFingers::Fields(engine::FieldVisitor& v) {
  v.Field("canInteraction", canInteraction);
  v.Field("isRotateX", isRotateX);
  v.Field("isRotateZ", isRotateZ);
  v.Field("isAdjust", isAdjust);
  v.Field("convertRotateZToY", convertRotateZToY);
  v.Field("convertMoveZToY", convertMoveZToY);
  v.Field("rotationSpeedX", rotationSpeedX);
  v.Field("rotationSpeedZ", rotationSpeedZ);
  v.Field("sizeAdjustmentSpeed", sizeAdjustmentSpeed);
  v.Field("posAdjustmentSpeed", posAdjustmentSpeed);
  v.Field("beginRotateThreshold", beginRotateThreshold);
  v.Field("sizeScaleMagnitude", sizeScaleMagnitude);
  v.Field("xRotationThreshold", xRotationThreshold);
  v.Field("mxRotationThreshold", mxRotationThreshold);
  v.Field("xdraggableScale", xdraggableScale);
  v.Field("zdraggableScale", zdraggableScale);
}

// The limits are relative to the size the model starts with: a start scale of 1 allows 1 to 4,
// before sizeScaleMagnitude is applied. Only x is read, so the start scale is taken to be the same
// on each axis.
void MoveCircuitFingers::Start() {
  minCameraScale = transform()->localScale().x;
  maxCameraScale = 4 * minCameraScale;
  startPosition = transform()->localPosition();
  engine::TouchService::Acquire();
  _holdsTouchService = true;
}

// An object destroyed before its Start has acquired nothing, and the flag keeps it from giving
// back a hold that belongs to another.
void MoveCircuitFingers::OnDestroy() {
  isEndRotating = false;
  if (_holdsTouchService) engine::TouchService::Release();
  _holdsTouchService = false;
}

void MoveCircuitFingers::Update() {
  // Switching interaction off skips the gesture handling only. A running inertia turn is a task of
  // its own and goes on to its end.
  if (!canInteraction) return;
  std::vector<engine::Finger*> fingers = engine::TouchService::GetFingers(true);
  switch (fingers.size()) {
    case 0:
      OnNoFinger();
      break;
    case 1:
      OnOneFinger(fingers[0]->screenDelta(), fingers[0]->GetSnapshotScaledDelta(SWIPE_SECONDS));
      break;
    case 2:
      OnTwoFingers(engine::TouchService::GetScaledDelta(fingers), engine::TouchService::GetPinchRatio(fingers));
      break;
    // Three or more fingers change nothing and leave the gesture flags as they were.
    default:
      break;
  }
}

void MoveCircuitFingers::OnNoFinger() {
  // Runs in each frame without fingers, but isRotateBegin is cleared just below, so one lift
  // starts one inertia turn. The flag must be read before it is cleared.
  if (isRotateBegin) RotateInertia(lastFingerSwipeScaledDelta).Forget();
  pinchDelta = 0;
  isRotateBegin = isAdjustBegin = isDragBegin = false;
}

void MoveCircuitFingers::OnOneFinger(engine::Vector2 screenDelta, engine::Vector2 recentScaledDelta) {
  isAdjustBegin = false;
  isEndRotating = false;  // a touch stops a running inertia turn
  lastFingerSwipeScaledDelta = recentScaledDelta;
  // With the default speeds 50 pixels upwards tilt by 4 degrees, and 40 pixels to the right give a
  // z angle of -8.
  const float xAngle = isRotateX ? screenDelta.y * rotationSpeedX : 0;
  const float zAngle = isRotateZ ? -(screenDelta.x * rotationSpeedZ) : 0;
  Turn(xAngle, zAngle);
  // The threshold decides only whether the lift will start an inertia turn; the model has already
  // followed the finger by then.
  if (!isRotateBegin && screenDelta.magnitude() > beginRotateThreshold) isRotateBegin = true;
}

void MoveCircuitFingers::OnTwoFingers(engine::Vector2 scaledDelta, float pinchRatio) {
  isEndRotating = isEndDragging = false;
  lastFingerSwipeScaledDelta = scaledDelta;
  pinchDelta = 1 - pinchRatio;
  if (scaledDelta.sqrMagnitude() >= NO_MOVEMENT_SQR) Drag(scaledDelta);
  // A ratio of 0.98 is within the dead zone and leaves the size alone; 0.97 resizes. This keeps
  // the small changes of spread during a drag from scaling the model.
  if (std::fabs(1 - pinchRatio) > PINCH_DEAD_ZONE) Resize(pinchRatio);
  // Lifting both fingers at once must not start an inertia turn left over from an earlier
  // one-finger phase.
  isRotateBegin = false;
}

void MoveCircuitFingers::Drag(engine::Vector2 d) {
  engine::Transform* t = transform();
  const engine::Vector3 local = t->localPosition();
  // A height of 0 would divide by zero, so the bounds then fall back to a square screen. At 1920
  // by 1080 the default x limit is 3 * 16 / 9, about 5.33.
  const float aspect = engine::Screen::height() > 0
                           ? static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height())
                           : 1.0f;
  const float xLimit = xdraggableScale * aspect;
  const float a = engine::Mathf::Clamp(local.x + posAdjustmentSpeed * d.x / OFFSET_AMOUNT, -xLimit, xLimit);
  const float b = engine::Mathf::Clamp((convertMoveZToY ? local.y : local.z) + posAdjustmentSpeed * d.y / OFFSET_AMOUNT,
                                       -zdraggableScale, zdraggableScale);
  // The axis that isn't dragged is set from the start position, not the current one, so a drag
  // undoes any other shift along it.
  t->SetLocalPosition(convertMoveZToY ? engine::Vector3{a, b, startPosition.z} : engine::Vector3{a, startPosition.y, b});
  isDragBegin = true;
}

void MoveCircuitFingers::Resize(float pinchRatio) {
  if (!isAdjust) return;
  engine::Transform* t = transform();
  // The length of the scale divided by the length of (1, 1, 1) gives a single size, equal to the
  // scale itself when the axes agree. The pinch is added, not multiplied: at speed 1 a ratio of
  // 0.5 takes 1 to 1.5, and a ratio of 2 takes 3 to 2.
  const float s = engine::Mathf::Clamp(t->localScale().magnitude() / engine::Vector3::one.magnitude() +
                                           (1 - pinchRatio) * sizeAdjustmentSpeed,
                                       minCameraScale * sizeScaleMagnitude, maxCameraScale * sizeScaleMagnitude);
  t->SetLocalScale({s, s, s});
  isAdjustBegin = true;
}

void MoveCircuitFingers::Turn(float xAngle, float zAngle) {
  // The limit is tested before the step is added, so the tilt can pass it by one step: with steps
  // of 4 and a limit of 26, 24 still goes to 28 and the next step is refused. Steps back are let
  // through.
  if ((xAngle > 0 && accumulatedXRotation > xRotationThreshold) || (xAngle < 0 && accumulatedXRotation < mxRotationThreshold))
    xAngle = 0;
  engine::Transform* t = transform();
  t->Rotate(convertRotateZToY ? engine::Vector3{0, zAngle, 0} : engine::Vector3{0, 0, -zAngle}, engine::Space::SELF);
  t->Rotate({xAngle, 0, 0}, engine::Space::WORLD);
  // Adds the angle really applied, which is 0 after a refusal; otherwise the sum would drift away
  // from the visible tilt.
  accumulatedXRotation += xAngle;
}

// Outlives the frame that starts it: it waits through a token cancelled by the model's destroy and
// checks the model through a Ref after every wait, so it never touches a destroyed model.
engine::Task<> MoveCircuitFingers::RotateInertia(engine::Vector2 v) {
  // Returns before the flag is set, so a slow lift never looks like a running turn. The length is
  // taken before the axes that are switched off are zeroed.
  if (v.magnitude() < SWIPE_THRESHOLD) co_return;
  if (!isRotateX) v.y = 0;
  if (!isRotateZ) v.x = 0;
  // Same signs as in OnOneFinger, so the turn goes on in the direction of the swipe. A swipe of
  // (0, 40) gives x = 0.8: the first step is 1.5 * 0.8 = 1.2 degrees, and the steps shrink over
  // about 15 frames to some 9.6 degrees in total.
  const float x = v.y / 50;
  const float z = v.x / -25;
  float ratio = 1.5f;
  isEndRotating = true;
  engine::Ref<MoveCircuitFingers> self(this);
  engine::CancellationTokenSource destroyed = engine::CancellationTokenSource::OnDestroyOf(gameObject());
  // The Ref is tested first, because reading the flag of a destroyed model would touch freed
  // memory. The speeds and the ratio are locals of the task and outlive the model.
  while (self && self->isEndRotating && ratio > 0) {
    self->Turn(ratio * x, ratio * z);
    co_await engine::NextFrame(engine::Timing::UPDATE, destroyed.Token());
    ratio -= 0.1f;
  }
  if (self) self->isEndRotating = false;
}

void ZoomableImage::Fields(engine::FieldVisitor& v) {
  v.Field("RequiredFingerCount", RequiredFingerCount);
  v.Field("ScaleClamp", ScaleClamp);
  v.Field("ScaleMin", ScaleMin);
  v.Field("ScaleMax", ScaleMax);
}

void ZoomableImage::Start() {
  _rectTransform = transform();
  engine::TouchService::Acquire();
  _holdsTouchService = true;
}

void ZoomableImage::OnDestroy() {
  if (_holdsTouchService) engine::TouchService::Release();
  _holdsTouchService = false;
}

void ZoomableImage::Update() {
  std::vector<engine::Finger*> fingers = engine::TouchService::GetFingers(true, false, RequiredFingerCount);
  // Without the required number of fingers the factor is 1, but ScaleBy still clamps. An image
  // that starts at scale 1 is therefore brought to 2 by its first update under the default limits.
  ScaleBy(fingers.empty() ? 1 : engine::TouchService::GetPinchScale(fingers));
}

void ZoomableImage::ScaleBy(float s) {
  // Written as a negated test so that NaN is refused along with zero and negative factors. The
  // pointer is null until Start has run.
  if (!(s > 0) || !_rectTransform) return;
  engine::Vector3 scale = _rectTransform->localScale() * s;
  if (ScaleClamp) {
    // Each axis is clamped by itself, so uneven scales can lose their proportions: (2, 4, 2) times
    // 3 becomes (6, 10, 6) with the default limits.
    scale.x = engine::Mathf::Clamp(scale.x, ScaleMin.x, ScaleMax.x);
    scale.y = engine::Mathf::Clamp(scale.y, ScaleMin.y, ScaleMax.y);
    scale.z = engine::Mathf::Clamp(scale.z, ScaleMin.z, ScaleMax.z);
  }
  _rectTransform->SetLocalScale(scale);
}

}  // namespace Circuit
