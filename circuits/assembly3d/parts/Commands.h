// The 3D view's commands. They exist for the assembling controller's invoker, but no command is ever
// issued: the 3D view has no undo or redo, and every operation is empty.
#pragma once

#include <memory>
#include <stack>

#include "platform/core/math/Vector.h"

namespace Circuit::Assembling {
class CircuitComponent;
}

namespace Circuit::Commands {

class ICommand {
 public:
  virtual ~ICommand() = default;
  virtual void Execute() {}
  virtual void Undo() {}
  virtual void Redo() {}
};

class CreateCommand : public ICommand {
 public:
  explicit CreateCommand(Assembling::CircuitComponent* component) : component(component) {}
  Assembling::CircuitComponent* component;
};

class DeleteCommand : public ICommand {
 public:
  explicit DeleteCommand(Assembling::CircuitComponent* component) : component(component) {}
  Assembling::CircuitComponent* component;
};

class RotateCommand : public ICommand {
 public:
  RotateCommand(Assembling::CircuitComponent* component, engine::Vector3 position)
      : component(component), position(position) {}
  Assembling::CircuitComponent* component;
  engine::Vector3 position;
};

class CommandInvoker {
 public:
  // Clears the redo stack and pushes the command on the undo stack.
  void ExecuteCommand(std::shared_ptr<ICommand> command) {
    redoStack = {};
    undoStack.push(std::move(command));
  }
  std::stack<std::shared_ptr<ICommand>> redoStack;
  std::stack<std::shared_ptr<ICommand>> undoStack;
};

}  // namespace Circuit::Commands

namespace Circuit::Assembling {

class MoveCommand : public Commands::ICommand {
 public:
  MoveCommand(CircuitComponent* component, engine::Vector3 position) : component(component), position(position) {}
  CircuitComponent* component;
  engine::Vector3 position;
};

}  // namespace Circuit::Assembling
