// The canvas that UI boxes live on, its scaler and the groups that fade or block a subtree.
// A root canvas (one with no canvas above it) fills the screen: overlay canvases have their origin
// at the screen's bottom left, so a box's world position is its pixel position; a camera canvas sits
// planeDistance in front of its worldCamera and fills that camera's view. The layout pass (phase
// LAYOUT of every frame, or at once through ForceUpdateCanvases) sizes root canvases, then lays out
// their trees (Layout.h).
#pragma once

#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode { SCREEN_SPACE_OVERLAY = 0, SCREEN_SPACE_CAMERA = 1 };

class Canvas : public Behaviour, public Serializable {
 public:
  RenderMode renderMode = RenderMode::SCREEN_SPACE_OVERLAY;
  // The camera of a SCREEN_SPACE_CAMERA canvas; without one the canvas behaves as an overlay.
  Ref<Camera> worldCamera;
  float planeDistance = 100;

  // The root canvas's scale (from its CanvasScaler, else the one set); nested canvases read their root's.
  float scaleFactor() const;
  void SetScaleFactor(float value);  // used when no CanvasScaler decides
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  RectTransform* rectTransform() const;
  // The camera that ray casts and projections of this canvas use: null for an overlay.
  Camera* eventCamera() const;

  // Sizes every root canvas to the screen and runs the layout pass now.
  static void ForceUpdateCanvases();

  void Awake() override;
  void Fields(FieldVisitor& v) override;

 private:
  friend class CanvasLayoutPass;
  void FitToScreen();
  float scaleFactor_ = 1;
};

// Scales a root canvas with the screen: scale = 2^lerp(log2(W / refW), log2(H / refH), match).
class CanvasScaler : public Behaviour, public Serializable {
 public:
  enum class ScaleMode { CONSTANT_PIXEL_SIZE = 0, SCALE_WITH_SCREEN_SIZE = 1 };

  ScaleMode uiScaleMode = ScaleMode::SCALE_WITH_SCREEN_SIZE;
  Vector2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0;
  float scaleFactor = 1;  // CONSTANT_PIXEL_SIZE

  float ScaleFor(float screenWidth, float screenHeight) const;
  void Fields(FieldVisitor& v) override;
};

// Alpha, ray-cast blocking and interactability for a subtree; groups nest until one ignores its parents.
class CanvasGroup : public Behaviour, public Serializable {
 public:
  float alpha = 1;
  bool blocksRaycasts = true;
  bool interactable = true;
  bool ignoreParentGroups = false;

  // Over the enabled groups of obj and its parents.
  static bool AllowsRaycasts(const GameObject* obj);
  static bool AllowsInteraction(const GameObject* obj);
  static float EffectiveAlpha(const GameObject* obj);
  void Fields(FieldVisitor& v) override;
};

}  // namespace engine
