/*
 * Turns the fingers of one step into camera motion. UpdateCamera chooses by finger count, and
 * InteractWithCamera then chooses zoom or pan by the pinch ratio. Orbiting writes the target's
 * angles, zooming writes the view camera's field of view, and panning writes this object's own
 * position, using the yaw that orbiting left on the target. Orbit and pan steps scale with the
 * fixed time step.
 */
#include "circuits/assembly3d/input/CameraHandler.h"

#include <cmath>

#include "platform/core/device/Screen.h"
#include "platform/core/loop/Time.h"
#include "platform/core/math/Mathf.h"
#include "platform/core/objects/GameObject.h"
#include "platform/world/gestures/TouchService.h"

namespace Circuit::Interaction {

using engine::Mathf;
using engine::Vector3;

void CameraHandler::Start() {
  // Offset of 80% of half the width and 60% of half the height: a 1920 x 1080 screen gives (768,
  // 324).
  if (tr_coordinateSystem)
    tr_coordinateSystem->SetLocalPosition({static_cast<float>(engine::Screen::width() / 2) * 0.8f,
                                           static_cast<float>(engine::Screen::height() / 2) * 0.6f, 0});
}

void CameraHandler::UpdateCamera(const std::vector<engine::Finger*>& fingers) {
  if (fingers.size() == 2) {
    InteractWithCamera(fingers);
  } else if (fingers.size() == 1) {
    RotateTarget(fingers.front());
    // Set after the orbit step, so the axes keep one orientation however the target turns.
    if (tr_coordinateSystem) tr_coordinateSystem->SetRotation(identityRotation);
  }
}

void CameraHandler::RotateTarget(const engine::Finger* finger) {
  engine::Transform* orbit = target.Get();
  if (!orbit || !finger) return;
  // Seen from its own last position the finger turns only when it moved, and not straight up.
  if (finger->GetDeltaDegrees(finger->lastScreenPosition) == 0) return;
  const engine::Vector2 delta = finger->screenDelta();
  // Only the direction of the finger counts, not its speed; a tiny delta becomes zero instead of
  // being divided by its length.
  const engine::Vector2 u = delta.magnitude() <= 0.00001f ? engine::Vector2::zero : delta.normalized();
  const Vector3 e = orbit->eulerAngles();
  Vector3 aim{e.x - u.y * rotationSpeed, e.y + u.x * rotationSpeed, e.z};
  aim.x = Mathf::Clamp(aim.x, MIN_PITCH, MAX_PITCH);
  // Moves part of the way to the aim. With speed 10, a step of 0.02 and u = (0.6, 0.8), pitch 320
  // aims at 312 and t is 0.2, so the pitch becomes 318.4.
  const float t = Mathf::Clamp01(engine::Time::fixedDeltaTime() * rotationSpeed);
  orbit->SetEulerAngles(e + (aim - e) * t);
}

void CameraHandler::InteractWithCamera(const std::vector<engine::Finger*>& fingers) {
  const float ratio = engine::TouchService::GetPinchRatio(fingers);
  // Decided afresh on each call, so one gesture can change between zoom and pan: 1.03 zooms, 1.01
  // pans.
  if (std::fabs(ratio - 1) > ZOOM_CAMERA_THRESHOLD)
    ZoomCamera(fingers);
  else
    MoveCamera(fingers);
}

void CameraHandler::ZoomCamera(const std::vector<engine::Finger*>& fingers) {
  if (!virtualCamera) return;
  const float scale = engine::TouchService::GetPinchScale(fingers);
  // At zoomSpeed 10 a scale of 1.1 narrows the field of view by 1 degree.
  virtualCamera->fieldOfView =
      Mathf::Clamp(virtualCamera->fieldOfView - (scale - 1) * zoomSpeed, MIN_FIELD_OF_VIEW, MAX_FIELD_OF_VIEW);
}

void CameraHandler::MoveCamera(const std::vector<engine::Finger*>& fingers) {
  const engine::Vector2 d = engine::TouchService::GetScreenDelta(fingers);
  if (d.magnitude() < MOVE_CAMERA_THRESHOLD) return;
  const float yaw = target ? target->eulerAngles().y : 0;
  // The negated delta moves the rig against the fingers, and using the yaw alone keeps the move
  // level.
  const Vector3 v = engine::Quaternion::Euler(0, yaw, 0) * Vector3(-d.x, 0, -d.y);
  transform()->Translate(v * movementSpeed * engine::Time::fixedDeltaTime(), engine::Space::SELF);
  const Vector3 at = transform()->position();
  // Clamped after the move, with the height forced back to 0.
  transform()->SetPosition({Mathf::Clamp(at.x, -PAN_LIMIT, PAN_LIMIT), 0, Mathf::Clamp(at.z, -PAN_LIMIT, PAN_LIMIT)});
}

void CameraHandler::Fields(engine::FieldVisitor& v) {
  v.Field("target", target);
  v.Field("virtualCamera", virtualCamera);
  v.Field("rotationSpeed", rotationSpeed);
  v.Field("movementSpeed", movementSpeed);
  v.Field("zoomSpeed", zoomSpeed);
  v.Field("tr_coordinateSystem", tr_coordinateSystem);
}

}  // namespace Circuit::Interaction
