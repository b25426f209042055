// Tasks made of tasks: wait for all, race for the first, a time limit, an outside cancellation and a
// cancellation read as a result. None of them cancels the tasks it is given: a loser of a race runs
// on and its result is discarded. Any task converts to a Task<> for the lists.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/tasks/Cancellation.h"
#include "platform/core/tasks/Task.h"
#include "platform/core/tasks/TaskCompletionSource.h"
#include "platform/core/tasks/Waits.h"

namespace engine {

// Ends when every task has succeeded; fails as soon as one fails, with its error. An empty list has
// ended at once.
Task<> WhenAll(std::vector<Task<>> tasks);

// The results in list order.
template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
  co_await WhenAll(std::vector<Task<>>(tasks.begin(), tasks.end()));
  std::vector<T> results;
  results.reserve(tasks.size());
  for (const Task<T>& task : tasks) results.push_back(task.Result());
  co_return results;
}

// The index of the first task to end; of several that have already ended, the first in the list.
// When that task failed or was canceled, WhenAny ends the same way. An empty list fails.
Task<int> WhenAny(std::vector<Task<>> tasks);

namespace detail {
// "Exceed Timeout:" followed by the limit as hh:mm:ss (and a fraction of a second if any).
std::string TimeoutMessage(double ms);
}

// The task's outcome, or TimeoutError when the delay of ms (of type and timing) ends first. The
// task is abandoned, not cancelled: it runs on, and its later end is ignored.
template <class T>
Task<T> Timeout(Task<T> task, double ms, DelayType type = DelayType::DELTA_TIME, Timing timing = Timing::UPDATE) {
  CancellationTokenSource delaySource;
  std::vector<Task<>> race{task, Delay(ms, type, timing, delaySource.Token())};  // a local: g++ 12
  int winner = 0;
  try {
    winner = co_await WhenAny(std::move(race));
  } catch (...) {
    delaySource.Cancel();
    throw;
  }
  delaySource.Cancel();
  if (winner == 1) throw TimeoutError(detail::TimeoutMessage(ms));
  co_return co_await task;
}

// The task's outcome, or Cancelled at the moment token is cancelled; the task itself runs on.
template <class T>
Task<T> AttachExternalCancellation(Task<T> task, CancellationToken token) {
  TaskCompletionSource<> cancelled;
  CancellationRegistration registration = token.Register([cancelled] { cancelled.TrySetCanceled(); });
  std::vector<Task<>> race{task, cancelled.Task()};
  try {
    co_await WhenAny(std::move(race));
  } catch (...) {
    registration.Dispose();
    throw;
  }
  registration.Dispose();
  co_return co_await task;
}

// Ends with true when the task was canceled, false when it succeeded; other errors pass through.
Task<bool> SuppressCancellationThrow(Task<> task);

// (canceled, result); the result is a default value when canceled.
template <class T>
  requires(!std::is_void_v<T>)
Task<std::pair<bool, T>> SuppressCancellationThrow(Task<T> task) {
  bool canceled = co_await SuppressCancellationThrow(Task<>(task));
  co_return canceled ? std::pair<bool, T>(true, T{}) : std::pair<bool, T>(false, task.Result());
}

}  // namespace engine
