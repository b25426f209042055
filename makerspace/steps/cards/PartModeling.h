// The dragged part of an assemble step: one copy of the part template per drag, floating beside the
// finger at the model's depth, turning to the nearest free target and lighting it up within reach.
// Released within reach, it snaps in (through an approach pose when it has one) and assembles the
// target; released elsewhere it hides and the target shows its proper look again. Cards drive it.
#pragma once

#include <vector>

#include "makerspace/steps/targets/TargetPartModeling.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/Transform.h"
#include "platform/templates/Fields.h"
#include "platform/ui/events/EventData.h"

namespace KIVO {

class PartModeling : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr float ASSEMBLABLE_DISTANCE = 0.1f;
  static constexpr int PART_OFFSET = 150;
  static constexpr float TURN_SECONDS = 0.3f;
  static constexpr float SNAP_SECONDS = 0.5f;

  bool isAssembled = false;  // accepted and snapping in
  std::vector<engine::Ref<TargetPartModeling>> targetPartModelings;
  bool hasAssembleAnimation = false;
  engine::Vector3 animationPosition;  // in the target's axes and scale
  engine::Vector3 animationRotation;  // degrees added to the target's Euler angles
  float distanceOffset = 0;
  float cameDistance = 0;
  bool isCorrect = false;
  engine::Ref<engine::Transform> cachedTransform;
  int currentTargetIndex = 0;

  virtual void OnDrag(engine::PointerEventData& eventData);
  virtual void OnEndDrag(engine::PointerEventData& eventData);
  virtual void OnBeginDrag(engine::PointerEventData& eventData);
  virtual void OnEndEndDrag() {}

  void SaveOriginState();
  // The selected target; none when the part lists no targets.
  TargetPartModeling* CurrentTarget() const;

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  void SelectNearestTarget();
  void UpdateCameraDistance();
  void Assemble(TargetPartModeling* target);
};

}  // namespace KIVO
