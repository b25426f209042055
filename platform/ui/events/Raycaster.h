// The seam through which other ray casters (the physics ray caster of 3D colliders) add hits to the
// event system. Canvases are cast by the event system itself; a registered Raycaster's hits come
// after every canvas hit and are merged with the other raycasters' hits by distance, nearest first.
// A raycaster registers while it is active (typically OnEnable / OnDisable) and must unregister
// before it is destroyed.
#pragma once

#include <vector>

#include "platform/ui/events/EventData.h"

namespace engine {

class Camera;

class Raycaster {
 public:
  virtual ~Raycaster() = default;
  // Appends the hits under eventData.position, each with gameObject, distance, camera and points set.
  virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& hits) = 0;
  // The camera the hits are seen through (PointerEventData::pressEventCamera of a press on them).
  virtual Camera* eventCamera() const = 0;

  static void Register(Raycaster* raycaster);
  static void Unregister(Raycaster* raycaster);
  static const std::vector<Raycaster*>& All();
};

}  // namespace engine
