#include "board/runner/CommandFrame.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include <fmt/format.h>

#include "platform/core/loop/Clock.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/Time.h"

namespace Simulation {

namespace {

constexpr int64_t LEAP_FIXED_STEPS = 256;

// The parser logs an expected-token error itself before the run loop logs it with the others.
bool IsParserLine(const std::string& text) { return text.rfind("expected next token to be ", 0) == 0; }

const char* Prefix(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::INFO: return "info: ";
    case engine::LogLevel::WARNING: return "warning: ";
    case engine::LogLevel::ERROR: return "error: ";
  }
  return "";
}

}  // namespace

CommandFrame::CommandFrame(Options options, std::ostream& log) : options_(options), log_(log) {
  if (!(options_.frameMs > 0)) options_.frameMs = DEFAULT_FRAME_MS;
  engine::Log::SetConsoleEnabled(false);
  if (options_.realtime) engine::Loop::SetClock(std::make_shared<engine::RealClock>());
}

void CommandFrame::At(double atMs, std::function<void()> action) {
  // Stable: actions of one time keep their order.
  auto at = std::upper_bound(scheduled_.begin() + static_cast<std::ptrdiff_t>(nextScheduled_), scheduled_.end(), atMs,
                             [](double ms, const Scheduled& s) { return ms < s.atMs; });
  scheduled_.insert(at, Scheduled{atMs, std::move(action)});
}

void CommandFrame::Finish(int exitCode) {
  if (exitCode_) return;
  FlushLog();  // what was logged up to here; nothing after
  exitCode_ = exitCode;
}

int64_t CommandFrame::NowMs() { return engine::Time::unscaledTimeMicros() / 1000; }

double CommandFrame::ExactMs() { return static_cast<double>(engine::Time::unscaledTimeMicros()) / 1000.0; }

std::string CommandFrame::Stamp() { return "t=" + std::to_string(NowMs()) + " "; }

std::string CommandFrame::Real(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
  std::string text = fmt::format("{:.3f}", value);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";
  return text;
}

void CommandFrame::FlushLog() {
  const std::vector<engine::LogCapture::Line> lines = capture_.TakeLines();
  if (lines.empty()) return;  // the frames that log nothing write and flush nothing
  if (IsFinished()) return;
  for (size_t k = 0; k < lines.size(); ++k) {
    const engine::LogCapture::Line& line = lines[k];
    // The parser's own line, when the run loop logs it again with the others, is written there, in order.
    if (IsParserLine(line.text) &&
        std::any_of(lines.begin() + static_cast<std::ptrdiff_t>(k) + 1, lines.end(),
                    [&](const engine::LogCapture::Line& later) { return later.text == line.text; }))
      continue;
    std::string text = line.text;
    if (options_.oneLineEntries) std::replace(text.begin(), text.end(), '\n', ' ');
    log_ << Prefix(line.level) << text << "\n";
  }
  log_.flush();
}

void CommandFrame::ApplyDue(double frameEndMs) {
  // An action belongs after the last frame that ends at or before its time.
  const double nextEnd = frameEndMs + options_.frameMs;
  while (nextScheduled_ < scheduled_.size() && !IsFinished() && scheduled_[nextScheduled_].atMs < nextEnd) {
    std::function<void()> action = std::move(scheduled_[nextScheduled_++].action);
    engine::Guard(action, "run action");
    FlushLog();
  }
}

bool CommandFrame::TimeIsUp() {
  if (!options_.timeoutMs || ExactMs() < *options_.timeoutMs) return false;
  if (!atTimeout_) return true;
  if (!timeoutCalled_) {
    timeoutCalled_ = true;
    engine::Guard(atTimeout_, "run time-out");
    FlushLog();
  }
  return false;
}

void CommandFrame::LeapBefore(double endMs) {
  if (options_.realtime || IsFinished()) return;
  const int64_t frameMicros = std::max<int64_t>(1, std::llround(options_.frameMs * 1000));
  const double now = ExactMs(), frame = static_cast<double>(frameMicros) / 1000.0;
  // Frames of this leap: the frame that reaches endMs stays an ordinary one.
  double frames = std::ceil((endMs - now) / frame) - 1;
  if (nextScheduled_ < scheduled_.size()) frames = std::min(frames, std::floor((scheduled_[nextScheduled_].atMs - now) / frame));
  if (options_.timeoutMs) frames = std::min(frames, std::floor((*options_.timeoutMs - now) / frame));
  if (!(frames >= 2)) return;
  // Its fixed steps go LEAP_FIXED_STEPS at a time, so the leap costs little; being whole multiples of
  // the usual step they keep its phase, and what is left of them runs in the next frame.
  const int64_t fixedMicros = engine::Time::fixedDeltaTimeMicros();
  engine::Time::SetFixedDeltaTime(static_cast<float>(static_cast<double>(fixedMicros * LEAP_FIXED_STEPS) / 1e6));
  if (engine::Time::fixedDeltaTimeMicros() != fixedMicros * LEAP_FIXED_STEPS)
    engine::Time::SetFixedDeltaTime(static_cast<float>(static_cast<double>(fixedMicros) / 1e6));
  engine::Loop::TickMicros(static_cast<int64_t>(std::min(frames, 1e15 / frame)) * frameMicros);
  engine::Time::SetFixedDeltaTime(static_cast<float>(static_cast<double>(fixedMicros) / 1e6));
  FlushLog();
}

std::optional<int> CommandFrame::Run() {
  const int64_t frameMicros = std::max<int64_t>(1, std::llround(options_.frameMs * 1000));
  ApplyDue(ExactMs());
  FlushLog();
  auto nextFrame = std::chrono::steady_clock::now();
  // The time-out hook may finish the run itself: no frame after it then.
  while (!IsFinished() && !TimeIsUp() && !IsFinished()) {
    if (options_.realtime) {
      nextFrame += std::chrono::microseconds(frameMicros);
      if (beforeWait_) beforeWait_();
      std::this_thread::sleep_until(nextFrame);
      engine::Loop::TickFromClock();
    } else {
      engine::Loop::TickMicros(frameMicros);
    }
    FlushLog();
    if (IsFinished()) break;
    if (afterFrame_) {
      afterFrame_();
      FlushLog();
      if (IsFinished()) break;
    }
    ApplyDue(ExactMs());
  }
  FlushLog();
  return exitCode_;
}

}  // namespace Simulation
