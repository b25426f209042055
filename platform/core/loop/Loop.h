// The frame loop. One Tick is one frame: its phases run in a fixed order (see platform/README.md)
// and every engine facility plugs into a phase through a handler. All of the app's own logic runs
// inside Tick on the main thread; other threads hand work over with MainThread::Post.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/loop/Guard.h"

namespace engine {

// The phases of one frame, in the order they run.
enum class FramePhase {
  POSTED,        // work posted from other threads, in post order
  FIXED_STEP,    // once per fixed step: FixedUpdate, physics and contacts, FIXED_UPDATE waits
  START,         // pending Start calls
  INPUT,         // input dispatch
  UPDATE,        // Update of enabled components
  DEFERRED,      // due scheduled calls, then routines, then task waits
  ANIMATION,     // tweens, then animators
  LATE_UPDATE,
  LAYOUT,
  END_OF_FRAME,  // WaitForEndOfFrame; screen capture reads here
  DESTROY,       // deferred destroys
};

// Handlers of one phase run in ascending order, ties in registration order.
namespace phase_order {
inline constexpr int FIXED_UPDATE = 0, PHYSICS = 100, FIXED_WAITS = 200;
inline constexpr int SCHEDULED_CALLS = 0, ROUTINES = 100, TASK_WAITS = 200;
inline constexpr int TWEENS = 0, ANIMATORS = 100;
}  // namespace phase_order

class Clock;

// The switch of a phase handler that runs only while its facility has work
// (Loop::AddSwitchedPhaseHandler). Parked, the handler keeps its place among its phase's handlers but
// costs a frame nothing, and a phase with no awake handler is not visited at all.
class PhaseSwitch {
 public:
  // Work arrived: the handler runs at its next turn, in this frame if its turn is still to come.
  void Wake() {
    if (!awake_) Set(true);
  }
  // Nothing left to do: the handler is skipped from now on, until the next Wake.
  void Park() {
    if (awake_) Set(false);
  }
  bool awake() const { return awake_; }
  uint64_t id() const { return id_; }  // for Loop::RemovePhaseHandler

 private:
  friend class Loop;
  explicit PhaseSwitch(FramePhase phase) : phase_(phase) {}
  void Set(bool awake);
  FramePhase phase_;
  uint64_t id_ = 0;
  bool awake_ = false;
  bool removed_ = false;
};

class Loop {
 public:
  using Handler = std::function<void()>;
  using HandlerId = uint64_t;

  static void Tick(double dtSeconds);
  static void TickMicros(int64_t dtMicros);
  static void RunFrames(int frames, double dtSeconds = 1.0 / 60);
  static void RunFor(int64_t ms, double dtSeconds = 1.0 / 60);
  // Ticks until pred holds (tested after each frame) or maxFrames have run; returns whether it held.
  static bool RunUntil(const std::function<bool()>& pred, int maxFrames, double dtSeconds = 1.0 / 60);

  // The clock that real time reads (see Clock.h); nullptr restores a fresh virtual clock.
  // Tick advances a virtual clock by its dt; TickFromClock runs one frame as long as the clock
  // moved since the last frame.
  static void SetClock(std::shared_ptr<Clock> clock);
  static void TickFromClock();

  // What a frame of the virtual clock waits for first: replies that worker threads still owe (the HTTP
  // client sets it). Time on the virtual clock passes only in ticks, so on a busy machine a loopback
  // reply would otherwise land frames later than on a quiet one. The wait is bounded in real time by its
  // owner; frames of a real clock never wait. Reset keeps it.
  static void SetOwedRepliesWait(Handler wait);

  static HandlerId AddPhaseHandler(FramePhase phase, int order, Handler handler);
  // A handler in the same order as AddPhaseHandler's, that starts parked and runs only while its
  // switch is awake: a facility wakes it whenever work arrives and parks it once none is left, so
  // an idle facility adds nothing to a frame. The switch lives as long as the process.
  static PhaseSwitch& AddSwitchedPhaseHandler(FramePhase phase, int order, Handler handler);
  static void RemovePhaseHandler(HandlerId id);

  // True while a Tick runs; nested Ticks are refused.
  static bool IsTicking();
  static bool IsMainThread();
  // The thread that calls Tick from now on (the first caller by default).
  static void BindMainThread();

  // Hooks that clear a facility's state; Reset runs them in reverse registration order and then
  // restores the clocks. Tests reset between cases.
  static void AddResetHook(std::function<void()> hook);
  static void Reset();

 private:
  static void RunFrame(int64_t dtMicros);
};

class MainThread {
 public:
  // From any thread: runs fn on the main thread at the start of the next frame, in post order.
  static void Post(std::function<void()> fn);
};

}  // namespace engine
