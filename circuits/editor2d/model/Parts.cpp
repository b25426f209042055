// The part table: pin counts and internal edges of every kind, in the table's order.
#include "circuits/editor2d/model/Parts.h"

#include <algorithm>

namespace Simulation_2D {

const std::vector<PartKind>& PartKinds() {
  // Built on the first call and kept for the whole run, so references and pointers into it stay
  // valid. An edge is one-way, from the first index to the second: {1, 0} links pin 1 to pin 0
  // only, and a link both ways takes two entries.
  static const std::vector<PartKind> kinds{
      {"ArduinoComponent", -1, {}},
      {"BluetoothComponent", 5, {{3, 4}}},
      {"BreadboardComponent", -1, {}},
      {"ButtonComponent", 4, {{0, 1}, {1, 0}, {2, 3}, {3, 2}}},
      {"BuzzerComponent", 2, {{1, 0}}},
      {"DCMotorComponent", 2, {{0, 1}, {1, 0}}},
      {"DHTSensorComponent", 3, {}},
      {"DotMatrixComponent", 5, {}},
      {"IRSensorComponent", 3, {}},
      {"LCDComponent", 3, {}},
      {"LEDComponent", 2, {{1, 0}}},
      {"NeopixelComponent", 3, {{2, 0}}},
      {"PhotoresistorComponent", 4, {{3, 2}}},
      {"ResistorComponent", 2, {{0, 1}, {1, 0}}},
      {"RGBLEDComponent", 4, {}},
      {"ServoMotorComponent", 3, {{0, 1}, {1, 0}}},
      {"SoundSensorComponent", 3, {}},
      {"UltrasonicSensorComponent", 4, {{3, 0}}},
  };
  return kinds;
}

// The match is exact, so "LEDComponent" is found while "LED" gives nullptr.
const PartKind* FindPartKind(std::string_view name) {
  const auto& kinds = PartKinds();
  auto it = std::find_if(kinds.begin(), kinds.end(), [name](const PartKind& k) { return k.name == name; });
  return it == kinds.end() ? nullptr : &*it;
}

void PartComponent::InitializePins() {
  // Pins are gathered first because the edges name them by index. A kindName() without a row in
  // the table adds no edges and logs nothing here.
  GatherPins();
  if (const PartKind* kind = FindPartKind(kindName())) AddInternalEdges(kind->edges, kind->pins);
}

}  // namespace Simulation_2D
