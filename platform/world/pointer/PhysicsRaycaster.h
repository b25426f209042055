// Lets the event system's pointer reach 3D colliders: on a camera, it casts the pointer's ray through
// the physics world and hands the hits (nearest first) to the event system, which ranks them after
// every canvas hit. So pointer handlers (down, up, click, enter, exit, drag, drop) on an object with
// a collider work as they do on a widget.
#pragma once

#include <vector>

#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/ui/events/Raycaster.h"
#include "platform/world/physics/Physics.h"

namespace engine {

class PhysicsRaycaster final : public Behaviour, public Raycaster {
 public:
  // Layers whose colliders take pointer events.
  int eventMask = Physics::DEFAULT_RAYCAST_LAYERS;

  // The camera on this object; with none, nothing is hit.
  Camera* eventCamera() const override;
  // Hits between the camera's near and far planes.
  void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& hits) override;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
