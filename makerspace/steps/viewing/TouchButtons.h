// Touch handlers beside the model: DoubleTapRecenter reports a (configurable) tap and puts its object
// back where it started; MiniStepButton3D is the 3D question mark that marks the way into a mini step
// and reports a touch that starts and ends near it.
#pragma once

#include "platform/core/events/Event.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/templates/Methods.h"
#include "platform/world/gestures/Finger.h"

namespace KIVO {

class DoubleTapRecenter : public engine::Behaviour, public engine::Serializable {
 public:
  bool IgnoreIfOverGui = false;
  bool IgnoreIfStartedOverGui = false;
  int RequiredTapCount = 0;     // above 0: only taps with exactly this count
  int RequiredTapInterval = 0;  // above 0: only every n-th tap of a row
  engine::Event<engine::Finger*> OnFingerTap;
  engine::Vector3 initialPosition;  // world
  engine::Vector3 initialScale;     // local

  void Recenter();
  // The filter over one tap of the global tap event.
  void HandleFingerTap(engine::Finger* finger);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::ListenerId tapListener_ = 0;
};

class MiniStepButton3D : public engine::Behaviour, public engine::Serializable {
 public:
  // Under this many pixels between the button's screen point and the finger.
  static constexpr float NEAR_DISTANCE = 100;

  engine::Event<> onClicked;
  engine::Ref<engine::GameObject> outlinable;  // the outline effect; no behaviour
  engine::Ref<engine::GameObject> question;
  bool isPointerDown = false;
  bool isCorrectTouch = false;
  bool isEnable = false;
  bool touchService = false;  // this button holds the touch-gesture service

  void DisplayMiniStepEnter();
  bool IsNear(engine::Vector2 screenPosition) const;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace KIVO
