// Every command of the 2D editor. Each holds weak handles (engine::Ref) to the parts, wires, points and
// pins it acts on, so a command whose object has gone does nothing instead of touching freed memory.
#pragma once

#include "circuits/editor2d/commands/CircuitControlCommand.h"
#include "circuits/editor2d/model/CircuitComponent.h"
#include "circuits/editor2d/model/JumperWire.h"
#include "circuits/editor2d/model/JumperWireLine.h"
#include "circuits/editor2d/model/JumperWirePoint.h"
#include "circuits/editor2d/model/Pin.h"
#include "platform/core/math/Color.h"
#include "platform/core/objects/Ref.h"

namespace Simulation_2D {

class CircuitView;

// Creates a part from a template; later runs bring the same copy back.
class CircuitControlCreate final : public CircuitControlCommand {
 public:
  CircuitControlCreate(CircuitComponent* partTemplate, CircuitView* view, engine::Vector3 createdPosition = {});
  void Execute() override;
  void Undo() override;
  CircuitComponent* circuitComponent() const { return _circuitComponent.Get(); }

 private:
  engine::Ref<CircuitComponent> _circuitComponent;
  CircuitView* _circuitView;
  engine::Vector3 _createdPosition;
};

class CircuitControlMove final : public CircuitControlCommand {
 public:
  // From the part's snap (or pointer-down) position to where it is now.
  explicit CircuitControlMove(CircuitComponent* part);
  void Execute() override;
  void Undo() override;

  engine::Vector3 cachedPreviousPosition, cachedNextPosition;

 private:
  engine::Ref<CircuitComponent> _circuitComponent;
};

class CircuitControlRotate final : public CircuitControlCommand {
 public:
  static constexpr float STEP_DEGREES = -90;  // clockwise on the canvas

  explicit CircuitControlRotate(CircuitComponent* part) : _circuitComponent(part) {}
  void Execute() override { Turn(STEP_DEGREES); }
  void Undo() override { Turn(-STEP_DEGREES); }

 private:
  void Turn(float degrees);
  engine::Ref<CircuitComponent> _circuitComponent;
};

// Hides a part and the wires on its pins (they stay linked to their pins).
class CircuitControlRemove final : public CircuitControlCommand {
 public:
  CircuitControlRemove(CircuitComponent* part, CircuitView* view) : _circuitComponent(part), _circuitView(view) {}
  void Execute() override;
  void Undo() override;

 private:
  engine::Ref<CircuitComponent> _circuitComponent;
  CircuitView* _circuitView;
};

// Commits a new wire between the pins it had when the command was built.
class CircuitControlCreateLine final : public CircuitControlCommand {
 public:
  CircuitControlCreateLine(JumperWire* wire, CircuitView* view);
  void Execute() override;
  void Undo() override;

 private:
  engine::Ref<JumperWire> _jumperWire;
  engine::Ref<Pin> _startPin, _endPin;
  CircuitView* _circuitView;
};

class CircuitControlRemoveLine final : public CircuitControlCommand {
 public:
  CircuitControlRemoveLine(JumperWire* wire, CircuitView* view);
  void Execute() override;
  void Undo() override;

 private:
  engine::Ref<JumperWire> _jumperWire;
  CircuitView* _circuitView;
  engine::Ref<Pin> _startPin, _endPin;
};

// Bends a wire: a new middle point on a segment, which it splits there.
class CircuitControlCreateLinePoint final : public CircuitControlCommand {
 public:
  CircuitControlCreateLinePoint(JumperWireLine* line, engine::Vector3 position);
  void Execute() override;
  void Undo() override;
  JumperWirePoint* createdPoint() const { return _createdPoint.Get(); }
  JumperWireLine* createdLine() const { return _createdLine.Get(); }

 private:
  engine::Ref<JumperWire> _jumperWire;
  engine::Ref<JumperWireLine> _targetJumperWireLine;
  engine::Vector3 _createdPosition;
  engine::Ref<JumperWireLine> _createdLine;
  engine::Ref<JumperWirePoint> _createdPoint;
};

// Moves a point; an end point then re-attaches to the pin under it (or its wire is removed).
class CircuitControlMoveLinePoint final : public CircuitControlCommand {
 public:
  CircuitControlMoveLinePoint(JumperWirePoint* point, engine::Vector3 previousPosition);
  void Execute() override { MoveTo(_currentPosition); }
  void Undo() override { MoveTo(_previousPosition); }

 private:
  void MoveTo(engine::Vector3 position);
  engine::Ref<JumperWirePoint> _jumperWirePoint;
  engine::Vector3 _previousPosition, _currentPosition;
};

// Takes a middle point out: the segment ending there now runs on to the next point.
class CircuitControlRemoveLinePoint final : public CircuitControlCommand {
 public:
  CircuitControlRemoveLinePoint(JumperWire* wire, JumperWirePoint* point, CircuitView* view);
  void Execute() override;
  void Undo() override;

 private:
  engine::Ref<JumperWire> _jumperWire;
  engine::Ref<JumperWirePoint> _jumperWirePoint;
  CircuitView* _circuitView;
  engine::Ref<JumperWireLine> remainedTargetLine, deleteTargetLine;
};

class CircuitControlSelectCircuit final : public CircuitControlCommand {
 public:
  CircuitControlSelectCircuit(CircuitComponent* current, CircuitView* view);
  void Execute() override;
  void Undo() override;

 private:
  engine::Ref<CircuitComponent> _previousSelectedComponent, _currentSelectedComponent;
  CircuitView* _circuitView;
};

class CircuitControlSelectLine final : public CircuitControlCommand {
 public:
  CircuitControlSelectLine(JumperWire* current, CircuitView* view);
  void Execute() override;
  void Undo() override;

 private:
  engine::Ref<JumperWire> _previousSelectedJumperWire, _currentSelectedJumperWire;
  CircuitView* _circuitView;
};

// Not issued by the editor; it does nothing either way.
class CircuitControlSelectPin final : public CircuitControlCommand {
 public:
  CircuitControlSelectPin(Pin* startPin, Pin* endPin, CircuitView* view)
      : _startPin(startPin), _endPin(endPin), _circuitView(view) {}
  void Execute() override {}
  void Undo() override {}

 private:
  engine::Ref<Pin> _startPin, _endPin;
  [[maybe_unused]] CircuitView* _circuitView;
  [[maybe_unused]] engine::Color _normalColor{0, 0, 0, 0};
  [[maybe_unused]] engine::Color _hightlightedColor{0, 1, 1, 1};
};

}  // namespace Simulation_2D
