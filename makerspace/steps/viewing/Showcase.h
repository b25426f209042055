// Turning showcased models: RotatableObject turns a model by drags on a picture; TargetContentRotation
// spins its first child slowly and lets the learner turn it; KivoSpaceAnimationController plays the
// maker-space showcase (the desk slides out, the model plays its own animation, the desk slides back).
#pragma once

#include "platform/anim/Animator.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/Routine.h"
#include "platform/core/objects/Transform.h"
#include "platform/templates/Fields.h"
#include "platform/templates/Methods.h"
#include "platform/tween/Tween.h"
#include "platform/ui/events/Handlers.h"

namespace KIVO {

class RotatableObject : public engine::Behaviour, public engine::Serializable, public engine::IDrag {
 public:
  engine::Ref<engine::Transform> objectTransform;
  float sensitivity = 10;

  void OnDrag(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor& v) override;
};

class TargetContentRotation : public engine::Behaviour,
                              public engine::Serializable,
                              public engine::IDrag,
                              public engine::IPointerUp,
                              public engine::IPointerDown {
 public:
  static constexpr float RESUME_SECONDS = 1;

  float rotationSpeed = 30;  // degrees per second of idle spin
  engine::Ref<engine::Transform> targetContent;
  engine::Tween sequence;  // no behaviour
  bool canRotate = false;

  void OnAnimationEnd();
  void SetContentRotation();
  void ResetTargetState();
  // The first child of this object, looked up again once the last one is gone.
  engine::Transform* Content();

  void Update() override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor& v) override;
};

class KivoSpaceAnimationController : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr const char* DESK_ANIMATION = "animation_deskSlides";
  static constexpr const char* CONTENT_ANIMATION = "animation_targetContent";

  engine::Ref<engine::Animator> slideAnimation;
  engine::Ref<engine::Animator> targetContentAnimation;
  engine::Ref<TargetContentRotation> targetContentRotation;
  engine::Ref<engine::Transform> currentTargetContentModeling;
  engine::Coroutine contentAnimationRoutine;

  void ShowContentAnimation();
  void StopContentAnimation();
  void ResetAnimation();
  void SetTargetContent(engine::Transform* content);

  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Routine PlayShowcase();
};

}  // namespace KIVO
