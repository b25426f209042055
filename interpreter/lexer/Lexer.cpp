#include "interpreter/lexer/Lexer.h"

#include <array>
#include <cstdint>

namespace CppInterpreter {

namespace {

// Letters, digits and '_': the units of a word.
constexpr auto WORD_UNITS = [] {
  std::array<bool, 0x80> units{};
  for (int c = 0; c < 0x80; ++c) units[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || (c >= '0' && c <= '9');
  return units;
}();

bool IsWordUnit(char16_t unit) { return unit < 0x80 && WORD_UNITS[unit]; }
constexpr uint64_t BLANK_UNITS = uint64_t{1} << u' ' | uint64_t{1} << u'\t' | uint64_t{1} << u'\n' | uint64_t{1} << u'\r';
bool IsBlankUnit(char16_t unit) { return unit <= u' ' && (BLANK_UNITS >> unit & 1) != 0; }

bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(int c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsIntegerSuffix(int c) { return c == 'u' || c == 'U' || c == 'l' || c == 'L'; }

// One or more capital B, then exactly eight decimal digits.
bool IsByteWord(std::u16string_view word) {
  size_t bs = 0;
  while (bs < word.size() && word[bs] == u'B') ++bs;
  if (bs == 0 || word.size() - bs != 8) return false;
  for (size_t i = bs; i < word.size(); ++i) {
    if (word[i] < u'0' || word[i] > u'9') return false;
  }
  return true;
}

}  // namespace

Lexer::Lexer(std::u16string code, const Tokenizer& tokenizer)
    : text_(std::make_shared<SketchText>(SketchText{std::move(code), {}})),
      code_(text_->code.data()),
      size_(text_->code.size()),
      tokenizer_(&tokenizer) {}

// The text's units are followed by a NUL (a std::u16string's), which is no blank, word or digit
// unit: the scans for those stop at the end of the text without a test of their own. (A NUL within
// the text stops them too, as it should.)

// A word from start; "unsigned" joins the next word with one blank ("unsigned long").
Token Lexer::ReadWordToken(size_t start) {
  size_t at = start;
  while (IsWordUnit(code_[at])) ++at;
  std::u16string_view word(code_ + start, at - start);
  if (word.size() == 8 && word[0] == u'u' && word == u"unsigned") return ReadUnsignedToken(start, at);
  position_ = at;
  TokenType type = word[0] == u'B' && IsByteWord(word) ? TokenType::BYTE : tokenizer_->LookupIdent(word);
  return Token(type, word);
}

// "unsigned" from start to at, joined with the word after it (the next word may be none).
Token Lexer::ReadUnsignedToken(size_t start, size_t at) {
  size_t next = at;
  while (IsBlankUnit(code_[next])) ++next;
  size_t nextEnd = next;
  while (IsWordUnit(code_[nextEnd])) ++nextEnd;
  std::u16string_view word;
  if (next == at + 1 && code_[at] == u' ') {
    word = {code_ + start, nextEnd - start};  // already one blank apart in the text
  } else {
    std::u16string& joined = text_->joined.emplace_back(code_ + start, at - start);
    joined += u' ';
    joined.append(code_ + next, nextEnd - next);
    word = joined;
  }
  position_ = nextEnd;
  return Token(tokenizer_->LookupIdent(word), word);
}

// Decimal digits and points, or 0x/0X and hex digits; then any run of u/U/l/L, which makes the
// number an INTEGER and is not part of the literal.
Token Lexer::ReadNumber(size_t start) {
  size_t at = start;
  TokenType type = TokenType::INTEGER;
  if (code_[at] == u'0' && (code_[at + 1] == u'x' || code_[at + 1] == u'X')) {
    at += 2;
    while (IsHexDigit(code_[at])) ++at;
  } else {
    while (IsDigit(code_[at]) || code_[at] == u'.') {
      if (code_[at] == u'.') type = TokenType::REAL_NUMBER;
      ++at;
    }
  }
  std::u16string_view literal(code_ + start, at - start);
  while (IsIntegerSuffix(code_[at])) {
    type = TokenType::INTEGER;
    ++at;
  }
  position_ = at;
  return Token(type, literal);
}

// Blanks and // comments are skipped; then the token is read by its first unit. The scan runs over
// the units directly: every rule looks at ASCII units only, so a unit at or above 0x80 never ends a
// literal or comment (and, outside them, is an ILLEGAL token of its own).
Token Lexer::NextToken() {
  const char16_t* code = code_;
  size_t at = position_;
  for (;;) {
    while (IsBlankUnit(code[at])) ++at;
    if (code[at] == u'/' && code[at + 1] == u'/') {
      at += 2;
      while (at < size_ && code[at] != u'\n' && code[at] != u'\r') ++at;
      continue;
    }
    break;
  }
  if (at >= size_) {
    position_ = size_;
    return Token(TokenType::EOF_, u"");
  }
  const char16_t unit = code[at];
  const char16_t next = code[at + 1];  // the NUL after the text: no pair ends in one
  auto single = [&](TokenType type) {
    position_ = at + 1;
    return Token(type, std::u16string_view(code + at, 1));
  };
  auto pair = [&](TokenType type) {
    position_ = at + 2;
    return Token(type, std::u16string_view(code + at, 2));
  };
  // The text up to the closing delimiter or the end of the text; there are no escapes.
  auto quoted = [&](TokenType type) {
    size_t end = at + 1;
    while (end < size_ && code[end] != unit) ++end;
    position_ = end < size_ ? end + 1 : size_;
    return Token(type, std::u16string_view(code + at + 1, end - at - 1));
  };
  switch (unit) {
    case u'!': return next == u'=' ? pair(TokenType::NOT_EQ) : single(TokenType::BANG);
    case u'"': return quoted(TokenType::DATATYPE_STRING);
    case u'#': return single(TokenType::SHARP);
    case u'%': return single(TokenType::PERCENTAGE);
    case u'&': return next == u'&' ? pair(TokenType::AND) : single(TokenType::AMPERSAND);
    case u'\'': return quoted(TokenType::DATATYPE_CHAR);
    case u'(': return single(TokenType::LPAREN);
    case u')': return single(TokenType::RPAREN);
    case u'*': return next == u'=' ? pair(TokenType::ASSIGN) : single(TokenType::ASTERISK);
    case u'+':
      if (next == u'+') return pair(TokenType::INCREMENT);
      return next == u'=' ? pair(TokenType::ASSIGN) : single(TokenType::PLUS);
    case u',': return single(TokenType::COMMA);
    case u'-':
      if (next == u'-') return pair(TokenType::DECREMENT);
      return next == u'=' ? pair(TokenType::ASSIGN) : single(TokenType::MINUS);
    case u'.': return single(TokenType::DOT);
    case u'/': return next == u'=' ? pair(TokenType::ASSIGN) : single(TokenType::SLASH);
    case u':': return single(TokenType::COLON);
    case u';': return single(TokenType::SEMICOLON);
    case u'<': return single(TokenType::LT);
    case u'>': return single(TokenType::GT);
    case u'=': return next == u'=' ? pair(TokenType::EQ) : single(TokenType::ASSIGN);
    case u'[': return single(TokenType::LBRACKET);
    case u']': return single(TokenType::RBRACKET);
    case u'{': return single(TokenType::LBRACE);
    case u'}': return single(TokenType::RBRACE);
    case u'|': return next == u'|' ? pair(TokenType::OR) : single(TokenType::VERTICAL_BAR);
    default:
      if (IsDigit(unit)) return ReadNumber(at);
      if (IsLetter(unit)) return ReadWordToken(at);
      return single(TokenType::ILLEGAL);
  }
}

}  // namespace CppInterpreter
