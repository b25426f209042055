#include "interpreter/parser/Parser.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>

#include "interpreter/lexer/Utf16.h"
#include "platform/core/log/Log.h"

namespace CppInterpreter {

namespace {

std::string Name(TokenType type) { return std::string(ToString(type)); }

// Reads all of text as a number of type T; false unless every character belongs to it.
template <typename T>
bool ReadWhole(std::string_view text, T& value, int base = 10) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, value, base);
  return result.ec == std::errc() && result.ptr == end;
}

template <typename T>
bool ReadWholeReal(std::string_view text, T& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  return result.ec == std::errc() && result.ptr == end;
}

// A number token's text in narrow characters: the lexer makes numbers of ASCII units only, so a
// short one is copied unit by unit into a buffer on the stack, a long one converted into spill.
template <size_t N>
std::string_view Narrow(TokenText literal, char (&buffer)[N], std::string& spill) {
  if (literal.size() > N) {
    spill = ToUtf8(literal);
    return spill;
  }
  for (size_t i = 0; i < literal.size(); ++i) buffer[i] = static_cast<char>(literal[i]);
  return {buffer, literal.size()};
}

}  // namespace

Parser::Parser(Lexer lexer, LibraryLinker* linker)
    : lexer_(std::move(lexer)), linker_(linker), arena_(std::make_shared<NodeArena>(lexer_.Text())) {
  NextToken();
  NextToken();
}

bool Parser::ExpectPeek(TokenType type) {
  if (IsPeekToken(type)) {
    NextToken();
    return true;
  }
  PeekError(type);
  return false;
}

namespace {

PRECEDENCES PrecedenceOf(TokenType type) {
  switch (type) {
    case TokenType::OR: return PRECEDENCES::LOGICAL_OR;
    case TokenType::AND: return PRECEDENCES::LOGICAL_AND;
    case TokenType::EQ:
    case TokenType::NOT_EQ: return PRECEDENCES::EQUALS;
    case TokenType::LT:
    case TokenType::GT: return PRECEDENCES::LESS_GREATER;
    case TokenType::PLUS:
    case TokenType::MINUS: return PRECEDENCES::SUM;
    case TokenType::ASTERISK:
    case TokenType::SLASH:
    case TokenType::PERCENTAGE: return PRECEDENCES::PRODUCT;
    case TokenType::LPAREN:
    case TokenType::DOT:
    case TokenType::INCREMENT:
    case TokenType::DECREMENT: return PRECEDENCES::CALL;
    case TokenType::LBRACKET: return PRECEDENCES::INDEX;
    default: return PRECEDENCES::LOWEST;
  }
}

}  // namespace

PRECEDENCES Parser::PeekPrecedence() const { return PrecedenceOf(peekToken_.type); }
PRECEDENCES Parser::CurPrecedence() const { return PrecedenceOf(currentToken_.type); }

void Parser::PeekError(TokenType expected) {
  std::string message = "expected next token to be " + Name(expected) + ", got " + Name(peekToken_.type) + "+(" +
                        ToUtf8(peekToken_.literal) + ") insted, current token = " + ToUtf8(currentToken_.literal);
  engine::Log::Error(message);
  RecordError(std::move(message));
}

void Parser::NoPrefixParseFnError(TokenType type) {
  RecordError("no prefix parse function for " + Name(type) + " found, next token is " +
                    ToUtf8(peekToken_.literal));
}

void Parser::RecordError(std::string message) {
  if (errors_.size() >= MAX_RECORDED_ERRORS) throw ParseFailure("too many errors");
  errors_.push_back(std::move(message));
}

void Parser::TooHigh() {
  throw ParseFailure("the text nests deeper than " + std::to_string(MAX_TREE_HEIGHT) + " levels");
}

// expression: prefix { infix } while the next operator binds more tightly than `precedence`.
// A control structure ends at its closing brace: what follows starts a new statement. The rules
// are chosen by a switch on the token, so that the small ones are read in place.
ExpressionPtr Parser::ParseExpression(PRECEDENCES precedence) {
  DepthGuard guard(*this);
  ExpressionPtr left;
  switch (currentToken_.type) {
    case TokenType::IDENT:
    case TokenType::CLASS: left = ParseIdentifier(); break;
    case TokenType::INTEGER: left = ParseIntegerLiteral(); break;
    case TokenType::REAL_NUMBER: left = ParseRealNumberLiteral(); break;
    case TokenType::DATATYPE_CHAR: left = ParseCharacterLiteral(); break;
    case TokenType::BYTE: left = ParseByteLiteral(); break;
    case TokenType::DATATYPE_STRING: left = ParseStringLiteral(); break;
    case TokenType::BANG:
    case TokenType::MINUS:
    case TokenType::INCREMENT:
    case TokenType::DECREMENT: left = ParsePrefixExpression(); break;
    case TokenType::TRUE:
    case TokenType::FALSE: left = ParseBooleanExpression(); break;
    case TokenType::LPAREN: left = ParseGroupedExpression(); break;
    case TokenType::IF: return ControlStructure(ParseIfExpression());
    case TokenType::SWITCH: return ControlStructure(ParseSwitchExpression());
    case TokenType::FOR: return ControlStructure(ParseForExpression());
    case TokenType::WHILE: return ControlStructure(ParseWhileExpression());
    case TokenType::LBRACKET: left = ParseArrayLiteral(); break;
    case TokenType::LBRACE: left = ParseLbraceLiteral(); break;
    case TokenType::PGM_READ_WORD_NEAR: left = ParsePgmReadWordNearExpression(); break;
    default: NoPrefixParseFnError(currentToken_.type); return nullptr;
  }
  // Every token that binds more tightly than LOWEST has an infix rule.
  while (!IsPeekToken(TokenType::SEMICOLON) && precedence < PeekPrecedence()) {
    const TokenType type = peekToken_.type;
    NextToken();
    switch (type) {
      case TokenType::INCREMENT:
      case TokenType::DECREMENT: left = ParsePostfixExpression(std::move(left)); break;
      case TokenType::LPAREN: left = ParseCallExpression(std::move(left)); break;
      case TokenType::LBRACKET: left = ParseIndexExpression(std::move(left)); break;
      default: left = ParseInfixExpression(std::move(left)); break;
    }
    CheckHeight(left.get());
  }
  CheckHeight(left.get());
  return left;
}

// list: [ expression { "," expression } ] end
std::optional<NodeList<ExpressionPtr>> Parser::ParseExpressionList(TokenType end) {
  TokenType first = peekToken_.type;
  NextToken();
  if (first == end) return NodeList<ExpressionPtr>();
  const size_t mark = expressionScratch_.size();
  for (;;) {
    expressionScratch_.push_back(ParseExpression(PRECEDENCES::LOWEST).get());
    if (IsPeekToken(TokenType::COMMA)) {
      NextToken();
      NextToken();
      continue;
    }
    if (ExpectPeek(end)) return TakeFrom(expressionScratch_, mark);
    expressionScratch_.resize(mark);
    return std::nullopt;
  }
}

ExpressionPtr Parser::ParseIdentifier() {
  return Make<Identifier>(currentToken_, currentToken_.literal, false);
}

// integer: decimal, or 0x with at most eight hex digits read as a 32-bit value; the narrowest of
// int, long and unsigned long that holds it.
ExpressionPtr Parser::ParseIntegerLiteral() {
  // Most literals are a few decimal digits: nine always fit an int.
  TokenText literal = currentToken_.literal;
  if (!literal.empty() && literal.size() <= 9) {
    int32_t value = 0;
    size_t digits = 0;
    for (; digits < literal.size() && literal[digits] >= u'0' && literal[digits] <= u'9'; ++digits) {
      value = value * 10 + (literal[digits] - u'0');
    }
    if (digits == literal.size()) return Make<IntLiteral>(currentToken_, value);
  }
  return ParseOtherIntegerLiteral();
}

// The rest: hex, longer and out-of-range literals.
ExpressionPtr Parser::ParseOtherIntegerLiteral() {
  char buffer[32];
  std::string spill;
  std::string_view text = Narrow(currentToken_.literal, buffer, spill);
  auto failed = [&] {
    RecordError("could not parse " + std::string(text) + " as integer");
    return nullptr;
  };
  int32_t asInt = 0;
  if (text.find_first_of("xX") != std::string_view::npos) {
    std::string_view digits = text.size() > 2 ? text.substr(2) : std::string_view();
    uint32_t bits = 0;
    if (digits.size() > 8 || !ReadWhole(digits, bits, 16)) return failed();
    return Make<IntLiteral>(currentToken_, static_cast<int32_t>(bits));
  }
  if (ReadWhole(text, asInt)) return Make<IntLiteral>(currentToken_, asInt);
  int64_t asLong = 0;
  if (ReadWhole(text, asLong)) return Make<LongLiteral>(currentToken_, asLong);
  uint64_t asUnsignedLong = 0;
  if (ReadWhole(text, asUnsignedLong)) return Make<UnsignedLongLiteral>(currentToken_, asUnsignedLong);
  return failed();
}

// real: a float when the text fits a float, else a double.
ExpressionPtr Parser::ParseRealNumberLiteral() {
  char buffer[32];
  std::string spill;
  std::string_view text = Narrow(currentToken_.literal, buffer, spill);
  float asFloat = 0;
  if (ReadWholeReal(text, asFloat)) return Make<FloatLiteral>(currentToken_, asFloat);
  double asDouble = 0;
  if (ReadWholeReal(text, asDouble)) return Make<DoubleLiteral>(currentToken_, asDouble);
  RecordError("could not parse " + std::string(text) + " as realNumber");
  return nullptr;
}

// character: one of the escapes \r \v \t \n \b \a \f \0, or any single unit (a lone backslash too).
ExpressionPtr Parser::ParseCharacterLiteral() {
  TokenText text = currentToken_.literal;
  if (text.size() == 2 && text[0] == u'\\') {
    static constexpr std::pair<char16_t, char16_t> ESCAPES[] = {{u'r', 13}, {u'v', 11}, {u't', 9}, {u'n', 10},
                                                                 {u'b', 8},  {u'a', 7},  {u'f', 12}, {u'0', 0}};
    for (auto [letter, code] : ESCAPES) {
      if (text[1] == letter) return Make<CharacterLiteral>(currentToken_, code);
    }
  }
  if (text.size() == 1) return Make<CharacterLiteral>(currentToken_, text[0]);
  RecordError("cannot parse " + ToUtf8(text) + " to char");
  return nullptr;
}

// byte: the B-prefixed word without its Bs, read in base 2. Other digits abandon the parse.
ExpressionPtr Parser::ParseByteLiteral() {
  std::string digits;
  for (char16_t unit : currentToken_.literal) {
    if (unit != u'B') digits += static_cast<char>(unit);
  }
  uint8_t value = 0;
  if (!ReadWhole(digits, value, 2)) {
    throw ParseFailure("cannot read " + ToUtf8(currentToken_.literal) + " as a binary byte");
  }
  return Make<ByteLiteral>(currentToken_, value);
}

ExpressionPtr Parser::ParseStringLiteral() {
  return Make<StringLiteral>(currentToken_, currentToken_.literal);
}

// prefix: ( "!" | "-" | "++" | "--" ) expression at PREFIX strength
ExpressionPtr Parser::ParsePrefixExpression() {
  Token token = currentToken_;
  NextToken();
  ExpressionPtr right = ParseExpression(PRECEDENCES::PREFIX);
  return Make<PrefixExpression>(token, token.literal, std::move(right));
}

ExpressionPtr Parser::ParseBooleanExpression() {
  return Make<BooleanExpression>(currentToken_, IsCurrentToken(TokenType::TRUE));
}

// group: "(" expression ")"
ExpressionPtr Parser::ParseGroupedExpression() {
  NextToken();
  ExpressionPtr inner = ParseExpression(PRECEDENCES::LOWEST);
  if (!ExpectPeek(TokenType::RPAREN)) return nullptr;
  return inner;
}

// array: "[" list "]". A malformed list abandons the parse.
ExpressionPtr Parser::ParseArrayLiteral() {
  Token token = currentToken_;
  auto elements = ParseExpressionList(TokenType::RBRACKET);
  if (!elements) throw ParseFailure("malformed list after " + ToUtf8(token.literal));
  return Make<ArrayLiteral>(token, std::move(*elements));
}

// initialiser: "{" [ operand { "," operand } [ "," ] ] "}", each operand at INDEX strength.
ExpressionPtr Parser::ParseLbraceLiteral() {
  Token token = currentToken_;
  const size_t mark = expressionScratch_.size();
  while (!IsPeekToken(TokenType::RBRACE)) {
    NextToken();
    expressionScratch_.push_back(ParseExpression(PRECEDENCES::INDEX).get());
    if (IsPeekToken(TokenType::RBRACE)) break;
    if (!ExpectPeek(TokenType::COMMA)) {
      expressionScratch_.resize(mark);
      return nullptr;
    }
  }
  NodeList<ExpressionPtr> elements = TakeFrom(expressionScratch_, mark);
  if (!ExpectPeek(TokenType::RBRACE)) return nullptr;
  return Make<ArrayLiteral>(token, std::move(elements));
}

// pgm_read_word_near "(" "&" operand ")": reads the operand itself.
ExpressionPtr Parser::ParsePgmReadWordNearExpression() {
  if (!ExpectPeek(TokenType::LPAREN) || !ExpectPeek(TokenType::AMPERSAND)) return nullptr;
  NextToken();
  ExpressionPtr operand = ParseExpression(PRECEDENCES::PREFIX);
  if (IsPeekToken(TokenType::RPAREN)) NextToken();
  return operand;
}

// infix: left operator expression at the operator's strength (left-associative).
ExpressionPtr Parser::ParseInfixExpression(ExpressionPtr left) {
  Token token = currentToken_;
  PRECEDENCES precedence = CurPrecedence();
  NextToken();
  ExpressionPtr right = ParseExpression(precedence);
  return Make<InfixExpression>(token, std::move(left), token.literal, std::move(right));
}

ExpressionPtr Parser::ParsePostfixExpression(ExpressionPtr left) {
  return Make<PostfixExpression>(currentToken_, std::move(left), currentToken_.literal);
}

// call: callee "(" list ")"
ExpressionPtr Parser::ParseCallExpression(ExpressionPtr function) {
  Token token = currentToken_;
  auto arguments = ParseExpressionList(TokenType::RPAREN);
  return Make<CallExpression>(token, std::move(function),
                                          arguments ? std::move(*arguments) : NodeList<ExpressionPtr>());
}

// index: left "[" expression "]"
ExpressionPtr Parser::ParseIndexExpression(ExpressionPtr left) {
  Token token = currentToken_;
  NextToken();
  ExpressionPtr index = ParseExpression(PRECEDENCES::LOWEST);
  if (!ExpectPeek(TokenType::RBRACKET)) return nullptr;
  return Make<IndexExpression>(token, std::move(left), std::move(index));
}

}  // namespace CppInterpreter
