// The stop flag of one run. The run loop of a run tests its own Stopper only; the run's libraries read
// it too, so a wait that outlives its run (a delay after Pause or a new Run) leaves the board alone.
#pragma once

namespace StartSimulation {

struct Stopper {
  bool shouldStop = false;
};

}  // namespace StartSimulation
