/*
 * Builds combined tasks by hanging callbacks on the given ones. The callbacks share a result that
 * accepts only its first outcome, so late finishers change nothing. Reading a cancellation as a
 * bool and formatting the timeout text are separate helpers.
 */
#include "platform/core/tasks/Combinators.h"

#include <cmath>
#include <fmt/format.h>
#include <memory>
#include <stdexcept>

namespace engine {
namespace {

// Callbacks hold the child by raw pointer: a child calls them itself while it ends, so it is alive,
// and a child that never ends keeps no cycle alive.
void Settle(detail::TaskState<int>& result, const detail::TaskCore& child, int index) {
  if (result.IsDone()) return;
  if (child.error()) result.Fail(child.error());
  else result.SetResult(index);
}

}  // namespace

Task<> WhenAll(std::vector<Task<>> tasks) {
  auto result = std::make_shared<detail::TaskState<void>>();
  // Holds the full count before the loop, because OnDone runs at once for an ended child. A failed
  // child never decrements it, so zero means that all succeeded.
  auto remaining = std::make_shared<size_t>(tasks.size());
  if (tasks.empty()) result->Succeed();
  for (const Task<>& task : tasks) {
    const detail::TaskCore* child = task.core().get();
    task.core()->OnDone([result, remaining, child] {
      if (child->error()) result->Fail(child->error());
      else if (--*remaining == 0) result->Succeed();
    });
  }
  return Task<>(std::move(result));
}

Task<int> WhenAny(std::vector<Task<>> tasks) {
  auto result = std::make_shared<detail::TaskState<int>>();
  if (tasks.empty()) {
    result->Fail(std::make_exception_ptr(std::invalid_argument("WhenAny needs at least one task")));
    return Task<int>(std::move(result));
  }
  // Looks for an already ended task first, so that no callbacks are left on pending tasks listed
  // before it.
  for (size_t i = 0; i < tasks.size() && !result->IsDone(); ++i) {
    if (tasks[i].IsCompleted()) Settle(*result, *tasks[i].core(), static_cast<int>(i));
  }
  for (size_t i = 0; i < tasks.size() && !result->IsDone(); ++i) {
    const detail::TaskCore* child = tasks[i].core().get();
    int index = static_cast<int>(i);
    tasks[i].core()->OnDone([result, child, index] { Settle(*result, *child, index); });
  }
  return Task<int>(std::move(result));
}

Task<bool> SuppressCancellationThrow(Task<> task) {
  try {
    co_await task;
  } catch (const Cancelled&) {
    co_return true;
  }
  co_return false;
}

namespace detail {

std::string TimeoutMessage(double ms) {
  // Zero, negative and non-finite limits print as 00:00:00. For 3725250 ms, seconds is 3725,
  // giving 01:02:05, and the remaining 250000 microseconds times 10 give the seven-digit fraction
  // .2500000.
  const int64_t micros = std::isfinite(ms) && ms > 0 ? std::llround(ms * 1000.0) : 0;
  const int64_t seconds = micros / 1000000;
  std::string text = fmt::format("Exceed Timeout:{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
  if (micros % 1000000 != 0) text += fmt::format(".{:07}", micros % 1000000 * 10);
  return text;
}

}  // namespace detail
}  // namespace engine
