/*
 * Runs the life of game objects and behaviours: activation hooks, per-frame hooks, scheduled
 * calls, destruction and tree edits, all over one shared World. Sync compares the state a
 * behaviour should have with the state it was last told, fires the hooks in between and queues its
 * Start; the start phase then admits it to the hook lists that the update phases walk. Removal
 * during a frame only leaves null slots and detached objects, which the destroy phase clears away.
 * Hooks can change the tree or lists at any point, so loops here work on snapshots, Refs or
 * re-sought positions.
 */
#include "platform/core/objects/ObjectWorld.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Transform.h"

namespace engine {

constinit World ObjectAccess::world_;


Scene* ObjectAccess::ActiveScene() {
  World& w = GetWorld();
  // Must come before the read of scenes.back(), since installing is what creates the first scene.
  EnsureInstalled();
  return w.scenes.back().get();
}

void ObjectAccess::EnsureInstalled() {
  World& w = GetWorld();
  if (w.installed) return;
  w.installed = true;
  w.persistent = std::make_unique<Scene>();
  w.persistent->name_ = "DontDestroyOnLoad";
  w.persistent->persistent_ = true;
  w.scenes.push_back(std::make_unique<Scene>());
  w.scenes.back()->name_ = "Main";

  // One handler per facility step, each awake only while its step has work.
  w.fixedUpdates.work = &Loop::AddSwitchedPhaseHandler(FramePhase::FIXED_STEP, phase_order::FIXED_UPDATE, [] {
    RunBehaviours<&Behaviour::FixedUpdate>(GetWorld().fixedUpdates, Behaviour::emptyFixedUpdate_, "FixedUpdate");
  });
  w.startWork = &Loop::AddSwitchedPhaseHandler(FramePhase::START, 0, [] { RunStartPhase(); });
  w.updates.work = &Loop::AddSwitchedPhaseHandler(FramePhase::UPDATE, 0, [] {
    RunBehaviours<&Behaviour::Update>(GetWorld().updates, Behaviour::emptyUpdate_, "Update");
  });
  w.callWork = &Loop::AddSwitchedPhaseHandler(FramePhase::DEFERRED, phase_order::SCHEDULED_CALLS,
                                              [] { RunScheduledCalls(); });
  PhaseSwitch& routines = Loop::AddSwitchedPhaseHandler(FramePhase::DEFERRED, phase_order::ROUTINES,
                                                         [] { RoutineScheduler::ResumeDue(); });
  w.lateUpdates.work = &Loop::AddSwitchedPhaseHandler(FramePhase::LATE_UPDATE, 0, [] {
    RunBehaviours<&Behaviour::LateUpdate>(GetWorld().lateUpdates, Behaviour::emptyLateUpdate_, "LateUpdate");
  });
  PhaseSwitch& endOfFrame = Loop::AddSwitchedPhaseHandler(FramePhase::END_OF_FRAME, 0,
                                                           [] { RoutineScheduler::ResumeEndOfFrame(); });
  RoutineScheduler::SetWork(&routines, &endOfFrame);
  w.destroyWork = &Loop::AddSwitchedPhaseHandler(FramePhase::DESTROY, 0, [] { RunDestroyPhase(); });
  // A reset empties the world but keeps the installed flag, the handlers and the persistent scene.
  // A fresh "Main" scene is put back at once because ActiveScene relies on the scene list never
  // being empty.
  Loop::AddResetHook([] {
    DestroyAll();
    World& world = GetWorld();
    world.scenes.clear();
    world.scenes.push_back(std::make_unique<Scene>());
    world.scenes.back()->name_ = "Main";
  });
}

std::string ObjectAccess::Describe(const Object* subject) {
  if (auto* go = dynamic_cast<const GameObject*>(subject)) return fmt::format("\"{}\"", go->name);
  if (auto* c = dynamic_cast<const Component*>(subject)) {
    std::string owner = c->gameObject() ? c->gameObject()->name : std::string("?");
    return fmt::format("{} on \"{}\"", ComponentRegistry::NameOf(*c), owner);
  }
  return "object";
}

void ObjectAccess::LogHookError(const std::exception* e, const Object* subject, const char* hook) {
  std::string context = fmt::format("{} of {}", hook, Describe(subject));
  // A null exception pointer means that something not derived from std::exception was thrown, so
  // there is no message to log.
  if (e) {
    Log::Exception(*e, context);
  } else {
    Log::Error("Unknown exception in " + context);
  }
}

Behaviour* ObjectAccess::AsBehaviour(Component* c) {
  return c && c->isBehaviour() ? static_cast<Behaviour*>(c) : nullptr;
}

// ---- lifecycle -------------------------------------------------------------------------------

void ObjectAccess::Register(Behaviour* b) { GetWorld().behaviours.push_back({b->creationIndex_, b}); }

namespace {

// Binary search for the first slot whose creation index is not below the given one. It needs the
// slots sorted by that index, which is why a removed behaviour leaves its index behind in the
// empty slot.
template <class Slots>
auto SlotOf(Slots& slots, uint64_t creationIndex) {
  return std::lower_bound(slots.begin(), slots.end(), creationIndex,
                          [](const BehaviourSlot& s, uint64_t index) { return s.creationIndex < index; });
}

void Insert(HookList& list, Behaviour* b) {
  auto it = SlotOf(list.slots, b->creationIndex());
  if (it != list.slots.end() && it->creationIndex == b->creationIndex()) {
    if (!it->behaviour) ++list.live;
    it->behaviour = b;  // back in its old place
  } else {
    // Only an insertion before the end shifts slots that a running pass may be indexing. With
    // slots 3 and 7, adding 5 shifts 7 and bumps the version, while adding 9 just appends.
    if (it != list.slots.end()) ++list.version;
    list.slots.insert(it, {b->creationIndex(), b});
    ++list.live;
  }
  WakeWork(list.work);
}

void Remove(HookList& list, const Behaviour* b) {
  auto it = SlotOf(list.slots, b->creationIndex());
  if (it == list.slots.end() || it->behaviour != b) return;
  // The slot is emptied rather than erased, so the positions held by a pass that is running over
  // this list stay valid.
  it->behaviour = nullptr;
  list.holes = true;
  ObjectAccess::WakeDestroyPhase();  // which compacts the list
  // live counts the filled slots only, so the handler can be parked while holes still wait to be
  // compacted.
  if (--list.live == 0 && list.work) list.work->Park();
}

}  // namespace

void ObjectAccess::UpdateHookLists(Behaviour* b) {
  World& w = GetWorld();
  // A behaviour belongs in the hook lists only after its Start was reached and while it is
  // enabled; in any other state the loop below takes it out of all three.
  const bool runs = b->started_ && b->enableNotified_;
  uint8_t empty = 0;
  if (runs) {
    auto it = SlotOf(w.behaviours, b->creationIndex_);
    if (it == w.behaviours.end() || it->behaviour != b) return;  // unregistered
    // Bits of the hooks already found to be the empty default; those lists are not joined again
    // when the behaviour is re-enabled.
    empty = it->emptyHooks;
  }
  for (HookList* list : {&w.updates, &w.fixedUpdates, &w.lateUpdates}) {
    if (runs && !(empty & list->bit)) {
      Insert(*list, b);
    } else {
      Remove(*list, b);
    }
  }
}

void ObjectAccess::Sync(Behaviour* b) {
  GameObject* go = b->gameObject();
  if (!go) return;
  bool objectActive = go->activeInHierarchy();
  if (objectActive && !b->awoken_ && !b->destroying_) {
    b->awoken_ = true;
    Guard(b, "Awake", [b] { b->Awake(); });
    // Awake may have deactivated the object, so the state is read again before deciding on
    // OnEnable.
    objectActive = go->activeInHierarchy();
  }
  bool wantEnabled = objectActive && b->enabled_ && !b->destroying_;
  if (wantEnabled && !b->enableNotified_) {
    // The flag changes before the hook runs, so a nested Sync from inside OnEnable sees the work
    // as done and does not enable twice. The disable branch follows the same order.
    b->enableNotified_ = true;
    UpdateHookLists(b);
    // Start is queued once at most: disabling and re-enabling before the start phase finds
    // startQueued_ set and adds no second entry.
    if (!b->started_ && !b->startQueued_) {
      b->startQueued_ = true;
      GetWorld().startQueue.emplace_back(b);
      WakeWork(GetWorld().startWork);
    }
    Guard(b, "OnEnable", [b] { b->OnEnable(); });
  } else if (!wantEnabled && b->enableNotified_) {
    b->enableNotified_ = false;
    UpdateHookLists(b);
    Guard(b, "OnDisable", [b] { b->OnDisable(); });
  }
  // Routines belong to the object's activity.
  if (!go->activeInHierarchy() || b->destroying_) RoutineScheduler::StopAll(b);
}

void ObjectAccess::PreOrder(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (auto& child : go->children_) PreOrder(child.get(), out);
}

void ObjectAccess::SyncSubtree(GameObject* root) {
  std::vector<GameObject*> nodes;
  PreOrder(root, nodes);
  // Hooks run by Sync may destroy objects or change the tree, so the walk uses a snapshot of Refs
  // and skips those that have died. Objects added under the root meanwhile are not visited by this
  // walk.
  std::vector<Ref<GameObject>> objects(nodes.begin(), nodes.end());
  for (auto& ref : objects) {
    GameObject* go = ref.Get();
    if (!go) continue;
    std::vector<Ref<Component>> components(go->components_.size());
    for (size_t i = 0; i < go->components_.size(); ++i) components[i] = go->components_[i].get();
    for (auto& c : components)
      if (Behaviour* b = c ? AsBehaviour(c.Get()) : nullptr) Sync(b);
  }
}

void ObjectAccess::RunStartPhase() {
  World& w = GetWorld();
  std::vector<Ref<Behaviour>> queue;
  // Taking the queue away first lets Start hooks queue further behaviours without disturbing this
  // loop; those wait for the next run of the phase.
  queue.swap(w.startQueue);
  for (auto& ref : queue) {
    Behaviour* b = ref.Get();
    if (!b) continue;
    b->startQueued_ = false;
    if (b->started_ || !b->enableNotified_) continue;  // queued again when next enabled
    // Must be set before UpdateHookLists, which admits started behaviours only.
    b->started_ = true;
    UpdateHookLists(b);
    Guard(b, "Start", [b] { b->Start(); });
  }
  if (w.startQueue.empty() && w.startWork) w.startWork->Park();  // Start calls may queue more
}

// Calls one hook on the started, enabled behaviours of a list. The mark is cleared before each
// call and compared with the behaviour afterwards; a match means the empty default ran, and the
// behaviour is dropped from this list for good.
template <void (Behaviour::*Hook)()>
void ObjectAccess::RunBehaviours(HookList& list, const Behaviour*& emptyMark, const char* name) {
  // In creation order, also over behaviours a hook of this pass enables (they join the list where
  // they belong); destroyed and disabled ones leave a null slot. Components added during the pass
  // wait for their Start, so they are not in the list.
  auto& slots = list.slots;
  uint64_t version = list.version;
  uint64_t visited = 0;  // the creation index of the slot visited last
  for (size_t i = 0;; ++i) {
    if (list.version != version) [[unlikely]] {
      version = list.version;
      // Finds the place again after slots moved. If 7 was just visited in the list 3, 7 and its
      // hook inserted 5, index 2 would now hold 7 again; seeking index 8 lands past it, so 7 does
      // not run twice.
      i = static_cast<size_t>(SlotOf(slots, visited + 1) - slots.begin());
    }
    if (i >= slots.size()) break;
    visited = slots[i].creationIndex;
    Behaviour* b = slots[i].behaviour;
    // An earlier hook in this pass may have changed the behaviour's state, so the flags are
    // checked at the moment of the visit.
    if (!b || !b->started_ || !b->enableNotified_) continue;
    emptyMark = nullptr;
    Guard(b, name, [b] { (b->*Hook)(); });
    if (emptyMark != b) [[likely]] continue;
    // The empty default: this hook never visits b again.
    World& w = GetWorld();
    if (auto it = SlotOf(w.behaviours, b->creationIndex_); it != w.behaviours.end() && it->behaviour == b)
      it->emptyHooks |= list.bit;
    Remove(list, b);
  }
}

void ObjectAccess::RunScheduledCalls() {
  World& w = GetWorld();
  RunDueCalls(w);
  if (w.calls.empty() && w.callWork) w.callWork->Park();  // calls may schedule more
}

void ObjectAccess::RunDueCalls(World& w) {
  if (w.calls.empty()) return;
  const int64_t now = Time::timeMicros();
  const int64_t frame = Time::frameCount();
  std::vector<ScheduledCall> due;
  for (auto& call : w.calls) {
    if (call.cancelled || !call.owner) {
      call.cancelled = true;
      continue;
    }
    // A call scheduled during this frame waits for a later one even if its time has come, so a
    // zero delay cannot run within the same frame.
    if (call.frame < frame && now >= call.due) {
      // Due calls are copied out before any of them runs, because a call may schedule others and
      // so change w.calls.
      due.push_back(call);
      call.cancelled = true;
    }
  }
  std::erase_if(w.calls, [](const ScheduledCall& c) { return c.cancelled; });
  std::stable_sort(due.begin(), due.end(), [](const ScheduledCall& a, const ScheduledCall& b) {
    // Earlier due times go first and equal ones keep their sequence order: due 500 with seq 9 runs
    // before due 800 with seq 2.
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (auto& call : due) {
    Behaviour* owner = call.owner.Get();
    if (!owner) continue;  // destroyed by an earlier call of this pass
    Guard(owner, "Invoke", call.fn);
  }
}

// ---- destruction -----------------------------------------------------------------------------

namespace {

// Lists everything that must keep the destroy handler awake, including holes left to compact and
// detached objects left to free.
bool HasDestroyWork(const World& w) {
  return !w.timedDestroys.empty() || !w.destroyQueue.empty() || w.behaviourHoles || w.updates.holes ||
         w.fixedUpdates.holes || w.lateUpdates.holes || !w.graveyard.empty();
}

}  // namespace

void ObjectAccess::RunDestroyPhase() {
  World& w = GetWorld();
  if (HasDestroyWork(w)) DestroyDue(w);
  if (!HasDestroyWork(w) && w.destroyWork) w.destroyWork->Park();  // a timed destroy still to come keeps it
}

void ObjectAccess::DestroyDue(World& w) {
  const int64_t now = Time::timeMicros();
  for (auto& timed : w.timedDestroys)
    if (timed.object && now >= timed.due) w.destroyQueue.push_back(timed.object);
  std::erase_if(w.timedDestroys, [now](const World::TimedDestroy& t) { return !t.object || now >= t.due; });
  // Destroys requested by OnDestroy hooks join the same pass.
  for (size_t i = 0; i < w.destroyQueue.size(); ++i) {
    // The Ref is copied because a hook may append to the queue and reallocate it; the loop goes by
    // index for the same reason.
    Ref<Object> ref = w.destroyQueue[i];
    if (Object* obj = ref.Get()) DestroyNow(obj);
  }
  w.destroyQueue.clear();
  auto gone = [](const BehaviourSlot& s) { return s.behaviour == nullptr; };
  if (w.behaviourHoles) std::erase_if(w.behaviours, gone);
  w.behaviourHoles = false;
  for (HookList* list : {&w.updates, &w.fixedUpdates, &w.lateUpdates}) {
    if (!list->holes) continue;
    std::erase_if(list->slots, gone);
    list->holes = false;
    // Compacting shifts the slots, so positions taken earlier must be sought again.
    ++list->version;
  }
  // Objects destroyed in this pass are freed here, after the last of their hooks and listeners has
  // run.
  w.graveyard.clear();
}

void ObjectAccess::DestroyNow(Object* obj) {
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    DestroyGameObjectNow(go);
  } else if (auto* c = dynamic_cast<Component*>(obj)) {
    DestroyComponentNow(c);
  }
}

namespace {

void Unregister(Behaviour* b) {
  World& w = ObjectAccess::GetWorld();
  for (HookList* list : {&w.updates, &w.fixedUpdates, &w.lateUpdates}) Remove(*list, b);
  auto it = SlotOf(w.behaviours, b->creationIndex());
  if (it != w.behaviours.end() && it->behaviour == b) {
    it->behaviour = nullptr;
    w.behaviourHoles = true;
    ObjectAccess::WakeDestroyPhase();
  }
}

// Ends the object's life: Refs read none and destroy listeners run.
void EndLife(Object* obj) {
  // This copy keeps the record alive even if a listener releases the object. The pointer is
  // cleared before the listeners run, so they already see the object as gone and cannot register
  // new ones.
  auto life = obj->life();
  life->object = nullptr;
  auto listeners = std::move(life->onDestroyed);
  for (auto& fn : listeners) Guard(fn, "destroy listener");
}

}  // namespace

void ObjectAccess::DestroyComponentNow(Component* c) {
  if (!c->life()->object) return;
  GameObject* go = c->gameObject();
  if (dynamic_cast<Transform*>(c) == go->transform()) {
    Log::Error(fmt::format("Destroying the Transform of \"{}\" is not allowed; destroy the object instead", go->name));
    // The refused component stays in use, so its pending mark is withdrawn.
    c->destroyPending_ = false;
    return;
  }
  if (Behaviour* b = AsBehaviour(c)) {
    // With this flag set, Sync can only want the behaviour disabled, so an enabled one gets its
    // OnDisable before OnDestroy. One that never ran Awake gets no OnDestroy.
    b->destroying_ = true;
    Sync(b);
    if (b->awoken_) Guard(b, "OnDestroy", [b] { b->OnDestroy(); });
    Unregister(b);
  }
  auto& list = go->components_;
  // Searched only after the hooks, which may have added or removed components.
  auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
  if (it == list.end()) return;
  // Ownership is moved out first, so the component still exists while its destroy listeners run,
  // although the object no longer lists it.
  std::unique_ptr<Component> owned = std::move(*it);
  list.erase(it);
  EndLife(owned.get());
}

void ObjectAccess::DestroyGameObjectNow(GameObject* root) {
  // The second test stops a hook in the subtree from starting the same destruction again.
  if (!root->life()->object || root->destroying_) return;
  std::vector<GameObject*> nodes;
  PreOrder(root, nodes);
  for (GameObject* go : nodes) go->destroying_ = true;
  // OnDisable over the whole subtree first, then OnDestroy, parents before children.
  SyncSubtree(root);
  for (GameObject* go : nodes) {
    // The size is read on each round, so a component added by a hook is handled too.
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Behaviour* b = AsBehaviour(go->components_[i].get());
      if (!b) continue;
      b->destroying_ = true;
      Sync(b);
      if (b->awoken_) Guard(b, "OnDestroy", [b] { b->OnDestroy(); });
    }
  }
  // Hooks may have changed the subtree; take what is under root now.
  nodes.clear();
  PreOrder(root, nodes);
  // Saved before Detach, which clears parent_; the parent is told only when the subtree is out and
  // its Refs read none.
  GameObject* parent = root->parent_;
  std::unique_ptr<GameObject> owned = Detach(root);
  for (GameObject* go : nodes) {
    for (auto& c : go->components_) {
      if (Behaviour* b = AsBehaviour(c.get())) {
        RoutineScheduler::StopAll(b);
        Unregister(b);
      }
      EndLife(c.get());
    }
    EndLife(go);
  }
  if (parent) NotifyChildrenChanged(parent);
  // During a tick, code further up the stack may still be using these objects, so freeing waits
  // for the destroy phase. Outside a tick they are freed on return.
  if (Loop::IsTicking()) {
    GetWorld().graveyard.push_back(std::move(owned));
    WakeDestroyPhase();
  }
}

void ObjectAccess::DestroyAll() {
  World& w = GetWorld();
  std::vector<Scene*> scenes;
  for (auto& s : w.scenes) scenes.push_back(s.get());
  if (w.persistent) scenes.push_back(w.persistent.get());
  for (Scene* scene : scenes) {
    while (!scene->roots_.empty()) {
      GameObject* root = scene->roots_.front().get();
      DestroyGameObjectNow(root);
      // A root whose destroy was refused would loop forever; drop it outright.
      if (!scene->roots_.empty() && scene->roots_.front().get() == root) scene->roots_.Take(0);
    }
  }
  // Cleared after the roots are gone, because the hooks run above may have queued starts, calls or
  // destroys of their own.
  w.startQueue.clear();
  w.destroyQueue.clear();
  w.timedDestroys.clear();
  w.calls.clear();
  w.behaviours.clear();
  w.behaviourHoles = false;
  for (HookList* list : {&w.updates, &w.fixedUpdates, &w.lateUpdates}) {
    list->slots.clear();
    list->holes = false;
    list->live = 0;
    ++list->version;
    if (list->work) list->work->Park();
  }
  w.graveyard.clear();
  for (PhaseSwitch* work : {w.startWork, w.callWork, w.destroyWork})
    if (work) work->Park();
  RoutineScheduler::Clear();
}

// ---- tree edits ------------------------------------------------------------------------------

SiblingList<GameObject>& ObjectAccess::SiblingsOf(GameObject* go) {
  return go->parent_ ? go->parent_->children_ : go->scene_->roots_;
}

std::unique_ptr<GameObject> ObjectAccess::Detach(GameObject* go) {
  auto& siblings = SiblingsOf(go);
  auto it = std::find_if(siblings.begin(), siblings.end(), [go](const auto& p) { return p.get() == go; });
  // Assumes the object is in the list its parent_ or scene_ names. The caller receives ownership;
  // scene_ keeps its old value until Place sets it.
  std::unique_ptr<GameObject> owned = siblings.Take(static_cast<size_t>(it - siblings.begin()));
  go->parent_ = nullptr;
  return owned;
}

void ObjectAccess::Place(std::unique_ptr<GameObject> go, GameObject* parent, Scene* scene, size_t index) {
  GameObject* raw = go.get();
  raw->parent_ = parent;
  // A parent's scene takes precedence over the scene argument, which counts only for a root. The
  // whole subtree is updated, since every node stores its scene.
  SetScene(raw, parent ? parent->scene_ : scene);
  auto& siblings = parent ? parent->children_ : scene->roots_;
  // Clamping lets SIZE_MAX mean "last": with three siblings it becomes 3.
  index = std::min(index, siblings.size());
  siblings.Insert(index, std::move(go));
}

void ObjectAccess::SetScene(GameObject* go, Scene* scene) {
  go->scene_ = scene;
  for (auto& child : go->children_) SetScene(child.get(), scene);
}

void ObjectAccess::NotifyChildrenChanged(GameObject* parent) {
  if (!parent || parent->destroying_) return;
  // Receivers are collected as Refs before the first call, because a hook may destroy another
  // receiver or change the component list.
  std::vector<Ref<Behaviour>> receivers;
  const Component* transform = parent->transform();  // never a behaviour: no cast for it
  for (auto& c : parent->components_) {
    if (c.get() == transform) continue;
    if (Behaviour* b = AsBehaviour(c.get()); b && b->enableNotified_ && !b->emptyChildrenChanged_) receivers.emplace_back(b);
  }
  for (auto& ref : receivers)
    if (Behaviour* b = ref.Get()) Guard(b, "OnTransformChildrenChanged", [b] { b->OnTransformChildrenChanged(); });
}

}  // namespace engine
