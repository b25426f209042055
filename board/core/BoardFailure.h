// The failure of a board or module operation: an operation a module does not support, a pin without the
// module a call needs, an analog index without a module. It is thrown out of the call, ends the sketch's
// current pass like any failing call, and only reaches the developer log. Its text names the operation,
// the pin and the module kind.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Simulation {

class IModule;

class BoardFailure : public std::runtime_error {
 public:
  // reason completes "<operation> on pin <pin> (<kind>): <reason>"; an absent pin is left out.
  BoardFailure(std::string operation, std::optional<int> pinNumber, std::string moduleKind, std::string reason);

  // A module refusing an operation it does not support; the board adds the pin on its way out.
  static BoardFailure Unsupported(std::string_view operation, const IModule& module);
  // A call that needs a module on a pin that has none.
  static BoardFailure NoModule(std::string_view operation, int pinNumber);

  // The same failure, naming the pin when it did not yet.
  BoardFailure AtPin(int pinNumber) const;

  const std::string& operation() const { return operation_; }
  std::optional<int> pinNumber() const { return pinNumber_; }
  const std::string& moduleKind() const { return moduleKind_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string operation_;
  std::optional<int> pinNumber_;
  std::string moduleKind_;
  std::string reason_;
};

}  // namespace Simulation
