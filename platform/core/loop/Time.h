// Frame time as feature code reads it. Kept in integer microseconds so that frame sums are exact
// (30 frames of 1/60 s make exactly 500 ms); read as seconds through the float accessors.
#pragma once

#include <cstdint>

namespace engine {

class Time {
 public:
  static float time();               // scaled seconds since start
  static float deltaTime();          // scaled seconds of this frame (fixedDeltaTime inside a fixed step)
  static float unscaledTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();     // 0.02 s unless set
  static float timeScale();
  static int frameCount();
  static float realtimeSinceStartup();

  static void SetTimeScale(float scale);  // kept across scene loads; negative or NaN reads as 0
  static void SetFixedDeltaTime(float seconds);

  static int64_t timeMicros();
  static int64_t deltaTimeMicros();
  static int64_t unscaledTimeMicros();
  static int64_t unscaledDeltaTimeMicros();
  static int64_t fixedDeltaTimeMicros();
  static int64_t realtimeMicros();
  // Fixed steps run so far and their summed scaled time; FIXED_UPDATE waits count on these.
  static int64_t fixedStepCount();
  static int64_t fixedTimeMicros();

 private:
  friend class Loop;
  struct State;
  static State& Get();
};

}  // namespace engine
