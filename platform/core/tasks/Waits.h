// The waits a task awaits: the next frame, a delay and a condition. Each is completed by the frame
// loop: UPDATE waits are tested in the deferred phase after Update, FIXED_UPDATE waits in every
// fixed step after the physics step, each in registration order and at most once per frame (or
// step). A cancelled token ends a wait with Cancelled at its next test.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

#include "platform/core/tasks/Cancellation.h"
#include "platform/core/tasks/Task.h"

namespace engine {

enum class DelayType { DELTA_TIME = 0, UNSCALED_DELTA_TIME = 1, REALTIME = 2 };
enum class Timing { UPDATE = 0, FIXED_UPDATE = 1 };

// Ends at the next test of its timing: the next frame, or the next fixed step.
Task<> NextFrame(Timing timing = Timing::UPDATE, CancellationToken token = {});

// Scaled and unscaled delays end at the first test at which the time accumulated since the call
// is at least ms, and take at least one frame, even at 0. A REALTIME delay is tested at once and
// then at every test, so ms <= 0 does not suspend. A negative or non-finite delay ends at once.
Task<> Delay(double ms, DelayType type = DelayType::DELTA_TIME, Timing timing = Timing::UPDATE,
             CancellationToken token = {});

// Tests pred first at the next test of its timing, then at every test. A throwing pred fails the
// task with that error.
Task<> WaitUntil(std::function<bool()> pred, Timing timing = Timing::UPDATE, CancellationToken token = {});

namespace detail {

enum class WaitKind : uint8_t { FRAME, SCALED, UNSCALED, REALTIME, CONDITION };

// One registered wait, linked into its timing's list in registration order. A Task wait is owned by
// the list; a WaitFor's lives in the awaiting coroutine frame and unlinks itself when that ends.
struct WaitNode {
  WaitNode* prev = nullptr;
  WaitNode* next = nullptr;
  WaitKind kind = WaitKind::FRAME;
  Timing timing = Timing::UPDATE;
  int64_t registeredAt = 0;  // frame (UPDATE) or fixed step (FIXED_UPDATE) of the call
  int64_t start = 0;         // clock reading at the call, in microseconds
  int64_t length = 0;
  std::coroutine_handle<> waiter;  // WaitFor: the frame to resume
  bool ownedByList = false;        // a Task wait, deleted when it ends
  bool IsLinked() const { return next != nullptr; }
  void Unlink();
};

void RegisterWait(WaitNode& node);

}  // namespace detail

// co_await WaitFor(ms, type): Delay's timing rules without a task or an allocation; the wait lives
// in the awaiting frame. It cannot be cancelled. Resumes the awaiting coroutine from the wait step.
class WaitFor {
 public:
  // Inline, since a sketch loop makes one per pass. ms >= 0 and finite, else it ends at once.
  explicit WaitFor(double ms, DelayType type = DelayType::DELTA_TIME, Timing timing = Timing::UPDATE)
      : endsAtOnce_(!(ms >= 0 && ms <= std::numeric_limits<double>::max()) || (type == DelayType::REALTIME && ms == 0)) {
    if (endsAtOnce_) return;
    node_.kind = type == DelayType::UNSCALED_DELTA_TIME ? detail::WaitKind::UNSCALED
                 : type == DelayType::REALTIME          ? detail::WaitKind::REALTIME
                                                        : detail::WaitKind::SCALED;
    // llround's result without the library call; beyond int64 waits for ever.
    const double micros = ms * 1000.0 + 0.5;
    node_.length = micros < 9.2e18 ? static_cast<int64_t>(micros) : INT64_MAX;
    node_.timing = timing;
  }
  WaitFor(const WaitFor&) = delete;
  WaitFor& operator=(const WaitFor&) = delete;
  ~WaitFor() {
    if (node_.IsLinked()) node_.Unlink();
  }

  bool await_ready() const noexcept { return endsAtOnce_; }
  void await_suspend(std::coroutine_handle<> waiter) {
    node_.waiter = waiter;
    detail::RegisterWait(node_);
  }
  void await_resume() const noexcept {}

 private:
  detail::WaitNode node_;
  bool endsAtOnce_ = false;
};

}  // namespace engine
