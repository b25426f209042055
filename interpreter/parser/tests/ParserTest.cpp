// Printed forms and exact error lists for expressions, statements and directives.
#include <gtest/gtest.h>

#include <optional>

#include "interpreter/lexer/Utf16.h"
#include "interpreter/parser/Parser.h"
#include "interpreter/parser/tests/TestLinker.h"
#include "platform/core/log/Log.h"

namespace CppInterpreter {
namespace {

// Holds the result of one parse by value, so it can be examined after the parser that made it is
// gone.
struct Outcome {
  std::vector<StatementPtr> statements;
  std::string printed;
  std::vector<std::string> errors;
  std::string failure;  // empty unless the parse was abandoned
};

// One run: a tokenizer and linker shared by every text parsed in it.
class SketchRun {
 public:
  // The parser is created outside the try block because its errors are read after the catch: an
  // abandoned parse still reports what it recorded before it stopped. In that case the statements
  // stay empty, and the printed text is just that of an empty program.
  Outcome Parse(const std::string& text) {
    Parser parser(Lexer(ToUtf16(text), tokenizer), &linker);
    Outcome outcome;
    try {
      outcome.statements = parser.ParseProgram();
    } catch (const std::exception& e) {
      outcome.failure = e.what();
    }
    outcome.printed = ToUtf8(Program(outcome.statements).String());
    outcome.errors = parser.Errors();
    return outcome;
  }

  Tokenizer tokenizer;
  // Built from the tokenizer, so it must be declared after it.
  TestLinker linker{tokenizer};
};

// The last two members have defaults, so a row for clean text needs only name, text and printed
// form. Where a failure is given, the printed form is not compared and rows leave it empty.
struct ParseCase {
  const char* name;
  std::string text;
  std::string printed;
  std::vector<std::string> errors = {};
  std::string failure = {};
};

// GoogleTest finds this by argument-dependent lookup and shows the case name in its reports;
// without it the parameter would appear as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ParserTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParserTable, PrintsAndRecords) {
  const auto& c = GetParam();
  engine::LogCapture log;
  engine::Log::SetConsoleEnabled(false);
  // Each row gets a new run, so a class name or library linked by one row cannot change how
  // another is read.
  Outcome outcome = SketchRun().Parse(c.text);
  EXPECT_EQ(outcome.failure, c.failure);
  // An abandoned parse has no tree worth comparing, but its errors are checked in either case.
  if (c.failure.empty()) {
    EXPECT_EQ(outcome.printed, c.printed);
  }
  EXPECT_EQ(outcome.errors, c.errors);
}

// Builds the message for a token other than the expected one. The first two arguments are token
// type names, the last two the literal text of the next and the current token. The wording must
// match the parser exactly, spelling included.
std::string Peek(const char* expected, const char* got, const char* literal, const char* current) {
  return std::string("expected next token to be ") + expected + ", got " + got + "+(" + literal +
         ") insted, current token = " + current;
}
// Builds the message for a token that cannot start an expression. The second argument is the text
// of the token after it, empty at the end of the input.
std::string NoPrefix(const char* type, const char* next) {
  return std::string("no prefix parse function for ") + type + " found, next token is " + next;
}

// The printer puts parentheses around each operator, so they show how operands were grouped: a + b
// * c - d / e % f prints as ((a + (b * c)) - ((d / e) % f)). Statements print one after another
// with no separator, and an assignment prints its name twice, as in x x = 5;. After most errors
// the parse goes on at the next token: in a <= b the = is refused as an operand, which leaves (a <
// ), and b becomes a statement of its own.
const ParseCase EXPRESSIONS[] = {
    {"AndBindsLooserThanComparison", "x > 10 && x < 20;", "((x > 10) && (x < 20))"},
    {"AndBindsLooserThanEquality", "a == 1 && b == 2;", "((a == 1) && (b == 2))"},
    {"OrBindsLooserThanAnd", "a || b && c || d;", "((a || (b && c)) || d)"},
    {"EqualityBindsLooserThanComparison", "a < b == c > d;", "((a < b) == (c > d))"},
    {"ArithmeticPrecedence", "a + b * c - d / e % f;", "((a + (b * c)) - ((d / e) % f))"},
    {"ComparisonsGroupFromTheLeft", "a < b > c;", "((a < b) > c)"},
    {"MinusAppliesToFirstFactor", "-a * b;", "((-a) * b)"},
    {"MinusAppliesToElement", "-a[1];", "(-(a[1]))"},
    {"MinusAppliesToCallResult", "-f(x);", "(-f(x))"},
    {"BangBeforeEquality", "!x == y;", "((!x) == y)"},
    {"Grouping", "(a + b) * c;", "((a + b) * c)"},
    {"PrefixAndPostfixSteps", "++i; i--;", "(++i)(i --)"},
    {"MethodCallIsCallOfMemberAccess", "Serial.println(x);", "(Serial . println)(x)"},
    {"MemberChains", "a.b.c(1, 2);", "((a . b) . c)(1, 2)"},
    {"Calls", "f(); f(1, g(2), 3);", "f()f(1, g(2), 3)"},
    {"IndexChain", "a[i][j + 1];", "((a[i])[(j + 1)])"},
    {"ArrayLiterals", "[1, 2]; [];", "[1, 2][]"},
    {"Literals", "true; false; \"hi\"; 'a'; '\\n'; 0x27; 10UL; 2.5;", "truefalsehia\\n0x27102.5"},
    {"ByteLiteral", "x = B00000101;", "x x = B00000101;"},
    // A statement that starts with a B-literal is a declaration with the literal as its type.
    {"ByteLiteralStartsADeclaration", "B00000101;", "",
     {Peek("IDENT", "SEMICOLON", ";", "B00000101"), NoPrefix("SEMICOLON", "")}},
    {"PgmReadWordNearReadsTheOperand", "pgm_read_word_near(&table[i]);", "(table[i])"},
    {"NoLessOrEqual", "a <= b;", "(a < )b", {NoPrefix("ASSIGN", "b")}},
    {"NoUnaryPlus", "+a;", "a", {NoPrefix("PLUS", "a")}},
    {"NoBitwiseOperators", "a & b;", "ab", {NoPrefix("AMPERSAND", "b")}},
    {"NoTernary", "a ? b : c;", "abc", {NoPrefix("ILLEGAL", "b"), NoPrefix("COLON", "c")}},
    {"TrailingCommaInCall", "f(1, );", "f()",
     {NoPrefix("RPAREN", ";"), Peek("RPAREN", "SEMICOLON", ";", ")")}},
    {"UnclosedGroup", "(a + b;", "", {Peek("RPAREN", "SEMICOLON", ";", "b")}},
    {"UnfinishedAtEnd", "x = ", "x x = ;", {NoPrefix("EOF", "")}},
    {"IllegalCharacter", "@", "", {NoPrefix("ILLEGAL", "")}},
    {"HugeInteger", "x = 99999999999999999999999;", "x x = ;", {"could not parse 99999999999999999999999 as integer"}},
    {"HexWithoutDigits", "x = 0x;", "x x = ;", {"could not parse 0x as integer"}},
    {"HexWithTooManyDigits", "x = 0x123456789;", "x x = ;", {"could not parse 0x123456789 as integer"}},
    {"LongSuffixOnReal", "x = 1.5L;", "x x = ;", {"could not parse 1.5 as integer"}},
    {"SeveralPoints", "x = 1.2.3;", "x x = ;", {"could not parse 1.2.3 as realNumber"}},
    {"TwoCharacters", "c = 'ab';", "c c = ;", {"cannot parse ab to char"}},
    {"EmptyCharacter", "c = '';", "c c = ;", {"cannot parse  to char"}},
    {"TwoBackslashes", "c = '\\\\';", "c c = ;", {"cannot parse \\\\ to char"}},
    {"MalformedByteLiteralAbandons", "x = B00000201;", "", {}, "cannot read B00000201 as a binary byte"},
    {"MalformedBracketListAbandons", "x = [1, 2;", "", {Peek("RBRACKET", "SEMICOLON", ";", "2")},
     "malformed list after ["},
};

// Several forms print as something other than their source: a while prints as a for with an empty
// first part, x += 2 prints without its operator, and array sizes are left out. Every switch label
// prints all it would run, so case 1 lists a, break, b, break, c. An if without a brace is dropped
// after its error, and the statement behind it is parsed on its own, so if (a) x = 1; prints only
// the assignment.
const ParseCase STATEMENTS[] = {
    {"Declaration", "int x = 5;", "int x = 5;"},
    {"DeclarationWithoutValue", "int x;", "int x = ;"},
    {"DeclarationList", "int a = 1, b;", "int a = 1;int b = ;"},
    {"UnsignedDeclaration", "unsigned long t = 0;", "unsigned long t = 0;"},
    {"ConstDeclaration", "const int x = 3;", "int x = 3;"},
    {"ArrayWithInitialiser", "int leds[] = {2, 3, 4};", "int leds = [2, 3, 4];"},
    {"InitialiserWithNegativeAndNested", "int m[2][2] = {{-1, 2}, {3, 4},};", "int m = [[(-1), 2], [3, 4]];"},
    {"ConstProgmemArray", "const byte digits[3] PROGMEM = {1, 2, 3};", "byte digits = [1, 2, 3];"},
    {"ArraySizeMustBeNumber", "int a[N];", "", {NoPrefix("RBRACKET", ";")}},
    {"InitialiserElementIsOneOperand", "int a[] = {1 + 2};", "int a = ( + 2);",
     {Peek("COMMA", "PLUS", "+", "1"), NoPrefix("RBRACE", ";")}},
    {"Function", "int add(int a, int b) { return a + b; }", "int add = add(INT a, INT b) return (a + b);;"},
    {"FunctionWithArrayAndConstParameters", "void f(const char s[], float v[]) { }", "void f = f(CHAR s, FLOAT v) ;"},
    {"SemicolonAfterFunctionAccepted", "void setup() { };", "void setup = setup() ;"},
    {"MissingBraceRunsFunctionToEnd", "void loop() { x = 1;", "void loop = loop() x x = 1;;"},
    {"PrototypeIsAnError", "void f();", "void f = ;", {Peek("LBRACE", "SEMICOLON", ";", ")")}},
    {"DuplicateParameterAbandons", "void f(int a, int a) { }", "", {}, "duplicate parameter a in function f"},
    {"Assignment", "x = a + b;", "x x = (a + b);"},
    {"CompoundAssignment", "x += 2;", "x x = 2;"},
    {"NoAssignmentToElement", "a[0] = 1;", "(a[0])1", {NoPrefix("ASSIGN", "1")}},
    {"Return", "return x;", "return x;"},
    {"ReturnNeedsValue", "return;", "return ;", {NoPrefix("SEMICOLON", "")}},
    {"Break", "break;", "break;"},
    {"EmptyStatement", ";", "", {NoPrefix("SEMICOLON", "")}},
    {"If", "if (x > 1) { y = 2; }", "if((x > 1)) {\ny y = 2;\n}"},
    {"IfElseChain", "if (a) { x; } else if (b) { y; } else { z; }", "if(a) {\nx\n}else if(b) {\ny\n}else {z\n}"},
    {"IfNeedsBraces", "if (a) x = 1;", "x x = 1;", {Peek("LBRACE", "IDENT", "x", ")")}},
    {"ElseNeedsBraces", "if (a) { } else x;", "x", {Peek("LBRACE", "IDENT", "x", "else")}},
    // The statement ends at the closing brace: the next line is not an operand.
    {"IncrementAfterIfIsOwnStatement", "if (a) { x; }\n++count;", "if(a) {\nx\n}(++count)"},
    {"MinusAfterWhileIsOwnStatement", "while (a) { }\n-1;", "for; a; (-1)"},
    {"GroupAfterForIsOwnStatement", "for (;;) { }\n(x);", "for; ; x"},
    {"IndexAfterSwitchIsOwnStatement", "switch (n) { }\n[1];", "switch(n) {\n}[1]"},
    {"Switch", "switch (n) { case 1: a; break; case 2: b; break; default: c; }",
     "switch(n) {\ncase 1:\nabreak;bbreak;c\ncase 2:\nbbreak;c\ndefault :\nc\n}"},
    {"IfInsideCase", "switch (n) { case 1: if (a) { b; } break; default: c; }",
     "switch(n) {\ncase 1:\nif(a) {\nb\n}break;c\ndefault :\nc\n}"},
    {"CaseNeedsColon", "switch (n) { case 1; }", "", {Peek("COLON", "SEMICOLON", ";", "1"), NoPrefix("RBRACE", "")}},
    {"For", "for (int i = 0; i < 10; i++) { f(i); }", "forint i = 0;; (i < 10); (i ++)f(i)"},
    {"ForWithEmptyParts", "for (;;) { }", "for; ; "},
    {"ForWithCompoundStep", "for (i = 0; i < 3; i += 1) { }", "fori i = 0;; (i < 3); i i = 1;"},
    {"While", "while (x) { y; }", "for; x; y"},
    {"WhileNeedsCondition", "while () { }", "[]",
     {"expected primary-expression before RPAREN token", NoPrefix("RPAREN", "{")}},
    {"WhileNeedsBraces", "while (x) y++;", "(y ++)", {Peek("LBRACE", "IDENT", "y", ")")}},
    {"NoDoWhile", "do { } while (x);", "do[]",
     {Peek("LBRACE", "SEMICOLON", ";", ")")}},
};

// A define prints like a declaration whose type is its own name, as in LED_PIN LED_PIN = 13;. The
// two repeated includes fail differently. After the first Servo.h the word Servo is a class token,
// so the header name no longer starts with an identifier and the parser records errors and goes
// on. Arduino remains an identifier, so the request reaches the linker, which refuses the second
// link and abandons the parse.
const ParseCase DIRECTIVES[] = {
    {"DefineInteger", "#define LED_PIN 13\nint x;", "LED_PIN LED_PIN = 13;int x = ;"},
    {"DefineReal", "#define RATIO 0.5", "RATIO RATIO = 0.5;"},
    {"DefineCharacter", "#define MARK 'x'", "MARK MARK = x;"},
    {"DefineNegative", "#define OFFSET -5\nint y;", "OFFSET OFFSET = (-5);int y = ;"},
    {"DefineNegativeReal", "#define LOW_T -2.5", "LOW_T LOW_T = (-2.5);"},
    {"DefineWithoutValueIsAnError", "#define DEBUG\nint x;", "int x = ;", {"define DEBUG has no number or character value"}},
    {"DefineOfStringIsAnError", "#define NAME \"kit\"", "kit", {"define NAME has no number or character value"}},
    {"DefineOfNameIsAnError", "#define B LED", "LED", {"define B has no number or character value"}},
    {"DefineDoesNotStepOverSemicolon", "#define LED 13;", "LED LED = 13;", {NoPrefix("SEMICOLON", "")}},
    {"DefineNeedsName", "#define 5", "5", {Peek("IDENT", "INTEGER", "5", "define")}},
    {"OtherDirectiveIgnored", "#pragma once", "once"},
    {"IncludeKnownLibrary", "#include <Servo.h>\nServo s;", "Servo s = ;"},
    {"ObjectWithConstructorArguments", "#include <LiquidCrystal_I2C.h>\nLiquidCrystal_I2C lcd(0x27, 16, 2);",
     "LiquidCrystal_I2C lcd = LiquidCrystal_I2C(0x27, 16, 2);"},
    {"IncludeUnknownLibrary", "#include <Foo.h>", "",
     {"Library not exist please check library name", NoPrefix("GT", "")}},
    {"IncludeIsCaseSensitive", "#include <arduino.h>\nint x;", "int x = ;",
     {"Library not exist please check library name", NoPrefix("GT", "int")}},
    {"QuotedIncludeIsAnError", "#include \"Servo.h\"", "Servo.h",
     {Peek("LT", "DATATYPE_STRING", "Servo.h", "include")}},
    {"SecondIncludeOfClassHeaderIsAnError", "#include <Servo.h>\n#include <Servo.h>", "(h > )",
     {Peek("IDENT", "CLASS", "Servo", "<"), Peek("IDENT", "DOT", ".", "Servo"), NoPrefix("DOT", "h"),
      NoPrefix("EOF", "")}},
    {"SecondIncludeOfCoreAbandons", "#include <Arduino.h>\n#include <Arduino.h>", "", {},
     "library Arduino.h is already linked"},
};

// The three tables run through the same test body and differ only in their prefix. The row's name
// becomes the test's suffix, so it must be unique within its table and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Expressions, ParserTable, ::testing::ValuesIn(EXPRESSIONS),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Statements, ParserTable, ::testing::ValuesIn(STATEMENTS),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Directives, ParserTable, ::testing::ValuesIn(DIRECTIVES),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- limits ----

std::string FunctionWithParameters(int count, const std::string& last) {
  // Generates parameters a0 to a(count-1) followed by the given last one: a count of 2 with "b"
  // gives void f(int a0, int a1, int b) { }. A last name such as a7 therefore repeats a generated
  // one whenever the count is above 7.
  std::string text = "void f(";
  for (int i = 0; i < count; ++i) text += "int a" + std::to_string(i) + ", ";
  return text + "int " + last + ") { }";
}

// The list has 20001 names. Comparing each with all those before it would take about 200 million
// comparisons, so the duplicate check has to stay cheap for long lists. The second text shows that
// length alone is neither a failure nor an error.
TEST(ParserLimits, ADuplicateAtTheEndOfALongParameterListAbandons) {
  engine::Log::SetConsoleEnabled(false);
  EXPECT_EQ(SketchRun().Parse(FunctionWithParameters(20000, "a7")).failure, "duplicate parameter a7 in function f");
  Outcome distinct = SketchRun().Parse(FunctionWithParameters(20000, "b"));
  EXPECT_EQ(distinct.failure, "");
  EXPECT_EQ(distinct.errors, std::vector<std::string>{});
}

TEST(ParserLimits, ErrorsPastTheThousandthAbandonTheParse) {
  engine::LogCapture log;
  engine::Log::SetConsoleEnabled(false);
  // Each closing parenthesis cannot start an expression and yields exactly one error, so the
  // length of the text sets the number of errors.
  Outcome atCap = SketchRun().Parse(std::string(Parser::MAX_RECORDED_ERRORS, ')'));
  EXPECT_EQ(atCap.failure, "") << "up to the cap nothing changes";
  EXPECT_EQ(atCap.errors.size(), Parser::MAX_RECORDED_ERRORS);
  // The last recorded error comes from the last character, so there is no text after it.
  EXPECT_EQ(atCap.errors.back(), NoPrefix("RPAREN", ""));
  Outcome past = SketchRun().Parse(std::string(100000, ')'));
  EXPECT_EQ(past.failure, "too many errors");
  // The error that goes over the cap ends the parse without being stored, so the list stays at the
  // cap. Its last entry names another parenthesis as the next token because the input was cut off
  // midway. The assertion stops the test here on a wrong size, before back() could be called on an
  // empty list.
  ASSERT_EQ(past.errors.size(), Parser::MAX_RECORDED_ERRORS);
  EXPECT_EQ(past.errors.back(), NoPrefix("RPAREN", ")"));
}

}  // namespace
}  // namespace CppInterpreter
