// Scans one sketch text into tokens, one per NextToken call, then EOF forever.
// Characters are classified by code unit; only units below 0x80 belong to the language's alphabet,
// and every other unit is ILLEGAL outside quotes and comments. Token texts view the text, so names,
// strings and characters keep their full code units, and a token costs no allocation. The lexer
// never fails.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

#include "interpreter/lexer/Token.h"
#include "interpreter/lexer/Tokenizer.h"

namespace CppInterpreter {

// The code units a lexer's tokens view: the sketch text, and the few token texts that are not a
// run of it ("unsigned" and the next word joined with one blank). Whoever keeps tokens past the
// lexer keeps this too: the parser's syntax tree does.
struct SketchText {
  std::u16string code;
  std::deque<std::u16string> joined;
};

class Lexer {
 public:
  // Borrows the run's keyword table, which must outlive the lexer.
  Lexer(std::u16string code, const Tokenizer& tokenizer);

  Token NextToken();
  // The text the tokens view.
  const std::shared_ptr<SketchText>& Text() const { return text_; }

 private:
  int ClassAt(size_t index) const {
    if (index >= size_) return -1;
    char16_t unit = code_[index];
    return unit < 0x80 ? unit : 0x80;
  }
  void ReadChar() {
    current_ = ClassAt(readPosition_);
    position_ = readPosition_;
    if (readPosition_ <= size_) ++readPosition_;
  }
  int PeekChar() const { return ClassAt(readPosition_); }
  // Moves to the unit at index (at most the end), as ReadChar calls up to it would.
  void MoveTo(size_t index) {
    position_ = index;
    readPosition_ = index + 1;
    current_ = ClassAt(index);
  }
  void SkipWhiteSpace();
  void SkipComment();
  std::u16string_view ReadQuoted(char16_t delimiter);
  std::u16string_view ReadWord();
  Token ReadIdentifier();
  Token ReadNumber();
  Token Single(TokenType type);
  Token Pair(TokenType type);
  Token Dispatch();

  std::shared_ptr<SketchText> text_;
  const char16_t* code_;
  size_t size_;
  const Tokenizer* tokenizer_;
  size_t position_ = 0;
  size_t readPosition_ = 0;
  int current_ = 0;  // class of the unit at position_: see Lexer.cpp
};

}  // namespace CppInterpreter
