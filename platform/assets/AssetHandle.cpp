/*
 * Ends an asset operation once and tells its waiters. Succeed and Fail ignore any call after the
 * first, and set the status and the result or error before completing the task and running the
 * callbacks.
 */
#include "platform/assets/AssetHandle.h"

#include <algorithm>

#include "platform/core/loop/Loop.h"

namespace engine::detail {

void AssetOperation::Succeed(std::shared_ptr<void> value) {
  if (IsDone()) return;
  result = std::move(value);
  status = AsyncOperationStatus::SUCCEEDED;
  download.percent = 1;
  percentComplete = 1;
  done_.TrySetResult();
  Finish();
}

void AssetOperation::Fail(const std::string& message) {
  if (IsDone()) return;
  error = std::make_exception_ptr(AssetException(message));
  status = AsyncOperationStatus::FAILED;
  done_.TrySetException(error);
  Finish();
}

void AssetOperation::Report(int64_t downloaded, int64_t total) {
  download.downloaded = std::max(download.downloaded, downloaded);
  download.total = total;
  // An unknown total of 0 gives 0 instead of a division by zero.
  float p = total > 0 ? static_cast<float>(static_cast<double>(download.downloaded) / static_cast<double>(total)) : 0;
  download.percent = std::max(download.percent, std::min(p, 1.0f));
}

void AssetOperation::OnCompleted(std::function<void()> fn) {
  if (IsDone()) {
    Guard(fn, "asset operation completed");
    return;
  }
  completed_.push_back(std::move(fn));
}

void AssetOperation::Release() {
  released = true;
  result.reset();
}

void AssetOperation::Finish() {
  // The callbacks run from a local list and the loop touches no member, so what they capture is
  // freed when Finish returns.
  auto callbacks = std::move(completed_);
  completed_.clear();
  for (auto& fn : callbacks) Guard(fn, "asset operation completed");
}

}  // namespace engine::detail
