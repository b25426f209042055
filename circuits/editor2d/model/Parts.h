// The part kinds of the 2D editor besides the boards. Each kind gathers its pins and adds its fixed
// internal edges by pin index; the pin count is what the kind relies on (a template with fewer pins
// is a content fault, logged once, whose missing edges are left out). Playing a circuit does nothing.
#pragma once

#include <string_view>
#include <vector>

#include "circuits/editor2d/model/CircuitComponent.h"

namespace Simulation_2D {

// A part kind as data: its name, the pins it relies on and its internal edges in the order they are added.
struct PartKind {
  std::string_view name;
  int pins;
  std::vector<PinEdge> edges;
};

// Every kind of the part table in its order, boards included (their pins come from the template and
// their links from the board: -1 pins).
const std::vector<PartKind>& PartKinds();
const PartKind* FindPartKind(std::string_view name);

class PartComponent : public CircuitComponent {
 public:
  void InitializePins() override;
  void PlayCircuit(Pin*) override {}

 protected:
  virtual std::string_view kindName() const = 0;
};

#define SIMULATION_2D_PART(Type)                                       \
  class Type final : public PartComponent {                            \
   protected:                                                          \
    std::string_view kindName() const override { return #Type; }       \
  };

SIMULATION_2D_PART(BluetoothComponent);
SIMULATION_2D_PART(ButtonComponent);
SIMULATION_2D_PART(BuzzerComponent);
SIMULATION_2D_PART(DCMotorComponent);
SIMULATION_2D_PART(DHTSensorComponent);
SIMULATION_2D_PART(DotMatrixComponent);
SIMULATION_2D_PART(IRSensorComponent);
SIMULATION_2D_PART(LCDComponent);
SIMULATION_2D_PART(LEDComponent);
SIMULATION_2D_PART(NeopixelComponent);
SIMULATION_2D_PART(PhotoresistorComponent);
SIMULATION_2D_PART(ResistorComponent);
SIMULATION_2D_PART(RGBLEDComponent);
SIMULATION_2D_PART(ServoMotorComponent);
SIMULATION_2D_PART(SoundSensorComponent);
SIMULATION_2D_PART(UltrasonicSensorComponent);

#undef SIMULATION_2D_PART

}  // namespace Simulation_2D
