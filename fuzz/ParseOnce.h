// One fuzz input through the sketch front end: decode, lex to the end, parse with the header-name
// linker, and print the tree. Shared by the libFuzzer target and the fuzz smoke test.
#pragma once

#include <string_view>

#include "interpreter/lexer/Utf16.h"
#include "interpreter/parser/HeaderNameLinker.h"
#include "interpreter/parser/Parser.h"

namespace kivo_fuzz {

// Returns the number of tokens, so that callers can keep the work from being optimised away.
inline size_t ParseOnce(std::string_view bytes) {
  using namespace CppInterpreter;
  std::u16string text = ToUtf16(bytes);
  Tokenizer tokenizer;
  size_t tokens = 0;
  Lexer lexer(text, tokenizer);
  while (lexer.NextToken().type != TokenType::EOF_) ++tokens;
  HeaderNameLinker linker(tokenizer);
  Parser parser(Lexer(text, tokenizer), &linker);
  try {
    Program program(parser.ParseProgram());
    tokens += ToUtf8(program.String()).size() + program.TokenLiteral().size();
  } catch (const std::exception&) {
    // An abandoned parse is a valid outcome.
  }
  return tokens + parser.Errors().size();
}

}  // namespace kivo_fuzz
