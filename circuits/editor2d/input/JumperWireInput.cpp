// Wire points and segments under the finger. A point of the selected wire follows the finger (an end
// point snaps onto the pin it touches) and is moved by a command on release; a double tap within 0.5 s
// removes a middle point. A double tap within 1 s on a segment of the selected wire adds a point there,
// which the same finger then drags.
#include "circuits/editor2d/commands/CircuitController.h"
#include "circuits/editor2d/input/CircuitCameraController.h"
#include "circuits/editor2d/input/EditorPointer.h"
#include "circuits/editor2d/model/JumperWire.h"
#include "circuits/editor2d/model/JumperWireLine.h"
#include "circuits/editor2d/model/JumperWirePoint.h"
#include "circuits/editor2d/model/Pin.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/LayerMask.h"

namespace Simulation_2D {
namespace {

constexpr float POINT_DOUBLE_TAP_SECONDS = 0.5f;
constexpr float SEGMENT_DOUBLE_TAP_SECONDS = 1;
// Closer than this to the pin it touches, an end point sits on the pin.
constexpr float SNAP_TO_PIN_DISTANCE = 0.18f;
constexpr float POINT_DEPTH = -1;
constexpr engine::Color CONTACT_COLOR{0, 1, 1, 1};

// Only pins take a wire end, so only they count as a contact of an end point (never its own segments).
bool IsPin(const engine::Collider2D* other) {
  return other && other->gameObject()->layer == engine::LayerMask::NameToLayer(LAYER_PIN);
}

}  // namespace

// ---- JumperWirePoint ----

void JumperWirePoint::OnComponentPointerDown() {
  if (!_jumperWire || !_jumperWire->isSelected()) return;
  mouseDownPosition = position();
  if (!_isMiddlePoint && _jumperWire->_circuitCameraController) _jumperWire->_circuitCameraController->SetZoomCamera(true);
}

void JumperWirePoint::OnComponentDrag() {
  if (!_jumperWire || !_jumperWire->isSelected()) return;
  const engine::Vector3 pointer = PointerWorldPoint();
  if (IsCollide && RoundedToHundredths(engine::Vector3::Distance(pointer, cachedPosition)) < SNAP_TO_PIN_DISTANCE) {
    transform()->SetPosition(cachedPosition);
    OnDragPointAction.Invoke(cachedPosition);
    return;
  }
  const engine::Vector3 at{pointer.x, pointer.y, POINT_DEPTH};
  transform()->SetPosition(at);
  OnDragPointAction.Invoke(at);
  if (!_isMiddlePoint && _jumperWire->_circuitCameraController) _jumperWire->_circuitCameraController->SetZoomCamera(true);
}

void JumperWirePoint::OnComponentPointerUp() {
  ++_clickCount;
  _isSetTimer = true;
  if (!_jumperWire) return;
  _jumperWire->SetIsSelected(true);
  CircuitController* controller = _jumperWire->_circuitController;
  if (controller) {
    controller->SetJumperWireSelected(_jumperWire);
    controller->SetMoveLinePointCommand(this, mouseDownPosition);
  }
  if (!_isMiddlePoint && _jumperWire->_circuitCameraController) _jumperWire->_circuitCameraController->SetZoomCamera(false);
}

void JumperWirePoint::Update() {
  if (!_isSetTimer) return;
  time += engine::Time::deltaTime();
  if (time > POINT_DOUBLE_TAP_SECONDS) {
    time = 0;
    _isSetTimer = false;
    _clickCount = 0;
    return;
  }
  if (_clickCount < 2) return;
  time = 0;
  _isSetTimer = false;
  _clickCount = 0;
  // A double tap on an end point removes nothing.
  if (_isMiddlePoint && _jumperWire && _jumperWire->_circuitController)
    _jumperWire->_circuitController->SetRemoveLinePointCommand(_jumperWire, this);
}

void JumperWirePoint::OnTriggerEnter2D(engine::Collider2D* other) {
  if (_isMiddlePoint || !IsPin(other)) return;
  IsCollide = true;
  cachedPosition = other->transform()->position();
  if (spriteRenderer) spriteRenderer->color = CONTACT_COLOR;
}

void JumperWirePoint::OnTriggerStay2D(engine::Collider2D* other) {
  if (_isMiddlePoint || !IsPin(other)) return;
  IsCollide = true;
  cachedPosition = other->transform()->position();
}

void JumperWirePoint::OnTriggerExit2D(engine::Collider2D* other) {
  if (!IsPin(other)) return;
  IsCollide = false;
  if (spriteRenderer) spriteRenderer->color = originalColor;
}

// ---- JumperWireLine ----

void JumperWireLine::OnComponentPointerDown() {
  if (!jumperWire || !jumperWire->isSelected()) return;
  ++clickCount;
  _isSetTimer = true;
}

void JumperWireLine::Update() {
  if (!_isSetTimer) return;
  time += engine::Time::deltaTime();
  const bool endTapped = (startPoint && startPoint->clickCount() > 0) || (endPoint && endPoint->clickCount() > 0);
  if (time > SEGMENT_DOUBLE_TAP_SECONDS || endTapped) {
    time = 0;
    clickCount = 0;
    _isSetTimer = false;
    return;
  }
  if (clickCount < 2) return;
  time = 0;
  clickCount = 0;
  _isSetTimer = false;
  CircuitController* controller = jumperWire ? jumperWire->_circuitController : nullptr;
  if (!controller) return;
  const engine::Vector3 pointer = PointerWorldPoint();
  controller->SetCreateLinePointCommand(this, {pointer.x, pointer.y, POINT_DEPTH});
  _isCreatePointTime = true;
}

void JumperWireLine::OnComponentDrag() {
  if (!_isCreatePointTime) return;
  time = 0;
  if (OnDragAction) OnDragAction();
}

void JumperWireLine::OnComponentPointerUp() {
  if (!jumperWire) return;
  jumperWire->SetIsSelected(true);
  if (CircuitController* controller = jumperWire->_circuitController) controller->SetJumperWireSelected(jumperWire);
  if (!_isCreatePointTime) return;
  // Copied first: the release may run commands that hand the segment new handlers.
  std::function<void()> onUp = OnDragUpAction;
  time = 0;
  _isSetTimer = false;
  _isCreatePointTime = false;
  OnDragAction = nullptr;
  OnDragUpAction = nullptr;
  if (onUp) onUp();
}

}  // namespace Simulation_2D
