/*
 * Turns a token kind into its printed name by using the kind's number as an index into a fixed
 * table.
 */
#include "interpreter/lexer/TokenType.h"

#include <array>

namespace CppInterpreter {

namespace {

// The order must follow the enum's numbers, as nothing else ties a name to its kind: RPAREN is 38
// and its name sits at index 38. A missing entry would still compile, shifting the later names and
// leaving the last one empty.
constexpr std::array<std::string_view, TOKEN_TYPE_COUNT> NAMES = {
    "ILLEGAL",
    "EOF",
    "SHORT",
    "INT",
    "LONG",
    "UCHAR",
    "USHORT",
    "UINT",
    "ULONG",
    "CHAR",
    "FLOAT",
    "DOUBLE",
    "BOOL",
    "STRING",
    "VOID",
    "CLASS",
    "ASSIGN",
    "PLUS",
    "MINUS",
    "BANG",
    "ASTERISK",
    "SLASH",
    "PERCENTAGE",
    "LT",
    "GT",
    "EQ",
    "NOT_EQ",
    "INCREMENT",
    "DECREMENT",
    "DOT",
    "AMPERSAND",
    "VERTICAL_BAR",
    "AND",
    "OR",
    "COMMA",
    "SEMICOLON",
    "COLON",
    "LPAREN",
    "RPAREN",
    "LBRACE",
    "RBRACE",
    "LBRACKET",
    "RBRACKET",
    "SHARP",
    "IDENT",
    "CONST",
    "DEFINE",
    "INTEGER",
    "BYTE",
    "DATATYPE_STRING",
    "DATATYPE_CHAR",
    "REAL_NUMBER",
    "DATATYPE_CLASS",
    "TRUE",
    "FALSE",
    "IF",
    "ELSE",
    "RETURN",
    "BREAK",
    "FOR",
    "WHILE",
    "INCLUDE",
    "PROGMEM",
    "SWITCH",
    "CASE",
    "PGM_READ_WORD_NEAR",
    "DEFAULT",
};

}  // namespace

std::string_view ToString(TokenType type) {
  auto index = static_cast<int32_t>(type);
  // An enum with a fixed underlying type can hold any int32_t, so the range is tested before
  // indexing.
  if (index < 0 || index >= TOKEN_TYPE_COUNT) return "UNKNOWN";
  return NAMES[static_cast<size_t>(index)];
}

}  // namespace CppInterpreter
