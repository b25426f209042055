// A task completed by hand: the bridge from callbacks (HTTP replies, UI events) to awaiting code.
// A shared handle; the first completion wins and later ones return false. Completing from another
// thread posts the completion to the main thread, where the waiters resume at the next frame.
#pragma once

#include <exception>
#include <memory>
#include <utility>

#include "platform/core/loop/Loop.h"
#include "platform/core/tasks/Task.h"

namespace engine {

template <class T = void>
class TaskCompletionSource {
 public:
  engine::Task<T> Task() const { return engine::Task<T>(state_); }

  bool TrySetResult(T value) const {
    if (!Loop::IsMainThread()) {
      MainThread::Post([state = state_, value = std::move(value)]() mutable { state->SetResult(std::move(value)); });
      return true;
    }
    return state_->SetResult(std::move(value));
  }
  bool TrySetException(std::exception_ptr error) const {
    if (!Loop::IsMainThread()) {
      MainThread::Post([state = state_, error] { state->Fail(error); });
      return true;
    }
    return state_->Fail(std::move(error));
  }
  bool TrySetCanceled() const { return TrySetException(std::make_exception_ptr(Cancelled())); }

 private:
  std::shared_ptr<detail::TaskState<T>> state_ = std::make_shared<detail::TaskState<T>>();
};

template <>
class TaskCompletionSource<void> {
 public:
  engine::Task<> Task() const { return engine::Task<>(state_); }
  bool TrySetResult() const;
  bool TrySetException(std::exception_ptr error) const;
  bool TrySetCanceled() const { return TrySetException(std::make_exception_ptr(Cancelled())); }

 private:
  std::shared_ptr<detail::TaskState<void>> state_ = std::make_shared<detail::TaskState<void>>();
};

}  // namespace engine
