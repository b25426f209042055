// The two boards of the 2D editor: the Arduino (pins from its template, no internal edges) and the
// breadboard (400 pins: two terminal halves of 5 rows × 30 columns, then four rails of 25, each column
// and each rail linked within itself). Parts whose legs rest on a board are listed on it and go under its
// "LinkedComponents" when deselected.
#pragma once

#include <vector>

#include "circuits/editor2d/model/CircuitComponent.h"

namespace Simulation_2D {

class BoardComponent : public CircuitComponent, public IAttachableComponent {
 public:
  std::vector<CircuitComponent*>& AssembledComponents() override { return _assembledComponents; }
  void SetAssembledComponents(std::vector<CircuitComponent*> parts) override { _assembledComponents = std::move(parts); }
  void SetLinkedComponent(CircuitComponent* part) override;
  engine::Transform* linkedComponents() const { return _linkedComponents; }
  void PlayCircuit(Pin*) override {}
  void Awake() override;

 private:
  std::vector<CircuitComponent*> _assembledComponents;
  engine::Transform* _linkedComponents = nullptr;
};

class ArduinoComponent final : public BoardComponent {};

class BreadboardComponent final : public BoardComponent {
 public:
  static constexpr int PIN_COUNT = 400;
  static constexpr int HALF_PINS = 150, ROWS = 5, COLUMNS = 30;
  static constexpr int RAIL_START = 300, RAIL_PINS = 25, RAILS = 4;

  void InitializePins() override;
};

// The breadboard's links in their order of creation (each edge before its reverse).
std::vector<PinEdge> BreadboardEdges();

}  // namespace Simulation_2D
