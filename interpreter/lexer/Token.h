// One token of sketch text: its kind and the text it stands for, as UTF-16 code units.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "interpreter/lexer/TokenType.h"

namespace CppInterpreter {

// The text of a token: a view of code units that outlive it. A lexer's tokens view the sketch text,
// which the syntax tree built from them keeps (see SketchText); other tokens view literals or
// strings of the system's own. Packed to 12 bytes so that a token, a common part of every node, is
// 16. Reads as a std::u16string_view and converts to a std::u16string where one is wanted.
#pragma pack(push, 4)
class TokenText {
 public:
  constexpr TokenText() = default;
  constexpr TokenText(std::u16string_view text) : data_(text.data()), size_(static_cast<uint32_t>(text.size())) {}
  constexpr TokenText(const char16_t* text) : TokenText(std::u16string_view(text)) {}

  constexpr std::u16string_view View() const { return {data_, size_}; }
  constexpr operator std::u16string_view() const { return View(); }
  operator std::u16string() const { return std::u16string(data_, size_); }

  constexpr size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr const char16_t* data() const { return data_; }
  constexpr const char16_t* begin() const { return data_; }
  constexpr const char16_t* end() const { return data_ + size_; }
  constexpr char16_t operator[](size_t i) const { return data_[i]; }

  friend constexpr bool operator==(TokenText a, TokenText b) { return a.View() == b.View(); }

 private:
  const char16_t* data_ = u"";
  uint32_t size_ = 0;
};
#pragma pack(pop)

// The text comes first: so laid out, a token is passed and returned in two registers (a packed
// text after the kind would put it in memory).
struct Token {
  TokenText literal;
  TokenType type = TokenType::ILLEGAL;

  constexpr Token() = default;
  constexpr Token(TokenType type, TokenText literal) : literal(literal), type(type) {}

  bool operator==(const Token&) const = default;
};

}  // namespace CppInterpreter
