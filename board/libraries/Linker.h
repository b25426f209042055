// Linker: the library linker of one run, the parser's include hook. It builds the library of a header
// name from the table of the eight known headers, lets it fill its tables and registers them with the
// run's evaluator and its class names with the run's Tokenizer. It keeps each linked library alive for
// the run, since the library's host functions reach its state.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/libraries/LibraryBase.h"
#include "interpreter/evaluator/Evaluator.h"
#include "interpreter/lexer/Tokenizer.h"
#include "interpreter/parser/LibraryLinker.h"

namespace Simulation {
class Arduino;
}

class Linker : public CppInterpreter::LibraryLinker {
 public:
  Linker(CppInterpreter::Evaluator& evaluator, CppInterpreter::Tokenizer& tokenizer, Simulation::Arduino* arduino,
         std::shared_ptr<const StartSimulation::Stopper> stopper = {})
      : evaluator(evaluator), tokenizer(tokenizer), arduino(arduino), stopper(std::move(stopper)) {}

  // A fresh library of the header name (exact, case-sensitive) with its arduino and stopper set, none for a name
  // that is not in the table.
  std::unique_ptr<CppInterpreter::LibraryBase> GetLibrary(const std::u16string& headerName) const;
  // False for an unknown header. A name that is already registered throws EvalFailure (a second
  // include of "Arduino.h"), which abandons the parse.
  bool LinkLibrary(const std::u16string& headerName) override;
  // The libraries linked so far, in include order.
  const std::vector<std::unique_ptr<CppInterpreter::LibraryBase>>& linked() const { return linked_; }

  CppInterpreter::Evaluator& evaluator;
  CppInterpreter::Tokenizer& tokenizer;
  Simulation::Arduino* arduino;
  std::shared_ptr<const StartSimulation::Stopper> stopper;

 private:
  std::vector<std::unique_ptr<CppInterpreter::LibraryBase>> linked_;
};
