/*
 * Gives the move handles their shared behaviour: a press and a lift recolour the image, and a drag
 * is projected onto the floor through the camera. Subclasses supply only the direction that goes
 * with each move.
 */
#include "circuits/assembly3d/input/MoveHandlers.h"

#include "app/ui/palette/KIVOColor.h"
#include "platform/core/objects/GameObject.h"
#include "platform/world/gestures/Finger.h"

namespace Circuit::UI {

void MoveHandler::Awake() {
  if (!img_handler) img_handler = engine::Ref<engine::Image>(gameObject()->GetComponent<engine::Image>());
  mainCamera = engine::Ref<engine::Camera>(engine::Camera::main());
}

void MoveHandler::OnFingerDown(engine::Finger*) {
  if (img_handler) img_handler->color = KIVO::KIVOColor::success_500();
}

void MoveHandler::OnFingerUp(engine::Finger*) {
  if (img_handler) img_handler->color = KIVO::KIVOColor::gray_50();
}

std::optional<engine::Vector3> MoveHandler::Convert(engine::Vector2 screenPoint) const {
  // The camera found in Awake is preferred; the main camera is looked up again when that reference
  // is empty.
  const engine::Camera* camera = mainCamera ? mainCamera.Get() : engine::Camera::main();
  if (!camera) return std::nullopt;
  const engine::Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
  float enter = 0;
  if (!plane.Raycast(ray, enter)) return std::nullopt;
  return ray.GetPoint(enter);
}

void MoveHandler::OnFingerDrag(engine::Finger* finger) {
  if (!finger) return;
  // A step whose ray misses the floor at either end moves nothing (not the distance to the origin).
  const std::optional<engine::Vector3> now = Convert(finger->screenPosition);
  const std::optional<engine::Vector3> before = Convert(finger->lastScreenPosition);
  if (!now || !before) return;
  // The difference is in world units, not pixels: floor points (1, 0, 2) and then (3, 0, 2) give a
  // delta of (2, 0, 0).
  if (OnMove) OnMove(*now - *before, Direction());
}

}  // namespace Circuit::UI
