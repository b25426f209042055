// The shape of parsed trees where the printed form does not show it, the include hook, and the
// limits that keep hostile text from exhausting the stack.
#include <gtest/gtest.h>

#include <string>

#include "interpreter/lexer/Utf16.h"
#include "interpreter/parser/Parser.h"
#include "interpreter/parser/tests/TestLinker.h"
#include "platform/core/log/Log.h"

namespace CppInterpreter {
namespace {

// One tokenizer and one linker serve every parse within a test, so class names learned by one text
// still apply to the next. GoogleTest builds a new fixture for each test, so nothing carries over
// between tests.
class ParserShape : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetConsoleEnabled(false); }

  std::vector<StatementPtr> Parse(const std::string& text) {
    Parser parser(Lexer(ToUtf16(text), tokenizer), &linker);
    auto statements = parser.ParseProgram();
    // The parser is local to this call, so its errors are copied into the fixture before it goes
    // away.
    errors = parser.Errors();
    return statements;
  }

  // Returns a reference into the tree held by kept. The next call replaces kept, so a reference
  // from an earlier call must not be read after it; the tests finish with one tree before asking
  // for another. If nothing was parsed, at(0) throws and fails the test instead of reading past
  // the end.
  template <typename T>
  const T& Only(const std::string& text) {
    kept = Parse(text);
    EXPECT_EQ(errors, std::vector<std::string>{});
    EXPECT_EQ(kept.size(), 1u);
    return As<T>(*kept.at(0));
  }

  // Unwraps the expression of a single expression statement. The reference has the same short life
  // as the one from Only, since it points into the same kept tree.
  template <typename T>
  const T& ExpressionOf(const std::string& text) {
    return As<T>(*Only<ExpressionStatement>(text).expression);
  }

  engine::LogCapture log;
  Tokenizer tokenizer;
  // Must stay below the tokenizer: members are initialised in declaration order, and the linker is
  // built from it.
  TestLinker linker{tokenizer};
  std::vector<std::string> errors;
  std::vector<StatementPtr> kept;
};

TEST_F(ParserShape, ArrayDeclarationsRecordDimensionsAndSizes) {
  const auto& unsized = Only<InitStatement>("int leds[] = {2, 3, 4};");
  EXPECT_EQ(unsized.dimension, 1);
  ASSERT_EQ(unsized.arraySizeByDimension.size(), 1u);
  // Empty brackets still count as a dimension; their size slot is present but null. A scalar,
  // checked at the end of this test, has no slots at all, so an empty list and a null entry mean
  // different things.
  EXPECT_EQ(unsized.arraySizeByDimension[0], nullptr);
  EXPECT_EQ(As<ArrayLiteral>(*unsized.value).elements.size(), 3u);

  const auto& sized = Only<InitStatement>("int leds[3];");
  EXPECT_EQ(As<IntLiteral>(*sized.arraySizeByDimension.at(0)).value, 3);

  const auto& grid = Only<InitStatement>("int grid[2][3];");
  EXPECT_EQ(grid.dimension, 2);
  EXPECT_EQ(As<IntLiteral>(*grid.arraySizeByDimension.at(1)).value, 3);

  EXPECT_TRUE(Only<InitStatement>("int x;").arraySizeByDimension.empty());
}

TEST_F(ParserShape, ConstMarksOnlyTheFirstNameAndDefinesAreConst) {
  const auto& progmem = Only<InitStatement>("const byte font[2] PROGMEM = {1, 2};");
  EXPECT_TRUE(progmem.name->isConst);
  // The declared type byte gives the UCHAR token, and PROGMEM after the brackets leaves type and
  // constness as they are.
  EXPECT_EQ(progmem.token.type, TokenType::UCHAR);

  auto list = Parse("const int a = 1, b = 2;");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_TRUE(As<InitStatement>(*list[0]).name->isConst);
  EXPECT_FALSE(As<InitStatement>(*list[1]).name->isConst);
  EXPECT_EQ(As<InitStatement>(*list[1]).token.type, TokenType::INT);

  const auto& define = Only<InitStatement>("#define LED_PIN 13");
  // A define becomes a declaration whose token takes its type from the value and its text from the
  // defined name.
  EXPECT_EQ(define.token, Token(TokenType::INT, u"LED_PIN"));
  EXPECT_TRUE(define.name->isConst);
  // A character value does not get a character type here: the declaration is typed FLOAT, where
  // the integer above gives INT.
  EXPECT_EQ(Only<InitStatement>("#define K 'k'").token.type, TokenType::FLOAT);
  const auto& negative = Only<InitStatement>("#define K -5");
  EXPECT_EQ(negative.token.type, TokenType::INT);
  // The minus stays a prefix node over a positive 5, and the declaration's type follows the number
  // under it.
  EXPECT_EQ(As<IntLiteral>(*As<PrefixExpression>(*negative.value).right).value, 5);
}

TEST_F(ParserShape, FunctionKeepsParametersInOrderWithReturnKind) {
  const auto& declaration = Only<InitStatement>("long mix(const float z, int a, char s[]) { return a; }");
  const auto& function = As<FunctionLiteralExpression>(*declaration.value);
  EXPECT_EQ(function.returnType, TokenType::LONG);
  ASSERT_EQ(function.parameters.size(), 3u);
  EXPECT_EQ(function.parameters[0].name->value, u"z");
  EXPECT_EQ(function.parameters[0].type, TokenType::FLOAT);
  EXPECT_TRUE(function.parameters[0].name->isConst);
  EXPECT_FALSE(function.parameters[1].name->isConst);
  EXPECT_EQ(function.parameters[2].type, TokenType::CHAR);
  EXPECT_EQ(function.body->statements.size(), 1u);
}

// Written in order, the body is d, a, break, b, break. Each alternative holds everything from its
// label to the closing brace: case 1 gets 4 statements, case 2 gets 2 and default all 5. The
// default is stored after the cases although the text puts it first.
TEST_F(ParserShape, SwitchAlternativesFallThroughAndDefaultComesLast) {
  const auto& sw = ExpressionOf<SwitchExpression>(
      "switch (n) { default: d; case 1: a; break; case 2: b; break; }");
  ASSERT_EQ(sw.cases.size(), 2u);
  ASSERT_EQ(sw.alternatives.size(), 3u);
  EXPECT_EQ(sw.alternatives[0]->statements.size(), 4u);
  EXPECT_EQ(sw.alternatives[1]->statements.size(), 2u);
  EXPECT_EQ(sw.alternatives[2]->statements.size(), 5u) << "the default runs from its own label";
  // Index 2 of case 1 and index 0 of case 2 are both b, and the pointers are equal: the node is
  // shared, not copied.
  EXPECT_EQ(sw.alternatives[0]->statements[2], sw.alternatives[1]->statements[0]) << "alternatives share statements";
}

TEST_F(ParserShape, IfChainPairsConditionsWithBlocks) {
  const auto& chain = ExpressionOf<IfExpression>("if (a) { } else if (b) { } else { }");
  EXPECT_EQ(chain.conditions.size(), 2u);
  // The closing else adds a block without a condition, so there is one more consequence than there
  // are conditions.
  EXPECT_EQ(chain.consequences.size(), 3u);
}

// A while loop uses the same node type as a for loop. The two parts it lacks are null, so code
// that walks the node must test them before use.
TEST_F(ParserShape, WhileHasOnlyConditionAndBlock) {
  const auto& loop = ExpressionOf<IterationExpression>("while (x) { y; }");
  EXPECT_EQ(loop.initStatement, nullptr);
  EXPECT_EQ(loop.change, nullptr);
  EXPECT_EQ(loop.condition->Kind(), NodeKind::IDENTIFIER);
  EXPECT_EQ(loop.iterationBlockStatement->statements.size(), 1u);
}

// The value picks the kind, not the suffix: 2147483647 is the largest 32-bit int, 3000000000 needs
// 64 bits, and 10000000000000000000 is beyond the signed 64-bit maximum of about 9.22e18. So 100UL
// is still an int. A leading zero does not mean octal: 0123 is 123, where C++ would read 83.
TEST_F(ParserShape, IntegerLiteralsTakeTheNarrowestKind) {
  EXPECT_EQ(ExpressionOf<IntLiteral>("2147483647;").value, 2147483647);
  EXPECT_EQ(ExpressionOf<LongLiteral>("3000000000;").value, 3000000000LL);
  EXPECT_EQ(ExpressionOf<UnsignedLongLiteral>("10000000000000000000;").value, 10000000000000000000ULL);
  EXPECT_EQ(ExpressionOf<IntLiteral>("0x27;").value, 39);
  EXPECT_EQ(ExpressionOf<IntLiteral>("0xFFFFFFFF;").value, -1) << "a set top bit reads as negative";
  EXPECT_EQ(ExpressionOf<IntLiteral>("0X1f;").value, 31);
  EXPECT_EQ(ExpressionOf<IntLiteral>("100UL;").value, 100);
  EXPECT_EQ(ExpressionOf<IntLiteral>("0123;").value, 123);
}

TEST_F(ParserShape, OtherLiteralValues) {
  EXPECT_FLOAT_EQ(ExpressionOf<FloatLiteral>("3.14;").value, 3.14f);
  // 1e39 is above the largest float, about 3.4e38, so the literal becomes a double, while 3.14
  // stays a float.
  EXPECT_DOUBLE_EQ(ExpressionOf<DoubleLiteral>("1000000000000000000000000000000000000000.0;").value, 1e39);
  EXPECT_EQ(As<ByteLiteral>(*Only<AssignStatement>("x = B00000101;").value).value, 5);
}

TEST_F(ParserShape, CharacterEscapes) {
  // The texts are escaped for C++: the last entry is a single backslash between quotes, which is
  // accepted as code 92. The entry with two UTF-8 bytes becomes one UTF-16 unit, 0xE9, and so
  // counts as a single character.
  const std::pair<const char*, char16_t> table[] = {{"'\\r'", 13}, {"'\\v'", 11}, {"'\\t'", 9}, {"'\\n'", 10},
                                                    {"'\\b'", 8},  {"'\\a'", 7},  {"'\\f'", 12}, {"'\\0'", 0},
                                                    {"'A'", 65},   {"'\xC3\xA9'", 0xE9}, {"'\\'", 92}};
  for (auto [text, code] : table) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ExpressionOf<CharacterLiteral>(std::string(text) + ";").value, code);
  }
}

TEST_F(ParserShape, IncludeAsksTheLinkerByJoinedName) {
  // The lexer splits a header name at the dot, so the parser has to join the pieces before it
  // asks. Foo is recorded even though no such library exists, because the test linker notes the
  // name before it tries to link.
  Parse("#include <Servo.h>\n#include <Foo>\n#include <LiquidCrystal_I2C.h>");
  EXPECT_EQ(linker.requests, (std::vector<std::u16string>{u"Servo.h", u"Foo", u"LiquidCrystal_I2C.h"}));
}

// The second text gets a new parser and lexer but the same tokenizer, and that is where Servo is
// remembered as a class name.
TEST_F(ParserShape, ClassNamesStayKeywordsForLaterTextsOfTheRun) {
  Parse("#include <Servo.h>");
  EXPECT_EQ(Only<InitStatement>("Servo arm;").token.type, TokenType::CLASS);
}

TEST_F(ParserShape, PeekErrorsAlsoReachTheDeveloperLog) {
  Parse("if (a) x;");
  // The message is matched letter for letter, spelling included, so rewording it in the parser
  // breaks this test and the error tables.
  EXPECT_TRUE(log.Contains("expected next token to be LBRACE, got IDENT+(x) insted, current token = )"));
}

TEST_F(ParserShape, WithoutLinkerEveryIncludeIsUnknown) {
  // A null linker is a valid argument: the include is reported as an error and the parser does not
  // call through the pointer.
  Parser parser(Lexer(u"#include <Arduino.h>", tokenizer), nullptr);
  parser.ParseProgram();
  EXPECT_EQ(parser.Errors().at(0), "Library not exist please check library name");
}

// Limits: nesting that would exhaust the stack abandons the parse with a clear failure.
struct LimitCase {
  // Becomes part of the test's name, so it must be unique in the list and hold only letters,
  // digits and underscores.
  const char* name;
  std::string text;
  bool refused;
};

class ParserLimits : public ::testing::TestWithParam<LimitCase> {};

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST_P(ParserLimits, RefusesOnlyTooDeepText) {
  engine::Log::SetConsoleEnabled(false);
  engine::LogCapture log;
  Tokenizer tokenizer;
  Parser parser(Lexer(ToUtf16(GetParam().text), tokenizer), nullptr);
  if (GetParam().refused) {
    EXPECT_THROW(parser.ParseProgram(), ParseFailure);
  } else {
    EXPECT_NO_THROW(parser.ParseProgram());
  }
}

// The moderate cases sit beside the deep ones so that a limit set too low fails as well. Depth
// counts, not length: 20000 flat statements pass. A long sum looks flat but nests to the left, one
// level for each operator, and postfix and index chains grow the same way. HugeSwitch is refused
// for size: every case lists all statements up to the end, so 3000 cases of one statement would
// need 3000 + 2999 + ... + 1 = 4501500 entries.
INSTANTIATE_TEST_SUITE_P(
    Nesting, ParserLimits,
    ::testing::Values(
        LimitCase{"ModerateParentheses", Repeat("(", 200) + "x" + Repeat(")", 200) + ";", false},
        LimitCase{"DeepParentheses", Repeat("(", 100000) + "x", true},
        LimitCase{"DeepPrefixes", Repeat("-", 100000) + "x;", true},
        LimitCase{"DeepBraces", "int a[] = " + Repeat("{", 100000), true},
        LimitCase{"DeepIfs", "void f() {" + Repeat("if (a) {", 5000), true},
        LimitCase{"ModerateIfs", "void f() {" + Repeat("if (a) {", 40) + Repeat("}", 40) + "}", false},
        LimitCase{"LongSum", "x = a" + Repeat(" + a", 100000) + ";", true},
        LimitCase{"ModerateSum", "x = a" + Repeat(" + a", 500) + ";", false},
        LimitCase{"LongPostfixChain", "x" + Repeat("++", 100000) + ";", true},
        LimitCase{"LongIndexChain", "x" + Repeat("[0]", 100000) + ";", true},
        LimitCase{"ManyStatements", Repeat("x = 1;", 20000), false},
        LimitCase{"HugeSwitch", "switch (n) {" + Repeat("case 1: x;", 3000) + "}", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The tree's nodes and the text their tokens view live in one arena that the statements and a
// function's shared body keep: the body outlives the parser, the statements and the text given.
TEST(ParsedTree, FunctionBodyKeepsTreeAndTextPastParser) {
  engine::Log::SetConsoleEnabled(false);
  Tokenizer tokenizer;
  BlockPtr body;
  // Only the body and one parameter name leave this scope; the parser, the statement list and the
  // source text are gone when they are printed below.
  std::shared_ptr<Identifier> parameter;
  {
    Parser parser(Lexer(u"int nextOf(int counter) { unsigned   long step = counter + 1; return step; }", tokenizer),
                  nullptr);
    auto statements = parser.ParseProgram();
    ASSERT_EQ(statements.size(), 1u);
    const auto& function = As<FunctionLiteralExpression>(*As<InitStatement>(*statements[0]).value);
    body = function.SharedBody();
    parameter = function.parameters.at(0).name;
  }
  // The type prints with one space although the source has three, so the printed form does not
  // repeat the source spacing. Reading the names here would touch freed memory if the body did not
  // keep the arena alive.
  EXPECT_EQ(ToUtf8(body->String()), "unsigned long step = (counter + 1);return step;");
  EXPECT_EQ(ToUtf8(parameter->value), "counter");
}

}  // namespace
}  // namespace CppInterpreter
