// A pin under the finger: a 0.5 s hold starts a wire there, the drag moves its end with the magnifier
// shown, and a release over another pin commits it; anywhere else the wire is destroyed.
#include "circuits/editor2d/commands/CircuitController.h"
#include "circuits/editor2d/input/CircuitCameraController.h"
#include "circuits/editor2d/input/EditorPointer.h"
#include "circuits/editor2d/model/JumperWire.h"
#include "circuits/editor2d/model/JumperWirePoint.h"
#include "circuits/editor2d/model/Pin.h"
#include "platform/core/device/Vibration.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"
#include "platform/ui/events/Input.h"

namespace Simulation_2D {
namespace {

constexpr engine::Color START_POINT_COLOR{0, 1, 1, 1};

CircuitController* ControllerOf(const Pin& pin) {
  return pin.circuitComponent ? pin.circuitComponent->_circuitController : nullptr;
}

CircuitCameraController* CameraOf(const Pin& pin) {
  return pin.circuitComponent ? pin.circuitComponent->_circuitCameraController : nullptr;
}

}  // namespace

void Pin::OnComponentPointerDown() {
  if (!linkedJumperWire) _isTimerStart = true;
}

void Pin::Update() {
  if (!_isTimerStart) return;
  if (engine::Input::touchCount() >= 2) {
    _isTimerStart = false;
    _time = 0;
    return;
  }
  _time += engine::Time::deltaTime();
  if (_time <= TIME_TO_CREATE_JUMPER_WIRE) return;
  _isTimerStart = false;
  CircuitController* controller = ControllerOf(*this);
  JumperWire* wire = controller ? controller->RequestToCreateJumperWire(this) : nullptr;
  if (!wire) return;
  linkedJumperWire = wire;
  wire->SetStartPin(this);
  _creatingJumperWire = wire;
  if (JumperWirePoint* start = wire->startPoint(); start && start->spriteRenderer) start->spriteRenderer->color = START_POINT_COLOR;
  engine::Vibration::Vibrate(VIBRATION_MILLISECONDS);
}

void Pin::OnComponentDrag() {
  JumperWire* wire = _creatingJumperWire.Get();
  if (!wire || !wire->endPoint()) return;
  wire->endPoint()->OnComponentDrag();
  if (CircuitCameraController* camera = CameraOf(*this)) camera->SetZoomCamera(true);
}

void Pin::OnComponentPointerUp() {
  _isTimerStart = false;
  _time = 0;
  JumperWire* wire = _creatingJumperWire.Get();
  _creatingJumperWire = nullptr;
  if (!wire) return;
  if (CircuitCameraController* camera = CameraOf(*this)) camera->SetZoomCamera(false);
  CircuitController* controller = ControllerOf(*this);
  if (!controller) return;
  JumperWirePoint* end = wire->endPoint();
  Pin* endPin = nullptr;
  if (end && end->IsCollide) {
    const engine::Vector3 at = end->position();
    endPin = controller->GetCollidedPin(at.x, at.y);
  }
  // A wire from the pin to itself would be invisible and would block every new wire from the pin.
  if (endPin && endPin != this) {
    wire->SetEndPin(endPin);
    controller->SetCreateLineCommand(wire);
    return;
  }
  controller->RequestToDestroyJumperWire(wire);
  if (linkedJumperWire == wire) linkedJumperWire = nullptr;
}

}  // namespace Simulation_2D
