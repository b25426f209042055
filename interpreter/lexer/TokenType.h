// The kinds of token of the sketch language, numbered as parser messages and stored programs expect.
// Members print by name (ToString) in parse errors, so the names are part of the system's output.
#pragma once

#include <cstdint>
#include <string_view>

namespace CppInterpreter {

enum class TokenType : int32_t {
  ILLEGAL = 0,
  EOF_ = 1,  // prints as "EOF"; the bare name is a C library macro
  SHORT = 2,
  INT = 3,
  LONG = 4,
  UCHAR = 5,
  USHORT = 6,
  UINT = 7,
  ULONG = 8,
  CHAR = 9,
  FLOAT = 10,
  DOUBLE = 11,
  BOOL = 12,
  STRING = 13,
  VOID = 14,
  CLASS = 15,
  ASSIGN = 16,
  PLUS = 17,
  MINUS = 18,
  BANG = 19,
  ASTERISK = 20,
  SLASH = 21,
  PERCENTAGE = 22,
  LT = 23,
  GT = 24,
  EQ = 25,
  NOT_EQ = 26,
  INCREMENT = 27,
  DECREMENT = 28,
  DOT = 29,
  AMPERSAND = 30,
  VERTICAL_BAR = 31,
  AND = 32,
  OR = 33,
  COMMA = 34,
  SEMICOLON = 35,
  COLON = 36,
  LPAREN = 37,
  RPAREN = 38,
  LBRACE = 39,
  RBRACE = 40,
  LBRACKET = 41,
  RBRACKET = 42,
  SHARP = 43,
  IDENT = 44,
  CONST = 45,
  DEFINE = 46,
  INTEGER = 47,
  BYTE = 48,
  DATATYPE_STRING = 49,
  DATATYPE_CHAR = 50,
  REAL_NUMBER = 51,
  DATATYPE_CLASS = 52,
  TRUE = 53,
  FALSE = 54,
  IF = 55,
  ELSE = 56,
  RETURN = 57,
  BREAK = 58,
  FOR = 59,
  WHILE = 60,
  INCLUDE = 61,
  PROGMEM = 62,
  SWITCH = 63,
  CASE = 64,
  PGM_READ_WORD_NEAR = 65,
  DEFAULT = 66,
};

inline constexpr int32_t TOKEN_TYPE_COUNT = 67;

// The member name, e.g. "RPAREN"; "EOF" for EOF_.
std::string_view ToString(TokenType type);

}  // namespace CppInterpreter
