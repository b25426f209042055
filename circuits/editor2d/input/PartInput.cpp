// A part under the finger: selected on press, dragged (held on its snap position until the pointer has
// moved 0.5 units off it), and moved by a command on release.
#include "circuits/editor2d/commands/CircuitController.h"
#include "circuits/editor2d/input/EditorPointer.h"
#include "circuits/editor2d/model/CircuitComponent.h"
#include "platform/core/objects/Transform.h"

namespace Simulation_2D {
namespace {

engine::Vector3 Flat(engine::Vector3 v) { return {v.x, v.y, 0}; }

}  // namespace

void CircuitComponent::OnComponentPointerDown() {
  if (_circuitController) _circuitController->SetComponentSelected(this);
  currentPosition = Flat(transform()->position());
  startPosition = Flat(PointerWorldPoint() - transform()->localPosition());
}

void CircuitComponent::OnComponentDrag() {
  const engine::Vector3 pointer = PointerWorldPoint();
  if (isCollide) {
    if (RoundedToHundredths(engine::Vector3::Distance(currentPosition, pointer)) > DISTANCE_TO_DRAG_ON_PIN) isCollide = false;
    transform()->SetPosition(currentPosition);
    return;
  }
  Move(pointer - startPosition);
}

void CircuitComponent::OnComponentPointerUp() {
  if (_circuitController) _circuitController->MoveSelectedComponent(this);
}

}  // namespace Simulation_2D
