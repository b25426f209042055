/*
 * Builds the program root and writes the printed form of statements. A parent appends its own
 * tokens to the shared Printer and passes children to PrintOf in source order, so output depends
 * on call order alone. Statement lists are joined without separators: a name followed by a break
 * prints as "abreak;".
 */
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
  // Reads the member, not the parameter of the same name, which has already been moved from. An
  // empty program gets height 1.
  height_ = 1 + TallestOf(this->statements);
}

std::u16string Program::TokenLiteral() const {
  // A null first statement is treated like an empty program.
  if (statements.empty() || !statements.front()) return u"";
  return statements.front()->TokenLiteral();
}

void Program::Print(Printer& out) const { PrintAll(statements, out); }

void InitStatement::Print(Printer& out) const { PrintDeclaration(token.literal, name.get(), value.get(), out); }

// Prints " = " whatever the operator: x += 2 prints as "x x = 2;".
void AssignStatement::Print(Printer& out) const {
  PrintDeclaration(token.literal, name.get(), value.get(), out);
}

void ReturnStatement::Print(Printer& out) const {
  out += token.literal;
  out += u' ';
  PrintOf(returnValue.get(), out);
  out += u';';
}

void BreakStatement::Print(Printer& out) const {
  out += token.literal;
  out += u';';
}

void ExpressionStatement::Print(Printer& out) const { PrintOf(expression.get(), out); }

void BlockStatement::Print(Printer& out) const { PrintAll(statements, out); }

}  // namespace CppInterpreter
