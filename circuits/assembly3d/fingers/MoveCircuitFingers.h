// Finger control of a 3D circuit model: MoveCircuitFingers sits on the model's root and lets the pupil
// turn it with one finger (tilt limited, with a short inertia turn after the lift), drag it with two
// fingers within bounds that follow the screen's aspect, and pinch it larger or smaller. ZoomableImage
// pinch-scales a UI image. Both hold the touch-gesture service while they live (Acquire at start,
// Release when destroyed), so one leaving never stops the service for another.
#pragma once

#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Fields.h"

namespace Circuit {

class MoveCircuitFingers : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr float SWIPE_THRESHOLD = 5;
  static constexpr int OFFSET_AMOUNT = 100;

  // switches
  bool canInteraction = true;
  bool isRotateX = true;
  bool isRotateZ = true;
  bool isAdjust = true;
  bool convertRotateZToY = false;
  bool convertMoveZToY = false;
  // tuning (a model template may set others)
  float rotationSpeedX = 0.08f;
  float rotationSpeedZ = 0.2f;
  float sizeAdjustmentSpeed = 1;
  float posAdjustmentSpeed = 0.7f;
  float beginRotateThreshold = 0;
  float sizeScaleMagnitude = 1;
  float xRotationThreshold = 26;
  float mxRotationThreshold = -30;
  float xdraggableScale = 3;
  float zdraggableScale = 4;
  // state of the current gesture; accumulatedXRotation is kept for the model's whole life
  float accumulatedXRotation = 0;
  bool isRotateBegin = false;
  bool isAdjustBegin = false;
  bool isEndRotating = false;  // an inertia turn is running
  bool isDragBegin = false;
  bool isEndDragging = false;
  engine::Vector2 lastFingerSwipeScaledDelta;
  float pinchDelta = 0;
  float maxCameraScale = 0;
  float minCameraScale = 0;
  engine::Vector3 startPosition;

  bool CanInteraction() const { return canInteraction; }
  void SetCanInteraction(bool value) { canInteraction = value; }

  // Turns by (x angle, z angle) within the tilt limits.
  void Turn(float xAngle, float zAngle);
  // Moves by a scaled two-finger delta within the drag bounds.
  void Drag(engine::Vector2 scaledDelta);
  // Resizes by a pinch ratio (spread over the last frame's: below 1 when the fingers move apart).
  void Resize(float pinchRatio);
  // The turn that goes on after a swipe; ends by itself or when a finger touches again. Cancelled when
  // the model is destroyed.
  engine::Task<> RotateInertia(engine::Vector2 velocity);

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  void OnNoFinger();
  void OnOneFinger(engine::Vector2 screenDelta, engine::Vector2 recentScaledDelta);
  void OnTwoFingers(engine::Vector2 scaledDelta, float pinchRatio);

  bool _holdsTouchService = false;
};

class ZoomableImage : public engine::Behaviour, public engine::Serializable {
 public:
  int RequiredFingerCount = 2;
  bool ScaleClamp = true;
  engine::Vector3 ScaleMin{2, 2, 2};
  engine::Vector3 ScaleMax{10, 10, 10};

  // Scales each axis by s (s > 0 only), clamped when ScaleClamp is set.
  void ScaleBy(float s);

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Transform* _rectTransform = nullptr;  // the cached UI rectangle (the object's transform)
  bool _holdsTouchService = false;
};

}  // namespace Circuit
