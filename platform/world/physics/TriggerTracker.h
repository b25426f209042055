// The trigger pairs of one physics world (3D colliders or 2D ones) and their enter/stay/exit
// bookkeeping: each step sweeps the live shapes for overlapping pairs with a trigger, then the tracker
// closes the pairs that parted (Exit to both sides) and reports Enter or Stay for the rest, in pair
// order. Both physics worlds keep one; each says how a contact reaches its receivers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <numeric>
#include <utility>
#include <vector>

#include "platform/core/objects/Ref.h"

namespace engine {

enum class TriggerContact { ENTER, STAY, EXIT };

template <class C>
class TriggerTracker {
 public:
  // A pair keeps its colliders in creation order.
  struct Pair {
    Ref<C> a, b;
  };
  using PairKey = std::pair<uint64_t, uint64_t>;
  using Pairs = std::map<PairKey, Pair>;

  // The pairs among shapes whose x spans [xMin, xMax] meet and for which meets(i, j) holds; a sweep
  // along x keeps far-apart shapes from ever being compared.
  template <class Meets>
  static Pairs Sweep(const std::vector<C*>& shapes, const std::vector<std::pair<float, float>>& xSpans, Meets meets) {
    std::vector<size_t> order(shapes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t i, size_t j) { return xSpans[i].first < xSpans[j].first; });
    Pairs out;
    for (size_t oi = 0; oi < order.size(); ++oi) {
      size_t i = order[oi];
      for (size_t oj = oi + 1; oj < order.size() && xSpans[order[oj]].first <= xSpans[i].second; ++oj) {
        size_t j = order[oj];
        if (!meets(i, j)) continue;
        C *a = shapes[i], *b = shapes[j];
        if (a->creationIndex() > b->creationIndex()) std::swap(a, b);
        out[{a->creationIndex(), b->creationIndex()}] = Pair{a, b};
      }
    }
    return out;
  }

  // One step: Exit for the open pairs that no longer overlap, then Enter (a new pair) or Stay for
  // each overlapping one, first side first. A pair that a callback switched off on the way is skipped.
  bool HasOpenPairs() const { return !open_.empty(); }

  template <class Send>
  void Update(const Pairs& overlapping, Send send) {
    std::vector<Pair> ended;
    for (auto it = open_.begin(); it != open_.end();) {
      if (overlapping.contains(it->first)) {
        ++it;
      } else {
        ended.push_back(it->second);
        it = open_.erase(it);
      }
    }
    for (const Pair& p : ended) {
      SendIfLive(send, p.a.Get(), p.b.Get(), TriggerContact::EXIT);
      SendIfLive(send, p.b.Get(), p.a.Get(), TriggerContact::EXIT);
    }
    for (const auto& [key, pair] : overlapping) {
      C* a = pair.a.Get();
      C* b = pair.b.Get();
      if (!IsLive(a) || !IsLive(b)) continue;
      bool entering = open_.emplace(key, pair).second;
      TriggerContact contact = entering ? TriggerContact::ENTER : TriggerContact::STAY;
      send(a, b, contact);
      if (IsLive(a) && IsLive(b)) send(b, a, contact);
    }
  }

  // Closes every pair of a collider that leaves the world, with Exit to each partner still live.
  template <class Send>
  void Remove(C* collider, Send send) {
    std::vector<C*> partners;
    for (auto it = open_.begin(); it != open_.end();) {
      C* a = it->second.a.Get();
      C* b = it->second.b.Get();
      if (a == collider || b == collider) {
        partners.push_back(a == collider ? b : a);
        it = open_.erase(it);
      } else {
        ++it;
      }
    }
    for (C* partner : partners) SendIfLive(send, partner, collider, TriggerContact::EXIT);
  }

 private:
  static bool IsLive(const C* c) { return c && c->isActiveAndEnabled(); }

  template <class Send>
  static void SendIfLive(Send& send, C* to, C* other, TriggerContact contact) {
    if (IsLive(to)) send(to, other, contact);
  }

  Pairs open_;
};

}  // namespace engine
