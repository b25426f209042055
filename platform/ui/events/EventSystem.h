// Routes the pointer to UI objects. Once per frame (phase INPUT) the current event system reads
// Input's pointer and, per button: a press sends PointerDown to the topmost hit's handler; moving
// the press pointerDragThreshold pixels from where it began starts a drag (BeginDrag, then Drag
// with each move); a release sends PointerUp, then Click (same target, no drag), Drop and EndDrag.
// Ray casts: overlay canvases, then camera canvases, then registered Raycasters by distance.
#pragma once

#include <array>
#include <vector>

#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/ui/events/EventData.h"

namespace engine {

class EventSystem : public Behaviour {
 public:
  // The most recently enabled active event system; null when there is none.
  static EventSystem* current();

  // Pixels the pointer may move from its press before the press becomes a drag.
  int pixelDragThreshold = 10;

  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  // Deselects the old object (IDeselect), then selects obj (ISelect); null clears the selection.
  void SetSelectedGameObject(GameObject* obj);

  // Whether the pointer is over a UI object (a canvas hit) now.
  bool IsPointerOverGameObject() const;
  // Every hit under eventData.position, topmost first.
  void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PointerDispatch;
  Ref<GameObject> selected_;
  bool selecting_ = false;
  std::array<PointerEventData, 3> pointers_;  // per button
  Vector2 lastPosition_;
};

}  // namespace engine
