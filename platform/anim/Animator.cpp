#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/ResetOnLoop.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/Ref.h"

namespace engine {

namespace {

// Every animator that awoke, in creation order.
std::vector<Ref<Animator>>& Animators() {
  static ResetOnLoop<std::vector<Ref<Animator>>> animators([] {
    Loop::AddPhaseHandler(FramePhase::ANIMATION, phase_order::ANIMATORS, [] {
      std::vector<Ref<Animator>> live = Animators();
      double dt = static_cast<double>(Time::deltaTimeMicros()) * 1e-6;
      for (auto& ref : live) {
        Animator* a = ref.Get();
        if (a && a->isActiveAndEnabled()) Guard([&] { a->Advance(dt); }, "animator");
      }
      std::erase_if(Animators(), [](const Ref<Animator>& r) { return !r; });
    });
  });
  return *animators;
}

// A runaway frame (a huge dt on a short clip) still fires at most this many events.
constexpr int MAX_EVENTS_PER_FRAME = 64;
// Points this close past the end of a frame's span count as reached, so rounding in the sum of
// frame times cannot move an end-of-clip event into the next frame.
constexpr double REACH = 1e-6;

}  // namespace

void Animator::Fields(FieldVisitor& v) { v.Field("controller", controller); }

void Animator::Awake() {
  Animators().push_back(Ref<Animator>(this));
  EnterDefault();
}

void Animator::EnterDefault() {
  bound_ = controller;
  state_ = controller ? controller->DefaultState() : nullptr;
  normalizedTime_ = 0;
}

void Animator::Play(std::string_view state, float normalizedTime) {
  if (controller != bound_) EnterDefault();
  const AnimatorState* s = controller ? controller->FindState(state) : nullptr;
  if (!s) {
    Log::Warning("Animator.Play: no state named " + std::string(state) + " on " + gameObject()->name);
    return;
  }
  state_ = s;
  normalizedTime_ = std::isfinite(normalizedTime) ? normalizedTime : 0.0;
}

void Animator::SetTrigger(std::string_view name) { triggers_.emplace(name); }
void Animator::ResetTrigger(std::string_view name) {
  if (auto it = triggers_.find(name); it != triggers_.end()) triggers_.erase(it);
}
void Animator::SetFloat(std::string_view name, float value) { floats_.insert_or_assign(std::string(name), value); }
float Animator::GetFloat(std::string_view name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

void Animator::Rebind() {
  triggers_.clear();
  floats_.clear();
  EnterDefault();
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
  if (!state_) return {};
  return {state_->name, static_cast<float>(normalizedTime_), state_->length, state_->loop};
}

void Animator::TakeTransition() {
  for (const auto& t : controller->transitions) {
    if (!t.from.empty() && t.from != state_->name) continue;
    auto trigger = triggers_.find(t.trigger);
    if (trigger == triggers_.end()) continue;
    const AnimatorState* to = controller->FindState(t.to);
    if (!to) continue;
    triggers_.erase(trigger);  // consumed by the first matching transition
    state_ = to;
    normalizedTime_ = 0;
    return;
  }
}

void Animator::Advance(double dt) {
  if (controller != bound_) EnterDefault();
  if (!state_) return;
  TakeTransition();
  double speed = floats_.contains("speed") ? GetFloat("speed") : 1.0;
  double length = state_->length > 0 ? state_->length : 1e-6;
  double from = normalizedTime_;
  normalizedTime_ += dt * speed / length;
  if (normalizedTime_ > from) FireEvents(from, normalizedTime_);
}

// Fires each event whose point k + time lies in (from, to] (both shifted by REACH), for the cycles
// k the clip plays.
void Animator::FireEvents(double from, double to) {
  const AnimatorState* playing = state_;
  std::vector<std::pair<double, const AnimationEvent*>> due;
  from += REACH;
  to += REACH;
  for (const auto& e : playing->events) {
    double first = std::floor(from - e.time) + 1;  // the first cycle whose point lies after from
    if (first < 0) first = 0;
    for (double k = first; k + e.time <= to && due.size() < MAX_EVENTS_PER_FRAME; ++k) {
      if (!playing->loop && k > 0) break;
      due.emplace_back(k + e.time, &e);
    }
  }
  std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [at, e] : due) {
    if (state_ != playing || !gameObject()) return;  // an event switched the state
    FieldVisitor::CallOnComponents(gameObject(), e->method, e->Argument());
  }
}

}  // namespace engine
