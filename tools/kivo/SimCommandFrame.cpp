// SimCommandFrame: ticking, actions, the timeout, trace lines and the log on standard error.
#include "tools/kivo/SimCommandFrame.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "platform/core/loop/Loop.h"
#include "platform/core/loop/Time.h"

namespace kivo {

namespace {

bool ReadMs(const std::string& text, double& ms) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, ms);
  return ec == std::errc() && ptr == end && std::isfinite(ms) && ms >= 0;
}

}  // namespace

// The parse writes into options, so it must outlive this call. The MS of an --at is not checked
// here but in ParseActions.
void AddSimCommandOptions(CLI::App& command, SimCommandOptions& options) {
  command.add_option("--timeout", options.timeoutMs, "Stop the run after MS simulated ms")
      ->check(CLI::NonNegativeNumber);
  command.add_option("--frame-ms", options.frameMs, "Simulated ms per frame (default 20)")
      ->check(CLI::PositiveNumber);
  command.add_flag("--trace", options.trace, "Write events to standard error as t=MS EVENT");
  command.add_option("--at", options.at, "Apply ACTION after the last frame at or before MS")
      ->type_size(2)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->type_name("MS ACTION");
}

// The start time is the zero point of NowMs, so trace times and the timeout count from this
// construction, whatever the clock already shows.
SimCommandFrame::SimCommandFrame(SimCommandOptions options)
    : options_(std::move(options)), startMicros_(engine::Time::timeMicros()) {}

// Each step takes a time and the action after it. On a bad time the pairs read so far stay in
// actions, so the list counts only when this returns true.
bool SimCommandFrame::ParseActions(std::vector<ScheduledAction>& actions, std::string& problem) const {
  actions.clear();
  for (size_t i = 0; i + 1 < options_.at.size(); i += 2) {
    ScheduledAction action{0, options_.at[i + 1]};
    if (!ReadMs(options_.at[i], action.ms)) {
      problem = "--at needs a time in ms, not \"" + options_.at[i] + "\"";
      return false;
    }
    actions.push_back(std::move(action));
  }
  // Run walks the list with a single index and needs ascending times; the stable sort keeps
  // actions of equal time in command-line order.
  std::stable_sort(actions.begin(), actions.end(),
                   [](const ScheduledAction& a, const ScheduledAction& b) { return a.ms < b.ms; });
  return true;
}

// The console is switched off so that a captured line is not printed twice. Until this has been
// called, FlushLog does nothing.
void SimCommandFrame::TakeLog() {
  engine::Log::SetConsoleEnabled(false);
  log_ = std::make_unique<engine::LogCapture>();
}

void SimCommandFrame::FlushLog() {
  if (!log_) return;
  for (const engine::LogCapture::Line& line : log_->Lines()) {
    const char* prefix = line.level == engine::LogLevel::ERROR     ? "error: "
                         : line.level == engine::LogLevel::WARNING ? "warning: "
                                                                   : "info: ";
    // One line each: a text over several lines keeps them together.
    std::string text = line.text;
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::cerr << prefix << text << "\n";
  }
  // Without this the next flush would print the same lines again.
  log_->Clear();
}

double SimCommandFrame::NowMs() const { return double(engine::Time::timeMicros() - startMicros_) / 1000.0; }

void SimCommandFrame::Trace(const std::string& event) {
  // Flushed even when tracing is off, so log lines come out at the same points either way.
  FlushLog();
  if (options_.trace) std::cerr << "t=" << Real(NowMs()) << " " << event << "\n";
}

// With 20 ms frames and now at 40, an action at 59 is applied before this tick and one at 60 waits
// for the next. Actions due in a frame are applied before its timeout check. A timeout of 50 calls
// stop() at 60, the first frame start not before it.
void SimCommandFrame::Run(const std::function<bool()>& ended, std::vector<ScheduledAction> actions,
                          const std::function<void(const ScheduledAction&)>& apply,
                          const std::function<void()>& stop, const std::function<void()>& afterFrame) {
  size_t next = 0;
  bool stopped = false;
  while (!ended()) {
    const double now = NowMs();
    while (next < actions.size() && actions[next].ms < now + options_.frameMs && !ended()) apply(actions[next++]);
    if (!stopped && options_.timeoutMs && now >= *options_.timeoutMs) {
      stopped = true;
      stop();
    }
    // An action or stop() may have ended the run; no further frame is ticked then.
    if (ended()) break;
    // Tick takes seconds, so 20 ms is passed as 0.02.
    engine::Loop::Tick(options_.frameMs / 1000.0);
    if (afterFrame) afterFrame();
    FlushLog();
  }
  FlushLog();
}

std::string SimCommandFrame::Real(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.3f", value);
  // Three decimals put a point in the text, which stops the loop below before the zeros of a whole
  // number: 100 becomes "100.000", then "100." and "100".
  std::string text = buffer;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  // A small negative value rounds to minus zero: -0.0004 gives "-0.000", then "-0", and is shown
  // as "0".
  return text == "-0" ? "0" : text;
}

}  // namespace kivo
