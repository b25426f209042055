// A list of listeners that a widget raises: onClick, onValueChanged and the like. Listeners added
// by code can be removed one by one (by the id AddListener returns) or all at once; listeners set
// up by a screen template stay through RemoveAllListeners, since they belong to the template.
// Template listeners run first, then code listeners, each in the order added. A listener removed
// while the event is being raised does not run; one added meanwhile waits for the next Invoke. A
// throwing listener is logged and the rest still run.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/loop/Loop.h"

namespace engine {

using ListenerId = uint64_t;

template <class... A>
class Event {
 public:
  using Listener = std::function<void(A...)>;
  using ListenerId = engine::ListenerId;

  ListenerId AddListener(Listener fn) { return Add(std::move(fn), false); }
  ListenerId AddTemplateListener(Listener fn) { return Add(std::move(fn), true); }
  void RemoveListener(ListenerId id) {
    std::erase_if(entries_, [&](const auto& e) { return e->id == id && (e->alive = false, true); });
  }
  // Removes the code listeners only.
  void RemoveAllListeners() {
    std::erase_if(entries_, [](const auto& e) { return !e->fromTemplate && (e->alive = false, true); });
  }
  int listenerCount() const { return static_cast<int>(entries_.size()); }

  void Invoke(A... args) const {
    const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
    for (const auto& e : snapshot) {
      if (e->alive) Loop::Guard([&] { e->fn(args...); }, "Event listener");
    }
  }

 private:
  struct Entry {
    ListenerId id;
    Listener fn;
    bool fromTemplate;
    bool alive = true;
  };

  ListenerId Add(Listener fn, bool fromTemplate) {
    const ListenerId id = ++lastId_;
    auto entry = std::make_shared<Entry>(Entry{id, std::move(fn), fromTemplate});
    if (fromTemplate) {
      // Template listeners keep their place ahead of code listeners.
      auto firstCode = std::find_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->fromTemplate; });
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
