// A jumper wire between two pins: a polyline of points ("Points") joined by segments ("Lines"), with a
// hidden group ("RemovedLinesAndPoints") for the points and segments that undo may bring back. At
// creation it builds its start and end point and the segment between them from its templates. Moving
// an end point re-attaches that end to the pin under it, or removes the wire where no pin is.
#pragma once

#include <memory>
#include <vector>

#include "circuits/editor2d/model/CircuitComponent.h"
#include "platform/core/math/Color.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/templates/Template.h"

namespace Simulation_2D {

class JumperWireLine;
class JumperWirePoint;

class JumperWire : public engine::Behaviour, public engine::Serializable {
 public:
  // Keys under which the wire's end movers listen to a part's OnDragLinkedComponent.
  enum class End { START = 0, END = 1 };

  engine::Transform* _Transform_Lines = nullptr;
  engine::Transform* _Transform_Points = nullptr;
  engine::Transform* _Transform_RemovedLinesAndPoints = nullptr;
  std::vector<JumperWireLine*> createdLines;
  std::vector<JumperWirePoint*> createdPoints;
  std::shared_ptr<engine::Template> _lineBase;
  std::shared_ptr<engine::Template> _linePointBase;
  CircuitController* _circuitController = nullptr;
  CircuitCameraController* _circuitCameraController = nullptr;
  CircuitGraphController* _circuitGraphController = nullptr;

  void SetServices(CircuitCameraController* camera, CircuitController* controller, CircuitGraphController* graph);
  Pin* startPin() const { return _startPin; }
  Pin* endPin() const { return _endPin; }
  void SetStartPin(Pin* pin) { _startPin = pin; }
  void SetEndPin(Pin* pin) { _endPin = pin; }
  JumperWirePoint* startPoint() const { return _startPoint; }
  JumperWirePoint* endPoint() const { return _endPoint; }
  bool isSelected() const { return _isSelected; }
  void SetIsSelected(bool selected) { _isSelected = selected; }
  bool isRemoved() const { return _isRemoved; }
  void SetIsRemoved(bool removed) { _isRemoved = removed; }
  engine::Color lineColor() const { return _lineColor; }
  void SetLineColorValue(engine::Color color) { _lineColor = color; }

  // ---- geometry ----
  // A new segment between two points, owned by the wire; the start point joins createdPoints.
  JumperWireLine* CreateLine(JumperWirePoint* startPoint, JumperWirePoint* endPoint);
  JumperWirePoint* CreateNewPoint(engine::Vector3 localPosition);
  // Splits line at point; returns the new segment from point to line's old end.
  JumperWireLine* CreateNewLine(JumperWirePoint* point, JumperWireLine* line);
  void ResetLineAndPoint(JumperWireLine* line, JumperWirePoint* point);
  void ClearLineAndPointSetting(JumperWireLine* line, JumperWirePoint* point);
  void RemoveLineAndPoint(JumperWirePoint* point, JumperWireLine* line);
  void ResetRemovedLineAndPoint(JumperWirePoint* point, JumperWireLine* line);
  void SetStartPointPosition();
  void SetEndPointPosition();
  void SetLineColor();
  void SetLinesSelected();
  void SetLinesUnselected();
  void SetPointsSelected();
  void SetPointsUnselected();

  // ---- the ends and the parts they follow ----
  void SubscribeEnd(End end, CircuitComponent* part);
  void UnsubscribeEnd(End end, CircuitComponent* part);
  // Re-attaches an end to the pin under its point; removes the wire (a command) where there is none.
  void ChangeStartPinToOther(JumperWirePoint* point);
  void ChangeEndPinToOther(JumperWirePoint* point);

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  JumperWirePoint* NewPoint();
  static void PutPointOnPin(JumperWirePoint* point, const Pin* pin);
  void ChangePinToOther(End end, JumperWirePoint* point);

  Pin* _startPin = nullptr;
  Pin* _endPin = nullptr;
  JumperWirePoint* _startPoint = nullptr;
  JumperWirePoint* _endPoint = nullptr;
  bool _isSelected = false;
  bool _isRemoved = false;
  engine::Color _lineColor = engine::Color::white;
};

}  // namespace Simulation_2D
