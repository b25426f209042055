// A stopwatch on the loop's real-time clock (Time::realtimeMicros, the clock REALTIME delays read), so
// what it measures agrees with those delays: virtual time in tests, the wall clock under --realtime.
// A new stopwatch is stopped at 0. The virtual board's millis() reads one.
#pragma once

#include <cstdint>

namespace engine {

class Stopwatch {
 public:
  // A stopwatch that is already running from now.
  static Stopwatch StartNew();

  // Starts or resumes; the time already counted is kept. No effect while running.
  void Start();
  // Stops and keeps the elapsed time, so the readings stay frozen. No effect while stopped.
  void Stop();
  // Stops and sets the elapsed time back to 0.
  void Reset();
  // Reset, then Start.
  void Restart();

  bool IsRunning() const { return running_; }
  // Counted time; never negative, also after the loop's clocks were reset under a running stopwatch.
  int64_t ElapsedMicros() const;
  // Whole milliseconds (the fraction is dropped).
  int64_t ElapsedMilliseconds() const { return ElapsedMicros() / 1000; }

 private:
  int64_t counted_ = 0;    // time of the finished runs
  int64_t startedAt_ = 0;  // realtime at the last Start
  bool running_ = false;
};

}  // namespace engine
