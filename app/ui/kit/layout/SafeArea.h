// Boxes placed from outside the UI: SafeArea keeps a box inside the device's safe area (its anchors
// become the safe area as fractions of the screen; screens call SetScreenSafeArea after loading their
// content), and UIRocaterWith3D pins a box to a 3D object's screen point.
#pragma once

#include "platform/core/math/Rect.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/ui/canvas/Canvas.h"

namespace KIVO {

class SafeArea : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<engine::RectTransform> rectTransform;
  engine::Rect safeArea;
  engine::Vector2 minAnchor, maxAnchor;

  void SetScreenSafeArea();
  void Awake() override;
  void Fields(engine::FieldVisitor& /*v*/) override {}
};

// The box's anchored position becomes a 3D point's screen point through the main camera, in canvas
// units (divided by the canvas's scale), plus an offset. Requires a canvas above it.
class UIRocaterWith3D : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<engine::Transform> target3dObject;
  engine::Vector2 offset;
  bool isUIFollowObject = false;
  engine::Ref<engine::RectTransform> rectTransform;
  engine::Ref<engine::Canvas> canvas;
  engine::Vector3 targetOriginalPosition;

  void Initialize();
  // The first canvas found walking up from t's parent; null without one.
  static engine::Canvas* GetCanvas(const engine::Transform* t);
  void SetPosition();
  void SetPositionWithObject(const engine::Transform* target, float offsetX, float offsetY);
  void SetPositionWithSavedPosition(float offsetX, float offsetY);
  void SetPositionWithOffset(float offsetX, float offsetY);
  void SetPositionWithCustomObject(const engine::Transform* target);
  void SetPositionWithOffsetCustomObject(const engine::Transform* target, float offsetX, float offsetY);

  void Start() override { Initialize(); }
  void Fields(engine::FieldVisitor& v) override;

 private:
  void SetPositionAt(engine::Vector3 world, float offsetX, float offsetY);
};

}  // namespace KIVO
