// Routes touch in the 3D assembly view (the scene object "InputController"): a finger that goes down
// on a handle drives that handle until it lifts; other fingers drive the camera in the physics step;
// a finger lifted away from the UI taps the nearest part (state ASSEMBLE) or the nearest pin on layer
// 12, "Pin" (CREATE_STATIC). The finger events stay subscribed while the object is switched off; only
// the physics-step work stops.
#pragma once

#include <functional>

#include "circuits/assembly3d/input/CameraHandler.h"
#include "circuits/assembly3d/parts/CircuitEnums.h"
#include "circuits/assembly3d/parts/CircuitRegistration.h"
#include "circuits/assembly3d/parts/Interfaces.h"
#include "platform/core/events/Event.h"
#include "platform/core/objects/Behaviour.h"

namespace Circuit::Controller {

class InputController : public engine::Behaviour {
 public:
  static constexpr int PIN_LAYER = 12;
  static constexpr float TAP_DISTANCE = 100;

  std::function<void(engine::GameObject* pin)> OnPinSelected;
  engine::Ref<Interaction::CameraHandler> cameraHandler;

  Core::CIRCUIT_STATE State() const { return state_; }
  void SetState(Core::CIRCUIT_STATE value) { state_ = value; }
  // The handle that owns the current drag, or none.
  Assembling::IFingerHandler* FingerHandler() const;

  void Awake() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  void OnFingerDown(engine::Finger* finger);
  void OnFingerUp(engine::Finger* finger);

 private:
  void Tap(const engine::Finger* finger);
  Interaction::CameraHandler* Camera();
  engine::Ref<engine::Component> fingerHandler_;
  Core::CIRCUIT_STATE state_ = Core::CIRCUIT_STATE::ASSEMBLE;
  engine::ListenerId downListener_ = 0, upListener_ = 0;
  bool holdsTouch_ = false;
};

}  // namespace Circuit::Controller
