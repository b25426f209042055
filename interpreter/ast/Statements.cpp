#include "interpreter/ast/Statements.h"

#include <algorithm>

namespace CppInterpreter {

namespace {

template <typename Ptr>
std::u16string Concatenated(const std::vector<Ptr>& nodes) {
  std::u16string text;
  for (const auto& node : nodes) text += StringOf(node.get());
  return text;
}

std::u16string NameOf(const std::shared_ptr<Identifier>& name) { return name ? name->value : std::u16string(); }

}  // namespace

Program::Program(std::vector<StatementPtr> statements) : statements(std::move(statements)) {
  height_ = 1 + TallestOf(this->statements);
}

std::u16string Program::TokenLiteral() const {
  if (statements.empty() || !statements.front()) return u"";
  return statements.front()->TokenLiteral();
}

std::u16string Program::String() const { return Concatenated(statements); }

InitStatement::InitStatement(Token token, std::shared_ptr<Identifier> name, ExpressionPtr value, int32_t dimension,
                             std::vector<ExpressionPtr> arraySizeByDimension)
    : token(std::move(token)),
      name(std::move(name)),
      value(std::move(value)),
      dimension(dimension),
      arraySizeByDimension(std::move(arraySizeByDimension)) {
  height_ = 1 + std::max({HeightOf(this->name.get()), HeightOf(this->value.get()), TallestOf(this->arraySizeByDimension)});
}

// The " = " is written also without a value.
std::u16string InitStatement::String() const {
  return token.literal + u" " + NameOf(name) + u" = " + StringOf(value.get()) + u";";
}

AssignStatement::AssignStatement(Token token, std::shared_ptr<Identifier> name, ExpressionPtr value,
                                 std::u16string assignOperator)
    : token(std::move(token)), name(std::move(name)), value(std::move(value)), assignOperator(std::move(assignOperator)) {
  height_ = 1 + std::max(HeightOf(this->name.get()), HeightOf(this->value.get()));
}

// Prints " = " whatever the operator: x += 2 prints as "x x = 2;".
std::u16string AssignStatement::String() const {
  return token.literal + u" " + NameOf(name) + u" = " + StringOf(value.get()) + u";";
}

ReturnStatement::ReturnStatement(Token token, ExpressionPtr returnValue)
    : token(std::move(token)), returnValue(std::move(returnValue)) {
  height_ = 1 + HeightOf(this->returnValue.get());
}

std::u16string ReturnStatement::String() const { return token.literal + u" " + StringOf(returnValue.get()) + u";"; }

BreakStatement::BreakStatement(Token token) : token(std::move(token)) {}

std::u16string BreakStatement::String() const { return token.literal + u";"; }

ExpressionStatement::ExpressionStatement(Token token, ExpressionPtr expression)
    : token(std::move(token)), expression(std::move(expression)) {
  height_ = 1 + HeightOf(this->expression.get());
}

std::u16string ExpressionStatement::String() const { return StringOf(expression.get()); }

BlockStatement::BlockStatement(Token token, std::vector<StatementPtr> statements)
    : token(std::move(token)), statements(std::move(statements)) {
  height_ = 1 + TallestOf(this->statements);
}

std::u16string BlockStatement::String() const { return Concatenated(statements); }

}  // namespace CppInterpreter
