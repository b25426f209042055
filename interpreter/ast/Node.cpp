// The dispatch of Node's operations on the kind of node.
#include "interpreter/ast/Node.h"

#include "interpreter/ast/Ast.h"

namespace CppInterpreter {

namespace {

// Calls visit with the node as its concrete kind.
template <typename Visit>
[[gnu::always_inline]] inline decltype(auto) Dispatch(const Node& node, Visit&& visit) {
  // There is no default case, so compilers that check enum switches can report a kind added
  // without a case. All visits must return the same type, since the return type is deduced from
  // them.
  switch (node.Kind()) {
    case NodeKind::PROGRAM: return visit(As<Program>(node));
    case NodeKind::INIT_STATEMENT: return visit(As<InitStatement>(node));
    case NodeKind::ASSIGN_STATEMENT: return visit(As<AssignStatement>(node));
    case NodeKind::RETURN_STATEMENT: return visit(As<ReturnStatement>(node));
    case NodeKind::BREAK_STATEMENT: return visit(As<BreakStatement>(node));
    case NodeKind::EXPRESSION_STATEMENT: return visit(As<ExpressionStatement>(node));
    case NodeKind::BLOCK_STATEMENT: return visit(As<BlockStatement>(node));
    case NodeKind::IDENTIFIER: return visit(As<Identifier>(node));
    case NodeKind::BOOLEAN_EXPRESSION: return visit(As<BooleanExpression>(node));
    case NodeKind::PREFIX_EXPRESSION: return visit(As<PrefixExpression>(node));
    case NodeKind::INFIX_EXPRESSION: return visit(As<InfixExpression>(node));
    case NodeKind::POSTFIX_EXPRESSION: return visit(As<PostfixExpression>(node));
    case NodeKind::IF_EXPRESSION: return visit(As<IfExpression>(node));
    case NodeKind::SWITCH_EXPRESSION: return visit(As<SwitchExpression>(node));
    case NodeKind::ITERATION_EXPRESSION: return visit(As<IterationExpression>(node));
    case NodeKind::FUNCTION_LITERAL_EXPRESSION: return visit(As<FunctionLiteralExpression>(node));
    case NodeKind::CALL_EXPRESSION: return visit(As<CallExpression>(node));
    case NodeKind::ARRAY_LITERAL: return visit(As<ArrayLiteral>(node));
    case NodeKind::INDEX_EXPRESSION: return visit(As<IndexExpression>(node));
    case NodeKind::HASH_LITERAL: return visit(As<HashLiteral>(node));
    case NodeKind::INT_LITERAL: return visit(As<IntLiteral>(node));
    case NodeKind::LONG_LITERAL: return visit(As<LongLiteral>(node));
    case NodeKind::UNSIGNED_LONG_LITERAL: return visit(As<UnsignedLongLiteral>(node));
    case NodeKind::FLOAT_LITERAL: return visit(As<FloatLiteral>(node));
    case NodeKind::DOUBLE_LITERAL: return visit(As<DoubleLiteral>(node));
    case NodeKind::BYTE_LITERAL: return visit(As<ByteLiteral>(node));
    case NodeKind::CHARACTER_LITERAL: return visit(As<CharacterLiteral>(node));
    case NodeKind::STRING_LITERAL: break;
  }
  // String literals are handled after the switch so that every path returns a value.
  return visit(As<StringLiteral>(node));
}

}  // namespace

std::u16string Node::TokenLiteral() const {
  // The call resolves to the concrete class's own TokenLiteral, which hides this one. A node class
  // without its own would find Node's again and recurse without end.
  return Dispatch(*this, [](const auto& node) { return node.TokenLiteral(); });
}

std::u16string Node::String() const {
  std::u16string out;
  Print(out);
  return out;
}

void Node::Print(std::u16string& out) const {
  Printer printer(out);
  Print(printer);
  // Text may still be waiting in the printer, so without this flush the caller's string could lack
  // its end. String relies on it, as it returns the text straight afterwards.
  printer.Flush();
}

void Node::Print(Printer& out) const {
  // As with TokenLiteral, each concrete kind needs its own Print taking a Printer, or this call
  // would come back here.
  Dispatch(*this, [&out](const auto& node) { node.Print(out); });
}

// Node's destructor is protected and not virtual, so destruction has to go through the concrete
// type. This only runs the destructor, which releases the node's pointers to its children; the
// memory stays with whoever provided it. Call it once per node, and don't touch the node
// afterwards.
void DestroyNode(Node* node) {
  Dispatch(*node, [](const auto& concrete) {
    using T = std::remove_cvref_t<decltype(concrete)>;
    // Dispatch hands out const references, but the node arrived through a non-const pointer, so
    // casting the const away is allowed.
    const_cast<T&>(concrete).~T();
  });
}

}  // namespace CppInterpreter
