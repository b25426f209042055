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
  static int frameCount() { return state_.frameCount; }
  static float realtimeSinceStartup();

  static void SetTimeScale(float scale);  // kept across scene loads; negative or NaN reads as 0
  static void SetFixedDeltaTime(float seconds);

  // Inline: waits and timers read them every frame.
  static int64_t timeMicros() { return state_.time; }
  static int64_t deltaTimeMicros() { return state_.inFixedStep ? state_.fixedDelta : state_.delta; }
  static int64_t unscaledTimeMicros() { return state_.unscaledTime; }
  static int64_t unscaledDeltaTimeMicros() { return state_.unscaledDelta; }
  static int64_t fixedDeltaTimeMicros() { return state_.fixedDelta; }
  static int64_t realtimeMicros();  // read live from the loop's clock
  // Fixed steps run so far and their summed scaled time; FIXED_UPDATE waits count on these.
  static int64_t fixedStepCount() { return state_.fixedSteps; }
  static int64_t fixedTimeMicros() { return state_.fixedTime; }

 private:
  friend class Loop;
  // Kept and advanced by the loop only.
  struct State {
    int64_t time = 0;
    int64_t delta = 0;
    int64_t unscaledTime = 0;
    int64_t unscaledDelta = 0;
    int64_t realtime = 0;
    int64_t fixedDelta = 20000;
    int64_t fixedAccumulator = 0;
    int64_t fixedSteps = 0;
    int64_t fixedTime = 0;
    double scaledRemainder = 0;  // sub-microsecond scaled time carried to the next frame
    float timeScale = 1.0f;
    int frameCount = 0;
    bool inFixedStep = false;
  };
  static State state_;  // constant-initialised: read before main too
  static State& Get() { return state_; }
};

}  // namespace engine
