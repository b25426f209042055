// The syntax tree's node interfaces. The parser builds each node once; after that nobody changes
// it: the evaluator only reads the tree, and function values share their bodies through the
// pointers below, so a body outlives the program text it came from.
// Every node prints itself back as C-like text (String), which function values and tracing use.
//
// Nodes carry their kind instead of a virtual table: Kind, TokenLiteral and String dispatch on it,
// and a node is destroyed as the kind it was made (by its shared pointer's control block, or by the
// parser's NodeArena). A node is small: texts view the sketch text (Token.h), operators are the
// system's own strings, and the parser places nodes in an arena the tree's pointers keep alive.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "interpreter/ast/Printer.h"

namespace CppInterpreter {

// The concrete node kinds, for the evaluator's dispatch (switch on Kind(), then As<T>).
enum class NodeKind : uint8_t {
  PROGRAM,
  INIT_STATEMENT,
  ASSIGN_STATEMENT,
  RETURN_STATEMENT,
  BREAK_STATEMENT,
  EXPRESSION_STATEMENT,
  BLOCK_STATEMENT,
  IDENTIFIER,
  BOOLEAN_EXPRESSION,
  PREFIX_EXPRESSION,
  INFIX_EXPRESSION,
  POSTFIX_EXPRESSION,
  IF_EXPRESSION,
  SWITCH_EXPRESSION,
  ITERATION_EXPRESSION,
  FUNCTION_LITERAL_EXPRESSION,
  CALL_EXPRESSION,
  ARRAY_LITERAL,
  INDEX_EXPRESSION,
  HASH_LITERAL,
  INT_LITERAL,
  LONG_LITERAL,
  UNSIGNED_LONG_LITERAL,
  FLOAT_LITERAL,
  DOUBLE_LITERAL,
  BYTE_LITERAL,
  CHARACTER_LITERAL,
  STRING_LITERAL,
};

class Node {
 public:
  NodeKind Kind() const { return kind_; }
  // The literal of the node's token.
  std::u16string TokenLiteral() const;
  // The node printed as text.
  std::u16string String() const;
  // The printed form appended to out: String without a string of its own for every node.
  void Print(std::u16string& out) const;
  // The printed form handed to a printer (which the caller flushes).
  void Print(Printer& out) const;

  // Levels of nodes below and including this one (a leaf is 1). The parser refuses trees deeper
  // than its limit, so walks over a parsed tree stay within a bounded depth.
  int32_t Height() const { return height_; }

 protected:
  explicit Node(NodeKind kind) : kind_(kind) {}
  Node(const Node&) = default;
  Node& operator=(const Node&) = default;
  ~Node() = default;

  int32_t height_ = 1;
  NodeKind kind_;  // last: a kind's own small field fits in the padding after it
};

// Statements and expressions: the two groups a field may refer to.
class Statement : public Node {
 protected:
  using Node::Node;
};
class Expression : public Node {
 protected:
  using Node::Node;
};

class Identifier;
class BlockStatement;

using NodePtr = std::shared_ptr<Node>;
using StatementPtr = std::shared_ptr<Statement>;
using ExpressionPtr = std::shared_ptr<Expression>;
using BlockPtr = std::shared_ptr<BlockStatement>;

// The node as its concrete kind; the caller has checked Kind().
template <typename T>
const T& As(const Node& node) {
  assert(node.Kind() == T::KIND);
  return static_cast<const T&>(node);
}

// Height of an optional child: 0 when it is absent.
inline int32_t HeightOf(const Node* node) { return node ? node->Height() : 0; }
// String of an optional child: empty when it is absent.
inline std::u16string StringOf(const Node* node) { return node ? node->String() : std::u16string(); }
// Appends the printed form of an optional child: nothing when it is absent.
inline void PrintOf(const Node* node, Printer& out) {
  if (node) node->Print(out);
}
// Height of the tallest of a list of children: 0 for none.
template <typename List>
int32_t TallestOf(const List& nodes) {
  int32_t tallest = 0;
  for (const auto& node : nodes) tallest = std::max(tallest, HeightOf(node.get()));
  return tallest;
}

}  // namespace CppInterpreter
