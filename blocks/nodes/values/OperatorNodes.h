// The operator nodes: float comparisons, logic on the exact text "true", the constants, the range
// mapping in single precision and random whole numbers. None tests the go flag.
#pragma once

#include "blocks/nodes/Node.h"

namespace KIVO {

class OperatorLTNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

class OperatorGTNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

class OperatorEqualsNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// Both operands are always run, in order.
class OperatorAndNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

class OperatorOrNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

class OperatorTrueNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

class OperatorFalseNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// Unclamped; equal source bounds give "Infinity", "-Infinity" or "NaN".
class OperatorMapNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// lo ≤ r ≤ hi; bounds in the wrong order are swapped first.
class OperatorRandomNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

}  // namespace KIVO
