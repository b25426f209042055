// Plays an AnimatorController on its object: one current state whose normalised time grows by
// dt x speed / length every frame (scaled time, in the animation phase after the tweens), so its
// whole part counts the cycles and its fraction is the place in the clip. Triggers switch states
// through the controller's transitions; clip events call a method on the object's components once per
// cycle as their point is passed. The float parameter "speed" scales playback (negative plays back).
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/anim/AnimatorController.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace engine {

struct AnimatorStateInfo {
  std::string name;
  float normalizedTime = 0;
  float length = 0;
  bool loop = false;
  bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public Behaviour, public Serializable {
 public:
  std::shared_ptr<AnimatorController> controller;

  // Switches to the state at once, at the given normalised time. An unknown state is logged.
  void Play(std::string_view state, float normalizedTime = 0);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  // Back to the default state at time 0, with triggers and parameters cleared.
  void Rebind();
  AnimatorStateInfo GetCurrentStateInfo() const;

  // One frame of playback; the engine calls it for every enabled animator.
  void Advance(double dt);

  void Fields(FieldVisitor& v) override;
  void Awake() override;

 private:
  void EnterDefault();
  void TakeTransition();
  void FireEvents(double from, double to);

  const AnimatorState* state_ = nullptr;
  std::shared_ptr<AnimatorController> bound_;  // the controller state_ points into
  double normalizedTime_ = 0;  // double: a long run of frames still lands on whole cycles
  std::set<std::string, std::less<>> triggers_;
  std::map<std::string, float, std::less<>> floats_;
};

}  // namespace engine
