#include "platform/core/tasks/Task.h"

#include <string>

#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"

namespace engine {
namespace detail {
namespace {

struct FrameRegistry {
  FrameLink* head = nullptr;
  uint64_t epoch = 1;
  bool hookAdded = false;
};

FrameRegistry& Frames() {
  static FrameRegistry registry;
  return registry;
}

std::string WhatOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

bool IsCancellation(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const Cancelled&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

void TaskCore::AwaitBy(std::coroutine_handle<> waiter) {
  continuations_.push_back(Continuation{waiter, CurrentEpoch(), nullptr});
}

void TaskCore::OnDone(std::function<void()> fn) {
  if (!fn) return;
  if (IsDone()) {
    Guard(fn, "task continuation");
    return;
  }
  continuations_.push_back(Continuation{nullptr, 0, std::move(fn)});
}

bool TaskCore::Succeed() {
  if (IsDone()) return false;
  Finish(Status::SUCCEEDED);
  return true;
}

bool TaskCore::Fail(std::exception_ptr error) {
  if (IsDone()) return false;
  error_ = std::move(error);
  Finish(IsCancellation(error_) ? Status::CANCELED : Status::FAULTED);
  return true;
}

void TaskCore::RethrowIfFailed() const {
  if (error_) std::rethrow_exception(error_);
}

void TaskCore::MarkForgotten() {
  forgotten_ = true;
  if (IsDone()) ReportIfForgotten();
}

void TaskCore::ReportIfForgotten() {
  if (!forgotten_ || reported_ || status_ != Status::FAULTED) return;
  reported_ = true;
  Log::Error("Unobserved task error: " + WhatOf(error_));
}

// Waiters resume in the order they started waiting. Nothing of this object is touched after the
// first continuation runs: it may drop the last handle to the task.
void TaskCore::Finish(Status status) {
  status_ = status;
  ReportIfForgotten();
  if (continuations_.empty()) return;  // most tasks end unawaited or awaited inline
  std::vector<Continuation> continuations = std::move(continuations_);
  continuations_.clear();
  const uint64_t epoch = CurrentEpoch();
  for (Continuation& next : continuations) {
    if (next.waiter) {
      if (next.epoch == epoch) next.waiter.resume();
    } else {
      Guard(next.callback, "task continuation");
    }
  }
}

FrameLink::FrameLink() {
  FrameRegistry& frames = Frames();
  if (!frames.hookAdded) {
    frames.hookAdded = true;
    Loop::AddResetHook(&FrameLink::DestroyAll);
  }
  next_ = frames.head;
  if (next_) next_->prev_ = this;
  frames.head = this;
}

FrameLink::~FrameLink() {
  FrameRegistry& frames = Frames();
  if (prev_) prev_->next_ = next_;
  else frames.head = next_;
  if (next_) next_->prev_ = prev_;
}

// Frames left suspended (on a wait, another task or a completion source) are destroyed with their
// locals; every continuation recorded before now is void.
void FrameLink::DestroyAll() {
  FrameRegistry& frames = Frames();
  ++frames.epoch;
  while (frames.head) frames.head->frame_.destroy();
}

uint64_t CurrentEpoch() { return Frames().epoch; }

void FinalAwaiter::await_suspend(std::coroutine_handle<> frame) noexcept {
  std::shared_ptr<TaskCore> core = std::move(core_);
  std::exception_ptr error = std::move(error_);
  frame.destroy();  // this awaiter lives in the frame: only locals from here on
  if (error) core->Fail(std::move(error));
  else core->Succeed();
}

}  // namespace detail

Task<> CompletedTask() {
  auto core = std::make_shared<detail::TaskState<void>>();
  core->Succeed();
  return Task<>(std::move(core));
}

}  // namespace engine
