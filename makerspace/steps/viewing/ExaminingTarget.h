// Touch rotation and scaling of an assemble step's model: one finger turns and tilts the model root,
// two fingers scale it, a swipe may keep turning it for a few frames after the lift, and the tilt sum
// is held within ±MAX_ROTATION_X. The component holds the touch-gesture service while it lives.
#pragma once

#include <optional>

#include "platform/core/events/Event.h"
#include "platform/core/math/Rect.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Routine.h"
#include "platform/templates/Fields.h"
#include "platform/templates/Methods.h"
#include "platform/world/gestures/Finger.h"

namespace KIVO {

class ExaminingTarget : public engine::Behaviour, public engine::Serializable {
 public:
  bool isRotateX = true;
  bool isRotateY = true;
  bool isAdjust = true;
  float rotationSpeedX = 0.5f;  // degrees per pixel
  float rotationSpeedY = 0.5f;
  float sizeAdjustmentSpeed = 1;
  float beginRotateThreshold = 0;
  float beginAdjustThreshold = 0;
  std::optional<engine::Rect> ignoreArea;  // fingers that start inside it are ignored
  bool isUseTailing = false;
  float AccumulatedXRotation = 0;
  engine::Event<> onBeginRotate;
  engine::Event<> onBeginAdjust;
  engine::Event<> onTargetCreated;
  bool touchService = false;  // this component holds the touch-gesture service
  bool isRotateBegin = false;
  bool isAdjustBegin = false;
  bool isEndRotating = false;
  engine::Vector2 lastFingerSwipeScaledDelta;

  static constexpr float MAX_ROTATION_X = 110;
  static constexpr float MAX_CAMERA_SCALE = 5;
  static constexpr float MIN_CAMERA_SCALE = 0.1f;
  static constexpr float SWIPE_THRESHOLD = 5;

  // A turn of yAngle about the model's own up axis, then a tilt of xAngle about the world x axis;
  // a tilt further out is refused once the sum has passed the limit.
  void RotateTarget(float xAngle, float yAngle);
  // Places target under the model root at local position 0 and shows it.
  void SetTarget(engine::GameObject* target);
  void SetRotationSpeed(float x, float y);
  void SetTailing(bool isOn);

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  bool AreFingersAvailable(const std::vector<engine::Finger*>& fingers) const;
  void RotateWithFinger(const engine::Finger& finger);
  void AdjustScale(const std::vector<engine::Finger*>& fingers);
  engine::Routine AfterTurn(engine::Vector2 swipe);
};

}  // namespace KIVO
