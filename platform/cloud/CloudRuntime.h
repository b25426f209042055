// Inside the cloud stand-ins: the open SQLite store, the queue of completions due on later frames,
// and the injected outcomes. Only the services' .cpp files include this.
#pragma once

#include <sqlite3.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/cloud/Cloud.h"

namespace engine::cloud::detail {

// What a call will end with, decided when it is made.
struct Outcome {
  enum class Kind { OK, FAILED, CANCELED } kind = Kind::OK;
  CloudError error{0, ""};
};

// The outcome injected for op on path now (OK when nothing matches).
Outcome Decide(CloudOperation op, const std::string& path);
// Frames and milliseconds (unscaled time) of injected delay for op.
int DelayFrames(CloudOperation op);
int DelayMs(CloudOperation op);

// Decides op's outcome on path from the injections (or `forced`, when set) and runs complete on a
// later frame: the next one, plus any injected delay.
void Schedule(CloudOperation op, const std::string& path, std::function<void(const Outcome&)> complete,
              std::optional<CloudError> forced = std::nullopt);

// Completes a task source from an outcome: cancel, fail, or run work and succeed with its result.
// A CloudError thrown by work fails the task.
template <class Source, class Work>
void Settle(const Source& source, const Outcome& outcome, Work&& work) {
  if (outcome.kind == Outcome::Kind::CANCELED) {
    source.TrySetCanceled();
  } else if (outcome.kind == Outcome::Kind::FAILED) {
    source.TrySetException(std::make_exception_ptr(outcome.error));
  } else {
    try {
      if constexpr (std::is_void_v<decltype(work())>) {
        work();
        source.TrySetResult();
      } else {
        source.TrySetResult(work());
      }
    } catch (...) {
      source.TrySetException(std::current_exception());
    }
  }
}

bool IsUnavailable();
// The open store (an in-memory one until a file is opened).
sqlite3* Store();
// Runs one statement with text parameters; throws CloudError on failure.
void Exec(const std::string& sql, const std::vector<std::string>& params = {});
// Runs fn inside one transaction, committed before it returns.
void InTransaction(const std::function<void()>& fn);

}  // namespace engine::cloud::detail
