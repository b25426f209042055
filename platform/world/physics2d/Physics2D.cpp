// The 2D trigger step and point queries. Pairs open when two shapes (one a trigger) first overlap in
// a step, stay while they overlap, and close when they part or one side leaves.
#include "platform/world/physics2d/Physics2D.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "platform/core/loop/Loop.h"
#include "platform/core/loop/ResetOnLoop.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/world/physics/TriggerTracker.h"
#include "platform/world/physics2d/Collider2D.h"
#include "platform/world/physics2d/Physics2DWorld.h"

namespace engine {
namespace {

// Right after the 3D step of the same fixed step.
constexpr int PHYSICS_2D_ORDER = phase_order::PHYSICS + 1;

// The refs don't keep a slot valid: one whose collider is gone reads as null and stays in the list
// until the next Add or Remove sweeps it out, so readers must check each.
struct Physics2DState {
  std::vector<Ref<Collider2D>> colliders;  // creation order
  TriggerTracker<Collider2D> triggers;
};

// The 2D step's handler: awake while there is a collider or an open trigger pair.
PhaseSwitch* stepWork = nullptr;

// Setting up the state also registers the step handler and fills stepWork. Code that uses stepWork
// must therefore have called State() first, as Add does.
Physics2DState& State() {
  static ResetOnLoop<Physics2DState> state([] {
    stepWork = &Loop::AddSwitchedPhaseHandler(FramePhase::FIXED_STEP, PHYSICS_2D_ORDER, [] { Physics2DWorld::Step(); });
  });
  return *state;
}

bool IsLive(const Collider2D* c) { return c && c->isActiveAndEnabled(); }

bool InMask(const Collider2D* c, int layerMask) {
  int layer = c->gameObject()->layer;
  // A layer outside 0..31 matches no mask, not even ALL_LAYERS, and never reaches the shift. The
  // unsigned cast keeps the test for layer 31 clear of the sign bit.
  return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u);
}

bool RectsMeet(const Rect& a, const Rect& b) {
  // Edges that merely touch count as meeting.
  return a.xMin() <= b.xMax() && b.xMin() <= a.xMax() && a.yMin() <= b.yMax() && b.yMin() <= a.yMax();
}

bool ShapesOverlap(const Collider2D* a, const Rect& ra, const Collider2D* b, const Rect& rb) {
  // The cheap box test comes first; the distances below need transforms.
  if (!RectsMeet(ra, rb)) return false;
  // A circle overlaps the other shape when its centre is no farther from it than its radius. This
  // covers two circles as well, as the distance to a circle already has that circle's radius taken
  // off.
  if (auto* circle = dynamic_cast<const CircleCollider2D*>(a))
    return b->DistanceToPoint(circle->worldCenter()) <= circle->worldRadius();
  if (auto* circle = dynamic_cast<const CircleCollider2D*>(b))
    return a->DistanceToPoint(circle->worldCenter()) <= circle->worldRadius();
  // Without a circle the world boxes decide, so two turned boxes can count as overlapping while a
  // gap shows between them.
  return true;
}

std::vector<Collider2D*> LiveColliders() {
  std::vector<Collider2D*> out;
  for (const Ref<Collider2D>& r : State().colliders)
    if (IsLive(r.Get())) out.push_back(r.Get());
  return out;
}

void Send(Collider2D* to, Collider2D* other, TriggerContact contact) {
  // The receivers are gathered before any hook runs, because a hook may add, disable or destroy
  // components. Components added on the way don't hear this contact.
  std::vector<Ref<Behaviour>> receivers;
  for (Behaviour* b : to->gameObject()->GetComponents<Behaviour>())
    if (b->isActiveAndEnabled()) receivers.emplace_back(b);
  for (const Ref<Behaviour>& r : receivers) {
    Behaviour* b = r.Get();
    // An earlier hook may have destroyed or switched off this receiver since the list was made.
    if (!b || !b->isActiveAndEnabled()) continue;
    switch (contact) {
      // Guard keeps a throwing hook from stopping the rest, and the name passed is the one logged
      // with the error.
      case TriggerContact::ENTER: Guard([&] { b->OnTriggerEnter2D(other); }, "OnTriggerEnter2D"); break;
      case TriggerContact::STAY: Guard([&] { b->OnTriggerStay2D(other); }, "OnTriggerStay2D"); break;
      case TriggerContact::EXIT: Guard([&] { b->OnTriggerExit2D(other); }, "OnTriggerExit2D"); break;
    }
  }
}

}  // namespace

void Physics2DWorld::Add(Collider2D* collider) {
  auto& list = State().colliders;
  // Dropping the collider's old entry prevents duplicates. Dropping the null refs is needed too,
  // since the search below dereferences each one.
  std::erase_if(list, [collider](const Ref<Collider2D>& r) { return !r || r.Get() == collider; });
  // Inserting before the first younger collider keeps creation order, so one that is enabled again
  // returns to its old place instead of the end.
  auto at = std::find_if(list.begin(), list.end(), [collider](const Ref<Collider2D>& r) {
    return r->creationIndex() > collider->creationIndex();
  });
  list.insert(at, Ref<Collider2D>(collider));
  // The step parks itself when the world is empty and would not run for the new collider
  // otherwise.
  stepWork->Wake();
}

void Physics2DWorld::Remove(Collider2D* collider) {
  Physics2DState& s = State();
  // The collider leaves the list before the Exit hooks run, so a point query made from such a hook
  // no longer finds it.
  std::erase_if(s.colliders, [collider](const Ref<Collider2D>& r) { return !r || r.Get() == collider; });
  s.triggers.Remove(collider, Send);
}

std::vector<Collider2D*> Physics2DWorld::Colliders() { return LiveColliders(); }

void Physics2DWorld::Step() {
  // all, boxes and xSpans share one index, which is what the sweep passes to the test below. Each
  // box is computed once per step, however many pairs it is compared in.
  std::vector<Collider2D*> all = LiveColliders();
  std::vector<Rect> boxes;
  std::vector<std::pair<float, float>> xSpans;
  for (Collider2D* c : all) {
    boxes.push_back(c->worldBounds());
    xSpans.emplace_back(boxes.back().xMin(), boxes.back().xMax());
  }
  auto overlapping = TriggerTracker<Collider2D>::Sweep(all, xSpans, [&](size_t i, size_t j) {
    Collider2D *a = all[i], *b = all[j];
    // Two colliders on the same object never form a pair. The shape test is the costliest and
    // comes last.
    return (a->isTrigger || b->isTrigger) && a->gameObject() != b->gameObject() && ShapesOverlap(a, boxes[i], b, boxes[j]);
  });
  // Hooks run only from here on, after the sweep is done, so colliders they add or remove don't
  // disturb it.
  State().triggers.Update(overlapping, Send);
  // Checked after the hooks, since one of them may have added a collider. Open pairs keep the step
  // awake because they still need their closing.
  if (State().colliders.empty() && !State().triggers.HasOpenPairs()) stepWork->Park();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
  std::vector<Collider2D*> out;
  for (Collider2D* c : LiveColliders())
    if (InMask(c, layerMask) && c->OverlapPoint(point)) out.push_back(c);
  return out;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  std::vector<Collider2D*> all = OverlapPointAll(point, layerMask);
  // With overlapping shapes this is the one created first, not the nearest.
  return all.empty() ? nullptr : all.front();
}

}  // namespace engine
