// The one way a facility keeps state across frames: a function-local static ResetOnLoop<T>, built
// on first use, that every Loop::Reset sets back to a fresh T.
//   PhysicsState& State() {
//     static ResetOnLoop<PhysicsState> state([] { Loop::AddPhaseHandler(...); });
//     return *state;
//   }
// The optional install step runs once, when the state is built: the loop phases the facility takes
// part in, and reset hooks for what lives outside T.
#pragma once

#include <functional>

#include "platform/core/loop/Loop.h"

namespace engine {

template <class T>
class ResetOnLoop {
 public:
  explicit ResetOnLoop(const std::function<void()>& install = {}) {
    Loop::AddResetHook([this] { value_ = T{}; });
    if (install) install();
  }
  ResetOnLoop(const ResetOnLoop&) = delete;
  ResetOnLoop& operator=(const ResetOnLoop&) = delete;

  T& operator*() { return value_; }
  T* operator->() { return &value_; }

 private:
  T value_{};
};

}  // namespace engine
