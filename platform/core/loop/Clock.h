// Where real time comes from. The loop starts on a virtual clock that each Tick advances by its dt
// (tests, fast-forward); the kivo program sets a RealClock and ticks with Loop::TickFromClock, which
// makes each frame as long as the time the clock says has passed.
#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t NowMicros() const = 0;
};

class VirtualClock final : public Clock {
 public:
  int64_t NowMicros() const override { return now_; }
  // Negative steps are ignored: time never runs backwards.
  void Advance(int64_t micros) {
    if (micros > 0) now_ += micros;
  }

 private:
  int64_t now_ = 0;
};

class RealClock final : public Clock {
 public:
  int64_t NowMicros() const override {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace engine
