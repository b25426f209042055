// The boards: their "LinkedComponents" group and the breadboard's column and rail links.
#include "circuits/editor2d/model/Boards.h"

#include "platform/core/objects/GameObject.h"

namespace Simulation_2D {

void BoardComponent::Awake() {
  CircuitComponent::Awake();
  _linkedComponents = transform()->Find("LinkedComponents");
}

void BoardComponent::SetLinkedComponent(CircuitComponent* part) {
  if (part && _linkedComponents) part->transform()->SetParent(_linkedComponents);
}

std::vector<PinEdge> BreadboardEdges() {
  using B = BreadboardComponent;
  std::vector<PinEdge> edges;
  auto link = [&edges](int a, int b) {
    edges.push_back({a, b});
    edges.push_back({b, a});
  };
  // Terminal strips: the five rows of each column, every pair both ways.
  for (int half : {0, B::HALF_PINS})
    for (int c = 0; c < B::COLUMNS; ++c)
      for (int j = 0; j < B::ROWS - 1; ++j)
        for (int k = B::ROWS - 1; k > j; --k) link(half + j * B::COLUMNS + c, half + k * B::COLUMNS + c);
  // Rails: the 25 pins of each run, every pair both ways.
  for (int run = 0; run < B::RAILS; ++run) {
    const int r = B::RAIL_START + run * B::RAIL_PINS;
    for (int j = 0; j < B::RAIL_PINS - 1; ++j)
      for (int partner = r + B::RAIL_PINS - 1; partner > r + j; --partner) link(r + j, partner);
  }
  return edges;
}

void BreadboardComponent::InitializePins() {
  GatherPins();
  static const std::vector<PinEdge> edges = BreadboardEdges();
  AddInternalEdges(edges, PIN_COUNT);
}

}  // namespace Simulation_2D
