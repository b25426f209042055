// Token streams for every lexing rule, the keyword table and header registration.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "interpreter/lexer/Lexer.h"
#include "interpreter/lexer/Utf16.h"

namespace CppInterpreter {
namespace {

using TT = TokenType;

// One expected token: only its kind and its text are compared, so nothing here checks where in the
// source a token stood.
struct Expected {
  TokenType type;
  // The text the lexer reports, which can differ from the source: quotes and integer suffixes are
  // left out, so 10UL is expected as 10, while an escape such as \n in a character literal stays
  // two raw units.
  std::u16string literal;
  // The member-wise comparison lets EXPECT_EQ take whole vectors, so a missing, extra or reordered
  // token fails as surely as a wrong one.
  bool operator==(const Expected&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Expected. The literal goes through ToUtf8 because a narrow stream cannot print UTF-16 text.
void PrintTo(const Expected& e, std::ostream* os) { *os << ToString(e.type) << "(" << ToUtf8(e.literal) << ")"; }

// Every token up to (not including) the first EOF.
std::vector<Expected> Lex(const std::u16string& text, const Tokenizer& tokenizer) {
  // Each call builds its own Lexer while the Tokenizer comes from the caller, so class names added
  // between two calls take effect in the second.
  Lexer lexer(text, tokenizer);
  std::vector<Expected> tokens;
  // The cap turns a lexer that never reaches EOF into a test failure instead of an endless loop.
  // It also limits a text to 9999 tokens before its EOF, far above what the cases here need.
  for (int guard = 0; guard < 10000; ++guard) {
    Token token = lexer.NextToken();
    if (token.type == TT::EOF_) {
      // The end token must carry no text. The check is non-fatal, so the tokens gathered so far
      // are still returned and compared.
      EXPECT_EQ(token.literal, u"");
      return tokens;
    }
    tokens.push_back({token.type, token.literal});
  }
  // Also non-fatal: the failure is recorded and the caller still gets the tokens to compare.
  ADD_FAILURE() << "no EOF";
  return tokens;
}

// One row of the rule table. The name becomes part of the test's name, so it must be unique and
// made of letters and digits, without blanks or punctuation.
struct LexCase {
  const char* name;
  std::u16string text;
  std::vector<Expected> tokens;
};

// The fixture keeps no state; it only ties the table rows to the parameterised test below.
class LexerRules : public ::testing::TestWithParam<LexCase> {};

// A new Tokenizer for each row means just the built-in words are keywords, whatever another test
// has registered. That is why Servo comes out as IDENT in the include row.
TEST_P(LexerRules, YieldsTokenStream) {
  Tokenizer tokenizer;
  EXPECT_EQ(Lex(GetParam().text, tokenizer), GetParam().tokens);
}

// Each row is a name, a source text and the full token stream it must give. Several rows pin
// behaviour that differs from standard C++: <= is two tokens, block comments are not recognised, a
// backslash does not escape a quote, and a compound operator is an ASSIGN told apart only by its
// literal. The word unsigned is joined to the next word by one blank, so at the end of the text
// its literal keeps a trailing blank. Texts holding a NUL are built with an explicit length, since
// a plain literal would be cut at the first NUL.
std::vector<LexCase> Cases() {
  return {
      {"Empty", u"", {}},
      {"BlanksOnly", u" \t\r\n ", {}},
      {"SingleCharacterOperators", u"+-!*/%<>=.&|,;:()[]{}#",
       {{TT::PLUS, u"+"}, {TT::MINUS, u"-"}, {TT::BANG, u"!"}, {TT::ASTERISK, u"*"}, {TT::SLASH, u"/"},
        {TT::PERCENTAGE, u"%"}, {TT::LT, u"<"}, {TT::GT, u">"}, {TT::ASSIGN, u"="}, {TT::DOT, u"."},
        {TT::AMPERSAND, u"&"}, {TT::VERTICAL_BAR, u"|"}, {TT::COMMA, u","}, {TT::SEMICOLON, u";"},
        {TT::COLON, u":"}, {TT::LPAREN, u"("}, {TT::RPAREN, u")"}, {TT::LBRACKET, u"["}, {TT::RBRACKET, u"]"},
        {TT::LBRACE, u"{"}, {TT::RBRACE, u"}"}, {TT::SHARP, u"#"}}},
      {"TwoCharacterOperators", u"== != ++ -- && || += -= *= /=",
       {{TT::EQ, u"=="}, {TT::NOT_EQ, u"!="}, {TT::INCREMENT, u"++"}, {TT::DECREMENT, u"--"}, {TT::AND, u"&&"},
        {TT::OR, u"||"}, {TT::ASSIGN, u"+="}, {TT::ASSIGN, u"-="}, {TT::ASSIGN, u"*="}, {TT::ASSIGN, u"/="}}},
      {"NoLessOrEqual", u"a<=b", {{TT::IDENT, u"a"}, {TT::LT, u"<"}, {TT::ASSIGN, u"="}, {TT::IDENT, u"b"}}},
      {"NoShiftsArrowsOrScopes", u">=<<->::%=&=",
       {{TT::GT, u">"}, {TT::ASSIGN, u"="}, {TT::LT, u"<"}, {TT::LT, u"<"}, {TT::MINUS, u"-"}, {TT::GT, u">"},
        {TT::COLON, u":"}, {TT::COLON, u":"}, {TT::PERCENTAGE, u"%"}, {TT::ASSIGN, u"="}, {TT::AMPERSAND, u"&"},
        {TT::ASSIGN, u"="}}},
      {"CompoundAssignment", u"x+=2;",
       {{TT::IDENT, u"x"}, {TT::ASSIGN, u"+="}, {TT::INTEGER, u"2"}, {TT::SEMICOLON, u";"}}},
      {"IncrementAfterName", u"i++", {{TT::IDENT, u"i"}, {TT::INCREMENT, u"++"}}},
      {"SeparatedPlusSigns", u"+ +", {{TT::PLUS, u"+"}, {TT::PLUS, u"+"}}},
      {"IllegalCharacters", u"^~?$@\\`",
       {{TT::ILLEGAL, u"^"}, {TT::ILLEGAL, u"~"}, {TT::ILLEGAL, u"?"}, {TT::ILLEGAL, u"$"}, {TT::ILLEGAL, u"@"},
        {TT::ILLEGAL, u"\\"}, {TT::ILLEGAL, u"`"}}},
      {"FormFeedAndVerticalTabAreIllegal", u"\f\v", {{TT::ILLEGAL, u"\f"}, {TT::ILLEGAL, u"\v"}}},
      {"LineComment", u"a // note\nb", {{TT::IDENT, u"a"}, {TT::IDENT, u"b"}}},
      {"CommentEndsAtCarriageReturn", u"// x\rb", {{TT::IDENT, u"b"}}},
      {"CommentAtEndWithoutNewline", u"a // last", {{TT::IDENT, u"a"}}},
      {"NoBlockComments", u"/* a */",
       {{TT::SLASH, u"/"}, {TT::ASTERISK, u"*"}, {TT::IDENT, u"a"}, {TT::ASTERISK, u"*"}, {TT::SLASH, u"/"}}},
      {"String", u"\"hi there\"", {{TT::DATATYPE_STRING, u"hi there"}}},
      {"EmptyString", u"\"\"", {{TT::DATATYPE_STRING, u""}}},
      {"StringHasNoEscapes", u"\"a\\\"b\"",
       {{TT::DATATYPE_STRING, u"a\\"}, {TT::IDENT, u"b"}, {TT::DATATYPE_STRING, u""}}},
      {"UnclosedStringRunsToEnd", u"\"abc def", {{TT::DATATYPE_STRING, u"abc def"}}},
      {"StringKeepsCommentMarks", u"\"// x\"", {{TT::DATATYPE_STRING, u"// x"}}},
      {"Character", u"'a'", {{TT::DATATYPE_CHAR, u"a"}}},
      {"CharacterEscapeKeptRaw", u"'\\n'", {{TT::DATATYPE_CHAR, u"\\n"}}},
      {"CharacterWithSeveralUnits", u"'ab'", {{TT::DATATYPE_CHAR, u"ab"}}},
      {"UnclosedCharacterRunsToEnd", u"'ab", {{TT::DATATYPE_CHAR, u"ab"}}},
      {"Integer", u"42", {{TT::INTEGER, u"42"}}},
      {"Real", u"3.14", {{TT::REAL_NUMBER, u"3.14"}}},
      {"SeveralPointsStayOneReal", u"1.2.3", {{TT::REAL_NUMBER, u"1.2.3"}}},
      {"LeadingPointIsDot", u".5", {{TT::DOT, u"."}, {TT::INTEGER, u"5"}}},
      {"SignIsSeparate", u"-5", {{TT::MINUS, u"-"}, {TT::INTEGER, u"5"}}},
      {"LongSuffixMakesInteger", u"1.5L 100L", {{TT::INTEGER, u"1.5"}, {TT::INTEGER, u"100"}}},
      // Integer suffixes: any run of u/U/l/L is consumed and left out of the literal.
      {"UnsignedLongSuffixes", u"10UL 5u 100ul 7LU 8ll",
       {{TT::INTEGER, u"10"}, {TT::INTEGER, u"5"}, {TT::INTEGER, u"100"}, {TT::INTEGER, u"7"}, {TT::INTEGER, u"8"}}},
      // Hexadecimal: 0x or 0X, then every hex digit, then suffixes.
      {"Hex", u"0x10", {{TT::INTEGER, u"0x10"}}},
      {"HexLettersBelongToTheNumber", u"0xFF 0x1f 0XaB", {{TT::INTEGER, u"0xFF"}, {TT::INTEGER, u"0x1f"}, {TT::INTEGER, u"0XaB"}}},
      {"HexWithSuffix", u"0xFFUL;", {{TT::INTEGER, u"0xFF"}, {TT::SEMICOLON, u";"}}},
      {"HexWithoutDigits", u"0x;", {{TT::INTEGER, u"0x"}, {TT::SEMICOLON, u";"}}},
      {"HexStopsAtPoint", u"0x1.5", {{TT::INTEGER, u"0x1"}, {TT::DOT, u"."}, {TT::INTEGER, u"5"}}},
      {"OtherLettersEndANumber", u"2.5f 9e3", {{TT::REAL_NUMBER, u"2.5"}, {TT::IDENT, u"f"}, {TT::INTEGER, u"9"}, {TT::IDENT, u"e3"}}},
      {"Word", u"led_Pin2 _x", {{TT::IDENT, u"led_Pin2"}, {TT::IDENT, u"_x"}}},
      {"ByteWord", u"B00001111", {{TT::BYTE, u"B00001111"}}},
      {"ByteWordWithAnyDigits", u"BB12345678", {{TT::BYTE, u"BB12345678"}}},
      {"ShortByteWordIsName", u"B1010 B123456789", {{TT::IDENT, u"B1010"}, {TT::IDENT, u"B123456789"}}},
      {"UnsignedJoinsNextWord", u"unsigned long t", {{TT::ULONG, u"unsigned long"}, {TT::IDENT, u"t"}}},
      {"UnsignedJoinsWithOneBlank", u"unsigned \t\n int", {{TT::UINT, u"unsigned int"}}},
      {"UnsignedTypeWords", u"unsigned char unsigned short",
       {{TT::UCHAR, u"unsigned char"}, {TT::USHORT, u"unsigned short"}}},
      {"UnsignedBeforeOtherName", u"unsigned x", {{TT::IDENT, u"unsigned x"}}},
      {"UnsignedAtEnd", u"unsigned", {{TT::IDENT, u"unsigned "}}},
      {"KeywordsAreCaseSensitive", u"Int INT progmem", {{TT::IDENT, u"Int"}, {TT::IDENT, u"INT"}, {TT::IDENT, u"progmem"}}},
      {"DirectiveWordsAreOrdinaryKeywords", u"#include <Servo.h>",
       {{TT::SHARP, u"#"}, {TT::INCLUDE, u"include"}, {TT::LT, u"<"}, {TT::IDENT, u"Servo"}, {TT::DOT, u"."},
        {TT::IDENT, u"h"}, {TT::GT, u">"}}},
      // Only units below 0x80 are classified: other units never end a literal, comment or the text.
      {"NonAsciiNameUnitIsIllegal", u"a\u00e9b", {{TT::IDENT, u"a"}, {TT::ILLEGAL, u"\u00e9"}, {TT::IDENT, u"b"}}},
      {"UnitWithLowByteZeroIsNotTheEnd", u"a\u0100b", {{TT::IDENT, u"a"}, {TT::ILLEGAL, u"\u0100"}, {TT::IDENT, u"b"}}},
      {"UnitWithLowByteOfQuoteStaysInString", u"\"a\u0122b\"", {{TT::DATATYPE_STRING, u"a\u0122b"}}},
      {"UnitWithLowByteOfNewlineStaysInComment", u"// a\u010Ab\nc", {{TT::IDENT, u"c"}}},
      {"UnitWithLowByteOfQuoteStaysInCharacter", u"'\u0127'", {{TT::DATATYPE_CHAR, u"\u0127"}}},
      {"UnitWithLowByteOfPlusIsNoOperator", u"\u012B", {{TT::ILLEGAL, u"\u012B"}}},
      {"NonAsciiInStringKeptWhole", u"\"\u00e4\u4e2d\U0001F600\"", {{TT::DATATYPE_STRING, u"\u00e4\u4e2d\U0001F600"}}},
      // A NUL unit inside the text is an illegal character, not the end of the text.
      {"NulBetweenTokensIsIllegal", std::u16string(u"a\0b", 3),
       {{TT::IDENT, u"a"}, {TT::ILLEGAL, std::u16string(1, u'\0')}, {TT::IDENT, u"b"}}},
      {"NulInsideStringKept", std::u16string(u"\"a\0b\"", 5), {{TT::DATATYPE_STRING, std::u16string(u"a\0b", 3)}}},
      {"NulBetweenSlashesIsNoComment", std::u16string(u"/\0/", 3),
       {{TT::SLASH, u"/"}, {TT::ILLEGAL, std::u16string(1, u'\0')}, {TT::SLASH, u"/"}}},
      {"NulEndsANumberAndAWord", std::u16string(u"12\0ab\0", 6),
       {{TT::INTEGER, u"12"}, {TT::ILLEGAL, std::u16string(1, u'\0')}, {TT::IDENT, u"ab"},
        {TT::ILLEGAL, std::u16string(1, u'\0')}}},
      // Tokens that end the text: the scans stop at its end without reading past it.
      {"ZeroAtEnd", u"0", {{TT::INTEGER, u"0"}}},
      {"HexPrefixAtEnd", u"0x", {{TT::INTEGER, u"0x"}}},
      {"SuffixAtEnd", u"7uL", {{TT::INTEGER, u"7"}}},
      {"SlashAtEnd", u"a/", {{TT::IDENT, u"a"}, {TT::SLASH, u"/"}}},
      {"FirstOfAPairAtEnd", u"x=", {{TT::IDENT, u"x"}, {TT::ASSIGN, u"="}}},
      {"BlanksAtEnd", u"a \n\t", {{TT::IDENT, u"a"}}},
  };
}

// The generator names each test after its row, for example
// EveryRule/LexerRules.YieldsTokenStream/HexStopsAtPoint, so a single rule can be picked with a
// filter and a failure shows which rule broke.
INSTANTIATE_TEST_SUITE_P(EveryRule, LexerRules, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Reading past the end has to be harmless because the parser reads ahead: its constructor alone
// calls NextToken twice, which on an empty text already asks for a second EOF.
TEST(Lexer, ReturnsEofForeverAfterTheEnd) {
  Tokenizer tokenizer;
  Lexer lexer(u"x", tokenizer);
  EXPECT_EQ(lexer.NextToken().type, TT::IDENT);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(lexer.NextToken(), Token(TT::EOF_, u""));
}

// Each word is checked by direct lookup and again through a Lexer. The second way also proves that
// two-word types such as unsigned char reach the lookup joined into one word and come back as a
// single token.
TEST(Tokenizer, HasTheBuiltInKeywords) {
  const std::vector<std::pair<std::u16string, TokenType>> table = {
      {u"char", TT::CHAR}, {u"short", TT::SHORT}, {u"int", TT::INT}, {u"long", TT::LONG},
      {u"unsigned char", TT::UCHAR}, {u"byte", TT::UCHAR}, {u"unsigned short", TT::USHORT},
      {u"unsigned int", TT::UINT}, {u"uint32_t", TT::UINT}, {u"unsigned long", TT::ULONG}, {u"float", TT::FLOAT},
      {u"double", TT::DOUBLE}, {u"bool", TT::BOOL}, {u"String", TT::STRING}, {u"void", TT::VOID},
      {u"true", TT::TRUE}, {u"false", TT::FALSE}, {u"if", TT::IF}, {u"else", TT::ELSE}, {u"return", TT::RETURN},
      {u"for", TT::FOR}, {u"while", TT::WHILE}, {u"break", TT::BREAK}, {u"include", TT::INCLUDE},
      {u"const", TT::CONST}, {u"define", TT::DEFINE}, {u"PROGMEM", TT::PROGMEM}, {u"switch", TT::SWITCH},
      {u"case", TT::CASE}, {u"pgm_read_word_near", TT::PGM_READ_WORD_NEAR}, {u"default", TT::DEFAULT}};
  // Guards the list above against a lost row. It counts this test's own list, so a new built-in
  // word needs a new row and a new number here.
  ASSERT_EQ(table.size(), 31u);
  Tokenizer tokenizer;
  for (const auto& [word, type] : table) {
    SCOPED_TRACE(ToUtf8(word));
    EXPECT_EQ(tokenizer.LookupIdent(word), type);
    EXPECT_EQ(Lex(word, tokenizer), (std::vector<Expected>{{type, word}}));
  }
  EXPECT_EQ(tokenizer.LookupIdent(u"Servo"), TT::IDENT);
  // The word unsigned alone is no keyword; only its joined forms are in the table.
  EXPECT_EQ(tokenizer.LookupIdent(u"unsigned"), TT::IDENT);
}

// The added names live in the Tokenizer, not in a Lexer, so every Lexer built on it afterwards
// sees them.
TEST(Tokenizer, HeaderClassNameLexesAsClassAlsoForLaterLexers) {
  Tokenizer tokenizer;
  EXPECT_EQ(Lex(u"Servo s;", tokenizer)[0].type, TT::IDENT);
  const std::vector<std::u16string> names = {u"Servo"};
  tokenizer.AddHeader(names);
  EXPECT_EQ(Lex(u"Servo s;", tokenizer)[0], (Expected{TT::CLASS, u"Servo"}));
  EXPECT_EQ(Lex(u"setup();Servo", tokenizer).back().type, TT::CLASS);
  EXPECT_EQ(Tokenizer().LookupIdent(u"Servo"), TT::IDENT) << "a new run starts from the built-in words";
}

// AddHeader must be all or nothing, both for a repeated class name and for a clash with a built-in
// word.
TEST(Tokenizer, SecondRegistrationOfANameFailsAndAddsNothing) {
  Tokenizer tokenizer;
  const std::vector<std::u16string> servo = {u"Servo"};
  tokenizer.AddHeader(servo);
  EXPECT_THROW(tokenizer.AddHeader(servo), std::runtime_error);
  // The order matters: DHT is new and comes before the clashing int, so an AddHeader that stored
  // names while still checking them would leave DHT behind as CLASS.
  const std::vector<std::u16string> clash = {u"DHT", u"int"};
  EXPECT_THROW(tokenizer.AddHeader(clash), std::runtime_error);
  EXPECT_EQ(tokenizer.LookupIdent(u"DHT"), TT::IDENT);
  EXPECT_EQ(tokenizer.LookupIdent(u"int"), TT::INT);
}

// Many class names grow the keyword table; names that share a keyword's first unit, length and
// last unit are their own words, and the keywords stay keywords.
TEST(Tokenizer, ManyHeaderNamesKeepEveryKeywordAndName) {
  // With the 31 built-in words and the 105 names below the table holds 136 words. At most a
  // quarter full, it needs at least 544 slots, so 1024 as a power of two, where 7 bits give 128 at
  // the start.
  Tokenizer tokenizer;
  // wHile and deFault agree with while and default in length and in first, middle and last unit,
  // the only inputs of the hash. They land on the same slot, and just the full compare tells them
  // apart.
  std::vector<std::u16string> names = {u"iNt", u"wHile", u"Strong", u"pgm_read_word_far", u"deFault"};
  // Numbers from 10 up also collide: Device10, Device20 and so on to Device90 share length, first,
  // middle and last unit, so nine names start at one slot and the search must go on past the
  // occupied ones.
  for (int i = 0; i < 100; ++i) names.push_back(u"Device" + ToUtf16(std::to_string(i)));
  tokenizer.AddHeader(names);
  for (const auto& name : names) {
    SCOPED_TRACE(ToUtf8(name));
    EXPECT_EQ(tokenizer.LookupIdent(name), TT::CLASS);
  }
  // A sample of built-in words, looked up after the growth to show that they kept their kinds,
  // among them the ones the new names resemble.
  const std::vector<std::pair<std::u16string, TokenType>> keywords = {
      {u"int", TT::INT}, {u"while", TT::WHILE}, {u"String", TT::STRING}, {u"default", TT::DEFAULT},
      {u"pgm_read_word_near", TT::PGM_READ_WORD_NEAR}, {u"unsigned long", TT::ULONG}, {u"if", TT::IF}};
  for (const auto& [word, type] : keywords) {
    SCOPED_TRACE(ToUtf8(word));
    EXPECT_EQ(tokenizer.LookupIdent(word), type);
  }
  // Near misses on both paths of the lookup. Device100, Devic and i have a length that no keyword
  // with their first unit has, so the length filter rejects them; inT, whilE and pgm_read_word_nea
  // pass the filter and must be turned down by the table.
  for (const char16_t* other : {u"inT", u"Device100", u"Devic", u"pgm_read_word_nea", u"i", u"whilE"}) {
    SCOPED_TRACE(ToUtf8(other));
    EXPECT_EQ(tokenizer.LookupIdent(other), TT::IDENT);
  }
  // The same through a Lexer: the digits belong to the word, so Device42 is one CLASS token.
  EXPECT_EQ(Lex(u"Device42 d; int x;", tokenizer),
            (std::vector<Expected>{{TT::CLASS, u"Device42"}, {TT::IDENT, u"d"}, {TT::SEMICOLON, u";"},
                                   {TT::INT, u"int"}, {TT::IDENT, u"x"}, {TT::SEMICOLON, u";"}}));
}

TEST(TokenType, NamesPrintAsMembers) {
  // Every member by number, as parse errors print them.
  const std::string expected =
      "ILLEGAL EOF SHORT INT LONG UCHAR USHORT UINT ULONG CHAR FLOAT DOUBLE BOOL STRING VOID CLASS ASSIGN PLUS "
      "MINUS BANG ASTERISK SLASH PERCENTAGE LT GT EQ NOT_EQ INCREMENT DECREMENT DOT AMPERSAND VERTICAL_BAR AND OR "
      "COMMA SEMICOLON COLON LPAREN RPAREN LBRACE RBRACE LBRACKET RBRACKET SHARP IDENT CONST DEFINE INTEGER BYTE "
      "DATATYPE_STRING DATATYPE_CHAR REAL_NUMBER DATATYPE_CLASS TRUE FALSE IF ELSE RETURN BREAK FOR WHILE INCLUDE "
      "PROGMEM SWITCH CASE PGM_READ_WORD_NEAR DEFAULT";
  std::string names;
  // Walks the values from 0 up, so the members must be numbered without gaps, and a member added,
  // moved or renamed shows up as a changed string.
  for (int i = 0; i < TOKEN_TYPE_COUNT; ++i) names += (i ? " " : "") + std::string(ToString(static_cast<TT>(i)));
  EXPECT_EQ(names, expected);
  EXPECT_EQ(TOKEN_TYPE_COUNT, 67);
  EXPECT_EQ(ToString(TT::ILLEGAL), "ILLEGAL");
  EXPECT_EQ(ToString(TT::EOF_), "EOF");
  EXPECT_EQ(ToString(TT::RPAREN), "RPAREN");
  EXPECT_EQ(ToString(TT::DEFAULT), "DEFAULT");
  // The last member is one less than the count of 67, as numbering starts at 0.
  EXPECT_EQ(static_cast<int>(TT::DEFAULT), 66);
  EXPECT_EQ(static_cast<int>(TT::IDENT), 44);
}

// Covers both directions: the leading ASCII units are converted directly and the rest by the
// engine's codec, so the h and the units after it take different paths.
TEST(Utf16, RoundTripsAndReplacesMalformedInput) {
  EXPECT_EQ(ToUtf16("h\xC3\xA9\xF0\x9F\x98\x80"), u"h\u00e9\U0001F600");
  EXPECT_EQ(ToUtf8(u"h\u00e9\U0001F600"), "h\xC3\xA9\xF0\x9F\x98\x80");
  // The literal is split because a hex escape takes every hex digit that follows, and b is one.
  // The invalid byte and the cut-off sequence at the end each become one U+FFFD.
  EXPECT_EQ(ToUtf16("a\xFF" "b\xC3"), u"a\uFFFDb\uFFFD");
  // Each byte of a rejected sequence is replaced on its own: two bytes and three bytes give five
  // U+FFFD.
  EXPECT_EQ(ToUtf16("\xC0\xAF\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD") << "overlong and surrogate forms";
  EXPECT_EQ(ToUtf16("\xF7\xBF\xBF\xBF"), u"\uFFFD\uFFFD\uFFFD\uFFFD") << "past U+10FFFF";
  // A surrogate without its partner has no UTF-8 form, so the three bytes of U+FFFD stand in for
  // it.
  EXPECT_EQ(ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace CppInterpreter
