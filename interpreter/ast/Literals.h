// The literal nodes. All have a token and a value, and both TokenLiteral and String give the
// token's literal: the number or text as it stood in the sketch (0x27 prints as 0x27).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "interpreter/ast/Node.h"
#include "interpreter/lexer/Token.h"

namespace CppInterpreter {

// The shape every literal kind shares. The value is declared before the token so that a value of
// three bytes or less fits in the padding after the node header: literals are common nodes.
template <NodeKind K, typename Value>
class Literal : public Expression {
 public:
  static constexpr NodeKind KIND = K;
  Literal(Token token, Value value) : Expression(KIND), value(std::move(value)), token(token) {}
  std::u16string TokenLiteral() const { return token.literal; }
  void Print(Printer& out) const { out += token.literal; }

  Value value;
  Token token;
};

using IntLiteral = Literal<NodeKind::INT_LITERAL, int32_t>;
using LongLiteral = Literal<NodeKind::LONG_LITERAL, int64_t>;
using UnsignedLongLiteral = Literal<NodeKind::UNSIGNED_LONG_LITERAL, uint64_t>;
using FloatLiteral = Literal<NodeKind::FLOAT_LITERAL, float>;
using DoubleLiteral = Literal<NodeKind::DOUBLE_LITERAL, double>;
using ByteLiteral = Literal<NodeKind::BYTE_LITERAL, uint8_t>;
using CharacterLiteral = Literal<NodeKind::CHARACTER_LITERAL, char16_t>;
using StringLiteral = Literal<NodeKind::STRING_LITERAL, std::u16string>;

}  // namespace CppInterpreter
