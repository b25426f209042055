// A place on the map, judged on the fixed step's 2D trigger events. A destination counts once the
// robot ("Target") has stood still inside it while armed and is still inside completeTime later; it
// times once per entry. A trap reports after 0.1 s of contact, a timing started in every step of it.
// The timings are routines of this cell and end with it.
#pragma once

#include <functional>

#include "competition/map/VoltiadMatchAssets.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Routine.h"
#include "platform/world/physics2d/Collider2D.h"

namespace Voltiad::Common {

class VoltiadTaskBase : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr const char* TARGET_TAG = "Target";
  static inline float completeTime = 0.9f;
  static constexpr float TRAP_TIME = 0.1f;

  std::function<void(int)> OnComplete;
  TaskBaseType type = TaskBaseType::Destination;
  engine::Ref<engine::BoxCollider2D> collider2D;
  bool isTriggered = false;
  bool isComplete = false;  // armed

  int BaseIndex() const { return baseIndex; }
  void SetBaseIndex(int value) { baseIndex = value; }
  int MapIndex() const { return mapIndex; }
  void SetMapIndex(int value) { mapIndex = value; }

  void SetColliderSize(float width, float height);
  engine::Routine StartTiming(float seconds);

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerStay2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  int baseIndex = 0;
  int mapIndex = 0;
};

}  // namespace Voltiad::Common
