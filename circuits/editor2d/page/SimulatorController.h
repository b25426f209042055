// The simulator's own controller: it keeps a block program reader for the circuit view, which nothing on
// this screen uses yet.
#pragma once

#include <memory>


namespace KIVO {
class BlockReader;
}

namespace Simulation_2D {

class CircuitView;

class SimulatorController {
 public:
  explicit SimulatorController(CircuitView* view);
  ~SimulatorController();
  // Creates the block reader.
  void Initialize();
  KIVO::BlockReader* blockReader() const { return _blockReader.get(); }

 private:
  [[maybe_unused]] CircuitView* _circuitView;
  std::unique_ptr<KIVO::BlockReader> _blockReader;
};

}  // namespace Simulation_2D
