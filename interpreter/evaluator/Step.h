// The evaluator's internal coroutine: one suspending evaluation step (a loop, a call, or a
// construct holding one). A Step starts when its caller awaits it and hands control back to that
// caller when it ends. Both hand-overs go through a trampoline instead of nested resumes, so a
// chain of steps as deep as the call limit allows never grows the native stack, whatever tail
// calls the compiler makes; frames come from a pool of reused blocks, so a step allocates nothing.
// Only the evaluator's boundary (Evaluate, host functions) uses engine::Task.
#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <utility>

#include "interpreter/values/Object.h"

namespace CppInterpreter {

// Reused coroutine-frame blocks, by size class. Main thread only; Loop::Reset returns the idle
// blocks to the system (frames still alive go back to the pool when they end).
class FramePool {
 public:
  static void* Allocate(size_t size);
  static void Free(void* block, size_t size) noexcept;
};

// Resumes coroutines one after another from a single loop. Main thread only.
class Trampoline {
 public:
  // Resumes the coroutine now when no trampoline loop runs, else as soon as the running one
  // regains control (the caller is about to suspend).
  static void Resume(std::coroutine_handle<> handle);
};

class Step {
 public:
  struct promise_type {
    Object value;
    std::exception_ptr error;
    std::coroutine_handle<> continuation;

    static void* operator new(size_t size) { return FramePool::Allocate(size); }
    static void operator delete(void* block, size_t size) noexcept { FramePool::Free(block, size); }

    Step get_return_object() { return Step(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(std::coroutine_handle<promise_type> self) noexcept {
        Trampoline::Resume(self.promise().continuation);
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_value(Object result) { value = std::move(result); }
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };

  Step(Step&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Step& operator=(Step&&) = delete;
  ~Step() {
    if (handle_) handle_.destroy();
  }

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> caller) noexcept {
    handle_.promise().continuation = caller;
    Trampoline::Resume(handle_);
  }
  Object await_resume() {
    promise_type& promise = handle_.promise();
    if (promise.error) std::rethrow_exception(promise.error);
    return std::move(promise.value);
  }

 private:
  explicit Step(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  std::coroutine_handle<promise_type> handle_;
};

// The value of a sub-node: computed at once when the sub-node cannot suspend, else by awaiting
// its Step. Awaiting a ready value costs one test.
class Evaluation {
 public:
  explicit Evaluation(Object value) : value_(std::move(value)) {}
  explicit Evaluation(Step step) : step_(std::move(step)), isStep_(true) {}

  bool await_ready() const noexcept { return !isStep_; }
  void await_suspend(std::coroutine_handle<> caller) noexcept { step_.await_suspend(caller); }
  Object await_resume() { return isStep_ ? step_.await_resume() : std::move(value_); }

 private:
  Object value_;
  union {
    Step step_;
  };
  bool isStep_ = false;

 public:
  Evaluation(Evaluation&&) = delete;
  ~Evaluation() {
    if (isStep_) step_.~Step();
  }
};

}  // namespace CppInterpreter
