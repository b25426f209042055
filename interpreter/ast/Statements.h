// The program root and the statement nodes: declarations, assignments, return, break, expression
// statements and blocks. Absent optional parts are null pointers.
#pragma once

#include <string_view>
#include <vector>

#include "interpreter/ast/Expressions.h"
#include "interpreter/ast/Node.h"
#include "interpreter/ast/NodeList.h"
#include "interpreter/lexer/Token.h"

namespace CppInterpreter {

// The parsed text: its statements in source order.
class Program : public Node {
 public:
  static constexpr NodeKind KIND = NodeKind::PROGRAM;
  explicit Program(std::vector<StatementPtr> statements);
  std::u16string TokenLiteral() const;
  void Print(Printer& out) const;

  NodeList<StatementPtr> statements;
};

// A declaration: of a variable or array (with its sizes), of a library object (value is the
// constructor call), of a function (value is the function literal), or a define (isConst name).
class InitStatement : public Statement {
 public:
  static constexpr NodeKind KIND = NodeKind::INIT_STATEMENT;
  InitStatement(Token token, std::shared_ptr<Identifier> name, ExpressionPtr value, int32_t dimension,
                NodeList<ExpressionPtr> arraySizeByDimension);
  std::u16string TokenLiteral() const { return token.literal; }
  void Print(Printer& out) const;

  Token token;  // the type word, the class name, or the kind given to a define
  std::shared_ptr<Identifier> name;
  ExpressionPtr value;  // may be null
  int32_t dimension;    // bracket pairs after the name; 0 for a scalar
  NodeList<ExpressionPtr> arraySizeByDimension;  // one per bracket pair, null where no size was given
};

// Assignment to a bare name with =, +=, -=, *= or /=.
class AssignStatement : public Statement {
 public:
  static constexpr NodeKind KIND = NodeKind::ASSIGN_STATEMENT;
  AssignStatement(Token token, std::shared_ptr<Identifier> name, ExpressionPtr value, std::u16string_view assignOperator);
  std::u16string TokenLiteral() const { return token.literal; }
  void Print(Printer& out) const;

  Token token;  // the name being assigned
  std::shared_ptr<Identifier> name;
  ExpressionPtr value;
  const std::u16string& assignOperator;  // see InternedOperator
};

class ReturnStatement : public Statement {
 public:
  static constexpr NodeKind KIND = NodeKind::RETURN_STATEMENT;
  ReturnStatement(Token token, ExpressionPtr returnValue);
  std::u16string TokenLiteral() const { return token.literal; }
  void Print(Printer& out) const;

  Token token;
  ExpressionPtr returnValue;  // may be null
};

class BreakStatement : public Statement {
 public:
  static constexpr NodeKind KIND = NodeKind::BREAK_STATEMENT;
  explicit BreakStatement(Token token);
  std::u16string TokenLiteral() const { return token.literal; }
  void Print(Printer& out) const;

  Token token;
};

class ExpressionStatement : public Statement {
 public:
  static constexpr NodeKind KIND = NodeKind::EXPRESSION_STATEMENT;
  ExpressionStatement(Token token, ExpressionPtr expression);
  std::u16string TokenLiteral() const { return token.literal; }
  void Print(Printer& out) const;

  Token token;               // left empty by the parser
  ExpressionPtr expression;  // may be null
};

// A statement list. It opens no scope of its own: the construct that runs it supplies one.
class BlockStatement : public Statement {
 public:
  static constexpr NodeKind KIND = NodeKind::BLOCK_STATEMENT;
  BlockStatement(Token token, NodeList<StatementPtr> statements);
  std::u16string TokenLiteral() const { return token.literal; }
  void Print(Printer& out) const;

  Token token;  // left empty by the parser
  NodeList<StatementPtr> statements;
};

// The constructors the parser calls for most nodes, inline so that their arguments need no copies.
inline InitStatement::InitStatement(Token token, std::shared_ptr<Identifier> name, ExpressionPtr value, int32_t dimension,
                             NodeList<ExpressionPtr> arraySizeByDimension)
    : Statement(KIND),
      token(token),
      name(std::move(name)),
      value(std::move(value)),
      dimension(dimension),
      arraySizeByDimension(std::move(arraySizeByDimension)) {
  height_ = 1 + std::max({HeightOf(this->name.get()), HeightOf(this->value.get()), TallestOf(this->arraySizeByDimension)});
}

inline AssignStatement::AssignStatement(Token token, std::shared_ptr<Identifier> name, ExpressionPtr value,
                                 std::u16string_view assignOperator)
    : Statement(KIND),
      token(token),
      name(std::move(name)),
      value(std::move(value)),
      assignOperator(InternedOperator(assignOperator)) {
  height_ = 1 + std::max(HeightOf(this->name.get()), HeightOf(this->value.get()));
}

inline ReturnStatement::ReturnStatement(Token token, ExpressionPtr returnValue)
    : Statement(KIND), token(token), returnValue(std::move(returnValue)) {
  height_ = 1 + HeightOf(this->returnValue.get());
}

inline BreakStatement::BreakStatement(Token token) : Statement(KIND), token(token) {}

inline ExpressionStatement::ExpressionStatement(Token token, ExpressionPtr expression)
    : Statement(KIND), token(token), expression(std::move(expression)) {
  height_ = 1 + HeightOf(this->expression.get());
}

inline BlockStatement::BlockStatement(Token token, NodeList<StatementPtr> statements)
    : Statement(KIND), token(token), statements(std::move(statements)) {
  height_ = 1 + TallestOf(this->statements);
}

}  // namespace CppInterpreter
