// The editor canvas: selection, groups, creation of parts and wires, wire links.
#include "circuits/editor2d/commands/CircuitView.h"

#include "circuits/editor2d/model/CircuitGraphController.h"
#include "circuits/editor2d/model/JumperWire.h"
#include "circuits/editor2d/model/JumperWirePoint.h"
#include "circuits/editor2d/model/Pin.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"
#include "platform/templates/Instantiate.h"

namespace Simulation_2D {

void CircuitView::Fields(engine::FieldVisitor& v) { v.Field("_jumperWire", _jumperWire); }

// Looks the four groups up by name, so renaming one in the scene breaks the view. A missing group
// is logged and its pointer stays null.
void CircuitView::Awake() {
  _selectedComponentGroup = transform()->Find("SelectedComponent");
  _deSelectedComponentsGroup = transform()->Find("DeSelectedComponents");
  _removedComponentsGroup = transform()->Find("RemovedComponents");
  _createdLinesGroup = transform()->Find("CreatedLines");
  if (!_selectedComponentGroup || !_deSelectedComponentsGroup || !_removedComponentsGroup || !_createdLinesGroup)
    engine::Log::Error(gameObject()->name + ": the circuit view lacks one of its four groups");
}

// Newly created parts and wires receive these three pointers, so this has to be called before
// anything is created.
void CircuitView::SetServices(CircuitCameraController* camera, CircuitController* controller,
                              CircuitGraphController* graph) {
  _circuitCameraController = camera;
  _circuitController = controller;
  _circuitGraphController = graph;
}

// Keeps at most one part selected and drops any wire selection when a part is chosen. The nested
// SetSelectedJumperWire(nullptr) returns before calling back here, so the two setters do not
// recurse without end.
void CircuitView::SetSelectedComponent(CircuitComponent* part) {
  CircuitComponent* previous = _selectedComponent.Get();
  if (part == previous) {
    // The controller's SetComponentDeselected can move a part out of this group while it is still
    // recorded as selected, so selecting it again restores the parent.
    if (part) part->transform()->SetParent(_selectedComponentGroup);
    return;
  }
  if (previous) {
    previous->SetComponentParent();
    previous->SetSelectedImage(false);
  }
  _selectedComponent = part;
  if (!part) return;
  part->transform()->SetParent(_selectedComponentGroup);
  part->SetSelectedImage(true);
  SetSelectedJumperWire(nullptr);
}

// Mirrors SetSelectedComponent for wires. The new selection is stored before the part is
// deselected, and passing null clears the wire without touching the part.
void CircuitView::SetSelectedJumperWire(JumperWire* wire) {
  JumperWire* previous = _selectedJumperWire.Get();
  if (wire == previous) return;
  if (previous) {
    previous->SetIsSelected(false);
    previous->SetLinesUnselected();
    previous->SetPointsUnselected();
  }
  _selectedJumperWire = wire;
  if (!wire) return;
  wire->SetIsSelected(true);
  wire->SetLinesSelected();
  wire->SetPointsSelected();
  SetSelectedComponent(nullptr);
}

CircuitComponent* CircuitView::CreateCircuitComponent(CircuitComponent* partTemplate) {
  if (!partTemplate) return nullptr;
  engine::GameObject* copy = engine::Instantiate(partTemplate->gameObject(), transform());
  // A template may be kept inactive, so the copy is switched on before its services and pins are
  // set up.
  if (!copy->activeSelf()) copy->SetActive(true);
  auto* part = copy->GetComponent<CircuitComponent>();
  if (!part) {
    engine::Log::Error(copy->name + ": a part template without its part component");
    return nullptr;
  }
  part->SetServices(_circuitCameraController, _circuitController, _circuitGraphController);
  part->InitializePins();
  SetSelectedComponent(part);
  return part;
}

// Hides the part instead of destroying it, so that ResetRemovedComponent can bring the same object
// back. Deselecting comes first because it calls SetComponentParent on the selected part, which
// must not follow the move to the removed group. A null part still clears the selection.
void CircuitView::RemoveComponent(CircuitComponent* part) {
  SetSelectedComponent(nullptr);
  if (!part) return;
  part->transform()->SetParent(_removedComponentsGroup);
  part->isDeleted = true;
}

void CircuitView::ResetRemovedComponent(CircuitComponent* part) {
  if (!part) return;
  SetSelectedComponent(part);
  part->transform()->SetParent(_selectedComponentGroup);
  part->isDeleted = false;
}

// Changes the parent and the removed flag; the pin links are handled separately by
// UnlinkPinsToLine.
void CircuitView::RemoveLine(JumperWire* wire) {
  if (!wire) return;
  wire->transform()->SetParent(_removedComponentsGroup);
  wire->SetIsRemoved(true);
}

void CircuitView::ResetRemovedLine(JumperWire* wire) {
  if (!wire) return;
  wire->transform()->SetParent(_createdLinesGroup);
  wire->SetIsRemoved(false);
}

// Starts a wire at a pin and selects it. Null is returned without a template or a pin, or when the
// copy lacks its wire component or an end point, so callers must check.
JumperWire* CircuitView::CreateJumperWire(Pin* pin) {
  if (!_jumperWire || !pin) return nullptr;
  engine::GameObject* object = engine::Instantiate(*_jumperWire, _createdLinesGroup);
  auto* wire = object->GetComponent<JumperWire>();
  if (!wire || !wire->startPoint() || !wire->endPoint()) {
    engine::Log::Error(object->name + ": the wire template built no wire");
    return nullptr;
  }
  const engine::Vector3 at = pin->transform()->position();
  // Both ends begin on the pin, so the wire has no length until one end is moved. Only the start
  // pin is set here.
  wire->startPoint()->SetPointPosition(at);
  wire->endPoint()->SetPointPosition(at);
  wire->SetStartPin(pin);
  wire->SetServices(_circuitCameraController, _circuitController, _circuitGraphController);
  SetSelectedJumperWire(wire);
  wire->SetLineColorValue(_colorIndexer.GetColor(_colorIndexer.RandomIndex()));
  wire->SetLineColor();
  return wire;
}

// Requires all three objects, so a wire is not left linked at one end. The link is kept on both
// sides: the wire knows its pins and each pin knows its wire.
void CircuitView::LinkPinsWithLine(Pin* startPin, Pin* endPin, JumperWire* wire) {
  if (!wire || !startPin || !endPin) return;
  wire->SetStartPin(startPin);
  wire->SetEndPin(endPin);
  startPin->linkedJumperWire = wire;
  endPin->linkedJumperWire = wire;
  wire->SubscribeEnd(JumperWire::End::START, startPin->circuitComponent);
  wire->SubscribeEnd(JumperWire::End::END, endPin->circuitComponent);
}

void CircuitView::UnlinkPinsToLine(Pin* startPin, Pin* endPin, JumperWire* wire) {
  if (!wire) return;
  if (startPin) wire->UnsubscribeEnd(JumperWire::End::START, startPin->circuitComponent);
  if (endPin) wire->UnsubscribeEnd(JumperWire::End::END, endPin->circuitComponent);
  // The pins passed in may differ from those the wire holds now, so the ends are unsubscribed from
  // both pairs.
  if (wire->startPin()) wire->UnsubscribeEnd(JumperWire::End::START, wire->startPin()->circuitComponent);
  if (wire->endPin()) wire->UnsubscribeEnd(JumperWire::End::END, wire->endPin()->circuitComponent);
  if (_circuitGraphController) _circuitGraphController->RemoveTwoWayEdge(wire->startPin(), wire->endPin());
  if (startPin) startPin->linkedJumperWire = nullptr;
  if (endPin) endPin->linkedJumperWire = nullptr;
  // Cleared last, because the unsubscribing and the edge removal above still read the wire's own
  // pins.
  wire->SetStartPin(nullptr);
  wire->SetEndPin(nullptr);
}

}  // namespace Simulation_2D
