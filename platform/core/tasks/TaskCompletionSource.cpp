/*
 * Completes a void task from any thread. Off the main thread the completion is posted with its own
 * reference to the state, and true means posted, not first.
 */
#include "platform/core/tasks/TaskCompletionSource.h"

namespace engine {

bool TaskCompletionSource<void>::TrySetResult() const {
  if (!Loop::IsMainThread()) {
    MainThread::Post([state = state_] { state->Succeed(); });
    return true;
  }
  return state_->Succeed();
}

bool TaskCompletionSource<void>::TrySetException(std::exception_ptr error) const {
  if (!Loop::IsMainThread()) {
    MainThread::Post([state = state_, error] { state->Fail(error); });
    return true;
  }
  return state_->Fail(std::move(error));
}

}  // namespace engine
