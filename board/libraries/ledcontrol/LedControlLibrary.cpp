#include "board/libraries/ledcontrol/LedControlLibrary.h"

#include <fmt/format.h>

#include "board/libraries/LibraryMembers.h"
#include "board/modules/matrix/DotMatrix.h"

namespace CppInterpreter {

namespace {

using State = LedControlLibrary::State;

// The matrix at the address, none while nothing is bound. An address past the end of the chain fails;
// the chain's own walk stops at its end and at a repeat.
Simulation::DotMatrix* MatrixAt(const State& state, int address, const char* operation) {
  Simulation::DotMatrix* first = state.dotMatrix.Get();
  if (!state.isInitialized || !first) return nullptr;
  if (address <= 0) return first;
  try {
    return first->GetDotMatrix(address);
  } catch (const Simulation::BoardFailure&) {
    FailCall(operation, "Simulation.DotMatrix", fmt::format("address {} lies past the end of the chain", address), state.din);
  }
}

template <class F>
Object OnMatrix(const char* operation, const std::shared_ptr<State>& state, F member, Signatures signatures) {
  return AtOnce(
      operation,
      [operation, state, member](const Arguments& a) {
        if (Simulation::DotMatrix* matrix = MatrixAt(*state, a[0].AsInt(), operation)) member(*matrix, a);
        return Object(Null{});
      },
      std::move(signatures));
}

Object MakeLedControl(const std::shared_ptr<State>& state) {
  return MakeLibraryObject({
      {u"shutdown", OnMatrix("LedControl.shutdown", state,
                             [](Simulation::DotMatrix& m, const Arguments& a) { m.SetPowerSaveMode(a[1].AsBoolean()); },
                             {{INT, ObjectType::BOOLEAN_OBJ}})},
      {u"setIntensity", OnMatrix("LedControl.setIntensity", state,
                                 [](Simulation::DotMatrix& m, const Arguments& a) { m.SetIntensity(a[1].AsInt()); },
                                 {{INT, INT}})},
      {u"setRow", OnMatrix("LedControl.setRow", state,
                           [](Simulation::DotMatrix& m, const Arguments& a) { m.SetRow(a[1].AsInt(), a[2].AsUChar()); },
                           {{INT, INT, ObjectType::UCHAR_OBJ}})},
  });
}

}  // namespace

void LedControlLibrary::Initialize() {
  state_->arduino = arduino;
  const std::shared_ptr<State> state = state_;
  // The device count is not used: the chain is as long as the board's. A matrix on CLK or CS alone
  // binds nothing, so no call acts on a module that is no matrix.
  header_[u"LedControl"] = AtOnce(
      "LedControl",
      [state](const Arguments& a) {
        state->din = a[0].AsInt();
        state->clk = a[1].AsInt();
        state->cs = a[2].AsInt();
        if (auto* matrix = DigitalModuleAs<Simulation::DotMatrix>(state->arduino, state->din)) {
          state->isInitialized = true;
          state->dotMatrix = matrix;
        }
        return MakeLedControl(state);
      },
      {{INT, INT, INT, INT}});
}

}  // namespace CppInterpreter
