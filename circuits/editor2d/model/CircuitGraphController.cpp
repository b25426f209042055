// The pin graph's edge operations and its two log prints.
#include "circuits/editor2d/model/CircuitGraphController.h"

#include <algorithm>
#include <string>

#include "circuits/editor2d/model/Pin.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"

namespace Simulation_2D {
namespace {

// Keeps the links between pins in two places: each pin's own linked pins, and a list of pins from
// which the log prints start. One-way edges change both places together, while two-way edges
// change only the linked pins and leave the list to AppendPin and RemoveFirstPin. Duplicates in
// the list are meaningful, so single removals go through a helper that takes out one match and
// does nothing when there is none.
void EraseFirst(std::vector<Pin*>& list, const Pin* pin) {
  auto it = std::find(list.begin(), list.end(), pin);
  if (it != list.end()) list.erase(it);
}

// The size test must come first: for "GN" and "GND" the unsigned difference 2 − 3 would wrap round
// to a huge start position, and compare would throw.
bool EndsWith(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

// The start pin is listed again for each edge. A pin that starts three edges has three entries,
// and removing one edge leaves two.
void CircuitGraphController::AddOneWayEdge(Pin* startPin, Pin* endPin) {
  if (!startPin || !endPin) return;
  _pins.push_back(startPin);
  startPin->linkedPins().push_back(endPin);
}

void CircuitGraphController::RemoveOneWayEdge(Pin* startPin, Pin* endPin) {
  if (!startPin) return;
  EraseFirst(startPin->linkedPins(), endPin);
  EraseFirst(_pins, startPin);
}

// The pin list is not touched here, so a caller that wants an entry for a wire end adds it with
// AppendPin.
void CircuitGraphController::AddTwoWayEdge(Pin* startPin, Pin* endPin) {
  if (!startPin || !endPin) return;
  startPin->linkedPins().push_back(endPin);
  endPin->linkedPins().push_back(startPin);
}

void CircuitGraphController::RemoveTwoWayEdge(Pin* startPin, Pin* endPin) {
  if (!startPin || !endPin) return;
  EraseFirst(startPin->linkedPins(), endPin);
  EraseFirst(endPin->linkedPins(), startPin);
}

void CircuitGraphController::RemoveComponentPins(Pin* pin) {
  if (!pin) return;
  const CircuitComponent* part = pin->circuitComponent;
  // Entries are matched by part, so the first call for a part already clears the entries of its
  // other pins. Later calls for those pins still matter, because the partners are unlinked pin by
  // pin.
  std::erase_if(_pins, [part](const Pin* p) { return p->circuitComponent == part; });
  for (Pin* partner : pin->linkedPins()) EraseFirst(partner->linkedPins(), pin);
}

void CircuitGraphController::AppendPin(Pin* pin) {
  if (pin) _pins.push_back(pin);
}

void CircuitGraphController::RemoveFirstPin(Pin* pin) { EraseFirst(_pins, pin); }

void CircuitGraphController::PrintGraph() {
  // The walk uses a copy, so a change to the pin list on the way cannot invalidate the loop. A pin
  // with two entries is walked twice.
  const std::vector<Pin*> starts = _pins;
  for (Pin* pin : starts) {
    if (!pin->circuitComponent || pin->circuitComponent->gameObject()->name != "Arduino") continue;
    if (EndsWith(pin->gameObject()->name, "GND")) continue;
    pin->SendToNextPin(pin);
  }
}

void CircuitGraphController::DebugPrintLinkes() {
  for (const Pin* pin : _pins)
    for (const Pin* linked : pin->linkedPins())
      engine::Log::Info(pin->gameObject()->name + " - " + linked->gameObject()->name);
}

}  // namespace Simulation_2D
