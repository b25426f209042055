// LedControlLibrary: "LedControl.h", the 8 × 8 dot matrices daisy-chained from the DIN pin. A member's
// address picks a matrix by its position in the chain (0 and below: the first). The binding lives in the
// library, so all LedControl objects of a sketch drive one chain; a constructor binds only when its DIN
// pin holds a matrix, and until one has, every member does nothing.
#pragma once

#include <memory>

#include "board/libraries/LibraryBase.h"
#include "platform/core/objects/Ref.h"

namespace Simulation {
class DotMatrix;
}

namespace CppInterpreter {

class LedControlLibrary : public LibraryBase {
 public:
  struct State {
    engine::Ref<Simulation::Arduino> arduino;
    int din = 0;
    int clk = 0;
    int cs = 0;
    bool isInitialized = false;
    engine::Ref<Simulation::DotMatrix> dotMatrix;  // the first matrix of the chain
  };

  // The class LedControl (no constants, no default object).
  void Initialize() override;

  const State& state() const { return *state_; }

 private:
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace CppInterpreter
