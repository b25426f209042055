#include "board/run/SimulationBase.h"

#include <exception>
#include <optional>
#include <vector>

#include "board/core/Arduino.h"
#include "board/libraries/Linker.h"
#include "board/run/RepeatLimitedLog.h"
#include "interpreter/ast/Ast.h"
#include "interpreter/environment/Environment.h"
#include "interpreter/evaluator/Evaluator.h"
#include "interpreter/lexer/Lexer.h"
#include "interpreter/lexer/Tokenizer.h"
#include "interpreter/lexer/Utf16.h"
#include "interpreter/parser/Parser.h"
#include "platform/core/loop/ResetOnLoop.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Waits.h"

namespace StartSimulation {

namespace {

using namespace CppInterpreter;

// Everything one run owns. A pass still waiting when its run is replaced keeps its run alive.
struct RunState {
  std::shared_ptr<Stopper> stopper = std::make_shared<Stopper>();
  Tokenizer tokenizer;
  Evaluator evaluator;
  Linker linker;
  std::shared_ptr<Environment> environment = std::make_shared<Environment>();
  // "loop()" is parsed once per run; every pass that does not apply the function evaluates it.
  std::shared_ptr<Program> loopProgram;
  bool sketchParsed = false;
  bool loggedError = false;
  // Each run starts with no repeats held back.
  RepeatLimitedLog log;

  explicit RunState(Simulation::Arduino* board) : linker(evaluator, tokenizer, board, stopper) {}
};

struct State {
  engine::Ref<Simulation::Arduino> arduino;
  std::shared_ptr<RunState> run;
};

State& GetState() {
  static engine::ResetOnLoop<State> state;
  return *state;
}

void LogError(RunState& run, const std::string& text) {
  run.loggedError = true;
  run.log.Write(engine::LogLevel::ERROR, text);
}

// Parses the text with the run's tokenizer and linker; none (its errors logged) when it does not parse.
std::shared_ptr<Program> ParseIn(RunState& run, std::u16string code) {
  Parser parser(Lexer(std::move(code), run.tokenizer), &run.linker);
  std::vector<StatementPtr> statements;
  try {
    statements = parser.ParseProgram();
  } catch (const std::exception& e) {
    // A fault that abandons the parse (a second include of "Arduino.h"): what was collected, then it.
    for (const std::string& error : parser.Errors()) LogError(run, error);
    LogError(run, e.what());
    return nullptr;
  }
  if (!parser.Errors().empty()) {
    for (const std::string& error : parser.Errors()) LogError(run, error);
    return nullptr;
  }
  return std::make_shared<Program>(std::move(statements));
}

// Logs what an evaluation ended with; true when it ran without error.
bool Report(RunState& run, const std::optional<std::string>& failure, const Object& result) {
  if (failure) {
    LogError(run, *failure);
    return false;
  }
  if (result.IsError()) {
    LogError(run, ToUtf8(result.AsError().message));
    return false;
  }
  return true;
}

engine::Task<bool> EvaluateIn(std::shared_ptr<RunState> run, std::shared_ptr<Program> program) {
  std::optional<std::string> failure;
  Object result;
  try {
    result = co_await run->evaluator.Evaluate(program.get(), run->environment);
  } catch (const std::exception& e) {
    failure = e.what();
  }
  co_return Report(*run, failure, result);
}

engine::Task<bool> RunCodeIn(std::shared_ptr<RunState> run, std::u16string code) {
  std::shared_ptr<Program> program = ParseIn(*run, std::move(code));
  if (!program) co_return false;
  co_return co_await EvaluateIn(std::move(run), std::move(program));
}

// One pass of "loop()" in the run's scope, awaited inline (no task of its own per pass). While
// "loop" names a sketch function, the pass applies it as the call would, without walking the
// parsed call again; anything else takes the parsed "loop()", which reports what the call would.
engine::Task<> Loop(std::shared_ptr<RunState> run) {
  const std::shared_ptr<Stopper> stopper = run->stopper;
  const Symbol loopName = Symbol::Intern(u"loop");
  while (!stopper->shouldStop) {
    co_await engine::WaitFor(SimulationBase::LOOP_WAIT_MS, engine::DelayType::DELTA_TIME);
    if (stopper->shouldStop) break;  // paused during the wait: the pass would do nothing
    if (!run->loopProgram) {
      run->loopProgram = ParseIn(*run, u"loop()");
      if (!run->loopProgram) continue;
    }
    std::optional<std::string> failure;
    Object result;
    try {
      Object function = run->environment->Get(loopName);
      if (function.GetType() == ObjectType::FUNCTION_OBJ) {
        // A loop() that cannot suspend runs at once, without a task or a step.
        std::vector<Object> arguments;
        if (!run->evaluator.ApplyAtOnce(function, arguments, result)) {
          result = co_await run->evaluator.ApplyFunction(std::move(function), {});
        }
      } else {
        result = co_await run->evaluator.Evaluate(run->loopProgram.get(), run->environment);
      }
    } catch (const std::exception& e) {
      failure = e.what();
    }
    Report(*run, failure, result);
  }
}

}  // namespace

void SimulationBase::InitArduino(Simulation::Arduino* board) {
  GetState().arduino = board;
  if (board) board->Initialize();
}

Simulation::Arduino* SimulationBase::arduino() { return GetState().arduino.Get(); }

bool SimulationBase::SketchParsed() {
  const auto& run = GetState().run;
  return run && run->sketchParsed;
}

bool SimulationBase::LoggedError() {
  const auto& run = GetState().run;
  return run && run->loggedError;
}

bool SimulationBase::IsRunning() {
  const auto& run = GetState().run;
  return run && !run->stopper->shouldStop;
}

engine::Task<> SimulationBase::Run(std::u16string code) {
  State& state = GetState();
  Pause();  // a run still going ends first: never two loops
  Simulation::Arduino* board = state.arduino.Get();
  if (board) board->Reset();
  auto run = std::make_shared<RunState>(board);
  state.run = run;
  std::shared_ptr<Program> sketch = ParseIn(*run, std::move(code));
  run->sketchParsed = sketch != nullptr;
  if (!sketch || !co_await EvaluateIn(run, sketch)) co_return;
  co_await RunCodeIn(run, u"setup();");
  if (run->stopper->shouldStop) co_return;  // paused during setup
  RunLoop(run->stopper);
}

engine::Task<bool> SimulationBase::RunCode(std::u16string code) {
  std::shared_ptr<RunState> run = GetState().run;
  if (!run) co_return false;
  co_return co_await RunCodeIn(std::move(run), std::move(code));
}

void SimulationBase::RunLoop(std::shared_ptr<Stopper> stopper) {
  std::shared_ptr<RunState> run = GetState().run;
  if (!run || run->stopper != stopper) return;  // not the current run's: nothing to loop
  Loop(std::move(run)).Forget();
}

bool SimulationBase::Pause() {
  State& state = GetState();
  if (!state.run) return true;
  RunState& run = *state.run;
  if (run.stopper->shouldStop) return true;
  run.stopper->shouldStop = true;
  run.evaluator.StopEvaluate();
  if (Simulation::Arduino* board = state.arduino.Get()) {
    board->Stop(false);
    board->delayedTime = 0;  // the delay in progress no longer holds the board
  }
  return true;
}

}  // namespace StartSimulation
