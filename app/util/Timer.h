// A countdown record, copied by value: its holder keeps it in a field and updates that field.
// Once Update has run, 0 ≤ elapsedTime ≤ limitTime.
#pragma once

namespace KIVO {

struct Timer {
  float elapsedTime = 0;  // seconds
  float limitTime = 0;    // seconds

  Timer() = default;
  explicit Timer(float limitTime) : limitTime(limitTime) {}

  // Adds dt, up to the limit; a negative dt never takes the time below 0.
  void Update(float deltaTime);
  void Reset() { elapsedTime = 0; }
  float GetTime() const { return elapsedTime; }
  // True at once for a limit of 0.
  bool IsTimeout() const { return elapsedTime >= limitTime; }
};

}  // namespace KIVO
