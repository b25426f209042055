// The 2D trigger step and point queries. Pairs open when two shapes (one a trigger) first overlap in
// a step, stay while they overlap, and close when they part or one side leaves.
#include "platform/world/physics2d/Physics2D.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "platform/core/loop/Loop.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/world/physics2d/Collider2D.h"
#include "platform/world/physics2d/Physics2DWorld.h"

namespace engine {
namespace {

// Right after the 3D step of the same fixed step.
constexpr int PHYSICS_2D_ORDER = phase_order::PHYSICS + 1;

using PairKey = std::pair<uint64_t, uint64_t>;

struct Pair {
  Ref<Collider2D> a, b;
};

struct Physics2DState {
  std::vector<Ref<Collider2D>> colliders;  // creation order
  std::map<PairKey, Pair> triggers;
};

Physics2DState& State() {
  static Physics2DState state;
  [[maybe_unused]] static bool hooked = [] {
    Loop::AddResetHook([] { state = Physics2DState{}; });
    Loop::AddPhaseHandler(FramePhase::FIXED_STEP, PHYSICS_2D_ORDER, [] { Physics2DWorld::Step(); });
    return true;
  }();
  return state;
}

bool IsLive(const Collider2D* c) { return c && c->isActiveAndEnabled(); }

bool InMask(const Collider2D* c, int layerMask) {
  int layer = c->gameObject()->layer;
  return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u);
}

bool RectsMeet(const Rect& a, const Rect& b) {
  return a.xMin() <= b.xMax() && b.xMin() <= a.xMax() && a.yMin() <= b.yMax() && b.yMin() <= a.yMax();
}

bool ShapesOverlap(const Collider2D* a, const Rect& ra, const Collider2D* b, const Rect& rb) {
  if (!RectsMeet(ra, rb)) return false;
  if (auto* circle = dynamic_cast<const CircleCollider2D*>(a))
    return b->DistanceToPoint(circle->worldCenter()) <= circle->worldRadius();
  if (auto* circle = dynamic_cast<const CircleCollider2D*>(b))
    return a->DistanceToPoint(circle->worldCenter()) <= circle->worldRadius();
  return true;
}

std::vector<Collider2D*> LiveColliders() {
  std::vector<Collider2D*> out;
  for (const Ref<Collider2D>& r : State().colliders)
    if (IsLive(r.Get())) out.push_back(r.Get());
  return out;
}

enum class Contact { ENTER, STAY, EXIT };

void Send(Collider2D* to, Collider2D* other, Contact contact) {
  if (!IsLive(to)) return;
  std::vector<Ref<Behaviour>> receivers;
  for (Behaviour* b : to->gameObject()->GetComponents<Behaviour>())
    if (b->isActiveAndEnabled()) receivers.emplace_back(b);
  for (const Ref<Behaviour>& r : receivers) {
    Behaviour* b = r.Get();
    if (!b || !b->isActiveAndEnabled()) continue;
    Loop::Guard(
        [&] {
          switch (contact) {
            case Contact::ENTER: b->OnTriggerEnter2D(other); break;
            case Contact::STAY: b->OnTriggerStay2D(other); break;
            case Contact::EXIT: b->OnTriggerExit2D(other); break;
          }
        },
        "OnTrigger2D");
  }
}

}  // namespace

void Physics2DWorld::Add(Collider2D* collider) {
  auto& list = State().colliders;
  std::erase_if(list, [collider](const Ref<Collider2D>& r) { return !r || r.Get() == collider; });
  auto at = std::find_if(list.begin(), list.end(), [collider](const Ref<Collider2D>& r) {
    return r->creationIndex() > collider->creationIndex();
  });
  list.insert(at, Ref<Collider2D>(collider));
}

void Physics2DWorld::Remove(Collider2D* collider) {
  Physics2DState& s = State();
  std::erase_if(s.colliders, [collider](const Ref<Collider2D>& r) { return !r || r.Get() == collider; });
  std::vector<Collider2D*> partners;
  for (auto it = s.triggers.begin(); it != s.triggers.end();) {
    Collider2D* a = it->second.a.Get();
    Collider2D* b = it->second.b.Get();
    if (a == collider || b == collider) {
      partners.push_back(a == collider ? b : a);
      it = s.triggers.erase(it);
    } else {
      ++it;
    }
  }
  for (Collider2D* partner : partners) Send(partner, collider, Contact::EXIT);
}

std::vector<Collider2D*> Physics2DWorld::Colliders() { return LiveColliders(); }

void Physics2DWorld::Step() {
  Physics2DState& s = State();
  std::vector<Collider2D*> all = LiveColliders();
  std::vector<Rect> boxes;
  for (Collider2D* c : all) boxes.push_back(c->worldBounds());
  std::vector<size_t> order(all.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sweep along x so that far-apart shapes are never compared.
  std::stable_sort(order.begin(), order.end(), [&](size_t i, size_t j) { return boxes[i].xMin() < boxes[j].xMin(); });
  std::map<PairKey, Pair> overlapping;
  for (size_t oi = 0; oi < order.size(); ++oi) {
    size_t i = order[oi];
    for (size_t oj = oi + 1; oj < order.size() && boxes[order[oj]].xMin() <= boxes[i].xMax(); ++oj) {
      size_t j = order[oj];
      Collider2D *a = all[i], *b = all[j];
      if ((!a->isTrigger && !b->isTrigger) || a->gameObject() == b->gameObject()) continue;
      if (!ShapesOverlap(a, boxes[i], b, boxes[j])) continue;
      if (a->creationIndex() > b->creationIndex()) std::swap(a, b);
      overlapping[{a->creationIndex(), b->creationIndex()}] = Pair{a, b};
    }
  }
  std::vector<Pair> ended;
  for (auto it = s.triggers.begin(); it != s.triggers.end();) {
    if (overlapping.contains(it->first)) {
      ++it;
    } else {
      ended.push_back(it->second);
      it = s.triggers.erase(it);
    }
  }
  for (const Pair& p : ended) {
    Send(p.a.Get(), p.b.Get(), Contact::EXIT);
    Send(p.b.Get(), p.a.Get(), Contact::EXIT);
  }
  for (auto& [key, pair] : overlapping) {
    Collider2D* a = pair.a.Get();
    Collider2D* b = pair.b.Get();
    if (!IsLive(a) || !IsLive(b)) continue;  // a callback above switched one off
    bool entering = !s.triggers.contains(key);
    if (entering) s.triggers[key] = pair;
    Contact contact = entering ? Contact::ENTER : Contact::STAY;
    Send(a, b, contact);
    if (IsLive(a) && IsLive(b)) Send(b, a, contact);
  }
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
  std::vector<Collider2D*> out;
  for (Collider2D* c : LiveColliders())
    if (InMask(c, layerMask) && c->OverlapPoint(point)) out.push_back(c);
  return out;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  std::vector<Collider2D*> all = OverlapPointAll(point, layerMask);
  return all.empty() ? nullptr : all.front();
}

}  // namespace engine
