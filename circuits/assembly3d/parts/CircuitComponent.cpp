/*
 * Implements selection, movement and placement tests for the parts of the 3D assembly view. Create
 * stores the starting pose and runs the first overlap test; each OnMove then shifts the part and
 * tests again, which sets the confirmable flag and the outline colour. A plug-in part keeps a free
 * position apart from the shown, snapped one, while a board acts through its root.
 * SetRecordedPosition stores the pose that SetModelBack restores, and Deselect calls the latter,
 * so a new pose must be recorded before deselecting.
 */
#include "circuits/assembly3d/parts/CircuitComponent.h"

#include <cmath>

#include "app/ui/palette/KIVOColor.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/objects/GameObject.h"
#include "platform/world/physics/Physics.h"

namespace Circuit::Assembling {

using engine::Vector3;

engine::BoxCollider* FindBoxCollider(const engine::Component& part) {
  if (auto* own = part.gameObject()->GetComponent<engine::BoxCollider>()) return own;
  return part.gameObject()->GetComponentInChildren<engine::BoxCollider>(true);
}

// ---- CircuitComponent ----

void CircuitComponent::Awake() {
  // An outline set by the template is kept; the search covers only the unset case. It stays off
  // until Select.
  if (!outline) {
    engine::Outline* found = gameObject()->GetComponent<engine::Outline>();
    if (!found) found = gameObject()->GetComponentInChildren<engine::Outline>(true);
    outline = engine::Ref<engine::Outline>(found);
  }
  if (outline) outline->SetEnabled(false);
}

void CircuitComponent::SetIsConfirmable(bool value) {
  isConfirmable_ = value;
  // The flag is stored even when the part has no outline to colour.
  if (outline) outline->color = value ? KIVO::KIVOColor::success_500() : KIVO::KIVOColor::orange_500();
}

void CircuitComponent::Delete() { engine::Object::Destroy(gameObject()); }

void CircuitComponent::Select() {
  if (OnSelcted) OnSelcted(this);
  if (OnSetUI) OnSetUI(this, true);
  if (outline) outline->SetEnabled(true);
}

void CircuitComponent::Deselect() {
  if (OnSetUI) OnSetUI(this, false);
  if (outline) outline->SetEnabled(false);
  // Undoes any movement since the last SetRecordedPosition.
  SetModelBack();
}

void CircuitComponent::Fields(engine::FieldVisitor& v) {
  v.Field("outline", outline);
  v.Field("rotationLocation", rotationLocation);
  v.Field("componentEnum", componentEnum_);
  v.Field("type", type_);
}

// ---- DynamicCircuitComponent ----

void DynamicCircuitComponent::Rotate(Vector3 direction) {
  transform()->SetEulerAngles(transform()->eulerAngles() + direction * static_cast<float>(ROTATEOFFSET));
}

Vector3 DynamicCircuitComponent::AxisMask(Vector3 direction, float yDegrees) {
  const Vector3 turned = engine::Quaternion::Euler(0, yDegrees, 0) * direction;
  // A turn about the vertical axis leaves y unchanged, so a positive y can only come from the free
  // handle. Otherwise the handle is flat: (1, 0, 0) turned by 90 degrees lies along z, its x is
  // about 0, and the mask is (0, 0, 1).
  if (turned.y > 0) return Vector3::one;
  return std::fabs(turned.x) > 0.9f ? Vector3(1, 0, 0) : Vector3(0, 0, 1);
}

// ---- InferiorComponent ----

void InferiorComponent::Create() {
  if (!boxCollider) boxCollider = engine::Ref<engine::BoxCollider>(FindBoxCollider(*this));
  // The starting height is the base for all later heights of the part.
  followGizmo = componentStartPos = recordedPosition = transform()->position();
  DetectCollisions();
}

Vector3 InferiorComponent::DetectCollisions() {
  std::vector<engine::Collider*> overlaps;
  if (const engine::BoxCollider* box = boxCollider.Get()) {
    const float scale = static_cast<float>(colliderSize);
    // The box is tested around the free position, not the shown one, and without rotation. Half
    // the size is passed: a size of 1 at scale 10 gives 5 each way.
    overlaps = engine::Physics::OverlapBox(followGizmo + box->center * scale, box->size * scale * 0.5f,
                                           engine::Quaternion::identity, layerMask);
  }
  followGizmo.y = componentStartPos.y;
  for (engine::Collider* hit : overlaps)
    if (hit->gameObject()->CompareTag(BOARD_TAG)) {
      collidedComp = engine::Ref<engine::Transform>(hit->transform());
      followGizmo.y = componentStartPos.y + move_Yaxis_OnBoard;
    }
  // Too few colliders means the part has left the board, so it is detached and follows the handles
  // freely. With a starting height of 0 and the default offsets it is shown at 0.25 over a board
  // and at 0.15 on a pin.
  if (static_cast<int>(overlaps.size()) < component_size) {
    collidedComp = {};
    transform()->SetParent(nullptr, true);
    SetIsConfirmable(false);
    return followGizmo;
  }
  if (collidedComp) SetIsConfirmable(true);
  // The nearest collider is the pin to snap to; a tie keeps the one found first.
  float nearest = 99999;
  Vector3 snap = followGizmo;
  for (engine::Collider* hit : overlaps) {
    const Vector3 at = hit->transform()->position();
    const float distance = Vector3::Distance(at, followGizmo);
    if (distance < nearest) {
      nearest = distance;
      snap = at;
    }
  }
  return {snap.x, componentStartPos.y + move_Yaxis_OnPin, snap.z};
}

void InferiorComponent::OnMove(Vector3 delta, Vector3 direction) {
  const Vector3 mask = AxisMask(direction, transform()->eulerAngles().y);
  // Steps add up in the free position. Added to the snapped one, small steps would be lost each
  // time the part jumped back to its pin.
  followGizmo.x += delta.x * mask.x;
  followGizmo.z += delta.z * mask.z;
  transform()->SetPosition(DetectCollisions());
}

void InferiorComponent::SetInferiorToSuperior() {
  engine::Transform* collided = collidedComp.Get();
  if (!collided) return;
  // The collider's parent is the board's root, so the part moves and is deleted with the board.
  tr_Parent = engine::Ref<engine::Transform>(collided->parent());
  transform()->SetParent(tr_Parent.Get(), true);
}

void InferiorComponent::UnsetInferiorToSuperior() {
  // tr_Parent is kept, so SetModelBack can plug the part in again.
  collidedComp = {};
  transform()->SetParent(nullptr, true);
}

void InferiorComponent::SetRecordedPosition() {
  recordedPosition = transform()->position();
  recordedRotatedDegree = transform()->eulerAngles().y;
}

void InferiorComponent::SetModelBack() {
  // The parent comes first, so the recorded world position is applied under it. The free position
  // is reset too, or the next move would start from the abandoned place.
  transform()->SetParent(tr_Parent.Get(), true);
  transform()->SetPosition(recordedPosition);
  followGizmo = recordedPosition;
  transform()->SetEulerAngles({0, recordedRotatedDegree, 0});
}

void InferiorComponent::Fields(engine::FieldVisitor& v) {
  CircuitComponent::Fields(v);
  v.Field("layerMask", layerMask);
  v.Field("component_size", component_size);
  v.Field("move_Yaxis_OnBoard", move_Yaxis_OnBoard);
  v.Field("move_Yaxis_OnPin", move_Yaxis_OnPin);
  v.Field("colliderSize", colliderSize);
  v.Field("boxCollider", boxCollider);
}

// ---- SuperiorComponent ----

engine::Transform* SuperiorComponent::Root() const {
  engine::Transform* parent = transform()->parent();
  return parent ? parent : transform();
}

void SuperiorComponent::Create() {
  if (!boxCollider) boxCollider = engine::Ref<engine::BoxCollider>(FindBoxCollider(*this));
  recordedPosition = Root()->position();
  DetectCollisions();
}

void SuperiorComponent::DetectCollisions() {
  const engine::BoxCollider* box = boxCollider.Get();
  if (!box) return;
  const float scale = static_cast<float>(colliderSize);
  const std::vector<engine::Collider*> overlaps = engine::Physics::OverlapBox(
      transform()->position() + box->center * scale, box->size * scale * 0.5f, Root()->rotation(), layerMask);
  // With the default threshold of 0, a single overlapping collider blocks confirmation.
  SetIsConfirmable(static_cast<int>(overlaps.size()) <= collidableThreshold);
}

void SuperiorComponent::OnMove(Vector3 delta, Vector3 direction) {
  // Tested before the step: what the board shows is its place before this move.
  DetectCollisions();
  engine::Transform* root = Root();
  const Vector3 mask = AxisMask(direction, root->eulerAngles().y);
  // The vertical step is dropped, so a board keeps its height.
  root->SetPosition(root->position() + Vector3(delta.x * mask.x, 0, delta.z * mask.z));
}

void SuperiorComponent::Rotate(Vector3 direction) {
  Root()->SetEulerAngles(transform()->eulerAngles() + direction * static_cast<float>(ROTATEOFFSET));
  // Turning changes which colliders the box meets, so the test is repeated.
  DetectCollisions();
}

void SuperiorComponent::SetRecordedPosition() {
  recordedPosition = Root()->position();
  recordedRotatedDegree = Root()->eulerAngles().y;
}

void SuperiorComponent::SetModelBack() {
  Root()->SetPosition(recordedPosition);
  Root()->SetEulerAngles({0, recordedRotatedDegree, 0});
}

void SuperiorComponent::Delete() { engine::Object::Destroy(Root()->gameObject()); }

void SuperiorComponent::Fields(engine::FieldVisitor& v) {
  CircuitComponent::Fields(v);
  v.Field("layerMask", layerMask);
  v.Field("collidableThreshold", collidableThreshold);
  v.Field("colliderSize", colliderSize);
  v.Field("boxCollider", boxCollider);
}

}  // namespace Circuit::Assembling
