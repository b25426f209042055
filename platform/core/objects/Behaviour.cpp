/*
 * Carries out a behaviour's enabling, delayed calls, routines and message handlers. Delayed calls
 * sit in one list in the shared World, each tagged with its owner, so cancelling and querying scan
 * that list for this component. Routine work is handed on to RoutineScheduler.
 */
#include "platform/core/objects/Behaviour.h"

#include <algorithm>
#include <cmath>

#include "platform/core/loop/Time.h"
#include "platform/core/objects/ObjectWorld.h"

namespace engine {

void Behaviour::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // Runs after the flag is stored, so Sync sees the new state.
  ObjectAccess::Sync(this);
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

void Behaviour::Invoke(std::function<void()> fn, float seconds, std::string name) {
  if (!fn || !life()->object) return;
  ObjectAccess::EnsureInstalled();
  World& w = ObjectAccess::GetWorld();
  // Time is counted in whole microseconds, so 0.25 seconds becomes 250000. Negative, NaN and
  // infinite delays become 0.
  int64_t delay = std::isfinite(seconds) && seconds > 0 ? std::llround(seconds * 1e6) : 0;
  // The current frame and a rising sequence number are stored with the due time, so a call can be
  // told from ones made later.
  w.calls.push_back({Ref<Behaviour>(this), std::move(name), std::move(fn), Time::timeMicros() + delay,
                     Time::frameCount(), w.nextCallSeq++, false});
  WakeWork(w.callWork);
}

void Behaviour::CancelInvoke() {
  // Calls are flagged and stay in the list; IsInvoking therefore has to skip flagged entries.
  for (auto& call : ObjectAccess::GetWorld().calls)
    if (call.owner.Get() == this) call.cancelled = true;
}

void Behaviour::CancelInvoke(std::string_view name) {
  for (auto& call : ObjectAccess::GetWorld().calls)
    if (call.owner.Get() == this && call.name == name) call.cancelled = true;
}

bool Behaviour::IsInvoking() const {
  const auto& calls = ObjectAccess::GetWorld().calls;
  return std::any_of(calls.begin(), calls.end(),
                     [this](const ScheduledCall& c) { return !c.cancelled && c.owner.Get() == this; });
}

bool Behaviour::IsInvoking(std::string_view name) const {
  const auto& calls = ObjectAccess::GetWorld().calls;
  return std::any_of(calls.begin(), calls.end(), [this, name](const ScheduledCall& c) {
    return !c.cancelled && c.owner.Get() == this && c.name == name;
  });
}

Coroutine Behaviour::StartCoroutine(Routine routine) { return RoutineScheduler::Start(this, std::move(routine)); }

void Behaviour::StopCoroutine(Coroutine routine) {
  if (routine) RoutineScheduler::Stop(this, routine.id());
}

void Behaviour::StopAllCoroutines() { RoutineScheduler::StopAll(this); }

void Behaviour::RegisterMessageHandler(std::string method, std::function<void(const std::string&)> handler) {
  if (handler) messageHandlers_.emplace_back(std::move(method), std::move(handler));
}

}  // namespace engine
