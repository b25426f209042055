#include "platform/core/loop/Loop.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/log/Log.h"
#include "platform/core/loop/Clock.h"
#include "platform/core/loop/Time.h"

namespace engine {

constinit Time::State Time::state_;

namespace {

constexpr float kMicro = 1e-6f;

struct PhaseHandler {
  int order;
  uint64_t id;
  Loop::Handler handler;
  PhaseSwitch* gate = nullptr;  // a switched handler's switch; null: always awake
  bool removed = false;
};

constexpr size_t PHASE_COUNT = static_cast<size_t>(FramePhase::DESTROY) + 1;

// The handlers of one phase, sorted by (order, id). Handlers added to the phase while it runs wait
// in `added` until it ends, so they run from the next frame on and never move the ones running.
struct PhaseHandlers {
  std::vector<PhaseHandler> handlers;
  std::vector<PhaseHandler> added;
  int awake = 0;  // plain handlers and awake switched ones, removed ones not counted
  bool running = false;
  bool hasRemoved = false;
};

struct LoopState {
  std::array<PhaseHandlers, PHASE_COUNT> phases;
  uint32_t phasesWithHandlers = 0;  // bit per phase with an awake handler: a frame visits only these
  std::vector<std::unique_ptr<PhaseSwitch>> switches;
  std::vector<std::function<void()>> resetHooks;
  Loop::Handler owedRepliesWait;
  uint64_t nextId = 1;
  bool ticking = false;
  std::thread::id mainThread = std::this_thread::get_id();

  std::mutex postMutex;
  std::vector<std::function<void()>> posted;
  std::atomic<bool> hasPosted{false};

  std::shared_ptr<Clock> clock = std::make_shared<VirtualClock>();
  VirtualClock* virtualClock = static_cast<VirtualClock*>(clock.get());  // the clock when virtual, else null
  int64_t clockStart = 0;      // the clock's reading at start (realtime 0)
  int64_t clockLastFrame = 0;  // the clock's reading at the last frame
  double tickRemainder = 0;    // the sub-microsecond part of Tick's dt, carried to the next Tick
};

[[gnu::noinline]] LoopState* CreateState() { return new LoopState(); }  // lives for the process

inline LoopState& State() {
  static LoopState* state = CreateState();
  return *state;
}

void CountAwake(LoopState& state, FramePhase which, int change) {
  const size_t index = static_cast<size_t>(which);
  const uint32_t bit = 1u << static_cast<uint32_t>(which);
  int& awake = state.phases[index].awake;
  awake += change;
  if (awake > 0) state.phasesWithHandlers |= bit;
  else state.phasesWithHandlers &= ~bit;
}

bool IsAwake(const PhaseHandler& h) { return !h.removed && (!h.gate || h.gate->awake()); }

void Insert(std::vector<PhaseHandler>& handlers, PhaseHandler entry) {
  auto at = std::upper_bound(handlers.begin(), handlers.end(), entry,
                             [](const PhaseHandler& a, const PhaseHandler& b) { return a.order < b.order; });
  handlers.insert(at, std::move(entry));
}

void Compact(PhaseHandlers& phase) {
  if (!phase.hasRemoved) return;
  std::erase_if(phase.handlers, [](const PhaseHandler& h) { return h.removed; });
  phase.hasRemoved = false;
}

// After a pass: handlers added to the phase while it ran take their places, removed ones leave.
[[gnu::noinline]] void Settle(PhaseHandlers& phase) {
  for (PhaseHandler& entry : phase.added) Insert(phase.handlers, std::move(entry));
  phase.added.clear();
  Compact(phase);
}

// Runs the awake handlers of a phase that has one. By index: a handler may add to other phases
// (a different vector), remove handlers (a flag) or wake and park switches (read at each turn).
void RunHandlers(PhaseHandlers& phase) {
  phase.running = true;
  PhaseHandler* handlers = phase.handlers.data();
  const size_t count = phase.handlers.size();  // added ones wait in `added`: the vector stays put
  for (size_t i = 0; i < count; ++i) {
    PhaseHandler& h = handlers[i];
    if (h.gate ? !h.gate->awake() : h.removed) continue;  // a removed switch is never awake
    Guard(h.handler, "frame phase");
  }
  phase.running = false;
  if (!phase.added.empty() || phase.hasRemoved) [[unlikely]] Settle(phase);
}

void RunPhaseHandlers(LoopState& state, FramePhase which) { RunHandlers(state.phases[static_cast<size_t>(which)]); }

// An empty phase costs one bit test; nothing is copied per phase.
inline void RunPhase(LoopState& state, FramePhase which) {
  if (state.phasesWithHandlers & (1u << static_cast<uint32_t>(which))) RunPhaseHandlers(state, which);
}

void DrainPosted(LoopState& state) {
  if (!state.hasPosted.load(std::memory_order_acquire)) return;
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(state.postMutex);
    work.swap(state.posted);
    state.hasPosted.store(false, std::memory_order_relaxed);
  }
  for (auto& fn : work) Guard(fn, "posted work");
}

// Real time is read live: a real clock moves within a frame too.
int64_t ClockRealtime() { return State().clock->NowMicros() - State().clockStart; }

}  // namespace

float Time::time() { return static_cast<float>(Get().time * 1e-6); }
float Time::deltaTime() { return Get().inFixedStep ? fixedDeltaTime() : Get().delta * kMicro; }
float Time::unscaledTime() { return static_cast<float>(Get().unscaledTime * 1e-6); }
float Time::unscaledDeltaTime() { return Get().unscaledDelta * kMicro; }
float Time::fixedDeltaTime() { return Get().fixedDelta * kMicro; }
float Time::timeScale() { return Get().timeScale; }
float Time::realtimeSinceStartup() { return static_cast<float>(realtimeMicros() * 1e-6); }

void Time::SetTimeScale(float scale) {
  Get().timeScale = (std::isfinite(scale) && scale > 0) ? scale : 0.0f;
}

void Time::SetFixedDeltaTime(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return;
  Get().fixedDelta = std::max<int64_t>(1, std::llround(seconds * 1e6));
}

int64_t Time::realtimeMicros() { return ClockRealtime(); }

void Loop::Tick(double dtSeconds) {
  LoopState& state = State();
  if (state.ticking) {
    Log::Error("Loop::Tick called inside a frame; ignored");
    return;
  }
  if (!std::isfinite(dtSeconds) || dtSeconds < 0) dtSeconds = 0;
  // Frames are whole microseconds; the rest carries over, so 30 frames of 1/60 s make exactly 500 ms.
  const double exact = dtSeconds * 1e6 + state.tickRemainder;
  const int64_t micros = std::llround(exact);
  state.tickRemainder = exact - static_cast<double>(micros);
  TickMicros(micros);
}

void Loop::TickMicros(int64_t dtMicros) {
  LoopState& state = State();
  if (state.ticking) {
    Log::Error("Loop::Tick called inside a frame; ignored");
    return;
  }
  dtMicros = std::max<int64_t>(0, dtMicros);
  if (state.virtualClock) {
    if (state.owedRepliesWait) Guard(state.owedRepliesWait, "owed replies");
    state.virtualClock->Advance(dtMicros);
  }
  RunFrame(dtMicros);
}

void Loop::SetOwedRepliesWait(Handler wait) { State().owedRepliesWait = std::move(wait); }

void Loop::TickFromClock() {
  LoopState& state = State();
  if (state.ticking) {
    Log::Error("Loop::Tick called inside a frame; ignored");
    return;
  }
  RunFrame(std::max<int64_t>(0, state.clock->NowMicros() - state.clockLastFrame));
}

void Loop::SetClock(std::shared_ptr<Clock> clock) {
  LoopState& state = State();
  state.clock = clock ? std::move(clock) : std::make_shared<VirtualClock>();
  state.virtualClock = dynamic_cast<VirtualClock*>(state.clock.get());
  state.clockStart = state.clock->NowMicros() - Time::Get().realtime;
  state.clockLastFrame = state.clock->NowMicros();
}

void Loop::RunFrame(int64_t dtMicros) {
  LoopState& state = State();
  state.ticking = true;
  state.clockLastFrame = state.clock->NowMicros();

  Time::State& t = Time::Get();
  t.unscaledDelta = dtMicros;
  t.unscaledTime += dtMicros;
  t.realtime = state.clockLastFrame - state.clockStart;
  if (t.timeScale == 1.0f && t.scaledRemainder == 0) {
    t.delta = dtMicros;  // the common case, exactly what the general rule gives
  } else {
    double scaled = dtMicros * static_cast<double>(t.timeScale) + t.scaledRemainder;
    t.delta = static_cast<int64_t>(std::floor(scaled));
    t.scaledRemainder = scaled - static_cast<double>(t.delta);
  }
  t.time += t.delta;
  t.fixedAccumulator += t.delta;
  ++t.frameCount;

  DrainPosted(state);
  while (t.fixedAccumulator >= t.fixedDelta) {
    t.fixedAccumulator -= t.fixedDelta;
    ++t.fixedSteps;
    t.fixedTime += t.fixedDelta;
    t.inFixedStep = true;
    RunPhase(state, FramePhase::FIXED_STEP);
    t.inFixedStep = false;
  }
  // The later phases that have handlers, in order; the set is read again after each phase, since
  // a handler may give a later phase its first handler.
  uint32_t phase = static_cast<uint32_t>(FramePhase::START);
  for (uint32_t later = state.phasesWithHandlers >> phase; later != 0; later = state.phasesWithHandlers >> phase) {
    phase += static_cast<uint32_t>(std::countr_zero(later));
    RunPhaseHandlers(state, static_cast<FramePhase>(phase));
    ++phase;
  }
  state.ticking = false;
}

void Loop::RunFrames(int frames, double dtSeconds) {
  for (int i = 0; i < frames; ++i) Tick(dtSeconds);
}

void Loop::RunFor(int64_t ms, double dtSeconds) {
  if (!std::isfinite(dtSeconds) || std::llround(dtSeconds * 1e6) <= 0) return;  // would never get there
  const int64_t end = Time::unscaledTimeMicros() + ms * 1000;
  while (Time::unscaledTimeMicros() < end) Tick(dtSeconds);
}

bool Loop::RunUntil(const std::function<bool()>& pred, int maxFrames, double dtSeconds) {
  if (pred()) return true;
  for (int i = 0; i < maxFrames; ++i) {
    Tick(dtSeconds);
    if (pred()) return true;
  }
  return false;
}

namespace {

PhaseHandler& AddHandler(FramePhase phase, int order, Loop::Handler handler, PhaseSwitch* gate) {
  LoopState& state = State();
  PhaseHandlers& handlers = state.phases[static_cast<size_t>(phase)];
  PhaseHandler entry{order, state.nextId++, std::move(handler), gate};
  const uint64_t id = entry.id;
  std::vector<PhaseHandler>& into = handlers.running ? handlers.added : handlers.handlers;
  if (handlers.running) into.push_back(std::move(entry));
  else Insert(into, std::move(entry));
  if (!gate) CountAwake(state, phase, 1);
  return *std::find_if(into.begin(), into.end(), [id](const PhaseHandler& h) { return h.id == id; });
}

}  // namespace

Loop::HandlerId Loop::AddPhaseHandler(FramePhase phase, int order, Handler handler) {
  return AddHandler(phase, order, std::move(handler), nullptr).id;
}

PhaseSwitch& Loop::AddSwitchedPhaseHandler(FramePhase phase, int order, Handler handler) {
  LoopState& state = State();
  state.switches.push_back(std::unique_ptr<PhaseSwitch>(new PhaseSwitch(phase)));
  PhaseSwitch& gate = *state.switches.back();
  gate.id_ = AddHandler(phase, order, std::move(handler), &gate).id;
  return gate;
}

void PhaseSwitch::Set(bool awake) {
  if (removed_) return;
  awake_ = awake;
  CountAwake(State(), phase_, awake ? 1 : -1);
}

void Loop::RemovePhaseHandler(HandlerId id) {
  LoopState& state = State();
  for (size_t index = 0; index < PHASE_COUNT; ++index) {
    PhaseHandlers& phase = state.phases[index];
    auto forget = [&](PhaseHandler& h) {
      if (h.id != id || h.removed) return false;
      if (IsAwake(h)) CountAwake(state, static_cast<FramePhase>(index), -1);
      h.removed = true;
      if (h.gate) {
        h.gate->awake_ = false;
        h.gate->removed_ = true;
      }
      return true;
    };
    for (auto& h : phase.handlers)
      if (forget(h)) phase.hasRemoved = true;
    std::erase_if(phase.added, forget);
    if (!phase.running) Compact(phase);
  }
}

bool Loop::IsTicking() { return State().ticking; }
bool Loop::IsMainThread() { return std::this_thread::get_id() == State().mainThread; }
void Loop::BindMainThread() { State().mainThread = std::this_thread::get_id(); }

void Loop::AddResetHook(std::function<void()> hook) { State().resetHooks.push_back(std::move(hook)); }

void Loop::Reset() {
  LoopState& state = State();
  for (auto it = state.resetHooks.rbegin(); it != state.resetHooks.rend(); ++it) Guard(*it, "reset");
  {
    std::lock_guard lock(state.postMutex);
    state.posted.clear();
  }
  Time::State& t = Time::Get();
  t = Time::State{};
  state.tickRemainder = 0;
  SetClock(nullptr);
}

void detail::LogGuarded(const std::exception* e, const char* context) {
  if (e) {
    Log::Exception(*e, context);
  } else {
    Log::Error(std::string("Unknown exception in ") + context);
  }
}

void MainThread::Post(std::function<void()> fn) {
  LoopState& state = State();
  std::lock_guard lock(state.postMutex);
  state.posted.push_back(std::move(fn));
  state.hasPosted.store(true, std::memory_order_release);
}

}  // namespace engine
