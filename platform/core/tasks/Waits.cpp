#include "platform/core/tasks/Waits.h"

#include <cmath>
#include <utility>

#include "platform/core/loop/Loop.h"
#include "platform/core/loop/Time.h"

namespace engine {
namespace detail {
namespace {

// A Task wait: the node with what the task needs, owned by its list until it ends.
struct TaskWait : WaitNode {
  std::function<bool()> pred;
  CancellationToken token;
  std::shared_ptr<TaskCore> core;
};

// A circular list with a sentinel head. Its phase handler is awake while the list holds a wait.
struct WaitList {
  WaitNode head;
  WaitNode cursor;  // RunWaits' place in the list; one pass per list at a time (Ticks never nest)
  PhaseSwitch* work = nullptr;
  constexpr WaitList() { head.prev = head.next = &head; }
  bool empty() const { return head.next == &head; }
  void PushBack(WaitNode& node) {
    node.prev = head.prev;
    node.next = &head;
    head.prev->next = &node;
    head.prev = &node;
  }
  static void InsertAfter(WaitNode& at, WaitNode& node) {
    node.prev = &at;
    node.next = at.next;
    at.next->prev = &node;
    at.next = &node;
  }
};

struct Scheduler {
  WaitList update;
  WaitList fixed;
  bool installed = false;
};

constinit Scheduler theScheduler;  // constant-initialised, so read without a guard

Scheduler& Waits() { return theScheduler; }

WaitList& ListOf(Timing timing) { return timing == Timing::UPDATE ? Waits().update : Waits().fixed; }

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

bool IsTaskWait(const WaitNode& node) { return node.ownedByList; }

// The clocks of one pass over a list: scaled and unscaled time stand still within a frame (or
// step), real time is read live.
struct PassClock {
  int64_t scaled;
  int64_t unscaled;
  explicit PassClock(Timing timing)
      : scaled(timing == Timing::UPDATE ? Time::timeMicros() : Time::fixedTimeMicros()),
        unscaled(Time::unscaledTimeMicros()) {}
  int64_t Reading(WaitKind kind) const {
    return kind == WaitKind::SCALED ? scaled : kind == WaitKind::UNSCALED ? unscaled : Time::realtimeMicros();
  }
};

// One test of one wait: true when it is over.
bool IsOver(const WaitNode& wait, const PassClock& clock) {
  switch (wait.kind) {
    case WaitKind::FRAME: return true;
    case WaitKind::CONDITION: return static_cast<const TaskWait&>(wait).pred();
    default: return clock.Reading(wait.kind) - wait.start >= wait.length;
  }
}

// Ends a Task wait: the node goes first, then the task completes (its waiters may register more).
void Finish(TaskWait* wait, std::exception_ptr error) {
  std::shared_ptr<TaskCore> core = std::move(wait->core);
  delete wait;
  if (error) core->Fail(std::move(error));
  else core->Succeed();
}

// Tests every wait registered before this frame (or step), in registration order. A cursor node
// walks the list, so resumed code may add waits (they land behind it) or end other waits' frames.
void RunWaits(WaitList& list, Timing timing) {
  if (list.empty()) {
    list.work->Park();
    return;
  }
  const int64_t step = CurrentStep(timing);
  const PassClock clock(timing);
  WaitNode& cursor = list.cursor;
  WaitList::InsertAfter(list.head, cursor);
  while (cursor.IsLinked() && cursor.next != &list.head) {  // a reset meanwhile unlinks the cursor
    WaitNode* wait = cursor.next;
    cursor.Unlink();
    WaitList::InsertAfter(*wait, cursor);
    if (wait->registeredAt >= step) continue;
    if (!IsTaskWait(*wait)) {  // a WaitFor
      if (wait->waiter && IsOver(*wait, clock)) {
        wait->Unlink();
        wait->waiter.resume();
      }
      continue;
    }
    auto* task = static_cast<TaskWait*>(wait);
    if (task->token.IsCancellationRequested()) {
      task->Unlink();
      Finish(task, std::make_exception_ptr(Cancelled()));
      continue;
    }
    bool over = false;
    try {
      over = IsOver(*task, clock);
    } catch (...) {
      task->Unlink();
      Finish(task, std::current_exception());
      continue;
    }
    if (over) {
      task->Unlink();
      Finish(task, nullptr);
    }
  }
  if (cursor.IsLinked()) cursor.Unlink();
  if (list.empty()) list.work->Park();  // a wait that unlinks itself leaves it awake until here
}

void Clear(WaitList& list) {
  while (!list.empty()) {
    WaitNode* wait = list.head.next;
    wait->Unlink();
    if (IsTaskWait(*wait)) delete static_cast<TaskWait*>(wait);
  }
}

void Install() {
  Scheduler& scheduler = Waits();
  if (scheduler.installed) return;
  scheduler.installed = true;
  scheduler.update.work = &Loop::AddSwitchedPhaseHandler(FramePhase::DEFERRED, phase_order::TASK_WAITS,
                                                         [] { RunWaits(Waits().update, Timing::UPDATE); });
  scheduler.fixed.work = &Loop::AddSwitchedPhaseHandler(FramePhase::FIXED_STEP, phase_order::FIXED_WAITS,
                                                        [] { RunWaits(Waits().fixed, Timing::FIXED_UPDATE); });
  Loop::AddResetHook([] {
    Clear(Waits().update);
    Clear(Waits().fixed);
    Waits().update.work->Park();
    Waits().fixed.work->Park();
  });
}

Task<> CanceledTask() {
  auto core = std::make_shared<TaskState<void>>();
  core->Fail(std::make_exception_ptr(Cancelled()));
  return Task<>(std::move(core));
}

Task<> Register(WaitKind kind, int64_t length, Timing timing, CancellationToken token,
                std::function<bool()> pred = {}) {
  if (token.IsCancellationRequested()) return CanceledTask();
  auto* wait = new TaskWait();
  wait->ownedByList = true;
  wait->kind = kind;
  wait->length = length;
  wait->timing = timing;
  wait->token = std::move(token);
  wait->pred = std::move(pred);
  wait->core = std::make_shared<TaskState<void>>();
  Task<> task(wait->core);
  RegisterWait(*wait);
  return task;
}

WaitKind KindOf(DelayType type) {
  switch (type) {
    case DelayType::UNSCALED_DELTA_TIME: return WaitKind::UNSCALED;
    case DelayType::REALTIME: return WaitKind::REALTIME;
    default: return WaitKind::SCALED;
  }
}

bool EndsAtOnce(double ms, DelayType type) {
  return !std::isfinite(ms) || ms < 0 || (type == DelayType::REALTIME && ms == 0);
}

}  // namespace

void WaitNode::Unlink() {
  prev->next = next;
  next->prev = prev;
  prev = next = nullptr;
}

void RegisterWait(WaitNode& node) {
  Install();
  node.registeredAt = CurrentStep(node.timing);
  node.start = ClockReading(node.kind, node.timing);
  WaitList& list = ListOf(node.timing);
  list.PushBack(node);
  list.work->Wake();
}

}  // namespace detail

Task<> NextFrame(Timing timing, CancellationToken token) {
  return detail::Register(detail::WaitKind::FRAME, 0, timing, std::move(token));
}

Task<> Delay(double ms, DelayType type, Timing timing, CancellationToken token) {
  if (detail::EndsAtOnce(ms, type)) return token.IsCancellationRequested() ? detail::CanceledTask() : CompletedTask();
  return detail::Register(detail::KindOf(type), std::llround(ms * 1000.0), timing, std::move(token));
}

Task<> WaitUntil(std::function<bool()> pred, Timing timing, CancellationToken token) {
  if (!pred) pred = [] { return true; };
  return detail::Register(detail::WaitKind::CONDITION, 0, timing, std::move(token), std::move(pred));
}

}  // namespace engine
