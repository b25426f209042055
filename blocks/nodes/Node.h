// The node base of a block program's tree: every block, input and field leaf of the document becomes a
// Node whose awaitable GetValue performs the block and yields its value as text (absent for statements).
// A run awaits the root's GetValue; a node runs its children by awaiting theirs, so one awaited call
// drives the whole program and every wait inside it lets the frames go on.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"

namespace KIVO {

class OperatingEnvironment;

// What a block yields: a text, or absent for statements and actions.
using BlockValue = std::optional<std::string>;

// The kind a reader gives a node: VALUE for field leaves, VARIABLE (the first member) for all others.
enum class BLOCK_TYPE { VARIABLE = 0, RUN = 1, CONTROL = 2, VALUE = 3 };

// A block that cannot run as written (a child it reads is missing); fails the run up to the root.
class BlockError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Node {
 public:
  virtual ~Node() = default;

  Node* parent = nullptr;
  BLOCK_TYPE type = BLOCK_TYPE::VARIABLE;
  // Owned: a tree lives as long as its root is held.
  std::vector<std::shared_ptr<Node>> childs;
  pugi::xml_node element;
  // Set on a root only: the document its elements belong to.
  std::shared_ptr<const pugi::xml_document> document;
  std::string name;
  std::string value;

  // With no children the node's own value; otherwise the value of its last child (the others are not run).
  virtual engine::Task<BlockValue> GetValue();

  OperatingEnvironment* operatingEnvironment() const;
  void SetOperatingEnvironment(OperatingEnvironment* environment);

 protected:
  // The run's go flag; false without an environment (or once it is gone).
  bool IsOperating() const;
  // Child i, or a BlockError naming this block's type when it has no such child.
  Node& Child(size_t index) const;
  Node& LastChild() const;
  Node& SecondToLastChild() const;

 private:
  engine::Ref<OperatingEnvironment> environment_;
};

}  // namespace KIVO
