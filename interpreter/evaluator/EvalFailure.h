// A fault that aborts a whole evaluation instead of yielding an Error value: a call of a sketch
// function with too few arguments, a duplicate library name, and the evaluator's limits (nesting
// too deep). Nothing inside the evaluator catches it; it passes through every await to the caller
// of Evaluate (the run loop logs it and ends that evaluation call).
#pragma once

#include <stdexcept>
#include <string>

namespace CppInterpreter {

class EvalFailure : public std::runtime_error {
 public:
  explicit EvalFailure(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace CppInterpreter
