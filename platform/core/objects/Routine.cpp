/*
 * Keeps started coroutines in start order, resumes them when the wait recorded in their promise is
 * over, and destroys their frames at the end. Start and StartNested run a routine at once to its
 * first suspension; later the two frame passes test the waits. An id stays in the map just until
 * its routine finishes, so a missing id is how waits and handles learn of an ending. The entry
 * itself lingers until compaction, which is held back during a pass because the pass walks the
 * list by index.
 */
#include "platform/core/objects/Routine.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/log/Log.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/ObjectWorld.h"

namespace engine {

namespace {

struct RoutineEntry {
  uint64_t id = 0;
  Behaviour* owner = nullptr;  // routines stop before their owner goes, so this never dangles
  Routine::Handle handle;
  uint64_t nested = 0;  // the nested routine this one waits on
  bool running = false;
  bool stopped = false;
  bool finished = false;

  // Finish clears the handle, so this destroys a frame only for an entry dropped unfinished, as
  // Clear does.
  ~RoutineEntry() {
    if (handle) handle.destroy();
  }
};

struct SchedulerState {
  std::vector<std::unique_ptr<RoutineEntry>> entries;  // start order; finished ones leave at compaction
  std::unordered_map<uint64_t, RoutineEntry*> byId;
  // Clear leaves this alone, so an old Coroutine cannot match a later routine; 0 stands for no
  // routine.
  uint64_t nextId = 1;
  int64_t endOfFramePass = 0;
  int passDepth = 0;
  PhaseSwitch* dueWork = nullptr;  // the routines step and WaitForEndOfFrame: awake while entries exist
  PhaseSwitch* endOfFrameWork = nullptr;
};

SchedulerState& State() {
  static SchedulerState state;
  return state;
}

RoutineEntry* Lookup(uint64_t id) {
  auto& byId = State().byId;
  auto it = byId.find(id);
  return it == byId.end() ? nullptr : it->second;
}

void Finish(RoutineEntry* e);

// A running routine cannot have its frame destroyed under it, so it is only marked here and Resume
// finishes it once it suspends. The stop passes down the chain of nested routines.
void StopEntry(RoutineEntry* e) {
  if (!e || e->finished) return;
  e->stopped = true;
  if (RoutineEntry* nested = Lookup(e->nested)) StopEntry(nested);
  if (!e->running) Finish(e);
}

void Finish(RoutineEntry* e) {
  if (e->finished) return;
  e->finished = true;
  // The id goes before the frame does: destructors of the routine's locals run in destroy() and
  // already see it as ended.
  State().byId.erase(e->id);
  if (RoutineEntry* nested = Lookup(e->nested)) StopEntry(nested);
  Routine::Handle h = e->handle;
  e->handle = nullptr;
  if (h) h.destroy();
}

void Resume(RoutineEntry* e) {
  e->running = true;
  e->handle.resume();
  e->running = false;
  // The promise is still readable after the last step, since final_suspend suspends and leaves
  // destroying the frame to Finish.
  auto& promise = e->handle.promise();
  if (promise.error) {
    std::exception_ptr error = promise.error;
    promise.error = nullptr;
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& ex) {
      ObjectAccess::LogHookError(&ex, e->owner, "routine");
    } catch (...) {
      ObjectAccess::LogHookError(nullptr, e->owner, "routine");
    }
    Finish(e);
    return;
  }
  if (e->stopped || e->handle.done()) Finish(e);
}

// An unknown id counts as stopped, which covers a routine still running after Clear emptied the
// map.
bool IsStopped(uint64_t id) {
  RoutineEntry* e = Lookup(id);
  return !e || e->stopped;
}

bool IsDue(RoutineEntry* e) {
  const Routine::Wait& w = e->handle.promise().wait;
  const int64_t frame = Time::frameCount();
  switch (w.kind) {
    case Routine::WaitKind::NONE: return true;
    case Routine::WaitKind::NEXT_FRAME: return frame > w.mark;
    // With a wait of 500000 begun on frame 10 at clock 2000000, this holds from the first later
    // frame whose clock is at least 2500000. A zero duration still waits for the next frame.
    case Routine::WaitKind::SCALED: return frame > w.mark && Time::timeMicros() - w.start >= w.duration;
    case Routine::WaitKind::REALTIME: return frame > w.mark && Time::realtimeMicros() - w.start >= w.duration;
    // A nested routine sits after its parent in the list, so when it ends by running in this step,
    // the parent resumes in the next one.
    case Routine::WaitKind::ROUTINE: return Lookup(w.routine) == nullptr;
    case Routine::WaitKind::END_OF_FRAME: return false;
    case Routine::WaitKind::UNTIL: {
      if (frame <= w.mark) return false;
      bool holds = false;
      bool failed = true;
      ObjectAccess::Guard(e->owner, "routine wait", [&] {
        holds = w.until();
        failed = false;
      });
      // A predicate that throws ends its routine; holds is still false then, so RunPass does not
      // resume the destroyed frame.
      if (failed) StopEntry(e);
      return holds;
    }
  }
  return false;
}

// With no routine left, both steps sleep; the end-of-frame count only orders waits, so the passes
// they skip change nothing.
void ParkIfIdle() {
  SchedulerState& s = State();
  if (!s.entries.empty()) return;
  if (s.dueWork) s.dueWork->Park();
  if (s.endOfFrameWork) s.endOfFrameWork->Park();
}

void Compact() {
  SchedulerState& s = State();
  if (s.passDepth > 0) return;
  std::erase_if(s.entries, [](const std::unique_ptr<RoutineEntry>& e) { return e->finished; });
  ParkIfIdle();
}

template <class Pick>
void RunPass(const Pick& pick) {
  SchedulerState& s = State();
  if (s.entries.empty()) {
    ParkIfIdle();
    return;
  }
  ++s.passDepth;
  // The count is fixed up front: routines started during the pass have just run their first step
  // and must not run again in it. Indexing survives the vector growing meanwhile.
  const size_t count = s.entries.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineEntry* e = s.entries[i].get();
    if (e->finished || e->stopped || e->running) continue;
    if (pick(e)) Resume(e);
  }
  --s.passDepth;
  Compact();
}

RoutineEntry* Add(Behaviour* owner, Routine::Handle h) {
  SchedulerState& s = State();
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = s.nextId++;
  entry->owner = owner;
  entry->handle = h;
  // Lets yield_value, which sees only the promise, find its own entry.
  h.promise().entryId = entry->id;
  RoutineEntry* raw = entry.get();
  s.entries.push_back(std::move(entry));
  s.byId[raw->id] = raw;
  WakeWork(s.dueWork);
  WakeWork(s.endOfFrameWork);
  return raw;
}

Routine::Wait MakeWait(Routine::WaitKind kind, int64_t mark = 0, int64_t start = 0, int64_t duration = 0) {
  Routine::Wait w;
  w.kind = kind;
  w.mark = mark;
  w.start = start;
  w.duration = duration;
  return w;
}

// 0.5 gives 500000; negative, NaN and infinite values give 0.
int64_t Micros(float seconds) { return std::isfinite(seconds) && seconds > 0 ? std::llround(seconds * 1e6) : 0; }

}  // namespace

// ---- Routine ---------------------------------------------------------------------------------

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

// A frame is still held here only if the routine was not released to the scheduler, for example
// when Start refused it.
Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Coroutine::IsRunning() const { return id_ != 0 && Lookup(id_) != nullptr; }

using Awaiter = Routine::YieldAwaiter;

Awaiter Routine::promise_type::yield_value(NextFrame) {
  wait = MakeWait(WaitKind::NEXT_FRAME, Time::frameCount());
  return {false};
}

Awaiter Routine::promise_type::yield_value(WaitForSeconds w) {
  wait = MakeWait(WaitKind::SCALED, Time::frameCount(), Time::timeMicros(), Micros(w.seconds));
  return {false};
}

Awaiter Routine::promise_type::yield_value(WaitForSecondsRealtime w) {
  wait = MakeWait(WaitKind::REALTIME, Time::frameCount(), Time::realtimeMicros(), Micros(w.seconds));
  return {false};
}

Awaiter Routine::promise_type::yield_value(WaitForEndOfFrame) {
  wait = MakeWait(WaitKind::END_OF_FRAME, State().endOfFramePass);
  return {false};
}

Awaiter Routine::promise_type::yield_value(WaitUntil w) {
  // A stopped routine must suspend rather than go on, because Resume can destroy its frame only
  // after control returns. The other yields that could continue at once check this too.
  if (IsStopped(entryId)) return {false};
  if (!w.predicate || w.predicate()) return {true};
  wait = MakeWait(WaitKind::UNTIL, Time::frameCount());
  wait.until = std::move(w.predicate);
  return {false};
}

Awaiter Routine::promise_type::yield_value(Routine&& nested) {
  if (IsStopped(entryId)) return {false};
  const uint64_t id = RoutineScheduler::StartNested(entryId, std::move(nested));
  // The nested routine ended within its first step, or was empty, so this one goes on without
  // suspending, unless that step stopped it.
  if (id == 0) return {!IsStopped(entryId)};
  wait = MakeWait(WaitKind::ROUTINE);
  wait.routine = id;
  return {false};
}

Awaiter Routine::promise_type::yield_value(Coroutine started) {
  if (IsStopped(entryId)) return {false};
  if (!started.IsRunning()) return {true};
  wait = MakeWait(WaitKind::ROUTINE);
  wait.routine = started.id();
  return {false};
}

// ---- scheduler -------------------------------------------------------------------------------

Coroutine RoutineScheduler::Start(Behaviour* owner, Routine routine) {
  if (!owner || !owner->life()->object) return {};
  if (!owner->gameObject()->activeInHierarchy()) {
    Log::Error(fmt::format("Routine not started: \"{}\" is inactive", owner->gameObject()->name));
    return {};
  }
  Routine::Handle h = routine.Release();
  if (!h) return {};
  ObjectAccess::EnsureInstalled();
  RoutineEntry* e = Add(owner, h);
  // Copied because Compact frees the entry if the routine has already finished; the returned
  // handle is then non-empty but not running.
  const uint64_t id = e->id;
  Resume(e);
  Compact();
  return Coroutine(id);
}

uint64_t RoutineScheduler::StartNested(uint64_t parentId, Routine routine) {
  RoutineEntry* parent = Lookup(parentId);
  Routine::Handle h = routine.Release();
  if (!parent || !h) {
    if (h) h.destroy();
    return 0;
  }
  RoutineEntry* child = Add(parent->owner, h);
  const uint64_t id = child->id;
  // Linked before the first step, so stopping the parent during that step reaches the child as
  // well.
  parent->nested = id;
  Resume(child);
  if (Lookup(id)) return id;
  // Looked up afresh, as the child's step may have removed the parent's id.
  if (RoutineEntry* p = Lookup(parentId)) p->nested = 0;
  return 0;
}

void RoutineScheduler::Stop(Behaviour* owner, uint64_t id) {
  RoutineEntry* e = Lookup(id);
  if (e && e->owner == owner) StopEntry(e);
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
  SchedulerState& s = State();
  // The size is read again at each turn, since destroying a frame runs destructors that may add
  // entries. Finished entries stay in place, so no index shifts.
  for (size_t i = 0; i < s.entries.size(); ++i) {
    RoutineEntry* e = s.entries[i].get();
    if (e->owner == owner && !e->finished) StopEntry(e);
  }
}

bool RoutineScheduler::IsRunning(uint64_t id) { return Lookup(id) != nullptr; }

void RoutineScheduler::ResumeDue() {
  RunPass([](RoutineEntry* e) { return IsDue(e); });
}

void RoutineScheduler::ResumeEndOfFrame() {
  // Counting first makes earlier waits due: one marked 6 resumes in pass 7, and if it yields the
  // same wait again it is marked 7 and resumes in pass 8.
  const int64_t pass = ++State().endOfFramePass;
  RunPass([pass](RoutineEntry* e) {
    const Routine::Wait& w = e->handle.promise().wait;
    return w.kind == Routine::WaitKind::END_OF_FRAME && w.mark < pass;
  });
}

void RoutineScheduler::Clear() {
  SchedulerState& s = State();
  s.byId.clear();
  // A routine running right now (a reset from inside one) keeps its frame until it suspends.
  std::erase_if(s.entries, [](const std::unique_ptr<RoutineEntry>& e) {
    e->stopped = true;
    return !e->running;
  });
  s.endOfFramePass = 0;
  ParkIfIdle();
}

void RoutineScheduler::SetWork(PhaseSwitch* due, PhaseSwitch* endOfFrame) {
  State().dueWork = due;
  State().endOfFrameWork = endOfFrame;
}

}  // namespace engine
