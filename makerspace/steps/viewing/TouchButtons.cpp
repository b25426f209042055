/*
 * Both behaviours turn global touch state into events on their own object. The recentering one
 * subscribes to the tap event while enabled and passes on filtered taps; moving the object back is
 * left to whoever calls Recenter. The button polls the fingers each frame instead, and holds a
 * share of the touch service from Start to OnDestroy.
 */
#include "makerspace/steps/viewing/TouchButtons.h"

#include "platform/camera/Camera.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Transform.h"
#include "platform/world/gestures/TapFilter.h"
#include "platform/world/gestures/TouchService.h"

namespace KIVO {

using engine::Vector2;
using engine::Vector3;

void DoubleTapRecenter::Awake() {
  // The pose at this moment is the one Recenter restores, so the object must be placed before
  // Awake runs.
  initialPosition = transform()->position();
  initialScale = transform()->localScale();
}

void DoubleTapRecenter::OnEnable() {
  tapListener_ = engine::TouchService::OnFingerTap.AddListener([this](engine::Finger* f) { HandleFingerTap(f); });
}

void DoubleTapRecenter::OnDisable() {
  engine::TouchService::OnFingerTap.RemoveListener(tapListener_);
  tapListener_ = 0;
}

void DoubleTapRecenter::HandleFingerTap(engine::Finger* finger) {
  const engine::TapFilter filter{IgnoreIfOverGui, IgnoreIfStartedOverGui, RequiredTapCount, RequiredTapInterval};
  if (finger && filter.Passes(*finger)) OnFingerTap.Invoke(finger);
}

void DoubleTapRecenter::Recenter() {
  transform()->SetPosition(initialPosition);
  transform()->SetLocalScale(initialScale);
}

void DoubleTapRecenter::Fields(engine::FieldVisitor& v) {
  v.Field("IgnoreIfOverGui", IgnoreIfOverGui);
  v.Field("IgnoreIfStartedOverGui", IgnoreIfStartedOverGui);
  v.Field("RequiredTapCount", RequiredTapCount);
  v.Field("RequiredTapInterval", RequiredTapInterval);
  v.Field("OnFingerTap", OnFingerTap);
}

void MiniStepButton3D::DisplayMiniStepEnter() {
  isEnable = true;
  if (engine::GameObject* q = question.Get()) q->SetActive(true);
}

bool MiniStepButton3D::IsNear(Vector2 screenPosition) const {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  // The button's depth in front of the camera stays in the measure, as the button is placed.
  const Vector3 button = camera->WorldToScreenPoint(transform()->position());
  // Depth counts too: at depth 60, a finger 80 pixels away measures exactly 100 and misses.
  return (button - Vector3{screenPosition.x, screenPosition.y, 0}).magnitude() < NEAR_DISTANCE;
}

void MiniStepButton3D::Start() {
  if (!touchService) {
    engine::TouchService::Acquire();
    touchService = true;
  }
}

void MiniStepButton3D::OnDestroy() {
  // The flag pairs each Release with an Acquire, so a button destroyed before Start releases
  // nothing.
  if (touchService) engine::TouchService::Release();
  touchService = false;
}

void MiniStepButton3D::Update() {
  if (!isEnable) return;
  const std::vector<engine::Finger*> fingers = engine::TouchService::GetFingers();
  // The start point must be near, but isCorrectTouch follows the current point, so sliding away
  // and back still counts. With two or more fingers neither branch runs and the state waits.
  if (fingers.size() == 1 && IsNear(fingers[0]->startScreenPosition)) {
    isCorrectTouch = IsNear(fingers[0]->screenPosition);
    isPointerDown = true;
  } else if (fingers.empty() && isPointerDown) {
    // Cleared before the event, so one lift reports at most one click.
    isPointerDown = false;
    if (isCorrectTouch) onClicked.Invoke();
    isCorrectTouch = false;
  }
}

void MiniStepButton3D::Fields(engine::FieldVisitor& v) {
  v.Field("onClicked", onClicked);
  v.Field("outlinable", outlinable);
  v.Field("question", question);
  v.Field("isEnable", isEnable);
}

}  // namespace KIVO
