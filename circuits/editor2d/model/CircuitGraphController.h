// The pin graph of one editor screen: one-way edges (a part's internal links, the breadboard's columns
// and rails, a leg resting on a hole) and two-way edges (re-attached wire ends). The edges live in each
// pin's linked pins; the graph's pin list holds a pin once per one-way edge it starts and once per wire
// end re-attached to it. Pins live as long as their parts, which the editor never destroys, so the graph
// holds them by plain pointer. Nothing but the log walk reads the graph.
#pragma once

#include <vector>

namespace Simulation_2D {

class CircuitView;
class Pin;

class CircuitGraphController {
 public:
  explicit CircuitGraphController(CircuitView* view = nullptr) : _circuitView(view) {}

  void AddOneWayEdge(Pin* startPin, Pin* endPin);
  void RemoveOneWayEdge(Pin* startPin, Pin* endPin);
  void AddTwoWayEdge(Pin* startPin, Pin* endPin);
  void RemoveTwoWayEdge(Pin* startPin, Pin* endPin);
  // Every entry of the pin's part leaves the pin list; the pin leaves the linked pins of its partners.
  void RemoveComponentPins(Pin* pin);
  // The list entries of a re-attached wire end.
  void AppendPin(Pin* pin);
  void RemoveFirstPin(Pin* pin);

  const std::vector<Pin*>& Pins() const { return _pins; }
  // Walks from every Arduino pin that is not a ground pin, logging each step.
  void PrintGraph();
  // Logs "pin - linked" for each entry of the list and each of its linked pins.
  void DebugPrintLinkes();

 private:
  CircuitView* _circuitView;
  std::vector<Pin*> _pins;
};

}  // namespace Simulation_2D
