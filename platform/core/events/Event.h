// An event field that feature code subscribes to: onClick, onValueChanged, onLanguageChanged,
// loopPointReached and the like. Persistent listeners (the ones a screen template wires up) run first
// and survive RemoveAllListeners, since they belong to the template; code listeners follow, each in
// the order added, and can be removed one by one (by the id AddListener returns) or all at once.
// A listener removed while the event is being raised does not run; one added meanwhile waits for the
// next Invoke. Each runs inside Guard, so a throwing listener is logged and the rest still run.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/loop/Guard.h"

namespace engine {

using ListenerId = uint64_t;

template <class... A>
class Event {
 public:
  using Listener = std::function<void(A...)>;
  using ListenerId = engine::ListenerId;

  ListenerId AddListener(Listener listener) { return Add(std::move(listener), false, nullptr); }
  void RemoveListener(ListenerId id) {
    std::erase_if(entries_, [id](const auto& e) { return e->id == id && !e->persistent && (e->alive = false, true); });
  }
  // Removes the code listeners only.
  void RemoveAllListeners() {
    std::erase_if(entries_, [](const auto& e) { return !e->persistent && (e->alive = false, true); });
  }
  // Every listener, persistent ones included.
  int listenerCount() const { return static_cast<int>(entries_.size()); }

  // source: what the listener was made from (a template's call record), kept for copies of the object.
  ListenerId AddPersistentListener(Listener listener, std::shared_ptr<const void> source = nullptr) {
    return Add(std::move(listener), true, std::move(source));
  }
  void RemoveAllPersistentListeners() {
    std::erase_if(entries_, [](const auto& e) { return e->persistent && (e->alive = false, true); });
  }
  int persistentListenerCount() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->persistent; }));
  }
  std::vector<std::shared_ptr<const void>> persistentSources() const {
    std::vector<std::shared_ptr<const void>> out;
    for (const auto& e : entries_)
      if (e->persistent) out.push_back(e->source);
    return out;
  }

  void Invoke(A... args) const {
    if (entries_.empty()) return;
    if (entries_.size() == 1) {  // the common case, without copying the list
      const std::shared_ptr<Entry> only = entries_.front();
      if (only->alive) Guard([&] { only->fn(args...); }, "event listener");
      return;
    }
    const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
    for (const auto& e : snapshot) {
      if (e->alive) Guard([&] { e->fn(args...); }, "event listener");
    }
  }

 private:
  struct Entry {
    ListenerId id;
    Listener fn;
    bool persistent;
    std::shared_ptr<const void> source;
    bool alive = true;
  };

  ListenerId Add(Listener fn, bool persistent, std::shared_ptr<const void> source) {
    const ListenerId id = ++lastId_;
    auto entry = std::make_shared<Entry>(Entry{id, std::move(fn), persistent, std::move(source)});
    if (persistent) {
      // Persistent listeners keep their place ahead of code listeners.
      auto firstCode = std::find_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->persistent; });
      entries_.insert(firstCode, std::move(entry));
    } else {
      entries_.push_back(std::move(entry));
    }
    return id;
  }

  std::vector<std::shared_ptr<Entry>> entries_;
  ListenerId lastId_ = 0;
};

}  // namespace engine
