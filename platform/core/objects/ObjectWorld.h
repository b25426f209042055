// Internal to platform/core/objects: the state behind objects, components, scenes and routines, and
// the one place that runs lifecycle hooks. Feature code never includes this header.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/loop/Loop.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/Routine.h"
#include "platform/core/objects/Scene.h"

namespace engine {

struct ScheduledCall {
  Ref<Behaviour> owner;
  std::string name;
  std::function<void()> fn;
  int64_t due = 0;    // scaled time, microseconds
  int64_t frame = 0;  // frame of the Invoke call: the call runs on a later frame
  uint64_t seq = 0;
  bool cancelled = false;
};

struct BehaviourSlot {
  uint64_t creationIndex;
  Behaviour* behaviour;    // null once destroyed (in a hook list: once it stops running); compacted in the destroy phase
  uint8_t emptyHooks = 0;  // in the list of all: the per-frame hooks found to be the empty default (HookList bits)
};

// Wakes a facility's phase handler; before the objects facility is installed there is none.
inline void WakeWork(PhaseSwitch* work) {
  if (work) work->Wake();
}

// The behaviours one per-frame hook visits: started and enabled, not known to leave the hook empty,
// in creation order. Its phase handler is awake while a slot holds a behaviour.
struct HookList {
  std::vector<BehaviourSlot> slots;
  uint8_t bit;              // this hook's bit in BehaviourSlot::emptyHooks
  uint64_t version = 0;     // changes whenever a slot is inserted before others
  bool holes = false;       // a slot was nulled since the last compaction
  size_t live = 0;          // slots holding a behaviour
  PhaseSwitch* work = nullptr;
};

struct World {
  std::unique_ptr<Scene> persistent;
  std::vector<std::unique_ptr<Scene>> scenes;  // the open non-persistent scenes; back() is active
  std::vector<BehaviourSlot> behaviours;       // creation order
  bool behaviourHoles = false;
  HookList updates{{}, 1}, fixedUpdates{{}, 2}, lateUpdates{{}, 4};
  uint64_t nextCreationIndex = 1;
  std::vector<Ref<Behaviour>> startQueue;
  std::vector<Ref<Object>> destroyQueue;
  struct TimedDestroy {
    Ref<Object> object;
    int64_t due;
  };
  std::vector<TimedDestroy> timedDestroys;
  std::vector<ScheduledCall> calls;
  uint64_t nextCallSeq = 1;
  // Trees ended during a frame (a scene swap from a hook of the old scene): their memory is freed
  // once the frame's destroy phase is over, so the hook that asked can still return.
  std::vector<std::unique_ptr<GameObject>> graveyard;
  // The phase handlers of the start queue, scheduled calls and destroys: awake while they have
  // work (the hook lists and routines keep their own).
  PhaseSwitch* startWork = nullptr;
  PhaseSwitch* callWork = nullptr;
  PhaseSwitch* destroyWork = nullptr;
  bool installed = false;
};

struct ObjectAccess {
  static World& GetWorld() { return world_; }
  static void EnsureInstalled();
  static Scene* ActiveScene();

  // Runs a hook, logging what it throws.
  template <class Fn>
  static void Guard(const Object* subject, const char* hook, Fn&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      LogHookError(&e, subject, hook);
    } catch (...) {
      LogHookError(nullptr, subject, hook);
    }
  }
  static void LogHookError(const std::exception* e, const Object* subject, const char* hook);
  static std::string Describe(const Object* subject);

  // Lifecycle.
  static void Register(Behaviour* b);
  static void Sync(Behaviour* b);  // brings Awake/OnEnable/OnDisable in line with the object's state
  static void SyncSubtree(GameObject* go);
  static void DestroyNow(Object* obj);
  static void DestroyGameObjectNow(GameObject* go);
  static void DestroyComponentNow(Component* c);
  static void DestroyAll();
  static void RunDestroyPhase();
  // Something for the destroy phase: a queued or timed destroy, a hole to compact, a freed tree.
  static void WakeDestroyPhase() { WakeWork(GetWorld().destroyWork); }
  static void RunStartPhase();
  template <void (Behaviour::*Hook)()>
  static void RunBehaviours(HookList& list, const Behaviour*& emptyMark, const char* name);
  // Puts b into the hook lists while it is started and enabled, takes it out when it is not.
  static void UpdateHookLists(Behaviour* b);
  static void RunScheduledCalls();
  static void RunDueCalls(World& w);
  static void DestroyDue(World& w);

  // Tree edits.
  static std::unique_ptr<GameObject> Detach(GameObject* go);
  static void Place(std::unique_ptr<GameObject> go, GameObject* parent, Scene* scene, size_t index);
  static SiblingList<GameObject>& SiblingsOf(GameObject* go);
  static void NotifyChildrenChanged(GameObject* parent);
  static void SetScene(GameObject* go, Scene* scene);
  static void PreOrder(GameObject* go, std::vector<GameObject*>& out);

  static void MarkDestroyPending(Object* obj) { obj->destroyPending_ = true; }
  static bool& Destroying(GameObject* go) { return go->destroying_; }
  static Behaviour* AsBehaviour(Component* c);
  static const auto& MessageHandlers(const Behaviour* b) { return b->messageHandlers_; }

  static World world_;  // constant-initialised, so read without a guard
};

// Runs routines; internal to the objects library.
struct RoutineScheduler {
  static Coroutine Start(Behaviour* owner, Routine routine);
  static void Stop(Behaviour* owner, uint64_t id);
  static void StopAll(const Behaviour* owner);
  static bool IsRunning(uint64_t id);
  static void ResumeDue();         // the routines step of the frame
  static void ResumeEndOfFrame();  // WaitForEndOfFrame
  static void Clear();
  // The phase handlers of the routines step and of WaitForEndOfFrame, awake while routines run.
  static void SetWork(PhaseSwitch* due, PhaseSwitch* endOfFrame);
  // Starts a nested routine for the routine with entry id parent; returns its id (0 when it ended at once).
  static uint64_t StartNested(uint64_t parent, Routine routine);
};

}  // namespace engine
