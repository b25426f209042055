// Handles of the store's operations: a load, a download, a scene load. A handle is a shared reference
// to one operation; it ends on a later frame with SUCCEEDED (and a result) or FAILED (and an exception
// that names the address or label). Awaiting Task() gives the result or throws that exception.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/tasks/Task.h"
#include "platform/core/tasks/TaskCompletionSource.h"

namespace engine {

enum class AsyncOperationStatus { NONE, SUCCEEDED, FAILED };

// Why a load or download failed; the message names the address or label.
class AssetException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct DownloadStatus {
  int64_t downloaded = 0;
  int64_t total = 0;
  float percent = 0;  // 0..1, never falling; 1 once done
};

namespace detail {

class AssetOperation {
 public:
  std::string key;
  AsyncOperationStatus status = AsyncOperationStatus::NONE;
  std::shared_ptr<void> result;
  std::exception_ptr error;
  DownloadStatus download;
  float percentComplete = 0;
  bool released = false;

  bool IsDone() const { return status != AsyncOperationStatus::NONE; }
  void Succeed(std::shared_ptr<void> value);
  void Fail(const std::string& message);
  // Progress of a download; percent only rises.
  void Report(int64_t downloaded, int64_t total);
  void OnCompleted(std::function<void()> fn);
  void Release();
  Task<> Done() const { return done_.Task(); }

 private:
  void Finish();
  TaskCompletionSource<> done_;
  std::vector<std::function<void()>> completed_;
};

template <class T>
Task<std::shared_ptr<T>> AwaitAsset(std::shared_ptr<AssetOperation> op) {
  co_await op->Done();
  co_return std::static_pointer_cast<T>(op->result);
}

}  // namespace detail

template <class T>
class AssetHandle {
 public:
  AssetHandle() = default;
  explicit AssetHandle(std::shared_ptr<detail::AssetOperation> op) : op_(std::move(op)) {}

  bool IsValid() const { return op_ && !op_->released; }
  bool IsDone() const { return op_ && op_->IsDone(); }
  AsyncOperationStatus Status() const { return op_ ? op_->status : AsyncOperationStatus::NONE; }
  // The asset once succeeded; none before, after a failure and after Release.
  std::shared_ptr<T> Result() const { return op_ ? std::static_pointer_cast<T>(op_->result) : nullptr; }
  std::exception_ptr Exception() const { return op_ ? op_->error : nullptr; }
  float PercentComplete() const { return op_ ? op_->percentComplete : 0; }
  engine::Task<std::shared_ptr<T>> Task() const {
    if (!op_) return FromResult(std::shared_ptr<T>());
    return detail::AwaitAsset<T>(op_);
  }
  void Completed(std::function<void()> fn) const {
    if (op_) op_->OnCompleted(std::move(fn));
  }
  void Release() const {
    if (op_) op_->Release();
  }

 private:
  std::shared_ptr<detail::AssetOperation> op_;
};

// The handle of a label download.
class DownloadHandle {
 public:
  DownloadHandle() = default;
  explicit DownloadHandle(std::shared_ptr<detail::AssetOperation> op) : op_(std::move(op)) {}

  bool IsValid() const { return op_ && !op_->released; }
  bool IsDone() const { return op_ && op_->IsDone(); }
  AsyncOperationStatus Status() const { return op_ ? op_->status : AsyncOperationStatus::NONE; }
  std::exception_ptr Exception() const { return op_ ? op_->error : nullptr; }
  DownloadStatus GetDownloadStatus() const { return op_ ? op_->download : DownloadStatus{}; }
  // Runs fn when the download ends (at once if it has).
  void Completed(std::function<void()> fn) const {
    if (op_) op_->OnCompleted(std::move(fn));
  }
  // Ends when the download ends; throws its exception when it failed.
  engine::Task<> Task() const { return op_ ? op_->Done() : CompletedTask(); }
  void Release() const {
    if (op_) op_->Release();
  }

 private:
  std::shared_ptr<detail::AssetOperation> op_;
};

}  // namespace engine
