// Two small helpers that screens place on their pictures: a double-tap recentre for a picture the
// learner can pan, zoom and turn, and a gear that turns by itself.
#pragma once

#include "platform/core/events/Event.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/templates/Fields.h"
#include "platform/templates/Methods.h"
#include "platform/world/gestures/Finger.h"

namespace KIVO {

// Listens to the touch service's taps while enabled (holding the service meanwhile) and raises
// OnFingerTap for the taps that pass its filter; the template routes that to Recenter.
class DoubleTapCenter : public engine::Behaviour, public engine::Serializable {
 public:
  bool IgnoreIfOverGui = true;
  bool IgnoreIfStartedOverGui = true;
  int RequiredTapCount = 2;
  int RequiredTapInterval = 0;
  engine::Event<engine::Finger*> OnFingerTap;

  engine::Vector2 initialPosition;
  float initialScale = 1;

  engine::RectTransform* CashedRectTransform();
  void FingerTap(engine::Finger* finger);
  void Recenter();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Ref<engine::RectTransform> cachedRectTransform_;
  engine::ListenerId tapListener_ = 0;
  bool holdsTouchService_ = false;
};

class RotateGear : public engine::Behaviour, public engine::Serializable {
 public:
  float rotationSpeed = 150;  // degrees per second about z

  void Update() override;
  void Fields(engine::FieldVisitor& v) override { v.Field("rotationSpeed", rotationSpeed); }
};

}  // namespace KIVO
