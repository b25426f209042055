// An event field that feature code subscribes to (onLanguageChanged, loopPointReached): listeners run
// in the order they were added, each inside Loop::Guard, so a throwing listener is logged and the rest
// still run. A listener added or removed while the event runs takes effect from the next Invoke.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/loop/Loop.h"

namespace engine {

template <class... A>
class Event {
 public:
  using Listener = std::function<void(A...)>;
  using ListenerId = uint64_t;

  ListenerId AddListener(Listener listener) {
    listeners_.push_back({++lastId_, std::move(listener)});
    return lastId_;
  }
  void RemoveListener(ListenerId id) { std::erase_if(listeners_, [id](const auto& l) { return l.first == id; }); }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke(A... args) const {
    auto snapshot = listeners_;
    for (const auto& [id, listener] : snapshot) Loop::Guard([&] { listener(args...); }, "event listener");
  }

 private:
  std::vector<std::pair<ListenerId, Listener>> listeners_;
  ListenerId lastId_ = 0;
};

}  // namespace engine
