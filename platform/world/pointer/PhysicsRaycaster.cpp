// Pointer rays into the physics world for the event system.
#include "platform/world/pointer/PhysicsRaycaster.h"

#include "platform/camera/Camera.h"
#include "platform/world/physics/Collider.h"

namespace engine {

Camera* PhysicsRaycaster::eventCamera() const { return GetComponent<Camera>(); }

void PhysicsRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& hits) {
  Camera* camera = eventCamera();
  // Without an enabled camera the list is left as it came in.
  if (!camera || !camera->isActiveAndEnabled()) return;
  Ray ray = camera->ScreenPointToRay(eventData.position);
  // The reach is the depth between the two planes: near 0.3 and far 1000 give 999.7.
  float reach = camera->farClipPlane - camera->nearClipPlane;
  for (const RaycastHit& hit : Physics::RaycastAll(ray, reach, eventMask)) {
    RaycastResult result;
    result.gameObject = hit.gameObject();
    result.camera = camera;
    result.distance = hit.distance;
    result.worldPosition = hit.point;
    result.worldNormal = hit.normal;
    result.screenPosition = eventData.position;
    // Results are appended, so entries already in the list stay.
    hits.push_back(result);
  }
}

// The raw pointer is registered only while the component is enabled; OnDisable must take it back
// so that no stale pointer remains.
void PhysicsRaycaster::OnEnable() { Raycaster::Register(this); }
void PhysicsRaycaster::OnDisable() { Raycaster::Unregister(this); }

}  // namespace engine
