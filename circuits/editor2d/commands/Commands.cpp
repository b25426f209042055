// Execute and Undo of every editor command.
#include "circuits/editor2d/commands/Commands.h"

#include <algorithm>

#include "circuits/editor2d/commands/CircuitView.h"
#include "platform/core/objects/GameObject.h"

namespace Simulation_2D {
namespace {

// The wires on a part's pins, each once, in pin order.
std::vector<JumperWire*> WiresOn(const CircuitComponent& part) {
  // A wire whose two ends both sit on this part is linked from two pins, so without the search it
  // would be hidden or restored twice. Pins holding wire A, no wire, A and B give {A, B}. The
  // result is a separate list, so callers can loop over it while they act on the wires.
  std::vector<JumperWire*> wires;
  for (const Pin* pin : part.pins)
    if (pin->linkedJumperWire && std::find(wires.begin(), wires.end(), pin->linkedJumperWire) == wires.end())
      wires.push_back(pin->linkedJumperWire);
  return wires;
}

}  // namespace

// ---- create, move, rotate, remove a part ----

CircuitControlCreate::CircuitControlCreate(CircuitComponent* partTemplate, CircuitView* view,
                                           engine::Vector3 createdPosition)
    : _circuitComponent(partTemplate), _circuitView(view), _createdPosition(createdPosition) {}

void CircuitControlCreate::Execute() {
  // The handle starts out on the template and, after the first successful run, points at the copy.
  CircuitComponent* part = _circuitComponent.Get();
  if (!part || !_circuitView) return;
  if (part->isDeleted) {
    _circuitView->ResetRemovedComponent(part);  // a redo brings the same copy back
    return;
  }
  // From here on the handle means the copy: Undo hides that copy, and the next Execute finds it
  // with isDeleted set and restores it instead of making another.
  if (CircuitComponent* copy = _circuitView->CreateCircuitComponent(part)) _circuitComponent = copy;
}

void CircuitControlCreate::Undo() {
  if (CircuitComponent* part = _circuitComponent.Get(); part && _circuitView) _circuitView->RemoveComponent(part);
}

CircuitControlMove::CircuitControlMove(CircuitComponent* part) : _circuitComponent(part) {
  if (!part) return;
  // Both positions are read at construction, so build the command after the drag has moved the
  // transform but while currentPosition still holds where the move began.
  cachedPreviousPosition = part->currentPosition;
  cachedNextPosition = part->transform()->position();
}

void CircuitControlMove::Execute() {
  if (CircuitComponent* part = _circuitComponent.Get()) part->Move(cachedNextPosition);
}

void CircuitControlMove::Undo() {
  if (CircuitComponent* part = _circuitComponent.Get()) part->Move(cachedPreviousPosition);
}

void CircuitControlRotate::Turn(float degrees) {
  CircuitComponent* part = _circuitComponent.Get();
  if (!part) return;
  // The transform turns about the z axis. The step of -90 takes a part from 0 to 270, and Undo
  // passes +90 to come back.
  part->transform()->Rotate(engine::Vector3::forward, degrees);
  // Wire ends on the part's pins follow it through this event; without it they would stay where
  // the pins were before the turn.
  part->OnDragLinkedComponent.Invoke();
}

void CircuitControlRemove::Execute() {
  CircuitComponent* part = _circuitComponent.Get();
  if (!part || !_circuitView) return;
  _circuitView->RemoveComponent(part);
  // The pins keep their linkedJumperWire here, unlike in CircuitControlRemoveLine. Undo depends on
  // that, because it collects the same wires from the pins again.
  for (JumperWire* wire : WiresOn(*part)) _circuitView->RemoveLine(wire);
}

void CircuitControlRemove::Undo() {
  CircuitComponent* part = _circuitComponent.Get();
  if (!part || !_circuitView) return;
  _circuitView->ResetRemovedComponent(part);
  for (JumperWire* wire : WiresOn(*part)) _circuitView->ResetRemovedLine(wire);
}

// ---- wires ----

CircuitControlCreateLine::CircuitControlCreateLine(JumperWire* wire, CircuitView* view)
    : _jumperWire(wire), _circuitView(view) {
  if (!wire) return;
  // The pins are remembered here because undoing the creation takes them off the wire, and a redo
  // has to know where to link it again.
  _startPin = wire->startPin();
  _endPin = wire->endPin();
}

void CircuitControlCreateLine::Execute() {
  JumperWire* wire = _jumperWire.Get();
  // Both pins are required, so a wire that had only a start pin when the command was built is left
  // as it is.
  if (!wire || !_circuitView || !_startPin || !_endPin) return;
  // On the first run the wire is already in view; only a redo finds it removed.
  if (wire->isRemoved()) _circuitView->ResetRemovedLine(wire);
  _circuitView->LinkPinsWithLine(_startPin.Get(), _endPin.Get(), wire);
  wire->SetStartPointPosition();
  wire->SetEndPointPosition();
}

void CircuitControlCreateLine::Undo() {
  JumperWire* wire = _jumperWire.Get();
  if (!wire || !_circuitView) return;
  _circuitView->UnlinkPinsToLine(_startPin.Get(), _endPin.Get(), wire);
  _circuitView->RemoveLine(wire);
  // The selection is cleared too, so that it does not go on pointing at a hidden wire.
  _circuitView->SetSelectedJumperWire(nullptr);
}

CircuitControlRemoveLine::CircuitControlRemoveLine(JumperWire* wire, CircuitView* view)
    : _jumperWire(wire), _circuitView(view) {
  if (!wire) return;
  // Execute sets both pins of the wire to null, so these handles are the only record Undo has of
  // where the wire was attached.
  _startPin = wire->startPin();
  _endPin = wire->endPin();
}

void CircuitControlRemoveLine::Execute() {
  JumperWire* wire = _jumperWire.Get();
  if (!wire || !_circuitView) return;
  if (Pin* start = _startPin.Get()) {
    // The link is held on both sides and is taken apart on both: the wire stops following the
    // pin's part, the pin forgets the wire, and below the wire forgets its pins.
    wire->UnsubscribeEnd(JumperWire::End::START, start->circuitComponent);
    start->linkedJumperWire = nullptr;
  }
  if (Pin* end = _endPin.Get()) {
    wire->UnsubscribeEnd(JumperWire::End::END, end->circuitComponent);
    end->linkedJumperWire = nullptr;
  }
  wire->SetStartPin(nullptr);
  wire->SetEndPin(nullptr);
  // Only this wire's own selection is dropped; another selected wire stays selected.
  if (_circuitView->SelectedJumperWire() == wire) _circuitView->SetSelectedJumperWire(nullptr);
  _circuitView->RemoveLine(wire);
}

void CircuitControlRemoveLine::Undo() {
  JumperWire* wire = _jumperWire.Get();
  if (!wire || !_circuitView) return;
  _circuitView->ResetRemovedLine(wire);
  // The wire comes back selected, whether or not it was when it was removed.
  _circuitView->SetSelectedJumperWire(wire);
  wire->SetStartPin(_startPin.Get());
  wire->SetEndPin(_endPin.Get());
  if (Pin* start = _startPin.Get()) {
    start->linkedJumperWire = wire;
    wire->SubscribeEnd(JumperWire::End::START, start->circuitComponent);
  }
  if (Pin* end = _endPin.Get()) {
    end->linkedJumperWire = wire;
    wire->SubscribeEnd(JumperWire::End::END, end->circuitComponent);
  }
  // The ends are placed last, once the wire has its pins again.
  wire->SetStartPointPosition();
  wire->SetEndPointPosition();
}

// ---- wire points ----

CircuitControlCreateLinePoint::CircuitControlCreateLinePoint(JumperWireLine* line, engine::Vector3 position)
    : _jumperWire(line ? line->jumperWire : nullptr), _targetJumperWireLine(line), _createdPosition(position) {}

void CircuitControlCreateLinePoint::Execute() {
  JumperWire* wire = _jumperWire.Get();
  JumperWireLine* split = _targetJumperWireLine.Get();
  if (!wire || !split) return;
  JumperWirePoint* point = _createdPoint.Get();
  JumperWireLine* added = _createdLine.Get();
  // Only the first run creates objects. Later runs must reuse them, since other commands in the
  // history may hold handles to this very point and segment.
  if (!point || !added) {
    point = wire->CreateNewPoint(_createdPosition);
    added = wire->CreateNewLine(point, split);
    if (!point || !added) return;
    _createdPoint = point;
    _createdLine = added;
  } else {
    // A redo: the same point and segment come back where they were.
    wire->ResetRemovedLineAndPoint(point, added);
    added->startPoint = point;
    // This must read split->endPoint before SetEndPoint below replaces it. Splitting A-B at M
    // leaves split as A-M and added as M-B; in the other order, added would run from M to M.
    added->endPoint = split->endPoint;
    added->jumperWire = wire;
    added->ListenToStartPoint();
    added->ListenToEndPoint();
    wire->createdLines.push_back(added);
    wire->createdPoints.push_back(point);
    split->SetEndPoint(point);
  }
  // The order matters: CircuitControlRemoveLinePoint keeps the segment at index 0 and takes out
  // the one at index 1.
  point->linkedLines = {split, added};
  point->_isMiddlePoint = true;
  // Dragging the split segment drags the new point at its end. The lambdas hold a weak handle, so
  // they do nothing once the point has gone.
  split->OnDragAction = [p = engine::Ref<JumperWirePoint>(point)] {
    if (p) p->OnPointDrag();
  };
  split->OnDragUpAction = [p = engine::Ref<JumperWirePoint>(point)] {
    if (p) p->OnPointUp();
  };
  split->SetLinePositions();
  added->SetLinePositions();
}

void CircuitControlCreateLinePoint::Undo() {
  JumperWire* wire = _jumperWire.Get();
  JumperWireLine* split = _targetJumperWireLine.Get();
  JumperWirePoint* point = _createdPoint.Get();
  JumperWireLine* added = _createdLine.Get();
  if (!wire || !split || !point || !added) return;
  // The split segment gets its old end back, so A-M and M-B become A-B again. This comes first
  // because it needs added->endPoint, before the settings of added are cleared.
  wire->ResetLineAndPoint(split, added->endPoint);
  wire->ClearLineAndPointSetting(added, point);
  wire->RemoveLineAndPoint(point, added);
}

CircuitControlMoveLinePoint::CircuitControlMoveLinePoint(JumperWirePoint* point, engine::Vector3 previousPosition)
    : _jumperWirePoint(point), _previousPosition(previousPosition) {
  // The new position is taken from the point itself, so the point must already be where it was
  // dropped when the command is built.
  if (point) _currentPosition = point->position();
}

void CircuitControlMoveLinePoint::MoveTo(engine::Vector3 position) {
  JumperWirePoint* point = _jumperWirePoint.Get();
  if (!point) return;
  point->SetPointPosition(position);
  // The callback runs on Undo as well as Execute, so either direction can change which pin the
  // wire is on. A point without a callback just moves.
  if (point->OnMoveToOtherPinAction) point->OnMoveToOtherPinAction(point);
}

CircuitControlRemoveLinePoint::CircuitControlRemoveLinePoint(JumperWire* wire, JumperWirePoint* point, CircuitView* view)
    : _jumperWire(wire), _jumperWirePoint(point), _circuitView(view) {
  if (!point || point->linkedLines.size() < 2) return;  // not a middle point: nothing to remove
  remainedTargetLine = point->linkedLines[0];
  deleteTargetLine = point->linkedLines[1];
}

void CircuitControlRemoveLinePoint::Execute() {
  JumperWire* wire = _jumperWire.Get();
  JumperWirePoint* point = _jumperWirePoint.Get();
  JumperWireLine* remained = remainedTargetLine.Get();
  JumperWireLine* deleted = deleteTargetLine.Get();
  if (!wire || !point || !remained || !deleted) return;
  std::erase(wire->createdLines, deleted);
  std::erase(wire->createdPoints, point);
  // The far point now belongs to the remaining segment, so the removed one must stop following it.
  // It keeps its endPoint value, which Undo uses to listen again.
  deleted->StopListeningToEndPoint();
  remained->SetEndPoint(deleted->endPoint);
  wire->RemoveLineAndPoint(point, deleted);
}

void CircuitControlRemoveLinePoint::Undo() {
  JumperWire* wire = _jumperWire.Get();
  JumperWirePoint* point = _jumperWirePoint.Get();
  JumperWireLine* remained = remainedTargetLine.Get();
  JumperWireLine* deleted = deleteTargetLine.Get();
  if (!wire || !point || !remained || !deleted) return;
  wire->ResetRemovedLineAndPoint(point, deleted);
  // Listening stops while endPoint still names the far point; only then is it set to the restored
  // middle point. A-B thus becomes A-M, with M-B back beside it.
  remained->StopListeningToEndPoint();
  deleted->ListenToEndPoint();
  remained->endPoint = point;
  remained->ListenToEndPoint();
  // Both are appended, so segments {a, b, c} with b removed and restored read {a, c, b}. Position
  // in these lists need not follow the wire.
  wire->createdLines.push_back(deleted);
  wire->createdPoints.push_back(point);
  remained->SetLinePositions();
  deleted->SetLinePositions();
}

// ---- selection ----

CircuitControlSelectCircuit::CircuitControlSelectCircuit(CircuitComponent* current, CircuitView* view)
    : _previousSelectedComponent(view ? view->SelectedComponent() : nullptr),
      _currentSelectedComponent(current),
      _circuitView(view) {}

void CircuitControlSelectCircuit::Execute() {
  // A null current part, or one that has gone, clears the selection.
  if (_circuitView) _circuitView->SetSelectedComponent(_currentSelectedComponent.Get());
}

void CircuitControlSelectCircuit::Undo() {
  // The previous part was read when the command was built, so the command has to be built before
  // the selection changes.
  if (_circuitView) _circuitView->SetSelectedComponent(_previousSelectedComponent.Get());
}

CircuitControlSelectLine::CircuitControlSelectLine(JumperWire* current, CircuitView* view)
    : _previousSelectedJumperWire(view ? view->SelectedJumperWire() : nullptr),
      _currentSelectedJumperWire(current),
      _circuitView(view) {}

void CircuitControlSelectLine::Execute() {
  if (_circuitView) _circuitView->SetSelectedJumperWire(_currentSelectedJumperWire.Get());
}

void CircuitControlSelectLine::Undo() {
  // As with parts, this is the wire selected at construction, or none if there was none or it has
  // since gone.
  if (_circuitView) _circuitView->SetSelectedJumperWire(_previousSelectedJumperWire.Get());
}

}  // namespace Simulation_2D
