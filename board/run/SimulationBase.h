// StartSimulation::SimulationBase: the sketch run loop, the one driver of the interpreter. A run
// evaluates the whole sketch once (its globals, functions and includes), then "setup();" once, then
// "loop()" again and again, each pass after a 10 ms wait on the frame clock, until Pause. Parse
// errors, Error values and failures go to the developer log (identical repeats held back); an error
// in setup or in a pass does not stop the run. Class-wide state: one run loop per app, at most one
// sketch at a time. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "board/run/Stopper.h"
#include "platform/core/tasks/Task.h"

namespace Simulation {
class Arduino;
}

namespace StartSimulation {

class SimulationBase {
 public:
  // Milliseconds of scaled time between two passes of loop().
  static constexpr double LOOP_WAIT_MS = 10;

  // Takes the board (the input modules already have their panels) and initialises it.
  static void InitArduino(Simulation::Arduino* board);
  // Starts a run: pauses a run still going (never two loops), resets the board's clock, builds the
  // run's tokenizer, evaluator, linker and global scope, evaluates the sketch and then setup(), and
  // starts the loop without awaiting it. Ends once the loop has been started, or when the sketch
  // failed (no setup, no loop).
  static engine::Task<> Run(std::u16string code);
  // Parses and evaluates one text in the current run's scope; true when it ran without error.
  static engine::Task<bool> RunCode(std::u16string code);
  // The loop of loop() calls of the run whose stopper it is given.
  static void RunLoop(std::shared_ptr<Stopper> stopper);
  // Stops the current run: the evaluator is cancelled (the pass in progress ends at its next step,
  // after a wait in progress), the sketch clock freezes and every module resets. Always true.
  static bool Pause();

  static Simulation::Arduino* arduino();
  // Whether the current run's sketch text parsed (false also before any run); known as soon as Run
  // has been called, since the sketch is parsed before anything waits.
  static bool SketchParsed();
  // Whether the current run has logged an error of its sketch (a parse error, an evaluation error or a
  // failing library call); false before any run.
  static bool LoggedError();
  // Whether a run has started and not been paused.
  static bool IsRunning();
};

}  // namespace StartSimulation
