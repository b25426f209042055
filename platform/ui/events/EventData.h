// What the event system hands to handlers: the pointer's state for one button, and ray-cast hits.
// Objects are held through Ref, since the data lives across frames while its targets may go.
#pragma once

#include "platform/core/math/Vector.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"

namespace engine {

class Camera;

struct RaycastResult {
  Ref<GameObject> gameObject;
  // The component of the Raycaster that made the hit (none for canvas hits).
  Ref<Object> module;
  Ref<Camera> camera;  // the camera of the hit (none for an overlay canvas)
  float distance = 0;
  Vector3 worldPosition;
  Vector3 worldNormal;
  Vector2 screenPosition;
  bool isValid() const { return gameObject.Get() != nullptr; }
};

class BaseEventData {
 public:
  virtual ~BaseEventData() = default;
  bool used = false;
  void Use() { used = true; }
};

class PointerEventData : public BaseEventData {
 public:
  enum class InputButton { LEFT = 0, RIGHT = 1, MIDDLE = 2 };

  InputButton button = InputButton::LEFT;
  Vector2 position;
  Vector2 delta;          // movement since the last frame
  Vector2 pressPosition;
  Ref<GameObject> pointerEnter;
  Ref<GameObject> pointerPress;     // the object that took the press (or the click handler)
  Ref<GameObject> rawPointerPress;  // the object hit at the press
  Ref<GameObject> pointerDrag;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  // The camera of the press hit: none for an overlay canvas.
  Ref<Camera> pressEventCamera;
  Ref<Camera> enterEventCamera;
  bool dragging = false;
  bool eligibleForClick = false;
  int clickCount = 0;
};

}  // namespace engine
