/*
 * Serialises controller assets and finds their states by name. The pointers FindState and
 * DefaultState return lead into the states vector, so they hold only while the controller lives
 * and that vector is unchanged.
 */
#include "platform/anim/AnimatorController.h"

namespace engine {

void AnimationEvent::Fields(FieldVisitor& v) {
  v.Field("time", time);
  v.Field("method", method);
  v.Field("stringParameter", stringParameter);
  v.Field("floatParameter", floatParameter);
  v.Field("intParameter", intParameter);
}

// The first parameter that is set wins, in the order string, int, float: "a" with int 3 passes
// only "a". A number of 0 counts as not set.
MethodArg AnimationEvent::Argument() const {
  if (!stringParameter.empty()) return stringParameter;
  if (intParameter != 0) return intParameter;
  if (floatParameter != 0) return floatParameter;
  return {};
}

void AnimatorState::Fields(FieldVisitor& v) {
  v.Field("name", name);
  v.Field("length", length);
  v.Field("loop", loop);
  v.Field("events", events);
}

void AnimatorTransition::Fields(FieldVisitor& v) {
  v.Field("from", from);
  v.Field("to", to);
  v.Field("trigger", trigger);
}

void AnimatorController::Fields(FieldVisitor& v) {
  v.Field("defaultState", defaultState);
  v.Field("states", states);
  v.Field("transitions", transitions);
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
  for (const auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

// An empty or unknown defaultState falls back to the first state; null means there are no states.
const AnimatorState* AnimatorController::DefaultState() const {
  if (const AnimatorState* s = FindState(defaultState)) return s;
  return states.empty() ? nullptr : &states.front();
}

}  // namespace engine
