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

// Adds --timeout (whole milliseconds, 0 to 10^12), --frame-ms (above 0, at most 1000), --trace and --at.
void AddFrameOptions(CLI::App& command, FrameOptions& options, const std::string& atHelp);

// The MS of an --at: a finite time from 0 to 10^12; false for anything else.
bool ReadActionMs(const std::string& text, double& ms);

}  // namespace kivo
