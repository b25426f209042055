// ImageRotater: a panel image the learner turns with a finger around its centre, optionally held within
// an arc [minAngle, maxAngle]. Angles are the turn in the panel's plane (the third Euler angle), in
// degrees within [0, 360), counter-clockwise on screen. The knob and tilt sources read it.
#pragma once

#include <optional>

#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/ui/events/EventData.h"
#include "platform/ui/events/Handlers.h"
#include "platform/templates/Fields.h"

class ImageRotater : public engine::Behaviour, public engine::Serializable, public engine::IPointerDown,
                     public engine::IDrag {
 public:
  // Every drag step, with the rotation the finger asks for (before any arc limit).
  engine::Event<engine::Quaternion> onAngleChanged;
  bool isLimitRotation = false;
  float minAngle = 0;
  float maxAngle = 360;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;

  // Applies a rotation; within the arc when isLimitRotation (see the arc rules in the .cpp).
  void RotateImage(engine::Quaternion rotation);
  // Back to the rotation the control had when it first became active.
  void ResetAngle();
  float GetRotation() const;
  // Position within the arc: 0 before minAngle, (angle − minAngle) ÷ arc width after, not capped at 1;
  // 0 for an arc of no width.
  float GetNormalizedValue();
  // The pointer's point on the image's plane, seen by the camera of the press.
  bool DragWorldPoint(const engine::PointerEventData& eventData, engine::Vector3& point) const;

  // Derived from the arc: half of the dead zone outside it, and its width.
  float angleDiff() const { return angleDiff_; }

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Quaternion LookFromCentre(engine::Vector3 point) const;

  engine::Quaternion dragStartRotation_;
  engine::Quaternion dragStartInverseRotation_;
  std::optional<engine::Quaternion> defaultRotation_;
  float angleDiff_ = 0;
  float angleScale_ = 0;
  // The last rotation read and its angle: a sketch reads the knob every pass, mostly unturned.
  mutable std::optional<engine::Quaternion> readRotation_;
  mutable float readAngle_ = 0;
};

// Normalises degrees to [0, 360).
float NormalizedDegrees(float degrees);
