// The frame shared by the kivo commands that run a program on a simulated board: frames ticked on the
// virtual clock as fast as they go, --timeout, --frame-ms, actions applied between frames (--at MS
// ACTION: after the last frame at or before MS), "t=MS EVENT" trace lines and the developer log on
// standard error, one line each, prefixed "error: ", "warning: " or "info: ".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "platform/core/log/Log.h"

namespace kivo {

struct SimCommandOptions {
  std::optional<double> timeoutMs;
  double frameMs = 20;
  std::vector<std::string> at;  // MS, ACTION, MS, ACTION, ...
  bool trace = false;
};

struct ScheduledAction {
  double ms = 0;
  std::string action;
};

// Adds --timeout, --frame-ms, --trace and --at to the command.
void AddSimCommandOptions(CLI::App& command, SimCommandOptions& options);

class SimCommandFrame {
 public:
  explicit SimCommandFrame(SimCommandOptions options);

  // The --at actions in time order (stable); false with problem on a bad time.
  bool ParseActions(std::vector<ScheduledAction>& actions, std::string& problem) const;

  // From now on the engine log reaches standard error through this frame, and nowhere else.
  void TakeLog();
  void FlushLog();

  // Simulated ms since the frame was made.
  double NowMs() const;
  // "t=MS EVENT" on standard error when tracing (the log written before it comes first).
  void Trace(const std::string& event);
  bool tracing() const { return options_.trace; }

  // Ticks frames until ended(). Before each frame the actions due by the end of that frame are
  // applied, and once the timeout has passed stop() is called (once); ticking goes on until ended().
  // afterFrame, when given, runs after every frame (for state that raises no event of its own).
  void Run(const std::function<bool()>& ended, std::vector<ScheduledAction> actions,
           const std::function<void(const ScheduledAction&)>& apply, const std::function<void()>& stop,
           const std::function<void()>& afterFrame = {});

  // A real number with at most 3 decimals, trailing zeros dropped ("0.5", "2", "-1.25").
  static std::string Real(double value);

 private:
  SimCommandOptions options_;
  int64_t startMicros_ = 0;
  std::unique_ptr<engine::LogCapture> log_;
};

}  // namespace kivo
