// The expression nodes: names, operators, control structures (if, switch and the loops are
// expressions), function literals, calls, arrays and indexing. Absent optional parts are null.
// The literal kinds are in Literals.h; Ast.h includes the whole tree.
#pragma once

#include <utility>
#include <vector>

#include "interpreter/ast/Node.h"
#include "interpreter/lexer/Token.h"

namespace CppInterpreter {

// The most common node, so its name is held once: value is the token's literal (the name given to
// the constructor). A node is shared by pointer and never copied.
class Identifier : public Expression {
 public:
  static constexpr NodeKind KIND = NodeKind::IDENTIFIER;
  Identifier(Token token, std::u16string value);
  Identifier(Token token, std::u16string value, bool isConst);
  Identifier(const Identifier&) = delete;
  Identifier& operator=(const Identifier&) = delete;
  NodeKind Kind() const override { return KIND; }
  std::u16string TokenLiteral() const override { return token.literal; }
  std::u16string String() const override { return value; }

  bool isConst;  // declared first: it fits in the padding after the node header
  Token token;
  const std::u16string& value;  // the name: token.literal
};

class BooleanExpression : public Expression {
 public:
  static constexpr NodeKind KIND = NodeKind::BOOLEAN_EXPRESSION;
  BooleanExpression(Token token, bool value);
  NodeKind Kind() const override { return KIND; }
  std::u16string TokenLiteral() const override { return token.literal; }
  std::u16string String() const override { return token.literal; }

  Token token;
  bool value;
};

// !, -, ++ or -- before an operand.
class PrefixExpression : public Expression {
 public:
  static constexpr NodeKind KIND = NodeKind::PREFIX_EXPRESSION;
  PrefixExpression(Token token, std::u16string op, ExpressionPtr right);
  NodeKind Kind() const override { return KIND; }
  std::u16string TokenLiteral() const override { return token.literal; }
  std::u16string String() const override;

  Token token;
  std::u16string op;
  ExpressionPtr right;
};

// A binary operator; member access is the operator "." with the member name on the right.
class InfixExpression : public Expression {
 public:
  static constexpr NodeKind KIND = NodeKind::INFIX_EXPRESSION;
  InfixExpression(Token token, ExpressionPtr left, std::u16string op, ExpressionPtr right);
  NodeKind Kind() const override { return KIND; }
  // Not offered: throws std::logic_error. Nothing asks an operator for its literal.
  std::u16string TokenLiteral() const override;
  std::u16string String() const override;

  Token token;
  ExpressionPtr left;
  std::u16string op;
  ExpressionPtr right;
};

// ++ or -- after an operand.
class PostfixExpression : public Expression {
 public:
  static constexpr NodeKind KIND = NodeKind::POSTFIX_EXPRESSION;
  PostfixExpression(Token token, ExpressionPtr left, std::u16string op);
  NodeKind Kind() const override { return KIND; }
  // Not offered: throws std::logic_error, as for InfixExpression.
  std::u16string TokenLiteral() const override;
  std::u16string String() const override;

  Token token;
  ExpressionPtr left;
  std::u16string op;
};

// if / else if / else. conditions[i] guards consequences[i]; one block more than conditions means
// the last block is the else branch.
class IfExpression : public Expression {
 public:
  static constexpr NodeKind KIND = NodeKind::IF_EXPRESSION;
  IfExpression(Token token, std::vector<ExpressionPtr> conditions, std::vector<BlockPtr> consequences);
  NodeKind Kind() const override { return KIND; }
  std::u16string TokenLiteral() const override { return token.literal; }
  std::u16string String() const override;

  Token token;
  std::vector<ExpressionPtr> conditions;
  std::vector<BlockPtr> consequences;
};

// cases[i] pairs with alternatives[i]; one alternative more than cases is the default branch.
// Each alternative holds every statement from its label to the end of the body (fall-through), so
// alternatives share statement nodes.
class SwitchExpression : public Expression {
 public:
  static constexpr NodeKind KIND = NodeKind::SWITCH_EXPRESSION;
  SwitchExpression(Token token, ExpressionPtr condition, std::vector<ExpressionPtr> cases,
                   std::vector<BlockPtr> alternatives);
  NodeKind Kind() const override { return KIND; }
  std::u16string TokenLiteral() const override { return token.literal; }
  std::u16string String() const override;

  Token token;
  ExpressionPtr condition;
  std::vector<ExpressionPtr> cases;
  std::vector<BlockPtr> alternatives;
};

// A for loop (all four parts the sketch gives) or a while loop (condition and block only).
class IterationExpression : public Expression {
 public:
  static constexpr NodeKind KIND = NodeKind::ITERATION_EXPRESSION;
  IterationExpression(Token token, StatementPtr initStatement, ExpressionPtr condition, StatementPtr change,
                      BlockPtr iterationBlockStatement);
  NodeKind Kind() const override { return KIND; }
  std::u16string TokenLiteral() const override { return token.literal; }
  std::u16string String() const override;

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
  FunctionLiteralExpression(Token token, std::vector<Parameter> parameters, BlockPtr body, TokenType returnType);
  NodeKind Kind() const override { return KIND; }
  std::u16string TokenLiteral() const override { return token.literal; }
  std::u16string String() const override;

  Token token;
  std::vector<Parameter> parameters;
  BlockPtr body;
  TokenType returnType;
};

class CallExpression : public Expression {
 public:
  static constexpr NodeKind KIND = NodeKind::CALL_EXPRESSION;
  CallExpression(Token token, ExpressionPtr function, std::vector<ExpressionPtr> arguments);
  NodeKind Kind() const override { return KIND; }
  std::u16string TokenLiteral() const override { return token.literal; }
  std::u16string String() const override;

  Token token;             // the opening parenthesis
  ExpressionPtr function;  // the callee; a method call's callee is the "." infix expression
  std::vector<ExpressionPtr> arguments;
};

// [a, b] or an initialiser list {a, b}.
class ArrayLiteral : public Expression {
 public:
  static constexpr NodeKind KIND = NodeKind::ARRAY_LITERAL;
  ArrayLiteral(Token token, std::vector<ExpressionPtr> elements);
  NodeKind Kind() const override { return KIND; }
  std::u16string TokenLiteral() const override { return token.literal; }
  std::u16string String() const override;

  Token token;
  std::vector<ExpressionPtr> elements;
};

class IndexExpression : public Expression {
 public:
  static constexpr NodeKind KIND = NodeKind::INDEX_EXPRESSION;
  IndexExpression(Token token, ExpressionPtr left, ExpressionPtr index);
  NodeKind Kind() const override { return KIND; }
  std::u16string TokenLiteral() const override { return token.literal; }
  std::u16string String() const override;

  Token token;
  ExpressionPtr left;
  ExpressionPtr index;
};

// Key-value pairs in braces. Part of the node set, but no sketch text produces one.
class HashLiteral : public Expression {
 public:
  static constexpr NodeKind KIND = NodeKind::HASH_LITERAL;
  HashLiteral(Token token, std::vector<std::pair<ExpressionPtr, ExpressionPtr>> pairs);
  NodeKind Kind() const override { return KIND; }
  std::u16string TokenLiteral() const override { return token.literal; }
  std::u16string String() const override;

  Token token;
  std::vector<std::pair<ExpressionPtr, ExpressionPtr>> pairs;
};

}  // namespace CppInterpreter
