#include "interpreter/lexer/Lexer.h"

#include <array>

namespace CppInterpreter {

namespace {

// Classes of a code unit (Lexer::ClassAt). ASCII units are their own class; the end of the text and
// every unit at or above 0x80 get classes no rule accepts, so a non-ASCII unit never ends a literal
// or comment and never poses as the end of the text.
constexpr int END = -1;

// Letters, digits and '_': the units of a word.
constexpr auto WORD_UNITS = [] {
  std::array<bool, 0x80> units{};
  for (int c = 0; c < 0x80; ++c) units[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || (c >= '0' && c <= '9');
  return units;
}();

bool IsWordUnit(char16_t unit) { return unit < 0x80 && WORD_UNITS[unit]; }
bool IsBlankUnit(char16_t unit) { return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r'; }

bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(int c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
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
      tokenizer_(&tokenizer) {
  ReadChar();
}

// The scans below run over the units directly and then move to where ReadChar would have stopped.
void Lexer::SkipWhiteSpace() {
  if (!IsBlank(current_)) return;
  size_t at = position_;
  while (at < size_ && IsBlankUnit(code_[at])) ++at;
  MoveTo(at);
}

void Lexer::SkipComment() {
  size_t at = position_;
  while (at < size_ && code_[at] != u'\n' && code_[at] != u'\r') ++at;
  if (at > position_ || current_ != END) MoveTo(at);
}

// Starting on the opening delimiter: the text up to the closing one or the end of the text. There
// are no escapes; the caller's final ReadChar steps over the closing delimiter.
std::u16string_view Lexer::ReadQuoted(char16_t delimiter) {
  size_t start = position_ + 1;
  ReadChar();
  while (current_ != delimiter && current_ != END) ReadChar();
  return {code_ + start, position_ - start};
}

std::u16string_view Lexer::ReadWord() {
  size_t start = position_;
  if (!IsLetter(current_) && !IsDigit(current_)) return {code_ + start, 0};
  size_t at = start;
  while (at < size_ && IsWordUnit(code_[at])) ++at;
  MoveTo(at);
  return {code_ + start, at - start};
}

// A word; "unsigned" joins the next word with one blank ("unsigned long").
Token Lexer::ReadIdentifier() {
  std::u16string_view word = ReadWord();
  if (word.size() == 8 && word[0] == u'u' && word == u"unsigned") {
    SkipWhiteSpace();
    std::u16string_view next = ReadWord();
    if (next.data() == word.data() + word.size() + 1 && word.data()[word.size()] == u' ') {
      word = {word.data(), word.size() + 1 + next.size()};  // already one blank apart in the text
    } else {
      std::u16string& joined = text_->joined.emplace_back(word);
      joined += u' ';
      joined += next;
      word = joined;
    }
  }
  TokenType type = word[0] == u'B' && IsByteWord(word) ? TokenType::BYTE : tokenizer_->LookupIdent(word);
  return Token(type, word);
}

// Decimal digits and points, or 0x/0X and hex digits; then any run of u/U/l/L, which makes the
// number an INTEGER and is not part of the literal.
Token Lexer::ReadNumber() {
  size_t start = position_;
  TokenType type = TokenType::INTEGER;
  if (current_ == '0' && (PeekChar() == 'x' || PeekChar() == 'X')) {
    ReadChar();
    ReadChar();
    while (IsHexDigit(current_)) ReadChar();
  } else {
    while (IsDigit(current_) || current_ == '.') {
      if (current_ == '.') type = TokenType::REAL_NUMBER;
      ReadChar();
    }
  }
  std::u16string_view literal(code_ + start, position_ - start);
  while (IsIntegerSuffix(current_)) {
    type = TokenType::INTEGER;
    ReadChar();
  }
  return Token(type, literal);
}

Token Lexer::Single(TokenType type) {
  Token token(type, std::u16string_view(code_ + position_, 1));
  ReadChar();
  return token;
}

// A two-character operator: the current character and the next.
Token Lexer::Pair(TokenType type) {
  Token token(type, std::u16string_view(code_ + position_, 2));
  ReadChar();
  ReadChar();
  return token;
}

Token Lexer::NextToken() {
  for (;;) {
    SkipWhiteSpace();
    if (current_ == '/' && PeekChar() == '/') {
      SkipComment();
      continue;
    }
    return Dispatch();
  }
}

Token Lexer::Dispatch() {
  int next = PeekChar();
  switch (current_) {
    case END: return Token(TokenType::EOF_, u"");
    case '!': return next == '=' ? Pair(TokenType::NOT_EQ) : Single(TokenType::BANG);
    case '"': {
      Token token(TokenType::DATATYPE_STRING, ReadQuoted(u'"'));
      ReadChar();
      return token;
    }
    case '#': return Single(TokenType::SHARP);
    case '%': return Single(TokenType::PERCENTAGE);
    case '&': return next == '&' ? Pair(TokenType::AND) : Single(TokenType::AMPERSAND);
    case '\'': {
      Token token(TokenType::DATATYPE_CHAR, ReadQuoted(u'\''));
      ReadChar();
      return token;
    }
    case '(': return Single(TokenType::LPAREN);
    case ')': return Single(TokenType::RPAREN);
    case '*': return next == '=' ? Pair(TokenType::ASSIGN) : Single(TokenType::ASTERISK);
    case '+':
      if (next == '+') return Pair(TokenType::INCREMENT);
      return next == '=' ? Pair(TokenType::ASSIGN) : Single(TokenType::PLUS);
    case ',': return Single(TokenType::COMMA);
    case '-':
      if (next == '-') return Pair(TokenType::DECREMENT);
      return next == '=' ? Pair(TokenType::ASSIGN) : Single(TokenType::MINUS);
    case '.': return Single(TokenType::DOT);
    case '/': return next == '=' ? Pair(TokenType::ASSIGN) : Single(TokenType::SLASH);
    case ':': return Single(TokenType::COLON);
    case ';': return Single(TokenType::SEMICOLON);
    case '<': return Single(TokenType::LT);
    case '>': return Single(TokenType::GT);
    case '=': return next == '=' ? Pair(TokenType::EQ) : Single(TokenType::ASSIGN);
    case '[': return Single(TokenType::LBRACKET);
    case ']': return Single(TokenType::RBRACKET);
    case '{': return Single(TokenType::LBRACE);
    case '}': return Single(TokenType::RBRACE);
    case '|': return next == '|' ? Pair(TokenType::OR) : Single(TokenType::VERTICAL_BAR);
    default:
      if (IsDigit(current_)) return ReadNumber();
      if (IsLetter(current_)) return ReadIdentifier();
      return Single(TokenType::ILLEGAL);
  }
}

}  // namespace CppInterpreter
