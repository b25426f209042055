/*
 * Keeps a table keyed by the text alone, not its level: an unknown text is emitted and remembered,
 * a known one is counted until its window has passed.
 */
#include "board/run/RepeatLimitedLog.h"

#include "platform/core/loop/Time.h"

namespace StartSimulation {

namespace {

constexpr size_t MAX_REMEMBERED = 256;

void Emit(engine::LogLevel level, const std::string& text) {
  switch (level) {
    case engine::LogLevel::INFO: engine::Log::Info(text); break;
    case engine::LogLevel::WARNING: engine::Log::Warning(text); break;
    case engine::LogLevel::ERROR: engine::Log::Error(text); break;
  }
}

}  // namespace

void RepeatLimitedLog::Write(engine::LogLevel level, const std::string& text) {
  const int64_t now = engine::Time::unscaledTimeMicros();
  auto found = seen_.find(text);
  if (found == seen_.end()) {
    // A sketch printing ever new texts must not grow the table without end.
    if (seen_.size() >= MAX_REMEMBERED) seen_.clear();
    seen_.emplace(text, Seen{now, 0});
    Emit(level, text);
    return;
  }
  Seen& seen = found->second;
  // Counted before the window test, so the emitted line includes the call that triggers it: calls
  // at 0, 0.5 and 1.5 s end in "repeated 2 times".
  ++seen.repeats;
  if (now - seen.loggedAt < WINDOW_MICROS) return;
  Emit(level, text + " (repeated " + std::to_string(seen.repeats) + " times)");
  seen = Seen{now, 0};
}

}  // namespace StartSimulation
