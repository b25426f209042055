// Routines: coroutines started on a component (Behaviour::StartCoroutine) and resumed by the frame
// loop. A routine runs at once up to its first yield; afterwards routines resume in start order, at
// most once per frame, in the routines step of the frame (end-of-frame waits at the end of the frame).
// They stop when their object is deactivated or their component destroyed.
//
//   Routine Blink() {
//     while (true) {
//       co_yield WaitForSeconds(0.5f);
//       co_yield Routine::WaitUntil([this] { return ready; });
//       co_yield FadeOut();  // a nested routine: waits until it ends
//     }
//   }
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace engine {

// Waits for scaled time; the duration is read when the wait starts.
struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
};
// Waits for real time, regardless of the time scale.
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
};
// Resumes at the end of the current frame (after layout), where screen capture reads.
struct WaitForEndOfFrame {};

// A handle to a started routine; empty when the start was refused.
class Coroutine {
 public:
  Coroutine() = default;
  explicit operator bool() const { return id_ != 0; }
  bool IsRunning() const;
  uint64_t id() const { return id_; }

 private:
  friend struct RoutineScheduler;
  explicit Coroutine(uint64_t id) : id_(id) {}
  uint64_t id_ = 0;
};

class Routine {
 public:
  // Resumes on the next frame.
  struct NextFrame {};
  // Tests pred when yielded, then once per frame until it holds.
  struct WaitUntil {
    explicit WaitUntil(std::function<bool()> pred) : predicate(std::move(pred)) {}
    std::function<bool()> predicate;
  };

  enum class WaitKind { NONE, NEXT_FRAME, SCALED, REALTIME, UNTIL, END_OF_FRAME, ROUTINE };
  struct Wait {
    WaitKind kind = WaitKind::NONE;
    int64_t mark = 0;      // frame (or end-of-frame pass) at which the wait began
    int64_t start = 0;     // clock reading at the start, in microseconds
    int64_t duration = 0;  // microseconds
    std::function<bool()> until;
    uint64_t routine = 0;  // the routine waited on
  };

  // Lets a yield go on in the same resume when its wait is already over.
  struct YieldAwaiter {
    bool ready;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };

  struct promise_type {
    Wait wait;
    uint64_t entryId = 0;  // set by the scheduler when started
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    YieldAwaiter yield_value(NextFrame);
    YieldAwaiter yield_value(WaitForSeconds w);
    YieldAwaiter yield_value(WaitForSecondsRealtime w);
    YieldAwaiter yield_value(WaitForEndOfFrame);
    YieldAwaiter yield_value(WaitUntil w);
    YieldAwaiter yield_value(Routine&& nested);  // started on the same component, stops with this one
    YieldAwaiter yield_value(Coroutine started);  // waits until that routine ends
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine over to the scheduler.
  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

}  // namespace engine
