// Pin contacts with board holes and the walk over the pin graph.
#include "circuits/editor2d/model/Pin.h"

#include <algorithm>

#include "circuits/editor2d/model/CircuitGraphController.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"
#include "platform/world/physics2d/Collider2D.h"

namespace Simulation_2D {
namespace {

std::string PartName(const Pin* pin) {
  return pin->circuitComponent ? pin->circuitComponent->gameObject()->name : std::string();
}

}  // namespace

void Pin::Initialize() { _spriteRenderer = GetComponent<engine::SpriteRenderer>(); }

void Pin::SetHighlight(engine::Color color) {
  if (_spriteRenderer) _spriteRenderer->color = color;
}

bool Pin::IsContactWithHole(engine::Collider2D* other) const {
  // A board's own body is tagged like its holes but has no Pin: touching it links nothing.
  return other && gameObject()->CompareTag(TAG_CAN_ASSEMBLED) && other->gameObject()->CompareTag(TAG_CANNOT_ASSEMBLED) &&
         other->GetComponent<Pin>() && circuitComponent && circuitComponent->isSelected;
}

void Pin::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!IsContactWithHole(other)) return;
  SetHighlight(HIGHLIGHT_COLOR);
  circuitComponent->isCollide = true;
  if (OnCollide) OnCollide(transform()->position() - other->transform()->position());
  _collidedPin = other->GetComponent<Pin>();
  if (CircuitGraphController* graph = circuitComponent->_circuitGraphController) graph->AddOneWayEdge(this, _collidedPin);
  circuitComponent->AddToLinkedComponent(other);
  _isLinkedToOtherPin = true;
}

void Pin::OnTriggerStay2D(engine::Collider2D* other) {
  if (!IsContactWithHole(other)) return;
  SetHighlight(HIGHLIGHT_COLOR);
  circuitComponent->AddToLinkedComponent(other);
  circuitComponent->isCollide = true;
  _isLinkedToOtherPin = true;
}

void Pin::OnTriggerExit2D(engine::Collider2D* other) {
  if (!IsContactWithHole(other)) return;
  SetHighlight(CLEAR_COLOR);
  circuitComponent->isCollide = false;
  _collidedPin = other->GetComponent<Pin>();
  circuitComponent->RemoveToLinkedComponent(other);
  if (CircuitGraphController* graph = circuitComponent->_circuitGraphController) graph->RemoveOneWayEdge(this, _collidedPin);
  _collidedPin = nullptr;
  _isLinkedToOtherPin = false;
}

void Pin::SendToNextPin(Pin* from) {
  std::vector<Pin*> path;
  SendToNextPin(from, path);
}

// The path keeps the walk out of loops of legs joined through parts and wires: a pin already on it is
// never stepped onto again, so each step is logged once per path.
void Pin::SendToNextPin(Pin* from, std::vector<Pin*>& path) {
  if (_linkedPins.empty() || !_isLinkedToOtherPin) return;
  path.push_back(this);
  const std::vector<Pin*> next = _linkedPins;
  for (Pin* p : next) {
    if (p == from || std::find(path.begin(), path.end(), p) != path.end()) continue;
    engine::Log::Info(PartName(this) + " " + gameObject()->name + " -> " + PartName(p) + " " + p->gameObject()->name);
    p->SendToNextPin(this, path);
  }
  path.pop_back();
}

}  // namespace Simulation_2D
