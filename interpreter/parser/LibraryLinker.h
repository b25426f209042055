// The hook through which an include directive links a library. The board fills it at start-up
// with the run's library linker; the interpreter knows only this interface.
#pragma once

#include <string>

namespace CppInterpreter {

class LibraryLinker {
 public:
  virtual ~LibraryLinker() = default;

  // Links the library of a header name such as "Servo.h": registers its names with the run's
  // evaluator and its class names with the run's Tokenizer. False when no library has that name.
  // A name that is already registered throws, which abandons the parse of the including text.
  virtual bool LinkLibrary(const std::u16string& headerName) = 0;
};

}  // namespace CppInterpreter
