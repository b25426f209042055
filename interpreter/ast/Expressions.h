// The expression nodes: names, operators, control structures (if, switch and the loops are
// expressions), function literals, calls, arrays and indexing. Absent optional parts are null.
// The literal kinds are in Literals.h; Ast.h includes the whole tree.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "interpreter/ast/Node.h"
#include "interpreter/ast/NodeList.h"
#include "interpreter/lexer/Token.h"

namespace CppInterpreter {

// The one string of an operator's text ("+", "+=", "++", …), kept for the whole run: operator nodes
// refer to it instead of holding a copy.
const std::u16string& InternedOperator(std::u16string_view text);

// The most common node, so its name is held once: value is the token's literal (the name given to
// the constructor). A node is shared by pointer and never copied.
class Identifier : public Expression {
 public:
  static constexpr NodeKind KIND = NodeKind::IDENTIFIER;
  Identifier(Token token, TokenText value);
  Identifier(Token token, TokenText value, bool isConst);
  Identifier(const Identifier&) = delete;
  Identifier& operator=(const Identifier&) = delete;
  std::u16string TokenLiteral() const { return token.literal; }
  void Print(Printer& out) const { out += value; }

  bool isConst;  // declared first: it fits in the padding after the node header
  Token token;
  const TokenText& value;  // the name: token.literal
};

class BooleanExpression : public Expression {
 public:
  static constexpr NodeKind KIND = NodeKind::BOOLEAN_EXPRESSION;
  BooleanExpression(Token token, bool value);
  std::u16string TokenLiteral() const { return token.literal; }
  void Print(Printer& out) const { out += token.literal; }

  bool value;
  Token token;
};

// !, -, ++ or -- before an operand.
class PrefixExpression : public Expression {
 public:
  static constexpr NodeKind KIND = NodeKind::PREFIX_EXPRESSION;
  PrefixExpression(Token token, std::u16string_view op, ExpressionPtr right);
  std::u16string TokenLiteral() const { return token.literal; }
  void Print(Printer& out) const;

  Token token;
  const std::u16string& op;
  ExpressionPtr right;
};

// A binary operator; member access is the operator "." with the member name on the right.
class InfixExpression : public Expression {
 public:
  static constexpr NodeKind KIND = NodeKind::INFIX_EXPRESSION;
  InfixExpression(Token token, ExpressionPtr left, std::u16string_view op, ExpressionPtr right);
  // Not offered: throws std::logic_error. Nothing asks an operator for its literal.
  std::u16string TokenLiteral() const;
  void Print(Printer& out) const;

  Token token;
  ExpressionPtr left;
  const std::u16string& op;
  ExpressionPtr right;
};

// ++ or -- after an operand.
class PostfixExpression : public Expression {
 public:
  static constexpr NodeKind KIND = NodeKind::POSTFIX_EXPRESSION;
  PostfixExpression(Token token, ExpressionPtr left, std::u16string_view op);
  // Not offered: throws std::logic_error, as for InfixExpression.
  std::u16string TokenLiteral() const;
  void Print(Printer& out) const;

  Token token;
  ExpressionPtr left;
  const std::u16string& op;
};

// if / else if / else. conditions[i] guards consequences[i]; one block more than conditions means
// the last block is the else branch.
class IfExpression : public Expression {
 public:
  static constexpr NodeKind KIND = NodeKind::IF_EXPRESSION;
  IfExpression(Token token, NodeList<ExpressionPtr> conditions, NodeList<BlockPtr> consequences);
  std::u16string TokenLiteral() const { return token.literal; }
  void Print(Printer& out) const;

  Token token;
  NodeList<ExpressionPtr> conditions;
  NodeList<BlockPtr> consequences;
};

// cases[i] pairs with alternatives[i]; one alternative more than cases is the default branch.
// Each alternative holds every statement from its label to the end of the body (fall-through), so
// alternatives share statement nodes.
class SwitchExpression : public Expression {
 public:
  static constexpr NodeKind KIND = NodeKind::SWITCH_EXPRESSION;
  SwitchExpression(Token token, ExpressionPtr condition, NodeList<ExpressionPtr> cases,
                   NodeList<BlockPtr> alternatives);
  std::u16string TokenLiteral() const { return token.literal; }
  void Print(Printer& out) const;

  Token token;
  ExpressionPtr condition;
  NodeList<ExpressionPtr> cases;
  NodeList<BlockPtr> alternatives;
};

// A for loop (all four parts the sketch gives) or a while loop (condition and block only).
class IterationExpression : public Expression {
 public:
  static constexpr NodeKind KIND = NodeKind::ITERATION_EXPRESSION;
  IterationExpression(Token token, StatementPtr initStatement, ExpressionPtr condition, StatementPtr change,
                      BlockPtr iterationBlockStatement);
  std::u16string TokenLiteral() const { return token.literal; }
  void Print(Printer& out) const;

  Token token;  // "for" or "while"
  StatementPtr initStatement;       // may be null
  ExpressionPtr condition;          // may be null
  StatementPtr change;              // may be null
  BlockPtr iterationBlockStatement;  // may be null
};

// One parameter: its name and its declared type word (an array parameter has its element type).
struct Parameter {
  std::shared_ptr<Identifier> name;
  TokenType type;
};

// A function definition; token is the function's name. Parameters are in source order, which is
// the order arguments bind in.
class FunctionLiteralExpression : public Expression {
 public:
  static constexpr NodeKind KIND = NodeKind::FUNCTION_LITERAL_EXPRESSION;
  FunctionLiteralExpression(Token token, NodeList<Parameter> parameters, BlockPtr body, TokenType returnType);
  std::u16string TokenLiteral() const { return token.literal; }
  void Print(Printer& out) const;

  // The body for a function value to keep: a parsed body keeps the whole parsed tree (and the text
  // its tokens view) alive, as long as any function value made from it lives.
  BlockPtr SharedBody() const;
  // Set by the parser: what keeps the tree this node belongs to.
  void SetOwner(std::weak_ptr<const void> owner) { owner_ = std::move(owner); }

  Token token;
  NodeList<Parameter> parameters;
  BlockPtr body;
  TokenType returnType;

 private:
  std::weak_ptr<const void> owner_;
};

class CallExpression : public Expression {
 public:
  static constexpr NodeKind KIND = NodeKind::CALL_EXPRESSION;
  CallExpression(Token token, ExpressionPtr function, NodeList<ExpressionPtr> arguments);
  std::u16string TokenLiteral() const { return token.literal; }
  void Print(Printer& out) const;

  Token token;             // the opening parenthesis
  ExpressionPtr function;  // the callee; a method call's callee is the "." infix expression
  NodeList<ExpressionPtr> arguments;
};

// [a, b] or an initialiser list {a, b}.
class ArrayLiteral : public Expression {
 public:
  static constexpr NodeKind KIND = NodeKind::ARRAY_LITERAL;
  ArrayLiteral(Token token, NodeList<ExpressionPtr> elements);
  std::u16string TokenLiteral() const { return token.literal; }
  void Print(Printer& out) const;

  Token token;
  NodeList<ExpressionPtr> elements;
};

class IndexExpression : public Expression {
 public:
  static constexpr NodeKind KIND = NodeKind::INDEX_EXPRESSION;
  IndexExpression(Token token, ExpressionPtr left, ExpressionPtr index);
  std::u16string TokenLiteral() const { return token.literal; }
  void Print(Printer& out) const;

  Token token;
  ExpressionPtr left;
  ExpressionPtr index;
};

// Key-value pairs in braces. Part of the node set, but no sketch text produces one.
class HashLiteral : public Expression {
 public:
  static constexpr NodeKind KIND = NodeKind::HASH_LITERAL;
  HashLiteral(Token token, std::vector<std::pair<ExpressionPtr, ExpressionPtr>> pairs);
  std::u16string TokenLiteral() const { return token.literal; }
  void Print(Printer& out) const;

  Token token;
  std::vector<std::pair<ExpressionPtr, ExpressionPtr>> pairs;
};

// The constructors the parser calls for most nodes, inline so that their arguments need no copies.
inline Identifier::Identifier(Token token, TokenText value) : Identifier(token, value, false) {}

inline Identifier::Identifier(Token token, TokenText value, bool isConst)
    : Expression(KIND), isConst(isConst), token(token.type, value), value(this->token.literal) {}

inline BooleanExpression::BooleanExpression(Token token, bool value) : Expression(KIND), value(value), token(token) {}

inline PrefixExpression::PrefixExpression(Token token, std::u16string_view op, ExpressionPtr right)
    : Expression(KIND), token(token), op(InternedOperator(op)), right(std::move(right)) {
  height_ = 1 + HeightOf(this->right.get());
}

inline InfixExpression::InfixExpression(Token token, ExpressionPtr left, std::u16string_view op, ExpressionPtr right)
    : Expression(KIND), token(token), left(std::move(left)), op(InternedOperator(op)), right(std::move(right)) {
  height_ = 1 + std::max(HeightOf(this->left.get()), HeightOf(this->right.get()));
}

inline PostfixExpression::PostfixExpression(Token token, ExpressionPtr left, std::u16string_view op)
    : Expression(KIND), token(token), left(std::move(left)), op(InternedOperator(op)) {
  height_ = 1 + HeightOf(this->left.get());
}

inline CallExpression::CallExpression(Token token, ExpressionPtr function, NodeList<ExpressionPtr> arguments)
    : Expression(KIND), token(token), function(std::move(function)), arguments(std::move(arguments)) {
  height_ = 1 + std::max(HeightOf(this->function.get()), TallestOf(this->arguments));
}

inline IndexExpression::IndexExpression(Token token, ExpressionPtr left, ExpressionPtr index)
    : Expression(KIND), token(token), left(std::move(left)), index(std::move(index)) {
  height_ = 1 + std::max(HeightOf(this->left.get()), HeightOf(this->index.get()));
}

inline ArrayLiteral::ArrayLiteral(Token token, NodeList<ExpressionPtr> elements)
    : Expression(KIND), token(token), elements(std::move(elements)) {
  height_ = 1 + TallestOf(this->elements);
}

}  // namespace CppInterpreter
