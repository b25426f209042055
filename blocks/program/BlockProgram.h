// One page's running of block programs: the host's start (flag on, Initialize, status Play, a new
// factory, the board, the read, the root awaited) and stop (flag off, then status Stop). A start while
// a run still goes first stops that run and awaits its root to the end, so two runs never share the
// board, the caches or the variables. A read or run failure is logged and kept as the outcome.
// The environment and the reader are borrowed and must outlive the object; so must the object its runs.
#pragma once

#include <memory>
#include <string>

#include "blocks/board/Arduino.h"
#include "blocks/nodes/OperatingEnvironment.h"
#include "blocks/reader/BlockReader.h"
#include "platform/core/events/Event.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"

namespace KIVO {

class BlockProgram {
 public:
  enum class Outcome { NONE, RUNNING, ENDED, READ_FAILED, FAILED };

  BlockProgram(OperatingEnvironment& environment, BlockReader& reader);

  // Ends once the new run has begun (after a running one has been stopped and has ended).
  engine::Task<> Start(std::string xmlCode, Arduino* board);
  void Stop();

  // The run's own task: ends when its root has, or at once after a failed read.
  const engine::Task<>& Run() const { return run_; }
  bool IsRunning() const { return !run_.IsCompleted(); }
  Outcome outcome() const { return outcome_; }
  // What failed the read or the run; "" otherwise.
  const std::string& failure() const { return failure_; }

  // Raised with the failure's text when a read or a run fails (after it is logged).
  engine::Event<const std::string&> failed;

 private:
  engine::Task<> RunProgram(std::string xmlCode, engine::Ref<Arduino> board);
  void SetStatus(CourseState::ExecutionStatus status);
  void Fail(Outcome outcome, const std::string& what);

  engine::Ref<OperatingEnvironment> environment_;
  BlockReader& reader_;
  engine::Task<> run_;
  Outcome outcome_ = Outcome::NONE;
  std::string failure_;
  uint64_t starts_ = 0;
};

}  // namespace KIVO
