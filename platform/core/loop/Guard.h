// Runs a callback so that what it throws is logged and the caller goes on: every listener, phase
// handler and completion the engine calls runs inside it. Kept apart from Loop.h because nearly every
// unit raises events and needs only this. Any callable is taken as it is, so a guarded call makes no
// std::function (and allocates nothing) on the way.
#pragma once

#include <exception>
#include <functional>
#include <utility>

namespace engine {

namespace detail {
// Logs what a guarded callback threw (null: not a std::exception).
void LogGuarded(const std::exception* e, const char* context);
}  // namespace detail

// Inlined: it stands in every frame's phase loop and every event's call.
template <class Fn>
[[gnu::always_inline]] inline void Guard(Fn&& fn, const char* context) {
  try {
    std::forward<Fn>(fn)();
  } catch (const std::exception& e) {
    detail::LogGuarded(&e, context);
  } catch (...) {
    detail::LogGuarded(nullptr, context);
  }
}

}  // namespace engine
