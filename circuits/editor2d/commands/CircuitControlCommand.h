// The command interface of the 2D editor and the invoker that runs the current command. Every change a
// pupil makes is a command that can be undone and redone (CircuitController keeps the two stacks).
#pragma once

#include <memory>
#include <utility>

namespace Simulation_2D {

class CircuitControlCommand {
 public:
  virtual ~CircuitControlCommand() = default;
  virtual void Execute() = 0;
  virtual void Undo() = 0;
};

class CircuitControlInvoker {
 public:
  const std::shared_ptr<CircuitControlCommand>& CurrentCommand() const { return _currentCommand; }
  void SetCurrentCommand(std::shared_ptr<CircuitControlCommand> command) { _currentCommand = std::move(command); }
  void ExecuteCommand() {
    if (_currentCommand) _currentCommand->Execute();
  }
  void UndoCommand() {
    if (_currentCommand) _currentCommand->Undo();
  }

 private:
  std::shared_ptr<CircuitControlCommand> _currentCommand;
};

}  // namespace Simulation_2D
