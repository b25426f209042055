// Scans one sketch text into tokens, one per NextToken call, then EOF forever.
// Characters are classified by code unit; only units below 0x80 belong to the language's alphabet,
// and every other unit is ILLEGAL outside quotes and comments. Token texts are cut from the text,
// so names, strings and characters keep their full code units. The lexer never fails.
#pragma once

#include <cstddef>
#include <string>

#include "interpreter/lexer/Token.h"
#include "interpreter/lexer/Tokenizer.h"

namespace CppInterpreter {

class Lexer {
 public:
  // Borrows the run's keyword table, which must outlive the lexer.
  Lexer(std::u16string code, const Tokenizer& tokenizer);

  Token NextToken();

 private:
  void ReadChar();
  int PeekChar() const;
  void SkipWhiteSpace();
  void SkipComment();
  std::u16string ReadQuoted(char16_t delimiter);
  std::u16string ReadWord();
  Token ReadIdentifier();
  Token ReadNumber();
  Token Single(TokenType type);
  Token Pair(TokenType type);
  Token Dispatch();

  std::u16string code_;
  const Tokenizer* tokenizer_;
  size_t position_ = 0;
  size_t readPosition_ = 0;
  int current_ = 0;  // class of the unit at position_: see Lexer.cpp
};

}  // namespace CppInterpreter
