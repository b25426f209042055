/*
 * Lays a part between two tapped pins and keeps it there. OnPinSelected puts the start cap on the
 * first pin and the end cap on the second; placing the end calls Link, which turns the caps to
 * each other, fits body and legs and makes the part confirmable. From then on the cap setters
 * change nothing, and Update rebuilds the pose from the two pin references each frame until one
 * turns empty and the part destroys itself.
 */
#include "circuits/assembly3d/parts/StaticCircuitComponent.h"

#include "circuits/assembly3d/parts/ScreenMarkers.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/objects/GameObject.h"
#include "platform/templates/Instantiate.h"

namespace Circuit::Assembling {

using engine::Vector3;

namespace {

void SetShown(const engine::Ref<engine::Transform>& part, bool shown) {
  if (part) part->gameObject()->SetActive(shown);
}

void FaceEachOther(engine::Transform* a, engine::Transform* b) {
  a->LookAt(b->position());
  b->LookAt(a->position());
}

}  // namespace

void StaticCircuitComponent::Awake() {
  CircuitComponent::Awake();
  // A collider set in the template wins; the search is only for a part that has none.
  if (!boxCollider) boxCollider = engine::Ref<engine::BoxCollider>(FindBoxCollider(*this));
  SetShown(start, false);
  SetShown(end, false);
  SetShown(body, false);
}

// Stays unconfirmable until Link has both caps in place.
void StaticCircuitComponent::Create() { SetIsConfirmable(false); }

std::vector<std::shared_ptr<engine::Material>> StaticCircuitComponent::BodyMaterials() const {
  return meshRenderer ? meshRenderer->sharedMaterials() : std::vector<std::shared_ptr<engine::Material>>{};
}

void StaticCircuitComponent::SetBodyMaterials(std::vector<std::shared_ptr<engine::Material>> materials) {
  if (meshRenderer) meshRenderer->SetSharedMaterials(std::move(materials));
}

Vector3 StaticCircuitComponent::StartPosition() const { return start ? start->position() : Vector3::zero; }
Vector3 StaticCircuitComponent::EndPosition() const { return end ? end->position() : Vector3::zero; }

void StaticCircuitComponent::SetStartPosition(Vector3 v) {
  // Once linked, the pins alone decide where the caps are, so a position set from outside is
  // ignored.
  if (isLinked_ || !start) return;
  SetShown(start, true);
  start->SetPosition({v.x, yPositionOffset, v.z});
  if (ComponentEnum() == Core::COMPONENT_ENUM::PHOTORESISTORSENSOR ||
      ComponentEnum() == Core::COMPONENT_ENUM::COLOR_SELECT_SIX)
    ShowPinMarker();
}

void StaticCircuitComponent::ShowPinMarker() {
  if (!gmo_pin) {
    engine::GameObject* overlay = engine::GameObject::Find("OverlayCanvas");
    // The canvas's first child serves as the template. Its copy is kept in gmo_pin, so the second
    // call, made when the end pin is tapped, only shows it again.
    engine::Transform* marker = overlay ? overlay->transform()->GetChild(0) : nullptr;
    if (!marker) return;
    gmo_pin = engine::Ref<engine::GameObject>(engine::Instantiate(marker->gameObject(), overlay->transform()));
    if (auto* indicator = gmo_pin->GetComponent<PinIndicator>())
      indicator->tr_target = engine::Ref<engine::Transform>(transform()->GetChild(0));
  }
  gmo_pin->SetActive(true);
}

void StaticCircuitComponent::SetEndPosition(Vector3 v) {
  if (isLinked_ || !end) return;
  SetShown(end, true);
  end->SetPosition({v.x, yPositionOffset, v.z});
  Link();
}

void StaticCircuitComponent::OnPinSelected(engine::GameObject* pin) {
  if (!pin) return;
  // The start pin again would lay a part of length 0 with mirrored legs: the part waits for another pin.
  if (tabCount == 1 && pin == startPin.Get()) return;
  // A third tap still counts up but matches neither branch, so it changes no pin.
  ++tabCount;
  if (tabCount == 1) {
    startPin = engine::Ref<engine::GameObject>(pin);
    SetStartPosition(pin->transform()->position());
  } else if (tabCount == 2) {
    endPin = engine::Ref<engine::GameObject>(pin);
    SetParentTransform();
    // SetParentTransform has just moved the part and any cap parented to it, so the start goes
    // back onto its pin before the end is placed and the two are linked.
    if (startPin) SetStartPosition(startPin->transform()->position());
    SetEndPosition(pin->transform()->position());
  }
}

void StaticCircuitComponent::Link() {
  // A start cap that is still hidden means no start was chosen, so an end set first does not link.
  if (!start || !end || !start->gameObject()->activeSelf()) return;
  FaceEachOther(start.Get(), end.Get());
  SetBody();
  SetBridge();
  isLinked_ = true;
  SetIsConfirmable(true);
}

void StaticCircuitComponent::Update() {
  if (!isLinked_) return;
  // The references turn empty when the pins' objects are destroyed, for example together with
  // their board.
  if (!startPin || !endPin) {
    engine::Object::Destroy(gameObject());
    // Clearing the link makes a later Update return at once instead of destroying the part again.
    isLinked_ = false;
    isDestroyed = true;
    return;
  }
  // The part moves first because that can carry the caps along; RefreshPosition then puts them
  // back on the pins, and body and legs are fitted to the caps last.
  SetParentTransform();
  SetColliderSize();
  RefreshPosition();
  SetBody();
  SetBridge();
}

void StaticCircuitComponent::SetParentTransform() {
  if (!startPin || !endPin) return;
  const Vector3 a = startPin->transform()->position(), b = endPin->transform()->position();
  transform()->SetPosition((a + b) * 0.5f);
  const float startYaw = start ? start->eulerAngles().y : 0;
  // LookAt aims the cap's z axis at the other cap, so 90 degrees less lays the part's x axis along
  // the pins: pins at x -1 and 1 give a cap yaw of 90 and a part yaw of 0.
  transform()->SetEulerAngles({0, startYaw - 90, 0});
}

void StaticCircuitComponent::SetColliderSize() {
  if (!boxCollider || !startPin || !endPin) return;
  const float length = Vector3::Distance(startPin->transform()->position(), endPin->transform()->position());
  // The length goes into x, the axis that SetParentTransform lays along the pins.
  boxCollider->size = {length, colliderYSize, colliderZSize};
}

void StaticCircuitComponent::RefreshPosition() {
  if (!start || !end) return;
  // Reads the pins unchecked: Update calls this only after testing both.
  const Vector3 a = startPin->transform()->position(), b = endPin->transform()->position();
  start->SetPosition({a.x, yPositionOffset, a.z});
  end->SetPosition({b.x, yPositionOffset, b.z});
  FaceEachOther(start.Get(), end.Get());
}

void StaticCircuitComponent::SetBody() {
  if (!body || !start || !end) return;
  SetShown(body, true);
  body->SetPosition((start->position() + end->position()) * 0.5f);
  transform()->SetPosition(body->position());
  body->SetLocalEulerAngles({0, start->localEulerAngles().y - 90, 0});
}

void StaticCircuitComponent::SetBridge() {
  if (!start || !end) return;
  const float half = Vector3::Distance(start->position(), end->position()) / 2;
  // Each leg covers half the gap less bridgeOffset. Pins 2 apart with an offset of 0.25 give (1 -
  // 0.25) * 10 = 7.5; a gap of 0 would give -2.5, a mirrored leg.
  const float scaleX = (half - bridgeOffset) * static_cast<float>(BRIDGE_SCALE_VALUE);
  for (const engine::Ref<engine::Transform>& leg : {startBridge, endBridge})
    if (leg) {
      Vector3 scale = leg->localScale();
      scale.x = scaleX;
      leg->SetLocalScale(scale);
    }
}

void StaticCircuitComponent::Select() {
  CircuitComponent::Select();
  if (gmo_pin) gmo_pin->SetActive(true);
}

void StaticCircuitComponent::Deselect() {
  CircuitComponent::Deselect();
  if (gmo_pin) gmo_pin->SetActive(false);
}

void StaticCircuitComponent::Delete() { engine::Object::Destroy(gameObject()); }

// The marker lives on the overlay canvas, outside the part: it goes with the part.
void StaticCircuitComponent::OnDestroy() {
  if (gmo_pin) engine::Object::Destroy(gmo_pin.Get());
}

void StaticCircuitComponent::Fields(engine::FieldVisitor& v) {
  CircuitComponent::Fields(v);
  v.Field("start", start);
  v.Field("startBridge", startBridge);
  v.Field("end", end);
  v.Field("endBridge", endBridge);
  v.Field("body", body);
  v.Field("meshRenderer", meshRenderer);
  v.Field("bridgeOffset", bridgeOffset);
  v.Field("yPositionOffset", yPositionOffset);
  v.Field("colliderYSize", colliderYSize);
  v.Field("colliderZSize", colliderZSize);
  v.Field("boxCollider", boxCollider);
}

}  // namespace Circuit::Assembling
