// The 3D physics step and queries. Colliders and bodies register while enabled; the step runs in
// every fixed step: integrate bodies, push them out of what they hit, then update trigger pairs.
#include "platform/world/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

#include "platform/core/loop/Loop.h"
#include "platform/core/loop/ResetOnLoop.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/Transform.h"
#include "platform/world/physics/Collider.h"
#include "platform/world/physics/PhysicsWorld.h"
#include "platform/world/physics/Rigidbody.h"
#include "platform/world/physics/TriggerTracker.h"

namespace engine {
namespace {

using PairKey = std::pair<uint64_t, uint64_t>;

// Held by Ref because a contact outlives the step that found it, and a collider may be gone by the
// time it is read; check Get() for null.
struct Pair {
  Ref<Collider> a, b;
};

struct PhysicsState {
  std::vector<Ref<Collider>> colliders;  // creation order
  std::vector<Ref<Rigidbody>> bodies;    // creation order
  TriggerTracker<Collider> triggers;
  // Holds the pairs found by the last ResolveCollisions, so that the next one can tell a new
  // contact from a lasting one.
  std::map<PairKey, Pair> contacts;      // open body contacts
};

// The fixed step's physics handler: awake while there is a collider, a body or an open contact.
PhaseSwitch* stepWork = nullptr;

// stepWork is set only in this initialiser, so State() must be called before stepWork is used.
// Both Add methods do this by inserting into the state before they call Wake.
PhysicsState& State() {
  static ResetOnLoop<PhysicsState> state([] {
    Loop::AddResetHook([] { Physics::gravity = Physics::DEFAULT_GRAVITY; });
    stepWork = &Loop::AddSwitchedPhaseHandler(FramePhase::FIXED_STEP, phase_order::PHYSICS,
                                              [] { PhysicsWorld::Step(Time::fixedDeltaTime()); });
  });
  return *state;
}

// The smaller index comes first, so colliders 7 and 3 give (3, 7) from either side.
PairKey KeyOf(const Collider* a, const Collider* b) {
  return std::minmax(a->creationIndex(), b->creationIndex());
}

// Clearing empty refs first lets the search below dereference each entry, and clearing the item
// itself keeps a repeated add from listing it twice. Item 7 goes into 2, 5, 9 between 5 and 9, so
// a collider that is enabled again returns to its old place.
template <class T>
void InsertInCreationOrder(std::vector<Ref<T>>& list, T* item) {
  std::erase_if(list, [item](const Ref<T>& r) { return !r || r.Get() == item; });
  auto at = std::find_if(list.begin(), list.end(),
                         [item](const Ref<T>& r) { return r->creationIndex() > item->creationIndex(); });
  list.insert(at, Ref<T>(item));
}

template <class T>
void EraseItem(std::vector<Ref<T>>& list, T* item) {
  std::erase_if(list, [item](const Ref<T>& r) { return !r || r.Get() == item; });
}

bool InMask(const Collider* c, int layerMask) {
  int layer = c->gameObject()->layer;
  // The range check comes before the shift, since shifting by a negative count or by 32 is
  // undefined. Mask 5 accepts layers 0 and 2.
  return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u);
}

bool IsLive(const Collider* c) { return c && c->isActiveAndEnabled(); }

// The behaviours that hear about a collider's contacts: those on its object and, for a collider
// below its body, those on the body's object.
std::vector<Ref<Behaviour>> Receivers(const Collider* c) {
  // Collected as refs before any handler runs, so handlers that add or remove components do not
  // disturb the walk over them.
  std::vector<Ref<Behaviour>> out;
  auto addFrom = [&out](GameObject* object) {
    for (Behaviour* b : object->GetComponents<Behaviour>())
      if (b->isActiveAndEnabled()) out.emplace_back(b);
  };
  addFrom(c->gameObject());
  // A body on the collider's own object is skipped here, or its behaviours would hear each contact
  // twice.
  if (Rigidbody* body = c->attachedRigidbody(); body && body->gameObject() != c->gameObject())
    addFrom(body->gameObject());
  return out;
}

template <class Fn>
void Deliver(const Collider* to, const char* context, Fn fn) {
  for (const Ref<Behaviour>& r : Receivers(to)) {
    Behaviour* b = r.Get();
    // Checked again at delivery because an earlier receiver's handler may have destroyed or
    // disabled this one.
    if (!b || !b->isActiveAndEnabled()) continue;
    Guard([&] { fn(*b); }, context);
  }
}

void SendTrigger(Collider* to, Collider* other, TriggerContact contact) {
  switch (contact) {
    case TriggerContact::ENTER: Deliver(to, "OnTriggerEnter", [other](Behaviour& b) { b.OnTriggerEnter(other); }); break;
    case TriggerContact::STAY: Deliver(to, "OnTriggerStay", [other](Behaviour& b) { b.OnTriggerStay(other); }); break;
    case TriggerContact::EXIT: Deliver(to, "OnTriggerExit", [other](Behaviour& b) { b.OnTriggerExit(other); }); break;
  }
}

// Returns a snapshot of raw pointers, so callers can loop over it while the registered list
// changes. Use it at once and do not store it.
std::vector<Collider*> LiveColliders() {
  std::vector<Collider*> out;
  for (const Ref<Collider>& r : State().colliders)
    if (IsLive(r.Get())) out.push_back(r.Get());
  return out;
}

// A live collider as one step sees it: its world box and body, read once per step.
struct Shape {
  Collider* collider;
  Bounds box;
  Rigidbody* body;
  bool isSphere;  // then box.center is its centre and box.extents.x its radius
};

std::vector<Shape> LiveShapes() {
  std::vector<Shape> out;
  for (Collider* c : LiveColliders())
    out.push_back({c, c->bounds(), c->attachedRigidbody(), dynamic_cast<SphereCollider*>(c) != nullptr});
  return out;
}

// A point inside the box comes back unchanged, so its distance to the box is zero and a sphere
// centred there overlaps.
Vector3 ClosestPointInBox(const Bounds& box, Vector3 p) {
  Vector3 lo = box.min(), hi = box.max();
  return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
}

// Shapes overlap when their boxes do, refined for spheres by their true distance.
bool ShapesOverlap(const Shape& a, const Shape& b) {
  if (!a.box.Intersects(b.box)) return false;
  if (a.isSphere && b.isSphere) {
    float r = a.box.extents.x + b.box.extents.x;
    // Squares are compared to avoid a root, and touching counts: radii 1 and 2 with centres 3
    // apart give 9 <= 9.
    return (a.box.center - b.box.center).sqrMagnitude() <= r * r;
  }
  if (a.isSphere || b.isSphere) {
    const Bounds& sphere = a.isSphere ? a.box : b.box;
    const Bounds& box = a.isSphere ? b.box : a.box;
    return (ClosestPointInBox(box, sphere.center) - sphere.center).sqrMagnitude() <= sphere.extents.x * sphere.extents.x;
  }
  return true;
}

bool SameBody(const Shape& a, const Shape& b) {
  // The null check on a.body matters: without it, two colliders with no body would compare equal
  // and never meet.
  return a.collider->gameObject() == b.collider->gameObject() || (a.body && a.body == b.body);
}

void IntegrateBodies(float dt) {
  PhysicsState& s = State();
  // Loops over a copy, so a change to the registered list during the loop cannot invalidate it.
  std::vector<Ref<Rigidbody>> bodies = s.bodies;
  for (const Ref<Rigidbody>& r : bodies) {
    Rigidbody* body = r.Get();
    if (!body || !body->isActiveAndEnabled()) continue;
    Vector3 force = body->pendingForce();
    // Cleared before the kinematic test, so force gathered before a body became kinematic does not
    // act when it is switched back.
    body->ClearPendingForce();
    if (body->isKinematic) continue;
    Vector3 accel = body->useGravity ? Physics::gravity : Vector3::zero;
    if (auto* constant = body->GetComponent<ConstantForce>(); constant && constant->enabled())
      force += constant->force;
    // A mass of zero or less counts as 1, which keeps the division below defined.
    float mass = body->mass > 0 ? body->mass : 1;
    // Velocity is updated first and the move uses the new value. Gravity is not divided by mass.
    // From rest at -9.81 with dt 0.02, velocity becomes -0.1962 and the body drops 0.003924.
    body->velocity += (accel + force / mass) * dt;
    body->transform()->SetPosition(body->transform()->position() + body->velocity * dt);
  }
}

// Moves body out of other along the axis of least penetration; returns the push direction.
Vector3 PushOut(Rigidbody* body, const Bounds& mine, const Bounds& other) {
  Vector3 lo = mine.min(), hi = mine.max(), olo = other.min(), ohi = other.max();
  // Length of the shared span on each axis. If mine covers 0 to 2 on x and other covers 1.5 to 4,
  // the depth is 0.5; the centres differ by 1 - 2.75, so if x is the shallowest axis the body
  // moves 0.5 toward negative x.
  const float depth[3] = {std::min(hi.x, ohi.x) - std::max(lo.x, olo.x), std::min(hi.y, ohi.y) - std::max(lo.y, olo.y),
                          std::min(hi.z, ohi.z) - std::max(lo.z, olo.z)};
  const float apart[3] = {mine.center.x - other.center.x, mine.center.y - other.center.y,
                          mine.center.z - other.center.z};
  int axis = 0;
  for (int i = 1; i < 3; ++i)
    if (depth[i] < depth[axis]) axis = i;
  // Equal centres push toward positive, so there is a direction even when the boxes coincide.
  float sign = apart[axis] < 0 ? -1.0f : 1.0f;
  Vector3 n{axis == 0 ? sign : 0, axis == 1 ? sign : 0, axis == 2 ? sign : 0};
  if (depth[axis] > 0) body->transform()->SetPosition(body->transform()->position() + n * depth[axis]);
  float v[3] = {body->velocity.x, body->velocity.y, body->velocity.z};
  // Stops only motion into the other shape; motion away from it and along its face is kept. This
  // also happens at depth zero, where the body is not moved.
  if (v[axis] * sign < 0) v[axis] = 0;
  body->velocity = {v[0], v[1], v[2]};
  return n;
}

void SendCollisionEnter(Collider* to, Collider* other, Vector3 normal, Vector3 relativeVelocity) {
  // An earlier handler in the same batch may have disabled the receiver.
  if (!IsLive(to)) return;
  Collision collision{other, other->attachedRigidbody(), normal, relativeVelocity};
  Deliver(to, "OnCollisionEnter", [&collision](Behaviour& b) { b.OnCollisionEnter(collision); });
}

// Pushes pairs apart one after another in creation order, so each test sees the boxes left by the
// pushes before it. Events wait in opened until all the pushing is done, which keeps handlers from
// changing the world in the middle of the loops.
void ResolveCollisions() {
  PhysicsState& s = State();
  std::map<PairKey, Pair> touching;
  std::vector<std::pair<Pair, std::pair<Vector3, Vector3>>> opened;  // pair, (normal, relative velocity)
  std::vector<Shape> all = LiveShapes();
  for (Shape& mine : all) {
    Rigidbody* body = mine.body;
    // Only active, non-kinematic bodies are moved. Static and kinematic shapes still block them,
    // as the other side of the inner loop.
    if (mine.collider->isTrigger || !body || body->isKinematic || !body->isActiveAndEnabled()) continue;
    for (const Shape& other : all) {
      if (other.collider->isTrigger || SameBody(mine, other) || !ShapesOverlap(mine, other)) continue;
      // Read before PushOut, which may zero the part of the velocity that the receiver is told
      // about.
      Vector3 relative = body->velocity - (other.body ? other.body->velocity : Vector3::zero);
      Vector3 normal = PushOut(body, mine.box, other.box);
      // The body moved: every collider it carries has a new box.
      for (Shape& carried : all)
        if (carried.body == body) carried.box = carried.collider->bounds();
      PairKey key = KeyOf(mine.collider, other.collider);
      // Two bodies meet from both sides; the first side reports the contact.
      if (touching.contains(key)) continue;
      touching[key] = Pair{mine.collider, other.collider};
      // s.contacts still holds the previous step's pairs here, so a pair that keeps touching is
      // not reported again.
      if (!s.contacts.contains(key)) opened.push_back({touching[key], {normal, relative}});
    }
  }
  // Stored before any handler runs, so a handler that disables a collider has PhysicsWorld::Remove
  // drop its pairs from the current set.
  s.contacts = std::move(touching);
  for (auto& [pair, info] : opened) {
    Collider* a = pair.a.Get();
    Collider* b = pair.b.Get();
    if (!a || !b) continue;
    SendCollisionEnter(a, b, info.first, info.second);
    // The second receiver sees the contact from its own side, so both the normal and the relative
    // velocity are negated.
    SendCollisionEnter(b, a, -info.first, -info.second);
  }
}

void UpdateTriggers() {
  // Shapes are read afresh because the pushes moved bodies and collision handlers may have
  // enabled, disabled or moved colliders.
  std::vector<Shape> all = LiveShapes();
  std::vector<Collider*> colliders;
  // Runs parallel to colliders and all: index i means the same collider in each, which the overlap
  // callback relies on.
  std::vector<std::pair<float, float>> xSpans;
  for (const Shape& shape : all) {
    colliders.push_back(shape.collider);
    xSpans.emplace_back(shape.box.min().x, shape.box.max().x);
  }
  auto overlapping = TriggerTracker<Collider>::Sweep(colliders, xSpans, [&](size_t i, size_t j) {
    // One trigger is enough, and two triggers also pair up. The cheap tests come before the shape
    // test.
    return (all[i].collider->isTrigger || all[j].collider->isTrigger) && !SameBody(all[i], all[j]) &&
           ShapesOverlap(all[i], all[j]);
  });
  State().triggers.Update(overlapping, SendTrigger);
}

}  // namespace

void PhysicsWorld::Add(Collider* collider) {
  InsertInCreationOrder(State().colliders, collider);
  stepWork->Wake();
}

// Contacts are dropped without an event, so a collider that comes back while touching reports
// OnCollisionEnter again. The trigger exits come last because they run handlers, which by then no
// longer find this collider in the list.
void PhysicsWorld::Remove(Collider* collider) {
  PhysicsState& s = State();
  EraseItem(s.colliders, collider);
  std::erase_if(s.contacts, [collider](const auto& e) { return e.second.a.Get() == collider || e.second.b.Get() == collider; });
  s.triggers.Remove(collider, SendTrigger);
}

void PhysicsWorld::Add(Rigidbody* body) {
  InsertInCreationOrder(State().bodies, body);
  stepWork->Wake();
}
void PhysicsWorld::Remove(Rigidbody* body) { EraseItem(State().bodies, body); }

std::vector<Collider*> PhysicsWorld::Colliders() { return LiveColliders(); }

// The order matters: bodies move, then get pushed out, and only then are triggers tested, so they
// see the final positions of the step rather than places inside a wall.
void PhysicsWorld::Step(float dt) {
  IntegrateBodies(dt);
  ResolveCollisions();
  UpdateTriggers();
  // An empty world steps to nothing: the handler sleeps until the next collider or body.
  const PhysicsState& s = State();
  // Tested after the handlers have run, since they may have added or removed colliders and bodies
  // during this step.
  if (s.colliders.empty() && s.bodies.empty() && s.contacts.empty() && !s.triggers.HasOpenPairs()) stepWork->Park();
}

// A hit that was never filled in has no collider; this and the accessors below then return null.
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Collision::transform() const { return collider ? collider->transform() : nullptr; }


std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
  std::vector<RaycastHit> hits;
  // Written as a negation so that NaN is refused along with negative distances. Zero is allowed
  // and finds only surfaces at the origin.
  if (!(maxDistance >= 0)) return hits;
  for (Collider* c : LiveColliders()) {
    if (!InMask(c, layerMask)) continue;
    RaycastHit hit;
    if (!c->IntersectRay(ray, maxDistance, hit.distance, hit.normal)) continue;
    hit.collider = c;
    hit.point = ray.GetPoint(hit.distance);
    hits.push_back(hit);
  }
  // LiveColliders gives creation order, and the stable sort keeps it for equal distances.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

// Gathers and sorts all hits before taking the first, so it costs as much as RaycastAll.
std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
  std::vector<RaycastHit> hits = RaycastAll(ray, maxDistance, layerMask);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

// Tests boxes only: a turned query grows to the axis-aligned box around it, and spheres count by
// their box, without the distance check of ShapesOverlap. Half-extents of 1 turned 45 degrees
// about y reach about 1.414 on x and z, so colliders near the corners can be included.
std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask) {
  Matrix4x4 pose = Matrix4x4::TRS(center, orientation, Vector3::one);
  Vector3 h{std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
  Vector3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
  for (int corner = 0; corner < 8; ++corner) {
    Vector3 p = pose.MultiplyPoint3x4({corner & 1 ? h.x : -h.x, corner & 2 ? h.y : -h.y, corner & 4 ? h.z : -h.z});
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  Bounds query = Bounds::FromMinMax(lo, hi);
  std::vector<Collider*> out;
  for (Collider* c : LiveColliders())
    if (InMask(c, layerMask) && c->bounds().Intersects(query)) out.push_back(c);
  return out;
}

}  // namespace engine
