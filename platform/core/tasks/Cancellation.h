// Cooperative cancellation. A CancellationTokenSource is a shared handle: copies cancel the same
// operation. Waits test their token once per frame; Register runs a callback at the moment of Cancel.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class Object;

namespace detail {
struct CancellationState;
}

// Undoes one Register; Dispose after Cancel or after the source went away does nothing.
class CancellationRegistration {
 public:
  CancellationRegistration() = default;
  void Dispose();

 private:
  friend class CancellationToken;
  CancellationRegistration(std::weak_ptr<detail::CancellationState> state, uint64_t id)
      : state_(std::move(state)), id_(id) {}
  std::weak_ptr<detail::CancellationState> state_;
  uint64_t id_ = 0;
};

class CancellationToken {
 public:
  // The token of no source: never cancelled.
  CancellationToken() = default;
  static CancellationToken None() { return {}; }

  bool IsCancellationRequested() const;
  bool CanBeCanceled() const { return state_ != nullptr; }
  // Runs fn when the source is cancelled, in registration order; at once if it already is.
  CancellationRegistration Register(std::function<void()> fn) const;
  // Throws Cancelled when cancellation was requested.
  void ThrowIfCancellationRequested() const;

 private:
  friend class CancellationTokenSource;
  explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::CancellationState> state_;
};

class CancellationTokenSource {
 public:
  CancellationTokenSource();
  // A source cancelled when obj's destroy takes effect (at once for none); defined with the objects.
  static CancellationTokenSource OnDestroyOf(Object* obj);

  CancellationToken Token() const { return CancellationToken(state_); }
  bool IsCancellationRequested() const;
  // Requests cancellation and runs the registered callbacks once (a throwing one is logged).
  // Later calls do nothing, so a destroy hook may call it whatever happened before.
  void Cancel();
  // Drops the registered callbacks without running them. The source stays readable, and a later
  // Cancel still marks its tokens (a disposed source never throws).
  void Dispose();
  CancellationRegistration Register(std::function<void()> fn) const { return Token().Register(std::move(fn)); }

 private:
  std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace engine
