#include "interpreter/ast/Statements.h"

#include <algorithm>

namespace CppInterpreter {

namespace {

template <typename List>
void PrintAll(const List& nodes, Printer& out) {
  for (const auto& node : nodes) PrintOf(node.get(), out);
}

// "type name = value;": the " = " is written also without a value.
void PrintDeclaration(TokenText type, const Identifier* name, const Node* value, Printer& out) {
  out += type;
  out += u' ';
  if (name) out += name->value;
  out += u" = ";
  PrintOf(value, out);
  out += u';';
}

}  // namespace

Program::Program(std::vector<StatementPtr> statements) : Node(KIND), statements(std::move(statements)) {
  height_ = 1 + TallestOf(this->statements);
}

std::u16string Program::TokenLiteral() const {
  if (statements.empty() || !statements.front()) return u"";
  return statements.front()->TokenLiteral();
}

void Program::Print(Printer& out) const { PrintAll(statements, out); }

InitStatement::InitStatement(Token token, std::shared_ptr<Identifier> name, ExpressionPtr value, int32_t dimension,
                             NodeList<ExpressionPtr> arraySizeByDimension)
    : Statement(KIND),
      token(token),
      name(std::move(name)),
      value(std::move(value)),
      dimension(dimension),
      arraySizeByDimension(std::move(arraySizeByDimension)) {
  height_ = 1 + std::max({HeightOf(this->name.get()), HeightOf(this->value.get()), TallestOf(this->arraySizeByDimension)});
}

void InitStatement::Print(Printer& out) const { PrintDeclaration(token.literal, name.get(), value.get(), out); }

AssignStatement::AssignStatement(Token token, std::shared_ptr<Identifier> name, ExpressionPtr value,
                                 std::u16string_view assignOperator)
    : Statement(KIND),
      token(token),
      name(std::move(name)),
      value(std::move(value)),
      assignOperator(InternedOperator(assignOperator)) {
  height_ = 1 + std::max(HeightOf(this->name.get()), HeightOf(this->value.get()));
}

// Prints " = " whatever the operator: x += 2 prints as "x x = 2;".
void AssignStatement::Print(Printer& out) const {
  PrintDeclaration(token.literal, name.get(), value.get(), out);
}

ReturnStatement::ReturnStatement(Token token, ExpressionPtr returnValue)
    : Statement(KIND), token(token), returnValue(std::move(returnValue)) {
  height_ = 1 + HeightOf(this->returnValue.get());
}

void ReturnStatement::Print(Printer& out) const {
  out += token.literal;
  out += u' ';
  PrintOf(returnValue.get(), out);
  out += u';';
}

BreakStatement::BreakStatement(Token token) : Statement(KIND), token(token) {}

void BreakStatement::Print(Printer& out) const {
  out += token.literal;
  out += u';';
}

ExpressionStatement::ExpressionStatement(Token token, ExpressionPtr expression)
    : Statement(KIND), token(token), expression(std::move(expression)) {
  height_ = 1 + HeightOf(this->expression.get());
}

void ExpressionStatement::Print(Printer& out) const { PrintOf(expression.get(), out); }

BlockStatement::BlockStatement(Token token, NodeList<StatementPtr> statements)
    : Statement(KIND), token(token), statements(std::move(statements)) {
  height_ = 1 + TallestOf(this->statements);
}

void BlockStatement::Print(Printer& out) const { PrintAll(statements, out); }

}  // namespace CppInterpreter
