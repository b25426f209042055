// What an animator plays: states (a clip's length, whether it loops, and events that call a method
// by name at a point of the clip) and trigger transitions between them. A data asset of kind
// "AnimatorController", so templates name it as an asset field:
//
//   {"defaultState": "Idle",
//    "states": [{"name": "Idle", "length": 1.0, "loop": true},
//               {"name": "Close", "length": 0.5, "loop": false,
//                "events": [{"time": 1.0, "method": "OnAnimationEnd"}]}],
//    "transitions": [{"from": "Idle", "to": "Close", "trigger": "OnEndLoading"}]}
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/templates/DataAssets.h"

namespace engine {

// A call at a point of a clip; time is the fraction of the clip (0..1).
struct AnimationEvent : Serializable {
  float time = 0;
  std::string method;
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;

  void Fields(FieldVisitor& v) override;
  MethodArg Argument() const;
};

struct AnimatorState : Serializable {
  std::string name;
  float length = 1;  // seconds of one cycle
  bool loop = true;
  std::vector<AnimationEvent> events;

  void Fields(FieldVisitor& v) override;
};

// From `from` (empty: any state) to `to` when `trigger` is set; the first matching one consumes it.
struct AnimatorTransition : Serializable {
  std::string from;
  std::string to;
  std::string trigger;

  void Fields(FieldVisitor& v) override;
};

class AnimatorController : public Serializable {
 public:
  std::string defaultState;  // empty: the first state
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;

  void Fields(FieldVisitor& v) override;
  const AnimatorState* FindState(std::string_view name) const;
  const AnimatorState* DefaultState() const;
};

}  // namespace engine
