// LibraryBase: the frame every emulated library fulfils. A library fills its three tables in
// Initialize (its classes' constructors, its global names, the default objects of its classes) and
// reaches the run's board through arduino, which the linker sets first (with the run's stopper). The evaluator registers the
// tables through the Library interface.
#pragma once

#include <memory>

#include "board/run/Stopper.h"
#include "interpreter/evaluator/Library.h"

namespace Simulation {
class Arduino;
}

namespace CppInterpreter {

class LibraryBase : public Library {
 public:
  // The board of the run.
  Simulation::Arduino* arduino = nullptr;
  // The run's stop flag; none outside a run (a library on its own counts as running).
  std::shared_ptr<const StartSimulation::Stopper> stopper;

  // Whether the run that linked this library is still the running one.
  bool IsRunCurrent() const { return !stopper || !stopper->shouldStop; }

  // Fills Header, Fields and DefaultValues.
  virtual void Initialize() = 0;

  const Table& Header() const override { return header_; }
  const Table& Fields() const override { return fields_; }
  const DefaultValueTable& DefaultValues() const override { return defaultValues_; }

 protected:
  Table header_;
  Table fields_;
  DefaultValueTable defaultValues_;
};

}  // namespace CppInterpreter
