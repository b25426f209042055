// Tilts a camera around a pivot by one-finger drags: at start the camera is parented to a new
// "anchor" object at the pivot, and each frame one finger turns the anchor (pitch within
// −lowerAngleRange … +upperAngleRange). With no finger and isAutoCenter the anchor turns back to
// (0, 0, 0) in 0.5 s the shortest way; two or more fingers do nothing. It holds the touch-gesture
// service from start until it is destroyed and gives back only its own hold, so the service runs on
// for its other users. RotationIsolator keeps its object upright whatever its parents do.
#pragma once

#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/tween/Tween.h"
#include "platform/world/gestures/Finger.h"

namespace KIVO {

class CameraTilt : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr float AUTO_CENTER_SECONDS = 0.5f;

  engine::Ref<engine::Transform> focusingTarget;  // optional: the pivot's position
  bool isRotateX = false, isRotateY = false, isAutoCenter = false;
  float rotationSpeed = 1;
  float upperAngleRange = 0, lowerAngleRange = 0;  // degrees
  engine::Vector3 anchorPosition;
  bool isCentered = false;
  engine::Tween autoCenterTween;
  engine::Ref<engine::Transform> anchor;

  void CreateAnchor();
  void AutoCenter();
  void TiltCamera(const engine::Finger* finger);

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  bool holdsTouchService = false;
};

class RotationIsolator : public engine::Behaviour, public engine::Serializable {
 public:
  void Update() override;
  void Fields(engine::FieldVisitor& /*v*/) override {}
};

}  // namespace KIVO
