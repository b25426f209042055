// The canvas's per-frame routing of touches, the screen-control test and the picking by layer.
#include <algorithm>

#include "circuits/editor2d/commands/CircuitController.h"
#include "circuits/editor2d/commands/CircuitView.h"
#include "circuits/editor2d/input/CircuitCameraController.h"
#include "circuits/editor2d/input/EditorPointer.h"
#include "platform/core/objects/GameObject.h"
#include "platform/ui/events/EventData.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/events/Input.h"
#include "platform/world/physics2d/Collider2D.h"

namespace Simulation_2D {

// Sends touches either to the camera or to the object under the finger. Two or more touches pan
// and zoom unless scrolling is blocked, and the drag target hears nothing in those frames.
// Otherwise a press picks a target, which _currentDraggingComponent holds across frames, and later
// frames pass it the drags and finally the release.
void CircuitView::Update() {
  if (engine::Input::touchCount() >= 2) {
    if (_circuitCameraController && !isScrollBlocked) {
      _circuitCameraController->MoveCamera();
      _circuitCameraController->ZoomCamera();
    }
    return;
  }
  // One finger, or the frame in which the last one lifts.
  ControlCircuitComponents();
}

void CircuitView::ControlCircuitComponents() {
  if (engine::Input::GetMouseButtonDown(0) && !IsPointerOverUIObject()) GetCircuitComponent();
  // Read after the press is handled, so a press and release in one frame still reach the target as
  // down, then up.
  DraggableComponent* current = currentDraggingComponent();
  if (!current) return;
  if (engine::Input::GetMouseButtonUp(0)) {
    // Cleared before the call, so the release handler already sees no drag in progress.
    _currentDraggingComponent = nullptr;
    current->OnComponentPointerUp();
  } else if (engine::Input::GetMouseButton(0) && !engine::Input::GetMouseButtonDown(0)) {
    current->OnComponentDrag();
  }
}

bool CircuitView::IsPointerOverUIObject() const {
  engine::EventSystem* events = engine::EventSystem::current();
  if (!events) return false;
  engine::PointerEventData pointer;
  const engine::Vector3 at = engine::Input::mousePosition();
  pointer.position = {at.x, at.y};
  std::vector<engine::RaycastResult> results;
  events->RaycastAll(pointer, results);
  return !results.empty();
}

void CircuitView::GetCircuitComponent() {
  const engine::Vector3 at = PointerWorldPoint();
  std::vector<engine::Collider2D*> hits =
      _circuitController ? _circuitController->GetRayCastHit2Ds(at.x, at.y) : std::vector<engine::Collider2D*>{};
  // The old target goes first, so a press that finds nothing draggable leaves nothing to drag.
  _currentDraggingComponent = nullptr;
  if (hits.empty()) {
    SetSelectedComponent(nullptr);
    SetSelectedJumperWire(nullptr);
    return;
  }
  // Equal layers keep the query's order, so the last of the highest layer wins.
  std::stable_sort(hits.begin(), hits.end(), [](engine::Collider2D* a, engine::Collider2D* b) {
    return a->gameObject()->layer < b->gameObject()->layer;
  });
  // Hits on layers 8, 10, 9, 10 sort to 8, 9, 10, 10, and the fourth hit is picked.
  engine::GameObject* picked = hits.back()->gameObject();
  // The first draggable behaviour takes the press; an object without one leaves the selection as
  // it was.
  for (engine::Behaviour* behaviour : picked->GetComponents<engine::Behaviour>()) {
    auto* draggable = dynamic_cast<DraggableComponent*>(behaviour);
    if (!draggable) continue;
    _currentDraggingComponent = behaviour;
    draggable->OnComponentPointerDown();
    return;
  }
}

DraggableComponent* CircuitView::currentDraggingComponent() const {
  return dynamic_cast<DraggableComponent*>(_currentDraggingComponent.Get());
}

}  // namespace Simulation_2D
