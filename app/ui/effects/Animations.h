// Small animation helpers placed on templates: the end hook of a mascot loading animation, the
// camera that keeps the loading scene's framing on any screen shape, a looping move sequence, a
// grey-scale switch for images and an image height that follows the image's aspect ratio.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/events/Event.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/device/render/Material.h"
#include "platform/templates/Fields.h"
#include "platform/templates/Methods.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace KIVO {

// Reports the end of a loading clip: an event at the clip's end calls OnAnimationEnd, which raises
// onEventEnded (its listeners are set on the template).
class LoadingAnimationController : public engine::Behaviour, public engine::Serializable {
 public:
  using LoadingAnimationEvent = engine::Event<>;
  LoadingAnimationEvent onEventEnded;

  engine::Animator* Animator() const { return loadingAnimator.Get(); }
  void Awake() override;
  void OnAnimationEnd() { onEventEnded.Invoke(); }
  void Fields(engine::FieldVisitor& v) override { v.Field("onEventEnded", onEventEnded); }

 private:
  engine::Ref<engine::Animator> loadingAnimator;
};

// At start, scales the camera's vertical field of view by (16 × height) ÷ (9 × width), so the
// horizontal extent stays about that of a 16:9 screen.
class LoadingCamera : public engine::Behaviour, public engine::Serializable {
 public:
  void Start() override;
  void Fields(engine::FieldVisitor&) override {}
};

enum class MOVE_TYPE : int32_t { LOCAL = 0, GLOBAL = 1 };

struct MoveTweenDetail {
  engine::Vector3 delta;
  float time = 0;
  engine::Ease ease = engine::Ease::LINEAR;
  MOVE_TYPE moveType = MOVE_TYPE::LOCAL;

  void Fields(engine::FieldVisitor& v) {
    v.Field("delta", delta);
    v.Field("time", time);
    v.Field("ease", ease);
    v.Field("moveType", moveType);
  }
};

// Plays TweenDetails one after another, repeatCount times (-1: for ever). Every move is relative to
// the fixed targetPosition; GLOBAL deltas are scaled by screen width ÷ 1920.
class SimpleMoveAnimator : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<engine::Transform> Target;
  int repeatCount = 1;
  bool IsInitPosition = false;
  engine::Vector3 InitDelta;
  std::vector<MoveTweenDetail> TweenDetails;
  engine::Vector3 targetPosition;
  float screenScaleDelta = 1;

  void Awake() override;
  void Start() override;
  engine::Tween GetTween(const MoveTweenDetail& detail);
  // The sequence Start built (none before).
  const std::optional<engine::Sequence>& sequence() const { return sequence_; }
  void Fields(engine::FieldVisitor& v) override;

 private:
  std::optional<engine::Sequence> sequence_;
};

// Switches the image on its object to a grey-scale material and back to the default one.
class GrayScale : public engine::Behaviour, public engine::Serializable {
 public:
  void ApplyToImageGrayScale(std::shared_ptr<engine::Material> material);
  void UnApplyToImageGrayScale();
  void Fields(engine::FieldVisitor&) override {}
};

// Inside a layout group: the image's preferred height follows its sprite's aspect ratio at fixedWidth.
class ImageAspectRatio : public engine::Behaviour, public engine::Serializable {
 public:
  float fixedWidth = 800;
  // A missing sprite or one with a zero side leaves the layout as it is.
  void SetInsideLayoutGroupImageHeightByWidth();
  void Fields(engine::FieldVisitor& v) override { v.Field("fixedWidth", fixedWidth); }
};

}  // namespace KIVO
