#include "platform/core/tasks/Waits.h"

#include <cmath>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/loop/Loop.h"
#include "platform/core/loop/Time.h"

namespace engine {
namespace {

enum class WaitKind { FRAME, SCALED, UNSCALED, REALTIME, CONDITION };

struct Wait {
  WaitKind kind = WaitKind::FRAME;
  int64_t registeredAt = 0;  // frame (UPDATE) or fixed step (FIXED_UPDATE) of the call
  int64_t start = 0;     // clock reading at the call, in microseconds
  int64_t length = 0;
  std::function<bool()> pred;
  CancellationToken token;
  std::shared_ptr<detail::TaskCore> core;
};

struct Scheduler {
  std::vector<Wait> update;
  std::vector<Wait> fixed;
  bool installed = false;
};

Scheduler& Waits() {
  static Scheduler scheduler;
  return scheduler;
}

int64_t CurrentStep(Timing timing) {
  return timing == Timing::UPDATE ? Time::frameCount() : Time::fixedStepCount();
}

int64_t ClockReading(WaitKind kind, Timing timing) {
  switch (kind) {
    case WaitKind::SCALED: return timing == Timing::UPDATE ? Time::timeMicros() : Time::fixedTimeMicros();
    case WaitKind::UNSCALED: return Time::unscaledTimeMicros();
    case WaitKind::REALTIME: return Time::realtimeMicros();
    default: return 0;
  }
}

// One test of one wait: true when it is over.
bool IsOver(const Wait& wait, Timing timing) {
  switch (wait.kind) {
    case WaitKind::FRAME: return true;
    case WaitKind::CONDITION: return wait.pred();
    default: return ClockReading(wait.kind, timing) - wait.start >= wait.length;
  }
}

// Tests every wait registered before this frame (or step), in registration order. Waits that
// resumed code registers meanwhile land in `list` and are kept after the older ones.
void RunWaits(std::vector<Wait>& list, Timing timing) {
  const int64_t step = CurrentStep(timing);
  std::vector<Wait> current = std::move(list);
  list.clear();
  std::vector<Wait> kept;
  for (Wait& wait : current) {
    if (wait.registeredAt >= step) {
      kept.push_back(std::move(wait));
      continue;
    }
    if (wait.token.IsCancellationRequested()) {
      wait.core->Fail(std::make_exception_ptr(Cancelled()));
      continue;
    }
    bool over = false;
    try {
      over = IsOver(wait, timing);
    } catch (...) {
      wait.core->Fail(std::current_exception());
      continue;
    }
    if (over) wait.core->Succeed();
    else kept.push_back(std::move(wait));
  }
  kept.insert(kept.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
  list = std::move(kept);
}

void Install() {
  Scheduler& scheduler = Waits();
  if (scheduler.installed) return;
  scheduler.installed = true;
  Loop::AddPhaseHandler(FramePhase::DEFERRED, phase_order::TASK_WAITS,
                        [] { RunWaits(Waits().update, Timing::UPDATE); });
  Loop::AddPhaseHandler(FramePhase::FIXED_STEP, phase_order::FIXED_WAITS,
                        [] { RunWaits(Waits().fixed, Timing::FIXED_UPDATE); });
  Loop::AddResetHook([] {
    Waits().update.clear();
    Waits().fixed.clear();
  });
}

Task<> CanceledTask() {
  auto core = std::make_shared<detail::TaskState<void>>();
  core->Fail(std::make_exception_ptr(Cancelled()));
  return Task<>(std::move(core));
}

Task<> Register(Wait wait, Timing timing) {
  if (wait.token.IsCancellationRequested()) return CanceledTask();
  Install();
  wait.registeredAt = CurrentStep(timing);
  wait.start = ClockReading(wait.kind, timing);
  wait.core = std::make_shared<detail::TaskState<void>>();
  Task<> task(wait.core);
  (timing == Timing::UPDATE ? Waits().update : Waits().fixed).push_back(std::move(wait));
  return task;
}

WaitKind KindOf(DelayType type) {
  switch (type) {
    case DelayType::UNSCALED_DELTA_TIME: return WaitKind::UNSCALED;
    case DelayType::REALTIME: return WaitKind::REALTIME;
    default: return WaitKind::SCALED;
  }
}

}  // namespace

Task<> NextFrame(Timing timing, CancellationToken token) {
  Wait wait;
  wait.token = std::move(token);
  return Register(std::move(wait), timing);
}

Task<> Delay(double ms, DelayType type, Timing timing, CancellationToken token) {
  const bool endsAtOnce = !std::isfinite(ms) || ms < 0 || (type == DelayType::REALTIME && ms == 0);
  if (endsAtOnce) return token.IsCancellationRequested() ? CanceledTask() : CompletedTask();
  Wait wait;
  wait.kind = KindOf(type);
  wait.length = std::llround(ms * 1000.0);
  wait.token = std::move(token);
  return Register(std::move(wait), timing);
}

Task<> WaitUntil(std::function<bool()> pred, Timing timing, CancellationToken token) {
  Wait wait;
  wait.kind = WaitKind::CONDITION;
  wait.pred = pred ? std::move(pred) : [] { return true; };
  wait.token = std::move(token);
  return Register(std::move(wait), timing);
}

}  // namespace engine
