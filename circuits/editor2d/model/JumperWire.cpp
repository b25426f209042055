// The jumper wire: its polyline geometry, the parts its ends follow, and the re-attachment of an end.
#include "circuits/editor2d/model/JumperWire.h"

#include <algorithm>

#include "circuits/editor2d/commands/CircuitController.h"
#include "circuits/editor2d/model/CircuitGraphController.h"
#include "circuits/editor2d/model/JumperWireLine.h"
#include "circuits/editor2d/model/JumperWirePoint.h"
#include "circuits/editor2d/model/Pin.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Instantiate.h"

namespace Simulation_2D {

// Builds a wire from two templates and keeps its points, segments and end pins in step. Moving a
// part raises its drag action, which puts the wire's end point back on its pin, and the point's
// own action then redraws the segments that listen to it. Splitting a segment adds a point and a
// second segment, and the removal methods detach such a pair and park it in a hidden group. Moving
// an end point to another pin swaps the subscription, the graph edge and the pin's wire link
// together. The templates have to be in place before Awake, and the services and both pins before
// an end can be re-attached.
void JumperWire::Fields(engine::FieldVisitor& v) {
  v.Field("_lineBase", _lineBase);
  v.Field("_linePointBase", _linePointBase);
}

void JumperWire::Awake() {
  _Transform_Lines = transform()->Find("Lines");
  _Transform_Points = transform()->Find("Points");
  _Transform_RemovedLinesAndPoints = transform()->Find("RemovedLinesAndPoints");
  if (!_lineBase || !_linePointBase || !_Transform_Lines || !_Transform_Points) {
    engine::Log::Error(gameObject()->name + ": the wire template lacks its segment or point template, or a group");
    return;
  }
  _startPoint = NewPoint();
  _endPoint = NewPoint();
  // The points must exist before the segment, which refuses a null end.
  CreateLine(_startPoint, _endPoint);
  _startPoint->OnMoveToOtherPinAction = [this](JumperWirePoint* p) { ChangeStartPinToOther(p); };
  _endPoint->OnMoveToOtherPinAction = [this](JumperWirePoint* p) { ChangeEndPinToOther(p); };
}

void JumperWire::SetServices(CircuitCameraController* camera, CircuitController* controller,
                             CircuitGraphController* graph) {
  _circuitCameraController = camera;
  _circuitController = controller;
  _circuitGraphController = graph;
}

JumperWirePoint* JumperWire::NewPoint() {
  engine::GameObject* object = engine::Instantiate(*_linePointBase, _Transform_Points);
  auto* point = object->GetComponent<JumperWirePoint>();
  if (point) point->_jumperWire = this;
  return point;
}

JumperWireLine* JumperWire::CreateLine(JumperWirePoint* startPoint, JumperWirePoint* endPoint) {
  if (!_lineBase || !startPoint || !endPoint) return nullptr;
  engine::GameObject* object = engine::Instantiate(*_lineBase, _Transform_Lines);
  auto* line = object->GetComponent<JumperWireLine>();
  if (!line) return nullptr;
  line->Initialize(this, startPoint, endPoint);
  // Only the start point is recorded, so a split records just its new point. Splitting S–E at M
  // calls CreateLine(M, E), which leaves the points S, M and the segments S–M, M–E.
  createdPoints.push_back(startPoint);
  createdLines.push_back(line);
  // Initialize gives the new segment its deselected sizes; this brings it, with the rest of the
  // wire, to the selected ones.
  SetLinesSelected();
  SetPointsSelected();
  return line;
}

JumperWirePoint* JumperWire::CreateNewPoint(engine::Vector3 localPosition) {
  if (!_linePointBase) return nullptr;
  JumperWirePoint* point = NewPoint();
  if (!point) return nullptr;
  point->transform()->SetLocalPosition(localPosition);
  point->mouseDownPosition = localPosition;
  return point;
}

JumperWireLine* JumperWire::CreateNewLine(JumperWirePoint* point, JumperWireLine* line) {
  if (!point || !line) return nullptr;
  JumperWirePoint* oldEnd = line->endPoint;
  // Listening must stop while endPoint still names the old end, because the handler is removed
  // through that pointer. Otherwise the shortened segment would keep reacting to the old end.
  line->StopListeningToEndPoint();
  JumperWireLine* added = CreateLine(point, oldEnd);
  if (added) added->SetColor(_lineColor);
  line->endPoint = point;
  line->ListenToEndPoint();
  line->SetLinePositions();
  return added;
}

void JumperWire::ResetLineAndPoint(JumperWireLine* line, JumperWirePoint* point) {
  if (line) line->SetEndPoint(point);
}

// Both handlers are removed before the point pointers are cleared, since they are found through
// those pointers.
void JumperWire::ClearLineAndPointSetting(JumperWireLine* line, JumperWirePoint* point) {
  if (!line || !point) return;
  line->StopListeningToStartPoint();
  line->StopListeningToEndPoint();
  std::erase(createdPoints, point);
  std::erase(createdLines, line);
  line->startPoint = line->endPoint = nullptr;
  point->linkedLines.clear();
}

// Only the parents change. The objects stay alive in the hidden group, so ResetRemovedLineAndPoint
// can move them back; lists and listeners are left as they are.
void JumperWire::RemoveLineAndPoint(JumperWirePoint* point, JumperWireLine* line) {
  if (point) point->transform()->SetParent(_Transform_RemovedLinesAndPoints);
  if (line) line->transform()->SetParent(_Transform_RemovedLinesAndPoints);
}

void JumperWire::ResetRemovedLineAndPoint(JumperWirePoint* point, JumperWireLine* line) {
  if (point) point->transform()->SetParent(_Transform_Points);
  if (line) line->transform()->SetParent(_Transform_Lines);
}

void JumperWire::SetStartPointPosition() { PutPointOnPin(_startPoint, _startPin); }
void JumperWire::SetEndPointPosition() { PutPointOnPin(_endPoint, _endPin); }

void JumperWire::PutPointOnPin(JumperWirePoint* point, const Pin* pin) {
  if (!pin || !point) return;
  const engine::Vector3 p = pin->transform()->position();
  point->cachedPosition = p;
  point->transform()->SetPosition(p);
  // Invoked last, because the listening segments read the point's position again when they redraw.
  point->OnDragPointAction.Invoke(p);
}

// SetLineColorValue only stores a colour; this call carries it to the segments.
void JumperWire::SetLineColor() {
  for (JumperWireLine* line : createdLines) line->SetColor(_lineColor);
}

void JumperWire::SetLinesSelected() {
  for (JumperWireLine* line : createdLines) line->SetSelected(true);
}

void JumperWire::SetLinesUnselected() {
  for (JumperWireLine* line : createdLines) line->SetSelected(false);
}

void JumperWire::SetPointsSelected() {
  for (JumperWirePoint* point : createdPoints) point->SetSelected(true);
}

void JumperWire::SetPointsUnselected() {
  for (JumperWirePoint* point : createdPoints) point->SetSelected(false);
}

void JumperWire::SubscribeEnd(End end, CircuitComponent* part) {
  if (!part) return;
  engine::Ref<JumperWire> self(this);
  // The key holds the end as well as the wire, so with both ends on the same part each has its own
  // handler and one can be removed without the other. The handler holds a Ref and does nothing
  // once that yields no wire.
  part->OnDragLinkedComponent.Add({this, static_cast<int>(end)}, [self, end] {
    JumperWire* wire = self.Get();
    if (!wire) return;
    end == End::START ? wire->SetStartPointPosition() : wire->SetEndPointPosition();
  });
}

void JumperWire::UnsubscribeEnd(End end, CircuitComponent* part) {
  if (part) part->OnDragLinkedComponent.Remove({this, static_cast<int>(end)});
}

void JumperWire::ChangeStartPinToOther(JumperWirePoint* point) { ChangePinToOther(End::START, point); }
void JumperWire::ChangeEndPinToOther(JumperWirePoint* point) { ChangePinToOther(End::END, point); }

void JumperWire::ChangePinToOther(End end, JumperWirePoint* point) {
  if (!point || !_circuitController || !_startPin || !_endPin) return;
  const engine::Vector3 at = point->position();
  Pin* pin = _circuitController->GetCollidedPin(at.x, at.y);
  // An end dropped where there is no pin takes the whole wire away, and nothing below may run for
  // it.
  if (!pin) {
    _circuitController->RemoveJumperWire(this);
    return;
  }
  // A reference to the member itself, so the assignment further down changes _startPin or _endPin,
  // and the later calls see the new pin.
  Pin*& current = end == End::START ? _startPin : _endPin;
  // The old handler goes before the new one is added. Both have the same key, so when the two pins
  // belong to one part the reverse order would remove the new handler.
  UnsubscribeEnd(end, current->circuitComponent);
  SubscribeEnd(end, pin->circuitComponent);
  if (_circuitGraphController) {
    // The old edge is removed while both members still name the old pair; after the reassignment
    // it could no longer be found.
    _circuitGraphController->RemoveTwoWayEdge(_startPin, _endPin);
    _circuitGraphController->RemoveFirstPin(current);
  }
  // Cleared only if the old pin still names this wire, so a link to another wire survives.
  if (current->linkedJumperWire == this) current->linkedJumperWire = nullptr;
  current = pin;
  pin->linkedJumperWire = this;
  if (_circuitGraphController) {
    _circuitGraphController->AddTwoWayEdge(_startPin, _endPin);
    _circuitGraphController->AppendPin(pin);
  }
  end == End::START ? SetStartPointPosition() : SetEndPointPosition();
}

}  // namespace Simulation_2D
