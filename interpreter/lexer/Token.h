// One token of sketch text: its kind and the text it stands for, as UTF-16 code units.
#pragma once

#include <string>

#include "interpreter/lexer/TokenType.h"

namespace CppInterpreter {

struct Token {
  TokenType type = TokenType::ILLEGAL;
  std::u16string literal;

  Token() = default;
  Token(TokenType type, std::u16string literal) : type(type), literal(std::move(literal)) {}

  bool operator==(const Token&) const = default;
};

}  // namespace CppInterpreter
