// The variable nodes: declaration, the five typed assignments, reading and arithmetic. Variables live
// in the environment, global to the run; values are stored as texts. All test the go flag.
#pragma once

#include <string>

#include "blocks/nodes/Node.h"

namespace KIVO {

// "variables_init": 0 the type name, 1 the variable name; a declared name keeps its type and value.
class VariableInitializeNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// The "variables_assign" types: stores the value when the variable's type is variableType. In Korean
// the name stands at 0 and the value at 1; otherwise the other way round.
class VariableAssignNode : public Node {
 public:
  explicit VariableAssignNode(std::string type) : variableType(std::move(type)) {}
  engine::Task<BlockValue> GetValue() override;

  std::string variableType;
};

// "variables_value": the value text, "null" for an undeclared name.
class VariableValueNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// "variables_arithmetic": 0 the operation, 1 the name, 2 the operand (run 2, 1, 0) on a "float" or
// "int" variable; a stored text that is not a number counts as 0.
class VariableArithmeticNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

}  // namespace KIVO
