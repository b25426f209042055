// The animation list on a circuit model's root: entry i says, for step i of the practice, which player
// does what (pairs of a player and an action name: "on", "off", "insert", "arrive", "wire" + a wire
// number). The authoring operations build the list while a model is made; the lesson only reads it.
#pragma once

#include <string>
#include <vector>

#include "circuits/lesson/players/CircuitAnimationPlayer.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"

namespace Modules {

struct AnimationInfo {
  std::vector<engine::Ref<LearningCourse::CircuitAssemble::CircuitAnimationPlayer>> AnimationPlayers;
  std::vector<std::string> Name;  // position k is the action for AnimationPlayers[k]

  void Fields(engine::FieldVisitor& v) {
    v.Field("AnimationPlayers", AnimationPlayers);
    v.Field("Name", Name);
  }
};

class AnimationPlayer : public engine::Behaviour, public engine::Serializable {
 public:
  std::vector<AnimationInfo> AnimationInfos;  // one entry per step

  // ---- authoring: all but AddEmptyInfo act on the last entry ----
  void AddEmptyInfo();
  // A new entry with every player on the model's active objects (root first, in hierarchy order),
  // each paired with "off".
  void AddAllModules();
  // Appends the first PracticeAnimationPlayer on the model's active objects, paired with "wire"
  // (the wire number is added by hand). Nothing without an entry or such a player.
  void AddCircuit();
  void RemoveFirstPair();
  void RemoveLastPair();

  void Fields(engine::FieldVisitor& v) override { v.Field("AnimationInfos", AnimationInfos); }
};

}  // namespace Modules

