/*
 * Links the on-screen handles to the part held in selectedComponent. Start installs the callbacks
 * once, and after that a drag or press ends in MoveComponent or RotateComponent, which read the
 * selection at that moment. SetMovers shows or hides both handles and aims them at the same part,
 * while the delete and check buttons both finish by emptying the selection.
 */
#include "circuits/assembly3d/input/AssemblingController.h"

#include "circuits/assembly3d/input/MoveHandlers.h"
#include "platform/core/objects/GameObject.h"

namespace Circuit::Assembling {

void AssemblingController::Start() {
  // The handlers keep these callbacks, so they capture a Ref and test it on each call instead of
  // holding a bare this.
  engine::Ref<AssemblingController> self(this);
  if (canvasMover)
    for (UI::MoveHandler* handler : canvasMover->gameObject()->GetComponentsInChildren<UI::MoveHandler>(true))
      handler->OnMove = [self](engine::Vector3 delta, engine::Vector3 direction) {
        if (self) self->MoveComponent(delta, direction);
      };
  if (rotator)
    if (auto* handler = rotator->gameObject()->GetComponent<RotateHandler>())
      handler->OnRotate = [self](engine::Vector3 rotation, engine::Vector3 direction) {
        if (self) self->RotateComponent(rotation, direction);
      };
}

void AssemblingController::SetMovers(bool show) {
  // Without a selection the target is null, so both handles lose their part even when show is
  // true.
  engine::Ref<engine::Transform> target(selectedComponent ? selectedComponent->transform() : nullptr);
  if (canvasMover) {
    canvasMover->gameObject()->SetActive(show);
    canvasMover->tr_target = target;
  }
  if (rotator) {
    rotator->gameObject()->SetActive(show);
    rotator->tr_target = target;
    if (selectedComponent) rotator->pinLocationOffset = selectedComponent->rotationLocation;
  }
}

void AssemblingController::MoveComponent(engine::Vector3 delta, engine::Vector3 direction) {
  // The cast yields null for an empty selection and for parts of another type, so neither moves.
  if (auto* part = dynamic_cast<DynamicCircuitComponent*>(selectedComponent.Get())) part->OnMove(delta, direction);
}

void AssemblingController::RotateComponent(engine::Vector3 rotation, engine::Vector3) {
  if (auto* part = dynamic_cast<DynamicCircuitComponent*>(selectedComponent.Get())) part->Rotate(rotation);
}

void AssemblingController::OnDeleteComponent() {
  if (CircuitComponent* part = selectedComponent.Get()) {
    // Deselect comes first because it needs the part that Delete removes.
    part->Deselect();
    part->Delete();
  }
  selectedComponent = {};
}

void AssemblingController::OnClickCheck() {
  if (CircuitComponent* part = selectedComponent.Get()) {
    part->SetRecordedPosition();
    part->Deselect();
  }
  selectedComponent = {};
}

void AssemblingController::Fields(engine::FieldVisitor& v) {
  v.Field("canvasMover", canvasMover);
  v.Field("rotator", rotator);
}

}  // namespace Circuit::Assembling
