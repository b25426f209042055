// The pointer hooks of colliders (OnMouseEnter, OnMouseExit, OnMouseDown, OnMouseDrag, OnMouseUp),
// independent of the event system: once per frame, in input dispatch, the primary pointer's ray
// from the main camera picks the nearest 3D collider, or else the first 2D collider under the
// pointer's world point. The hooks go to the enabled behaviours of the picked collider's object.
#pragma once

namespace engine {

class MouseHooks {
 public:
  // Colliders call this when they join the world, so the hooks run wherever colliders exist.
  static void EnsureInstalled();
};

}  // namespace engine
