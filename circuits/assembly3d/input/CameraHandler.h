// The camera rig of the 3D assembly view (the scene object "Camera"): one finger orbits the view by
// turning the target (pitch kept in 290..359), two fingers zoom the view camera's field of view
// (10..60) when they pinch beyond 1 ± 0.02, and otherwise pan the rig on the floor within ±30.
#pragma once

#include <vector>

#include "circuits/assembly3d/parts/CircuitRegistration.h"
#include "platform/camera/Camera.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/templates/Fields.h"

namespace engine {
class Finger;
}

namespace Circuit::Interaction {

class CameraHandler : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr float ZOOM_CAMERA_THRESHOLD = 0.02f;
  static constexpr float MOVE_CAMERA_THRESHOLD = 1.2f;
  static constexpr float MIN_PITCH = 290, MAX_PITCH = 359;
  static constexpr float MIN_FIELD_OF_VIEW = 10, MAX_FIELD_OF_VIEW = 60;
  static constexpr float PAN_LIMIT = 30;

  engine::Quaternion identityRotation = engine::Quaternion::identity;
  engine::Ref<engine::Transform> target;  // its rotation orbits the view
  engine::Ref<engine::Camera> virtualCamera;
  float rotationSpeed = 10;
  float movementSpeed = 10;
  float zoomSpeed = 10;
  engine::Ref<engine::Transform> tr_coordinateSystem;
  engine::Vector3 velocity;  // not used

  void Start() override;
  void UpdateCamera(const std::vector<engine::Finger*>& fingers);
  void RotateTarget(const engine::Finger* finger);
  void InteractWithCamera(const std::vector<engine::Finger*>& fingers);
  void ZoomCamera(const std::vector<engine::Finger*>& fingers);
  void MoveCamera(const std::vector<engine::Finger*>& fingers);
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace Circuit::Interaction
