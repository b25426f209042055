// kivo run SKETCH: runs a sketch on a virtual board (the test board unless --board names a template),
// its serial output on standard output, the developer log (and with --trace the board events) on
// standard error. Exit status: 0 at the time-out or when --expect-text appears, 1 when --fail-text
// appears or the sketch does not parse, 3 at the time-out of a run that logged a sketch error, 42 at
// the time-out with an --expect-text not seen, 2 for a file that cannot be read or a bad option.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

#include "board/run/SimulationBase.h"
#include "board/runner/CommandFrame.h"
#include "board/runner/SketchRunner.h"
#include "platform/assets/Assets.h"
#include "platform/core/loop/Loop.h"
#include "tools/kivo/Commands.h"
#include "tools/kivo/FrameOptions.h"
#include "tools/kivo/SketchFile.h"

namespace kivo {

namespace {

constexpr int EXIT_SKETCH_ERROR = 3;
constexpr int EXIT_TEXT_NOT_SEEN = 42;

struct RunOptions {
  std::string sketch;
  std::string board;
  FrameOptions frame;
  std::string expectText;
  std::string failText;
  std::string serialLogFile;
  bool interactive = false;
  bool realtime = false;
};

// Watches the serial bytes for the expected and the failing text; the first to appear ends the run,
// and nothing after it is written.
class SerialWatch {
 public:
  SerialWatch(const RunOptions& options, std::ostream* logFile, Simulation::CommandFrame& frame)
      : expect_(options.expectText), fail_(options.failText), logFile_(logFile), frame_(frame) {}

  void Write(const std::string& bytes) {
    if (done_) return;
    if (expect_.empty() && fail_.empty()) {  // nothing to watch for
      Emit(bytes);
      return;
    }
    std::string out = bytes;
    const size_t kept = tail_.size();
    tail_ += bytes;
    size_t cut = std::string::npos;
    int code = 0;
    auto look = [&](const std::string& text, int exitCode) {
      if (text.empty()) return;
      const size_t at = tail_.find(text);
      if (at == std::string::npos) return;
      const size_t end = at + text.size();
      if (cut == std::string::npos || end < cut) {
        cut = end;
        code = exitCode;
      }
    };
    look(expect_, 0);
    look(fail_, 1);
    if (cut != std::string::npos) {
      out = bytes.substr(0, cut - kept);
      done_ = true;
      seenExpected_ = code == 0;
    }
    Emit(out);
    if (done_) {
      frame_.Finish(code);
      return;
    }
    const size_t keep = std::max(expect_.size(), fail_.size());
    if (tail_.size() > keep) tail_.erase(0, tail_.size() - keep);
  }

  bool done() const { return done_; }

 private:
  // Not flushed line by line (a write each would cost more than the print): see OutputFlush.
  void Emit(const std::string& out) {
    std::cout << out;
    if (logFile_) *logFile_ << out;
  }

  std::string expect_, fail_;
  std::ostream* logFile_;
  Simulation::CommandFrame& frame_;
  std::string tail_;
  bool done_ = false;
  bool seenExpected_ = false;
};

// The serial output is buffered. It is flushed before anything goes to standard error (which is tied to
// standard output, so a terminal shows both in the order written), before each wait on the real clock
// and at every way out of the run.
class OutputFlush {
 public:
  explicit OutputFlush(std::ostream* logFile) : logFile_(logFile) { std::cerr.tie(&std::cout); }
  OutputFlush(const OutputFlush&) = delete;
  OutputFlush& operator=(const OutputFlush&) = delete;
  ~OutputFlush() { Flush(); }

  void Flush() const {
    std::cout.flush();
    if (logFile_) logFile_->flush();
  }

 private:
  std::ostream* logFile_;
};

int Usage(CLI::App& cmd, const std::string& message) {
  std::cerr << "kivo run: " << message << "\n\n" << cmd.help();
  return 2;
}

int RunSketch(CLI::App& cmd, const RunOptions& options) {
  // Every action is read before anything runs.
  std::vector<Simulation::RunAction> actions;
  const std::vector<std::string>& at = options.frame.at;
  if (at.size() % 2 != 0) return Usage(cmd, "--at takes MS and ACTION");
  for (size_t k = 0; k + 1 < at.size(); k += 2) {
    // Whole milliseconds that fit the action's time.
    double ms = 0;
    if (!ReadActionMs(at[k], ms) || ms != std::floor(ms) || ms > 9e15)
      return Usage(cmd, "--at: \"" + at[k] + "\" is no time in milliseconds");
    std::string error;
    auto action = Simulation::ParseRunAction(static_cast<int64_t>(ms), at[k + 1], error);
    if (!action) return Usage(cmd, "--at: " + error);
    actions.push_back(*action);
  }
  if (!(options.frame.frameMs > 0)) return Usage(cmd, "--frame-ms: must be more than 0");

  std::u16string code;
  std::string problem;
  if (!ReadSketch(options.sketch, code, problem)) {
    std::cerr << "kivo run: " << options.sketch << ": " << problem << "\n";
    return 2;
  }
  std::unique_ptr<std::ofstream> logFile;
  if (!options.serialLogFile.empty()) {
    logFile = std::make_unique<std::ofstream>(options.serialLogFile, std::ios::binary | std::ios::trunc);
    if (!*logFile) {
      std::cerr << "kivo run: " << options.serialLogFile << ": cannot write the file\n";
      return 2;
    }
  }

  const OutputFlush flush(logFile.get());

  // Run from outside the source tree, the runner still finds the app's own assets.
  if (!std::getenv("KIVO_ASSETS") && !std::getenv("KIVO_SOURCE_DIR") && !std::filesystem::exists("assets"))
    engine::Assets::SetRoot(KIVO_DEFAULT_ASSETS);

  const bool realtime = options.realtime || options.interactive;
  Simulation::CommandFrame frame({options.frame.frameMs, options.frame.timeoutMs, realtime}, std::cerr);
  frame.BeforeRealtimeWait([&flush] { flush.Flush(); });
  SerialWatch watch(options, logFile.get(), frame);
  Simulation::SketchRunner::Output output;
  output.serial = [&watch](const std::string& bytes) { watch.Write(bytes); };
  if (options.frame.trace) {
    output.trace = [&frame, &watch](const std::string& event) {
      if (watch.done()) return;
      frame.FlushLog();
      std::cerr << Simulation::CommandFrame::Stamp() << event << "\n";
    };
  }
  Simulation::SketchRunner runner(output);
  std::string error;
  if (!runner.LoadBoard(options.board, error)) {
    frame.FlushLog();
    std::cerr << "kivo run: " << error << "\n";
    return 2;
  }
  for (const Simulation::RunAction& action : actions) {
    if (!runner.Check(action, error)) {
      frame.FlushLog();
      return Usage(cmd, "--at: " + error);
    }
  }
  frame.FlushLog();  // the board's set-up

  runner.Start(std::move(code));
  if (!StartSimulation::SimulationBase::SketchParsed()) {
    frame.FlushLog();
    return 1;
  }
  for (const Simulation::RunAction& action : actions)
    frame.At(action.atMs, [&runner, action] { runner.Apply(action); });

  if (options.interactive) {
    // Each line typed is submitted on the main thread; the end of input leaves the run going.
    std::thread([&runner] {
      for (std::string line; std::getline(std::cin, line);)
        engine::MainThread::Post([&runner, line] { runner.Submit(line); });
    }).detach();
  }
  const std::optional<int> finished = frame.Run();
  flush.Flush();
  // A sketch that failed in its passes has not run well, even if it never stopped.
  int exitCode = finished ? *finished
                 : StartSimulation::SimulationBase::LoggedError() ? EXIT_SKETCH_ERROR
                 : options.expectText.empty()                     ? 0
                                                                  : EXIT_TEXT_NOT_SEEN;
  if (options.interactive) std::_Exit(exitCode);  // the reader thread may still wait on input
  StartSimulation::SimulationBase::Pause();
  return exitCode;
}

}  // namespace

void AddRunCommand(CLI::App& app, CommandResult& result) {
  auto* cmd = app.add_subcommand("run", "Run a sketch on the virtual board");
  auto options = std::make_shared<RunOptions>();
  cmd->add_option("SKETCH", options->sketch, "Sketch file")->required();
  cmd->add_option("--board", options->board, "Board template file (default: the test board)");
  cmd->add_option("--expect-text", options->expectText, "Exit 0 as soon as TEXT appears in the serial output");
  cmd->add_option("--fail-text", options->failText, "Exit 1 as soon as TEXT appears in the serial output");
  cmd->add_option("--serial-log-file", options->serialLogFile, "Write the serial output to FILE too");
  cmd->add_flag("--interactive", options->interactive, "Submit each line of standard input to the terminal (implies --realtime)");
  cmd->add_flag("--realtime", options->realtime, "Pace the frames on the real clock");
  AddFrameOptions(*cmd, options->frame,
                  "At MS simulated ms apply ACTION: press PIN, release PIN, knob PIN DEGREES, "
                  "slider PIN VALUE [SOURCE], type TEXT, pause (repeatable)");
  cmd->callback([&result, options, cmd] { result.exitCode = RunSketch(*cmd, *options); });
}

}  // namespace kivo
