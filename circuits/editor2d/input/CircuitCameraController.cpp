// Pan and pinch of the editor's camera, and the magnifier that follows a dragged wire end.
#include "circuits/editor2d/input/CircuitCameraController.h"

#include <cmath>

#include "circuits/editor2d/commands/CircuitView.h"
#include "circuits/editor2d/input/EditorPointer.h"
#include "circuits/editor2d/page/SimulatorView.h"
#include "platform/camera/Camera.h"
#include "platform/core/math/Mathf.h"
#include "platform/core/objects/GameObject.h"
#include "platform/world/gestures/TouchService.h"

namespace Simulation_2D {

// Turns two-finger movement into the camera's position and zoom, and places the magnifier. The
// constructor only stores the two views; Initialize has to run before the gestures can work, as it
// finds the cameras and takes hold of the touch service. Pan and pinch ask that service for
// fingers with the same filter and do nothing when it returns none. Pinches end in SetZoom, which
// keeps Zoom, currentZoom and the camera in step.
CircuitCameraController::CircuitCameraController(SimulatorView* simulatorView, CircuitView* circuitView)
    : _circuitView(circuitView), _simulatorView(simulatorView) {}

CircuitCameraController::~CircuitCameraController() {
  if (_holdsTouchService) engine::TouchService::Release();
}

void CircuitCameraController::Initialize() {
  if (_circuitView)
    _circuitView->SetServices(this, _circuitView->circuitController(), _circuitView->circuitGraphController());
  _mainCamera = engine::Camera::main();
  if (_circuitView)
    if (engine::Transform* zoomed = _circuitView->transform()->Find("ZoomedCamera"))
      _zoomedCamera = zoomed->GetComponent<engine::Camera>();
  // The flag keeps a second Initialize from acquiring again, so the destructor's one Release
  // matches one Acquire.
  if (!_holdsTouchService) engine::TouchService::Acquire();
  _holdsTouchService = true;
  currentZoom = Zoom;
}

void CircuitCameraController::MoveCamera() {
  engine::Camera* camera = _mainCamera.Get();
  if (!camera) return;
  const std::vector<engine::Finger*> fingers =
      engine::TouchService::GetFingers(isIgnoreGuiFingers, false, requiredFingerCount);
  if (fingers.empty()) return;
  const engine::Vector3 delta = engine::TouchService::GetWorldDelta(fingers, Distance, camera) * Sensitivity;
  engine::Transform* t = camera->transform();
  const engine::Vector3 p = t->position();
  // The movement is subtracted so that the canvas follows the fingers: 3 units to the right take
  // the camera from x -14 to -17, which is clamped to -15.
  t->SetPosition({engine::Mathf::Clamp(p.x - delta.x, -PAN_LIMIT, PAN_LIMIT),
                  engine::Mathf::Clamp(p.y - delta.y, -PAN_LIMIT, PAN_LIMIT), CAMERA_DEPTH});
}

void CircuitCameraController::ZoomCamera() {
  const std::vector<engine::Finger*> fingers =
      engine::TouchService::GetFingers(isIgnoreGuiFingers, false, requiredFingerCount);
  if (fingers.empty()) return;
  ZoomBy(engine::TouchService::GetPinchRatio(fingers));
}

void CircuitCameraController::ZoomBy(float pinchRatio) {
  // Two fingers on one spot give 0, and a 0 would stick: the product could never grow again.
  if (!(pinchRatio > 0) || !std::isfinite(pinchRatio)) return;
  // Fingers spreading to twice their distance give 0.5, so a zoom of 5 becomes 2.5 and the canvas
  // looks larger.
  SetZoom(Zoom * pinchRatio);
}

void CircuitCameraController::SetZoom(float value) {
  Zoom = engine::Mathf::Clamp(value, ZoomMin, ZoomMax);
  currentZoom = Zoom;
  engine::Camera* camera = _mainCamera.Get();
  if (!camera) return;
  if (camera->orthographic)
    camera->orthographicSize = Zoom;
  else
    camera->fieldOfView = Zoom;
}

void CircuitCameraController::SetZoomCamera(bool state) {
  // Both positions are set before the panel is switched on; switching off leaves them as they are.
  if (state) {
    const engine::Vector3 pointer = PointerWorldPoint();
    if (engine::Camera* zoomed = _zoomedCamera.Get()) zoomed->transform()->SetPosition({pointer.x, pointer.y, CAMERA_DEPTH});
    if (_simulatorView) _simulatorView->SetMagnifierPosition(pointer);
  }
  if (_simulatorView) _simulatorView->SetMagnifierState(state);
}

}  // namespace Simulation_2D
