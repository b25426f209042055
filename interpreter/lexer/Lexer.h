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
  Token ReadWordToken(size_t start);
  [[gnu::noinline]] Token ReadUnsignedToken(size_t start, size_t at);
  Token ReadNumber(size_t start);

  std::shared_ptr<SketchText> text_;
  const char16_t* code_;
  size_t size_;
  const Tokenizer* tokenizer_;
  size_t position_ = 0;  // where the next token's scan starts; at most size_
};

}  // namespace CppInterpreter
