// An event field that feature code subscribes to (onLanguageChanged, loopPointReached): listeners run
// in the order they were added, each inside Loop::Guard, so a throwing listener is logged and the rest
// still run. A listener added or removed while the event runs takes effect from the next Invoke.
// Persistent listeners (the ones a template wires up) run first and survive RemoveAllListeners.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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

  // source: what the listener was made from (a template's call record), kept for copies of the object.
  void AddPersistentListener(Listener listener, std::shared_ptr<const void> source = nullptr) {
    persistent_.push_back({std::move(listener), std::move(source)});
  }
  void RemoveAllPersistentListeners() { persistent_.clear(); }
  int persistentListenerCount() const { return static_cast<int>(persistent_.size()); }
  std::vector<std::shared_ptr<const void>> persistentSources() const {
    std::vector<std::shared_ptr<const void>> out;
    for (const auto& p : persistent_) out.push_back(p.second);
    return out;
  }

  void Invoke(A... args) const {
    auto persistent = persistent_;
    for (const auto& [listener, source] : persistent) Loop::Guard([&] { listener(args...); }, "event listener");
    auto snapshot = listeners_;
    for (const auto& [id, listener] : snapshot) Loop::Guard([&] { listener(args...); }, "event listener");
  }

 private:
  std::vector<std::pair<ListenerId, Listener>> listeners_;
  std::vector<std::pair<Listener, std::shared_ptr<const void>>> persistent_;
  ListenerId lastId_ = 0;
};

}  // namespace engine
