/*
 * Keeps one shared state behind sources, tokens and registrations: a flag that is set once and not
 * cleared here, plus callbacks listed under ids. Sources and tokens own that state, while a
 * registration watches it through a weak pointer.
 */
#include "platform/core/tasks/Cancellation.h"

#include <utility>
#include <vector>

#include "platform/core/loop/Loop.h"
#include "platform/core/tasks/TaskErrors.h"

namespace engine {

namespace detail {
struct CancellationState {
  bool cancelled = false;
  uint64_t nextId = 1;
  std::vector<std::pair<uint64_t, std::function<void()>>> callbacks;
};
}  // namespace detail

void CancellationRegistration::Dispose() {
  auto state = state_.lock();
  state_.reset();
  if (!state) return;
  std::erase_if(state->callbacks, [this](const auto& entry) { return entry.first == id_; });
}

bool CancellationToken::IsCancellationRequested() const { return state_ && state_->cancelled; }

CancellationRegistration CancellationToken::Register(std::function<void()> fn) const {
  if (!state_ || !fn) return {};
  // A callback registered while Cancel is still working through its list lands here, since the
  // flag is already set.
  if (state_->cancelled) {
    Guard(fn, "cancellation callback");
    return {};
  }
  uint64_t id = state_->nextId++;
  state_->callbacks.emplace_back(id, std::move(fn));
  return CancellationRegistration(state_, id);
}

void CancellationToken::ThrowIfCancellationRequested() const {
  if (IsCancellationRequested()) throw Cancelled();
}

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<detail::CancellationState>()) {}

bool CancellationTokenSource::IsCancellationRequested() const { return state_->cancelled; }

void CancellationTokenSource::Cancel() {
  if (state_->cancelled) return;
  state_->cancelled = true;
  // Looping over a local list lets callbacks call Register or Dispose without disturbing the
  // iteration. A Dispose from here on finds nothing to erase, so a callback already moved out
  // still runs.
  auto callbacks = std::move(state_->callbacks);
  state_->callbacks.clear();
  auto keepAlive = state_;  // a callback may drop the last copy of this source
  for (auto& [id, fn] : callbacks) Guard(fn, "cancellation callback");
}

void CancellationTokenSource::Dispose() { state_->callbacks.clear(); }

}  // namespace engine
