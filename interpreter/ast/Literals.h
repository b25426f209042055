// The literal nodes. All have a token and a value, and both TokenLiteral and String give the
// token's literal: the number or text as it stood in the sketch (0x27 prints as 0x27).
#pragma once

#include <cstdint>

#include "interpreter/ast/Node.h"
#include "interpreter/lexer/Token.h"

namespace CppInterpreter {

// The shared printing of the literal kinds.
class LiteralExpression : public Expression {
 public:
  explicit LiteralExpression(Token token) : token(std::move(token)) {}
  std::u16string TokenLiteral() const override { return token.literal; }
  std::u16string String() const override { return token.literal; }

  Token token;
};

class IntLiteral : public LiteralExpression {
 public:
  static constexpr NodeKind KIND = NodeKind::INT_LITERAL;
  IntLiteral(Token token, int32_t value) : LiteralExpression(std::move(token)), value(value) {}
  NodeKind Kind() const override { return KIND; }
  int32_t value;
};

class LongLiteral : public LiteralExpression {
 public:
  static constexpr NodeKind KIND = NodeKind::LONG_LITERAL;
  LongLiteral(Token token, int64_t value) : LiteralExpression(std::move(token)), value(value) {}
  NodeKind Kind() const override { return KIND; }
  int64_t value;
};

class UnsignedLongLiteral : public LiteralExpression {
 public:
  static constexpr NodeKind KIND = NodeKind::UNSIGNED_LONG_LITERAL;
  UnsignedLongLiteral(Token token, uint64_t value) : LiteralExpression(std::move(token)), value(value) {}
  NodeKind Kind() const override { return KIND; }
  uint64_t value;
};

class FloatLiteral : public LiteralExpression {
 public:
  static constexpr NodeKind KIND = NodeKind::FLOAT_LITERAL;
  FloatLiteral(Token token, float value) : LiteralExpression(std::move(token)), value(value) {}
  NodeKind Kind() const override { return KIND; }
  float value;
};

class DoubleLiteral : public LiteralExpression {
 public:
  static constexpr NodeKind KIND = NodeKind::DOUBLE_LITERAL;
  DoubleLiteral(Token token, double value) : LiteralExpression(std::move(token)), value(value) {}
  NodeKind Kind() const override { return KIND; }
  double value;
};

class ByteLiteral : public LiteralExpression {
 public:
  static constexpr NodeKind KIND = NodeKind::BYTE_LITERAL;
  ByteLiteral(Token token, uint8_t value) : LiteralExpression(std::move(token)), value(value) {}
  NodeKind Kind() const override { return KIND; }
  uint8_t value;
};

class CharacterLiteral : public LiteralExpression {
 public:
  static constexpr NodeKind KIND = NodeKind::CHARACTER_LITERAL;
  CharacterLiteral(Token token, char16_t value) : LiteralExpression(std::move(token)), value(value) {}
  NodeKind Kind() const override { return KIND; }
  char16_t value;
};

class StringLiteral : public LiteralExpression {
 public:
  static constexpr NodeKind KIND = NodeKind::STRING_LITERAL;
  StringLiteral(Token token, std::u16string value) : LiteralExpression(std::move(token)), value(std::move(value)) {}
  NodeKind Kind() const override { return KIND; }
  std::u16string value;
};

}  // namespace CppInterpreter
