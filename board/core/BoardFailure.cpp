// Failure texts and the module kind names they use.
#include "board/core/BoardFailure.h"

#include <fmt/format.h>

#include <typeinfo>

#include "board/core/Modules.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace Simulation {

namespace {

// Builds the exception that a refused pin operation throws, with its message composed once at
// construction. A module's refusal starts without a pin, and AtPin then makes a copy that names
// it: DigitalRead, pin 8 and kind ProbeTone give "DigitalRead on pin 8 (ProbeTone): " and the
// reason.
std::string Text(std::string_view operation, std::optional<int> pin, std::string_view kind, std::string_view reason) {
  std::string where = pin ? fmt::format("{} on pin {}", operation, *pin) : std::string(operation);
  return fmt::format("{} ({}): {}", where, kind, reason);
}

}  // namespace

std::string ModuleKind(const IModule& module) {
  // A cross-cast: IModule and Component are unrelated bases, so only the object's run-time type
  // can tell. A module that is no component falls back on its implementation-defined type name.
  if (auto* component = dynamic_cast<const engine::Component*>(&module))
    return engine::ComponentRegistry::NameOf(*component);
  return typeid(module).name();
}

// The base is initialised before the members, so Text reads the strings before the moves below
// empty them.
BoardFailure::BoardFailure(std::string operation, std::optional<int> pinNumber, std::string moduleKind,
                           std::string reason)
    : std::runtime_error(Text(operation, pinNumber, moduleKind, reason)),
      operation_(std::move(operation)),
      pinNumber_(pinNumber),
      moduleKind_(std::move(moduleKind)),
      reason_(std::move(reason)) {}

BoardFailure BoardFailure::Unsupported(std::string_view operation, const IModule& module) {
  return BoardFailure(std::string(operation), std::nullopt, ModuleKind(module), "the module does not support it");
}

BoardFailure BoardFailure::NoModule(std::string_view operation, int pinNumber) {
  return BoardFailure(std::string(operation), pinNumber, "no module", "no module is wired to the pin");
}

BoardFailure BoardFailure::AtPin(int pinNumber) const {
  // A pin that is already named is kept, so repeated calls cannot relabel the failure.
  if (pinNumber_) return *this;
  return BoardFailure(operation_, pinNumber, moduleKind_, reason_);
}

}  // namespace Simulation
