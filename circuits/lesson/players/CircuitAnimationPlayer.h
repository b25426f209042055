// The animation players on the objects of a circuit practice's model. A CircuitAnimationPlayer shows or
// hides its object; a ModuleAnimationPlayer also slides its part in from an offset (insert) or flies it
// in along waypoints (arrive); a PracticeAnimationPlayer reveals the jumper wires one by one. The lesson
// page drives them through the model's AnimationPlayer, one list of actions per step.
#pragma once

#include <vector>

#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"

namespace LearningCourse::CircuitAssemble {

class CircuitAnimationPlayer : public engine::Behaviour, public engine::Serializable {
 public:
  // Shows the player's object.
  virtual void PlayOn();
  // Hides the player's object.
  virtual void PlayOff();
  void Fields(engine::FieldVisitor&) override {}
};

// Which positions a module player moves: Global the world position, Local the one in its parent.
enum class HandleRotationEnum { Global = 0, Local = 1 };
// The axis of an insert's offset; any other value counts as X_Axis.
enum class Direction { X_Axis = 0, Y_Axis = 1, Z_Axis = 2 };

// A waypoint of an arrive: local position and rotation (Euler angles).
struct ArrivePointValue {
  engine::Vector3 position;
  engine::Vector3 rotation;
  void Fields(engine::FieldVisitor& v) {
    v.Field("position", position);
    v.Field("rotation", rotation);
  }
};

class ModuleAnimationPlayer : public CircuitAnimationPlayer {
 public:
  static constexpr float MOVE_SECONDS = 1;

  bool hasInsertAnimation = false;  // not read
  HandleRotationEnum handleRotationEnum = HandleRotationEnum::Global;
  Direction direction = Direction::X_Axis;
  float moveValue = 0;              // how far an insert starts from the rest position
  bool hasArriveAnimation = false;  // not read
  std::vector<ArrivePointValue> arrivePointValues;
  float xPos = 0, yPos = 0, zPos = 0;  // the rest position an insert remembered
  bool isPlayed = false;               // an insert is running

  // Hides the object and puts it back at the remembered rest position.
  void PlayOff() override;
  // Shows the object; when idle, remembers its position, offsets it by moveValue along the axis and
  // tweens it back in 1 s. During a running insert it only shows the object.
  void PlayInsert();
  // Shows the object; when idle, places it at waypoint 0 and plays 1 s moves joined with 1 s rotations
  // through the further waypoints. Without waypoints it only shows the object (logged once).
  void PlayArrive();

  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Vector3 CurrentPosition() const;
  void PlaceAt(engine::Vector3 position);
  bool emptyArriveLogged_ = false;
};

class PracticeAnimationPlayer : public CircuitAnimationPlayer {
 public:
  std::vector<engine::Ref<engine::GameObject>> JumperWires;  // in wiring order

  // Shows this object and the wires 0 to index, hides the wires after it; an index at or past the
  // last wire shows them all.
  void PlayJumperWireOn(int index);
  void Fields(engine::FieldVisitor& v) override { v.Field("JumperWires", JumperWires); }
};

}  // namespace LearningCourse::CircuitAssemble

// Registers a player under its dotted name ("LearningCourse.CircuitAssemble." + Type), which models use.
#define CIRCUIT_ASSEMBLE_COMPONENT(Type)                                                                  \
  inline const bool circuitAssembleComponentRegistered_##Type = ::engine::ComponentRegistry::Register( \
      "LearningCourse.CircuitAssemble." #Type, typeid(::LearningCourse::CircuitAssemble::Type),            \
      [] { return std::unique_ptr<::engine::Component>(new ::LearningCourse::CircuitAssemble::Type()); })

