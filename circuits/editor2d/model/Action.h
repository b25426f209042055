// A multicast action whose listeners are told apart by who added them: the part's
// OnDragLinkedComponent, a point's OnDragPointAction. Adding the same listener twice makes it run twice;
// removing it takes off its latest entry and does nothing when it is absent, so a wire can unsubscribe
// from a part it never joined.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace Simulation_2D {

template <class... A>
class Action {
 public:
  // Who listens: an object and which of its handlers (a wire listens with two, one per end).
  struct Key {
    const void* owner = nullptr;
    int handler = 0;
    bool operator==(const Key&) const = default;
  };

  void Add(Key key, std::function<void(A...)> fn) { entries_.push_back({key, std::move(fn)}); }
  void Remove(Key key) {
    auto it = std::find_if(entries_.rbegin(), entries_.rend(), [&](const Entry& e) { return e.key == key; });
    if (it != entries_.rend()) entries_.erase(std::next(it).base());
  }
  void Clear() { entries_.clear(); }
  int Count(Key key) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; }));
  }
  bool empty() const { return entries_.empty(); }

  // Listeners added or removed while it runs take effect from the next call.
  void Invoke(A... args) const {
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) e.fn(args...);
  }

 private:
  struct Entry {
    Key key;
    std::function<void(A...)> fn;
  };
  std::vector<Entry> entries_;
};

}  // namespace Simulation_2D
