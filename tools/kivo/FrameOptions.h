// The options of the kivo commands that run on a simulated board frame by frame (`kivo run`,
// `kivo blocks`): --timeout, --frame-ms, --at MS ACTION and --trace.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "board/runner/CommandFrame.h"

namespace kivo {

struct FrameOptions {
  std::optional<double> timeoutMs;
  double frameMs = Simulation::CommandFrame::DEFAULT_FRAME_MS;
  std::vector<std::string> at;  // MS, ACTION, MS, ACTION, ...
  bool trace = false;
};

// Adds --timeout (whole milliseconds only when wholeTimeout), --frame-ms, --trace and --at.
void AddFrameOptions(CLI::App& command, FrameOptions& options, const std::string& atHelp, bool wholeTimeout = false);

// The MS of an --at: a finite time of 0 or more; false for anything else.
bool ReadActionMs(const std::string& text, double& ms);

}  // namespace kivo
