// A fault that abandons the whole parse instead of being recorded as a parse error: a malformed
// B-prefixed literal, a malformed bracket list, a duplicate parameter, a text nested too deep to
// walk safely, or more errors than the parser records ("too many errors"). The run step reports it
// by its message.
#pragma once

#include <stdexcept>
#include <string>

namespace CppInterpreter {

class ParseFailure : public std::runtime_error {
 public:
  explicit ParseFailure(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace CppInterpreter
