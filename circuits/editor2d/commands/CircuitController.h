// The 2D editor's command controller (one per editor screen): it runs commands through its invoker and
// keeps the unlimited undo and redo stacks, builds the commands that the editor's input and buttons ask
// for, and answers point queries of the flat world.
//
// A command issued while another one runs (the remove-wire of a wire end moved off every pin) is
// recorded as part of the running one: undoing that one first undoes what it issued, redoing it replays
// both, and neither stack is touched in between.
#pragma once

#include <memory>
#include <vector>

#include "circuits/editor2d/commands/CircuitControlCommand.h"
#include "platform/core/math/Vector.h"

namespace engine {
class Collider2D;
}

namespace Simulation_2D {

class CircuitComponent;
class CircuitView;
class JumperWire;
class JumperWireLine;
class JumperWirePoint;
class Pin;
class SimulatorView;  // the simulator page around the editor

class CircuitController {
 public:
  explicit CircuitController(CircuitView* view, SimulatorView* simulatorView = nullptr);
  // Registers the controller with its view.
  void Initialize();
  CircuitView* circuitView() const { return _circuitView; }

  void ExecuteCommand(std::shared_ptr<CircuitControlCommand> command);
  void OnClickUndoButton();
  void OnClickRedoButton();

  void SetCreateComponentCommand(CircuitComponent* partTemplate);
  void MoveSelectedComponent(CircuitComponent* part);
  void RotateComponent();
  void RemoveCircuitComponent();
  void SetCreateLineCommand(JumperWire* wire);
  void RemoveJumperWire(JumperWire* wire);
  void SetCreateLinePointCommand(JumperWireLine* line, engine::Vector3 position);
  void SetMoveLinePointCommand(JumperWirePoint* point, engine::Vector3 previousPosition);
  void SetRemoveLinePointCommand(JumperWire* wire, JumperWirePoint* point);

  void SetComponentSelected(CircuitComponent* part);
  void SetJumperWireSelected(JumperWire* wire);
  void SetComponentDeselected(CircuitComponent* part);
  JumperWire* RequestToCreateJumperWire(Pin* pin);
  // Destroys a wire that was never committed (released away from every pin).
  void RequestToDestroyJumperWire(JumperWire* wire);

  std::vector<engine::Collider2D*> GetRayCastHit2Ds(float x, float y) const;
  // The Pin of the first collider at the point on the layer "Pin", or none.
  Pin* GetCollidedPin(float x, float y) const;

  // The stacks, bottom first.
  std::vector<CircuitControlCommand*> previousCommands() const;
  std::vector<CircuitControlCommand*> nextCommands() const;
  const CircuitControlInvoker& invoker() const { return _circuitControlInvoker; }

 private:
  // A command on a stack with what it issued while it last ran forwards or backwards.
  struct Entry {
    std::shared_ptr<CircuitControlCommand> command;
    std::vector<std::shared_ptr<CircuitControlCommand>> issuedByExecute, issuedByUndo;
  };
  void Replay(std::vector<Entry>& from, std::vector<Entry>& to, bool forwards);
  void Run(Entry& entry, bool forwards);

  CircuitView* _circuitView;
  SimulatorView* _simulatorView;
  CircuitControlInvoker _circuitControlInvoker;
  std::vector<Entry> _previousCommands;  // the undo stack, top last
  std::vector<Entry> _nextCommands;      // the redo stack, top last
  std::vector<std::shared_ptr<CircuitControlCommand>>* _recording = nullptr;  // while a command runs
};

}  // namespace Simulation_2D
