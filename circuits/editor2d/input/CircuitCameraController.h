// The 2D editor's camera (a plain object, one per screen): two fingers pan it within ±15 units and pinch
// its zoom, and while a wire end is dragged the magnifier's camera follows the pointer and its panel sits
// beside the finger. It holds the touch-gesture service from Initialize until it is destroyed.
#pragma once

#include "platform/core/objects/Ref.h"

namespace engine {
class Camera;
}

namespace Simulation_2D {

class CircuitView;
class SimulatorView;

class CircuitCameraController {
 public:
  // Pans and the magnifier's camera keep this depth; pans stay within ±PAN_LIMIT on x and y.
  static constexpr float CAMERA_DEPTH = -15;
  static constexpr float PAN_LIMIT = 15;

  engine::Ref<engine::Camera> _mainCamera;
  bool isIgnoreGuiFingers = true;  // fingers that start on a screen control are not counted
  int requiredFingerCount = 2;
  float Distance = 1;  // the depth at which finger movement is measured
  float Sensitivity = 1;
  CircuitView* _circuitView = nullptr;
  SimulatorView* _simulatorView = nullptr;
  float WheelSensitivity = 0;
  float Zoom = 5;
  // At least half a unit: a zoom of 0 could never grow again and leaves the view singular.
  float ZoomMin = 0.5f;
  float ZoomMax = 10;
  float Dampening = 0.05f;
  float currentZoom = 5;
  engine::Ref<engine::Camera> _zoomedCamera;  // the magnifier's camera, child "ZoomedCamera" of the view

  CircuitCameraController(SimulatorView* simulatorView, CircuitView* circuitView);
  ~CircuitCameraController();
  CircuitCameraController(const CircuitCameraController&) = delete;
  CircuitCameraController& operator=(const CircuitCameraController&) = delete;

  // Registers with the view, finds the main camera and "ZoomedCamera", and holds the touch service.
  void Initialize();
  void MoveCamera();
  void ZoomCamera();
  // Zoom by a pinch ratio (the spread before over the spread now); a ratio that is not a positive
  // finite number is ignored.
  void ZoomBy(float pinchRatio);
  // Sets Zoom, clamped, and the camera's orthographic size (field of view for a perspective camera).
  void SetZoom(float value);
  // The magnifier: on, its camera goes to the pointer's world point and the panel beside it.
  void SetZoomCamera(bool state);
  engine::Camera* MainCamera() const { return _mainCamera.Get(); }

 private:
  bool _holdsTouchService = false;
};

}  // namespace Simulation_2D
