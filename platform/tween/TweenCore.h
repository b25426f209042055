// The engine side of tweens: the timeline state every tween shares and the value tween that reads
// a start value through a getter and writes through a setter. Used by the tween factories; feature
// code holds Tween handles instead.
//
// Timing is kept in microseconds of the tween's own clock. `elapsed` runs from 0 over the delay and
// then over the loops; a tween ends on the first update at which elapsed >= delay + loops x duration.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/objects/Object.h"
#include "platform/core/tasks/TaskCompletionSource.h"
#include "platform/tween/Tween.h"

namespace engine::detail {

int64_t SecondsToMicros(float seconds);

class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // ---- settings ----
  int64_t duration = 0;  // one loop
  int64_t delay = 0;
  int loops = 1;         // -1: for ever
  LoopType loopType = LoopType::RESTART;
  Ease ease = Ease::OUT_QUAD;
  bool unscaled = false;
  bool relative = false;
  const Object* target = nullptr;
  std::shared_ptr<Life> targetLife;  // set with target; null for untracked tweens
  std::function<void()> onStart, onComplete;

  // ---- state ----
  bool active = true;     // neither killed nor completed
  bool playing = true;
  bool nested = false;    // owned by a sequence, which moves it
  bool prepared = false;  // start values taken
  bool startFired = false;
  bool complete = false;
  int64_t elapsed = 0;
  int createdFrame = -1;  // the frame it was created in while that frame ran, else -1
  unsigned runs = 0;      // renewals so far: a callback that renews its tween ends the old run's update

  bool TargetGone() const { return targetLife && !targetLife->object; }
  // delay + every loop; nullopt for endless loops.
  std::optional<int64_t> TotalTime() const;

  // Moves forward to timeline time t, running callbacks that t passes.
  void Goto(int64_t t);
  // Sets the values at timeline time t without callbacks (a sequence playing backwards).
  void Seek(int64_t t);
  // Jumps to the end with callbacks.
  void FinishNow();
  // Back to timeline time 0; values taken at the first start are kept.
  virtual void Rewind();
  // Back to timeline time 0 as if new: start values are taken again at the next start.
  virtual void RewindAsNew();
  // Ends the tween; the completion task ends too, but no callback runs.
  virtual void Die();

  Task<> Completion();
  // Ends the completion task given so far; a later Completion() waits for the next run.
  void EndRun();

 protected:
  // Takes the start values (the first time the tween starts).
  virtual void Prepare() {}
  // Shows the tween at `inLoop` microseconds of loop `loop` (inLoop == duration: the loop's end).
  virtual void Render(int loop, int64_t inLoop, bool backward) = 0;
  // The fraction of the change shown at that point: the ease over the loop's time, reversed on the
  // odd loops of a yoyo.
  float EasedFraction(int loop, int64_t inLoop) const;

 private:
  void Start();
  void Place(int64_t t, bool backward);
  void EndCompletion();
  std::optional<TaskCompletionSource<>> completion_;
};

// A tween of one value of type T (float, vectors, colours) between a start and an end.
template <class T>
class ValueTween : public TweenCore {
 public:
  std::function<T()> getter;
  std::function<void(T)> setter;
  T endInput{};              // as given: absolute, or an offset when relative
  std::optional<T> startInput;  // set by ChangeStartValue (or a From form)
  T start{}, change{};

  void ChangeStart(T value) {
    startInput = value;
    if (prepared) Recompute();
  }
  void ChangeEnd(T value) {
    endInput = value;
    if (prepared) Recompute();
  }

 protected:
  // The change from start to end; a rotation overrides it to pick its way round.
  virtual T ChangeBetween(T from, T to) const { return to - from; }

  void Prepare() override {
    start = startInput ? *startInput : getter();
    Recompute();
  }
  void Render(int loop, int64_t inLoop, bool /*backward*/) override {
    float f = EasedFraction(loop, inLoop);
    if (loopType == LoopType::INCREMENTAL) f += static_cast<float>(loop);
    setter(start + change * f);
  }

 private:
  void Recompute() { change = relative ? endInput : ChangeBetween(start, endInput); }
};

// Registers a new tween with the engine (updated from the next tween update on) and returns its handle.
Tween Launch(std::shared_ptr<TweenCore> core, float seconds);

}  // namespace engine::detail
