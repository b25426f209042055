// Awaitable tasks: C++20 coroutines that start at once, run to their first wait and resume on the
// frame loop (see Waits.h). A Task is a shared handle to an outcome, so it can be copied, stored in
// screen arguments and awaited by several callers; the coroutine frame lives until its body ends,
// whether or not anyone still holds the Task. Main thread only.
//
//   Task<int> Answer() { co_await Delay(100); co_return 42; }
//   Answer().Forget();            // runs on; a failure is logged
//   int v = co_await Answer();    // inside another task; errors pass through co_await
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/tasks/TaskErrors.h"

namespace engine {

template <class T = void>
class Task;

namespace detail {

// The outcome of one task and the callers waiting for it.
class TaskCore {
 public:
  enum class Status : uint8_t { PENDING, SUCCEEDED, FAULTED, CANCELED };

  Status status() const { return status_; }
  bool IsDone() const { return status_ != Status::PENDING; }

  // Resumes waiter when the task ends. A frame that Loop::Reset destroyed meanwhile is skipped.
  void AwaitBy(std::coroutine_handle<> waiter);
  // Runs fn when the task ends, at once if it has; a throwing fn is logged.
  void OnDone(std::function<void()> fn);

  // Each returns false when the task had already ended.
  bool Succeed();
  bool Fail(std::exception_ptr error);  // a Cancelled error ends the task as canceled
  void RethrowIfFailed() const;
  const std::exception_ptr& error() const { return error_; }
  // From now on a failure is logged once instead of being awaited.
  void MarkForgotten();

 private:
  struct Continuation {
    std::coroutine_handle<> waiter;
    uint64_t epoch = 0;
    std::function<void()> callback;
  };
  void Finish(Status status);
  void ReportIfForgotten();

  Status status_ = Status::PENDING;
  bool forgotten_ = false;
  bool reported_ = false;
  std::exception_ptr error_;
  std::vector<Continuation> continuations_;
};

template <class T>
class TaskState : public TaskCore {
 public:
  bool SetResult(T value) {
    if (IsDone()) return false;
    Store(std::move(value));
    return Succeed();
  }
  // Keeps the value for the Succeed that follows (a coroutine's final step).
  void Store(T value) { value_.emplace(std::move(value)); }
  T Get() const {
    RethrowIfFailed();
    return *value_;
  }

 private:
  std::optional<T> value_;
};

template <>
class TaskState<void> : public TaskCore {};

// Every live task frame is listed, so that Loop::Reset can destroy the ones left suspended.
class FrameLink {
 public:
  FrameLink();
  ~FrameLink();
  FrameLink(const FrameLink&) = delete;
  FrameLink& operator=(const FrameLink&) = delete;

  void Bind(std::coroutine_handle<> frame) { frame_ = frame; }
  static void DestroyAll();

 private:
  std::coroutine_handle<> frame_;
  FrameLink* prev_ = nullptr;
  FrameLink* next_ = nullptr;
};

// Bumped by Loop::Reset: continuations recorded before it refer to destroyed frames.
uint64_t CurrentEpoch();

// Ends the frame first and then completes its task, so a resumed caller never sees a half-dead frame.
class FinalAwaiter {
 public:
  FinalAwaiter(std::shared_ptr<TaskCore> core, std::exception_ptr error)
      : core_(std::move(core)), error_(std::move(error)) {}
  bool await_ready() noexcept { return false; }
  void await_suspend(std::coroutine_handle<> frame) noexcept;
  void await_resume() noexcept {}

 private:
  std::shared_ptr<TaskCore> core_;
  std::exception_ptr error_;
};

template <class T>
class PromiseBase : public FrameLink {
 public:
  std::suspend_never initial_suspend() noexcept { return {}; }
  FinalAwaiter final_suspend() noexcept { return FinalAwaiter(state_, error_); }
  void unhandled_exception() noexcept { error_ = std::current_exception(); }

 protected:
  std::shared_ptr<TaskState<T>> state_ = std::make_shared<TaskState<T>>();
  std::exception_ptr error_;
};

template <class T>
class Promise : public PromiseBase<T> {
 public:
  Task<T> get_return_object();
  void return_value(T value) { this->state_->Store(std::move(value)); }
};

template <>
class Promise<void> : public PromiseBase<void> {
 public:
  Task<void> get_return_object();
  void return_void() {}
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::Promise<T>;

  // A task that has already succeeded (with a default value).
  Task();
  explicit Task(std::shared_ptr<detail::TaskCore> core) : core_(std::move(core)) {}

  // True once the task ended in any way.
  bool IsCompleted() const { return core_->IsDone(); }
  bool IsFaulted() const { return core_->status() == detail::TaskCore::Status::FAULTED; }
  bool IsCanceled() const { return core_->status() == detail::TaskCore::Status::CANCELED; }

  // Lets the task run on unobserved; a failure is logged once as "Unobserved task error: " + what.
  // A canceled task logs nothing.
  void Forget() const { core_->MarkForgotten(); }

  // The result of an ended task (rethrows its error); std::logic_error while it still runs.
  T Result() const;

  // Any task can be awaited as a Task<> that keeps only its completion.
  operator Task<>() const
    requires(!std::is_void_v<T>)
  {
    return Task<>(core_);
  }

  class Awaiter {
   public:
    explicit Awaiter(std::shared_ptr<detail::TaskCore> core) : core_(std::move(core)) {}
    bool await_ready() const { return core_->IsDone(); }
    void await_suspend(std::coroutine_handle<> waiter) { core_->AwaitBy(waiter); }
    T await_resume() const {
      if constexpr (std::is_void_v<T>) {
        core_->RethrowIfFailed();
      } else {
        return static_cast<const detail::TaskState<T>&>(*core_).Get();
      }
    }

   private:
    std::shared_ptr<detail::TaskCore> core_;
  };
  Awaiter operator co_await() const { return Awaiter(core_); }

  // For the engine's combinators.
  const std::shared_ptr<detail::TaskCore>& core() const { return core_; }

 private:
  std::shared_ptr<detail::TaskCore> core_;
};

// A task that has already succeeded with value, without a coroutine frame.
template <class T>
Task<T> FromResult(T value) {
  auto state = std::make_shared<detail::TaskState<T>>();
  state->SetResult(std::move(value));
  return Task<T>(std::move(state));
}

// A task that has already succeeded, without a coroutine frame.
Task<> CompletedTask();

template <class T>
Task<T>::Task() {
  if constexpr (std::is_void_v<T>) {
    core_ = CompletedTask().core();
  } else {
    core_ = FromResult(T{}).core();
  }
}

template <class T>
T Task<T>::Result() const {
  if (!core_->IsDone()) throw std::logic_error("The task has not completed yet.");
  return Awaiter(core_).await_resume();
}

namespace detail {

template <class T>
Task<T> Promise<T>::get_return_object() {
  this->Bind(std::coroutine_handle<Promise<T>>::from_promise(*this));
  return Task<T>(this->state_);
}

inline Task<void> Promise<void>::get_return_object() {
  Bind(std::coroutine_handle<Promise<void>>::from_promise(*this));
  return Task<void>(state_);
}

}  // namespace detail

}  // namespace engine
