// A wire point: its move, its selected and deselected sizes.
#include "circuits/editor2d/model/JumperWirePoint.h"

#include "platform/core/objects/GameObject.h"

namespace Simulation_2D {

void JumperWirePoint::Awake() {
  boxCollider = GetComponent<engine::BoxCollider2D>();
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (spriteRenderer) originalColor = spriteRenderer->color;
}

engine::Vector3 JumperWirePoint::position() const { return transform()->position(); }

void JumperWirePoint::SetPointPosition(engine::Vector3 position) {
  // Returning before the event means a middle point's listeners hear nothing, so its segments keep
  // their drawn ends.
  if (_isMiddlePoint) return;
  transform()->SetPosition(position);
  // Raised after the transform has moved, so a listener that reads position() gets the same place
  // as the argument.
  OnDragPointAction.Invoke(position);
}

void JumperWirePoint::SetSelected(bool selected) {
  const engine::Vector2 scale = selected ? POINT_SCALE_SELECTED : POINT_SCALE_DESELECTED;
  transform()->SetLocalScale({scale.x, scale.y, 1});
  // The transform is scaled even when no collider was found in Awake.
  if (boxCollider) boxCollider->size = selected ? COLLIDER_SCALE_SELECTED : COLLIDER_SCALE_DESELECTED;
}

}  // namespace Simulation_2D
