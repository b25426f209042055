// BlockProgram: the host sequence, the stop and the restart.
#include "blocks/program/BlockProgram.h"

#include "blocks/nodes/NodeFactory.h"
#include "blocks/nodes/control/ControlNodes.h"
#include "blocks/runner/CourseState.h"
#include "platform/core/log/Log.h"

namespace KIVO {

// Runs one block program at a time on a shared environment, reader and board. Start lowers the
// operating flag, awaits a run still going, sets up the environment and calls RunProgram, which
// reads the tree and awaits its root. Stop lowers the flag without waiting, so run_ completes
// later. Failures end in Fail instead of leaving the task, which is why Start can await the old
// run without a try block.
BlockProgram::BlockProgram(OperatingEnvironment& environment, BlockReader& reader)
    : environment_(&environment), reader_(reader) {}

void BlockProgram::SetStatus(CourseState::ExecutionStatus status) {
  if (CourseState* state = CourseState::Instance()) state->SetCurrentExecutionStatus(status);
}

void BlockProgram::Stop() {
  if (OperatingEnvironment* environment = environment_.Get()) environment->SetIsOperating(false);
  SetStatus(CourseState::ExecutionStatus::Stop);
}

engine::Task<> BlockProgram::Start(std::string xmlCode, Arduino* board) {
  // Numbers this start so that the newest wins: with starts 2 and 3 both waiting for run 1,
  // starts_ is 3, so start 2 returns after its wait.
  const uint64_t start = ++starts_;
  engine::Ref<Arduino> boardRef(board);
  if (IsRunning()) {
    if (OperatingEnvironment* environment = environment_.Get()) environment->SetIsOperating(false);
    engine::Task<> previous = run_;
    co_await previous;  // never fails: the run catches its own failures
    if (start != starts_) co_return;  // a later start took over while this one waited
  }
  OperatingEnvironment* environment = environment_.Get();
  if (!environment) co_return;
  environment->SetIsOperating(true);
  environment->Initialize();
  SetStatus(CourseState::ExecutionStatus::Play);
  // Set before RunProgram is called, since that runs at once up to its first wait and may already
  // store READ_FAILED here.
  outcome_ = Outcome::RUNNING;
  failure_.clear();
  run_ = RunProgram(std::move(xmlCode), boardRef);
}

engine::Task<> BlockProgram::RunProgram(std::string xmlCode, engine::Ref<Arduino> board) {
  OperatingEnvironment* environment = environment_.Get();
  std::shared_ptr<ArduinoRootNode> root;
  try {
    NodeFactory factory;
    factory.SetOperatingEnvironment(environment);
    environment->SetArduino(board.Get());
    // The factory lives only in this try block, so the reader's pointer to it is cleared on both
    // ways out.
    reader_.SetNodeFactory(&factory);
    reader_.XmlToStringArray(xmlCode);
    reader_.SetNodeFactory(nullptr);
    root = environment->Root();
  } catch (const std::exception& e) {
    reader_.SetNodeFactory(nullptr);
    Fail(Outcome::READ_FAILED, e.what());
    co_return;
  }
  std::string failure;
  // The root is held here, so a later read cannot free the tree while it runs.
  if (root) {
    try {
      co_await root->GetValue();
    } catch (const std::exception& e) {
      failure = e.what();
    }
  }
  if (!failure.empty()) Fail(Outcome::FAILED, failure);
  else outcome_ = Outcome::ENDED;
}

void BlockProgram::Fail(Outcome outcome, const std::string& what) {
  // Stored before the event is raised, so a listener can already read outcome() and failure().
  outcome_ = outcome;
  failure_ = what;
  engine::Log::Error((outcome == Outcome::READ_FAILED ? "The block program cannot be read: "
                                                      : "The block program failed: ") +
                     what);
  failed.Invoke(what);
}

}  // namespace KIVO
