// The stopwatch reads the loop's real-time clock on demand.
#include "platform/core/loop/Stopwatch.h"

#include <algorithm>

#include "platform/core/loop/Time.h"

namespace engine {

Stopwatch Stopwatch::StartNew() {
  Stopwatch watch;
  watch.Start();
  return watch;
}

void Stopwatch::Start() {
  if (running_) return;
  startedAt_ = Time::realtimeMicros();
  running_ = true;
}

void Stopwatch::Stop() {
  if (!running_) return;
  counted_ = ElapsedMicros();
  running_ = false;
}

void Stopwatch::Reset() {
  counted_ = 0;
  running_ = false;
}

void Stopwatch::Restart() {
  Reset();
  Start();
}

int64_t Stopwatch::ElapsedMicros() const {
  if (!running_) return counted_;
  // A loop reset sets the clock back; the current run then counts from 0 rather than below it.
  return counted_ + std::max<int64_t>(0, Time::realtimeMicros() - startedAt_);
}

}  // namespace engine
