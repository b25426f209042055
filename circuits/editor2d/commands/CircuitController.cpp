// The command controller: the two stacks, commands issued from inside commands, and point queries.
#include "circuits/editor2d/commands/CircuitController.h"

#include "circuits/editor2d/commands/CircuitView.h"
#include "circuits/editor2d/commands/Commands.h"
#include "circuits/editor2d/model/Pin.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/LayerMask.h"
#include "platform/world/physics2d/Collider2D.h"
#include "platform/world/physics2d/Physics2D.h"

namespace Simulation_2D {

CircuitController::CircuitController(CircuitView* view, SimulatorView* simulatorView)
    : _circuitView(view), _simulatorView(simulatorView) {}

// Separate from the constructor, so the view does not learn of the controller until this is
// called.
void CircuitController::Initialize() {
  if (_circuitView) _circuitView->SetCircuitController(this);
}

// Runs a command and makes it undoable. A null command is ignored and keeps the redo stack. A new
// top-level command empties the redo stack, because those commands were undone from a state that
// no longer follows.
void CircuitController::ExecuteCommand(std::shared_ptr<CircuitControlCommand> command) {
  if (!command) return;
  if (_recording) {
    // Issued by the running command: it belongs to that one, and the stacks stay as they are.
    _recording->push_back(command);
    // Runs directly and not through the invoker, whose current command stays the outer one.
    command->Execute();
    return;
  }
  // Nothing else reaches the stacks while it runs, so pushing it once it has run is the same as before.
  _nextCommands.clear();
  Entry entry{std::move(command), {}, {}};
  Run(entry, true);
  _previousCommands.push_back(std::move(entry));
}

void CircuitController::OnClickUndoButton() { Replay(_previousCommands, _nextCommands, false); }

void CircuitController::OnClickRedoButton() { Replay(_nextCommands, _previousCommands, true); }

// Pops the top of one stack, runs it that way and pushes that same command on the other.
void CircuitController::Replay(std::vector<Entry>& from, std::vector<Entry>& to, bool forwards) {
  // Refuses while a command is running, so a command that triggers undo or redo cannot reorder the
  // stacks beneath itself.
  if (from.empty() || _recording) return;
  Entry entry = std::move(from.back());
  from.pop_back();
  Run(entry, forwards);
  to.push_back(std::move(entry));
}

// What the command issued when it last ran the other way is taken back first (inner first); what it
// issues now is recorded with it.
void CircuitController::Run(Entry& entry, bool forwards) {
  // If a move issued A and then B, undoing it calls Undo on B, on A and then on the move. Redoing
  // it executes the move again, which issues its commands afresh, so the old ones are dropped and
  // not replayed.
  auto& earlier = forwards ? entry.issuedByUndo : entry.issuedByExecute;
  auto& now = forwards ? entry.issuedByExecute : entry.issuedByUndo;
  for (auto it = earlier.rbegin(); it != earlier.rend(); ++it) (*it)->Undo();
  earlier.clear();
  now.clear();
  _circuitControlInvoker.SetCurrentCommand(entry.command);
  // Points into the caller's local entry, which is moved to a stack only after Run returns. It
  // must be cleared before that move, and while it is set ExecuteCommand records instead of
  // pushing.
  _recording = &now;
  forwards ? _circuitControlInvoker.ExecuteCommand() : _circuitControlInvoker.UndoCommand();
  _recording = nullptr;
}

std::vector<CircuitControlCommand*> CircuitController::previousCommands() const {
  std::vector<CircuitControlCommand*> out;
  for (const Entry& e : _previousCommands) out.push_back(e.command.get());
  return out;
}

// The returned pointers do not own the commands. The next top-level ExecuteCommand clears this
// stack, after which they may dangle.
std::vector<CircuitControlCommand*> CircuitController::nextCommands() const {
  std::vector<CircuitControlCommand*> out;
  for (const Entry& e : _nextCommands) out.push_back(e.command.get());
  return out;
}

void CircuitController::SetCreateComponentCommand(CircuitComponent* partTemplate) {
  if (!partTemplate) return;
  partTemplate->isDeleted = false;
  ExecuteCommand(std::make_shared<CircuitControlCreate>(partTemplate, _circuitView));
}

void CircuitController::MoveSelectedComponent(CircuitComponent* part) {
  ExecuteCommand(std::make_shared<CircuitControlMove>(part));
}

// With no view or no selected part no command is made, so the undo stack gets no empty step.
void CircuitController::RotateComponent() {
  if (CircuitComponent* part = _circuitView ? _circuitView->SelectedComponent() : nullptr)
    ExecuteCommand(std::make_shared<CircuitControlRotate>(part));
}

// A selected wire takes precedence over a selected part, and one call issues at most one command.
void CircuitController::RemoveCircuitComponent() {
  if (!_circuitView) return;
  if (JumperWire* wire = _circuitView->SelectedJumperWire())
    ExecuteCommand(std::make_shared<CircuitControlRemoveLine>(wire, _circuitView));
  else if (CircuitComponent* part = _circuitView->SelectedComponent())
    ExecuteCommand(std::make_shared<CircuitControlRemove>(part, _circuitView));
}

void CircuitController::SetCreateLineCommand(JumperWire* wire) {
  ExecuteCommand(std::make_shared<CircuitControlCreateLine>(wire, _circuitView));
}

void CircuitController::RemoveJumperWire(JumperWire* wire) {
  ExecuteCommand(std::make_shared<CircuitControlRemoveLine>(wire, _circuitView));
}

void CircuitController::SetCreateLinePointCommand(JumperWireLine* line, engine::Vector3 position) {
  ExecuteCommand(std::make_shared<CircuitControlCreateLinePoint>(line, position));
}

void CircuitController::SetMoveLinePointCommand(JumperWirePoint* point, engine::Vector3 previousPosition) {
  ExecuteCommand(std::make_shared<CircuitControlMoveLinePoint>(point, previousPosition));
}

void CircuitController::SetRemoveLinePointCommand(JumperWire* wire, JumperWirePoint* point) {
  ExecuteCommand(std::make_shared<CircuitControlRemoveLinePoint>(wire, point, _circuitView));
}

// Clearing the wire here matters when part is null: the view's SetSelectedComponent then returns
// before it reaches its own clearing of the wire. Selecting nothing thus clears both kinds of
// selection.
void CircuitController::SetComponentSelected(CircuitComponent* part) {
  if (!_circuitView) return;
  _circuitView->SetSelectedJumperWire(nullptr);
  _circuitView->SetSelectedComponent(part);
}

void CircuitController::SetJumperWireSelected(JumperWire* wire) {
  if (!_circuitView) return;
  _circuitView->SetSelectedComponent(nullptr);
  _circuitView->SetSelectedJumperWire(wire);
}

// Changes the parent alone; the view still holds its selected part. Without a deselected group the
// part stays where it is.
void CircuitController::SetComponentDeselected(CircuitComponent* part) {
  if (part && _circuitView && _circuitView->deselectedGroup()) part->transform()->SetParent(_circuitView->deselectedGroup());
}

JumperWire* CircuitController::RequestToCreateJumperWire(Pin* pin) {
  return _circuitView ? _circuitView->CreateJumperWire(pin) : nullptr;
}

// Bypasses the command stacks, so undo cannot bring this wire back. It clears whichever wire is
// selected, not just the one passed in.
void CircuitController::RequestToDestroyJumperWire(JumperWire* wire) {
  if (!wire) return;
  engine::Object::Destroy(wire->gameObject());
  if (_circuitView) _circuitView->SetSelectedJumperWire(nullptr);
}

std::vector<engine::Collider2D*> CircuitController::GetRayCastHit2Ds(float x, float y) const {
  return engine::Physics2D::OverlapPointAll({x, y});
}

// The layer mask keeps part and wire colliders on other layers from hiding a pin at the same
// point. The result is null when nothing is hit or the hit object has no Pin.
Pin* CircuitController::GetCollidedPin(float x, float y) const {
  engine::Collider2D* hit = engine::Physics2D::OverlapPoint({x, y}, engine::LayerMask::GetMask({LAYER_PIN}));
  return hit ? hit->GetComponent<Pin>() : nullptr;
}

}  // namespace Simulation_2D
