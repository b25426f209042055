// The printed form of every node kind, built through constructors.
#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "interpreter/ast/Ast.h"
#include "interpreter/lexer/Utf16.h"

namespace CppInterpreter {
namespace {

// The token views the literal instead of holding it, so the text must outlive the node. String
// literals do; a text built at run time needs an owner, as in the long-form test below.
Token T(TokenType type, const char16_t* literal) { return Token(type, literal); }
std::shared_ptr<Identifier> Name(const char16_t* name) { return std::make_shared<Identifier>(T(TokenType::IDENT, name), name); }
// The spelling and the value are passed separately and nothing checks that they agree, which lets
// a case pair 0x27 with 39.
ExpressionPtr Int(const char16_t* literal, int32_t value) {
  return std::make_shared<IntLiteral>(T(TokenType::INTEGER, literal), value);
}
// The token kind is PLUS whatever op is, so these nodes suit tests of printing and shape, not code
// that looks at the token's kind. The operator's text goes in twice, as the token's literal and as
// the operator.
ExpressionPtr Infix(ExpressionPtr left, const char16_t* op, ExpressionPtr right) {
  return std::make_shared<InfixExpression>(T(TokenType::PLUS, op), std::move(left), op, std::move(right));
}
// The empty token does no harm to printing, since an expression statement prints its expression
// alone.
StatementPtr Stmt(ExpressionPtr expression) { return std::make_shared<ExpressionStatement>(Token(), std::move(expression)); }
// The vector converts to a NodeList that owns its array, so blocks made here need no arena.
BlockPtr Block(std::vector<StatementPtr> statements) { return std::make_shared<BlockStatement>(Token(), std::move(statements)); }
StatementPtr Break() { return std::make_shared<BreakStatement>(T(TokenType::BREAK, u"break")); }

// One row of the table: the name becomes part of the test's name, and expected is the printed form
// in UTF-8.
struct PrintCase {
  const char* name;
  NodePtr node;
  std::string expected;
};

// The parameterized tests run under the suite name EveryKind/NodePrinting. The plain TESTs below
// that also say NodePrinting form a suite of their own and do not use this fixture.
class NodePrinting : public ::testing::TestWithParam<PrintCase> {};

// Runs once for each row of Cases(). The comparison is exact, so a changed space or newline in a
// node's Print fails here.
TEST_P(NodePrinting, PrintsToTheLetter) {
  const auto& c = GetParam();
  EXPECT_EQ(ToUtf8(c.node->String()), c.expected);
}

// The trees are put together by hand, with no parser involved, so a failure points to a
// constructor or to printing. A new node kind needs a row here to have its printed form checked.
std::vector<PrintCase> Cases() {
  // This one node hangs under several of the trees below, which shared pointers allow; printing is
  // const and leaves it unchanged.
  auto x = Name(u"x");
  // The nesting sets the brackets, not operator precedence: the product is the right child, hence
  // (a + (b * c)).
  auto sum = Infix(Name(u"a"), u"+", Infix(Name(u"b"), u"*", Name(u"c")));
  auto intType = T(TokenType::INT, u"int");
  // Forms that surprise: the loop case joins "for", "int i = 0;", "; ", "(i < 3)", "; ", "(i ++)"
  // and "f", which gives the doubled semicolon, and a while loop prints "for" too. An if or switch
  // with one block more than it has conditions or case values prints the last as else or default.
  // Switch blocks run on to the end of the body, so case 1 repeats the text of case 2. Numbers
  // print their source text, not their value: 1e400 stays 1e400 though the node holds 1e300.
  return {
      {"EmptyProgram", std::make_shared<Program>(std::vector<StatementPtr>{}), ""},
      {"ProgramJoinsWithNothing",
       std::make_shared<Program>(std::vector<StatementPtr>{Stmt(Name(u"a")), Stmt(Name(u"b"))}), "ab"},
      {"DeclarationWithoutValueStillWritesEquals",
       std::make_shared<InitStatement>(intType, x, nullptr, 0, std::vector<ExpressionPtr>{}), "int x = ;"},
      {"DeclarationWithValue", std::make_shared<InitStatement>(intType, x, Int(u"5", 5), 0, std::vector<ExpressionPtr>{}),
       "int x = 5;"},
      {"CompoundAssignmentPrintsNameTwiceAndEquals",
       std::make_shared<AssignStatement>(T(TokenType::IDENT, u"x"), x, Int(u"2", 2), u"+="), "x x = 2;"},
      {"ReturnWithValue", std::make_shared<ReturnStatement>(T(TokenType::RETURN, u"return"), Name(u"y")), "return y;"},
      {"ReturnWithoutValue", std::make_shared<ReturnStatement>(T(TokenType::RETURN, u"return"), nullptr), "return ;"},
      {"Break", Break(), "break;"},
      {"EmptyExpressionStatement", std::make_shared<ExpressionStatement>(Token(), nullptr), ""},
      {"Block", Block({Stmt(Name(u"a")), Break()}), "abreak;"},
      {"Identifier", x, "x"},
      {"Boolean", std::make_shared<BooleanExpression>(T(TokenType::TRUE, u"true"), true), "true"},
      {"Negation", std::make_shared<PrefixExpression>(T(TokenType::MINUS, u"-"), u"-", x), "(-x)"},
      {"SumOfProduct", sum, "(a + (b * c))"},
      {"PostIncrement", std::make_shared<PostfixExpression>(T(TokenType::INCREMENT, u"++"), Name(u"i"), u"++"), "(i ++)"},
      {"IfElseIfElse",
       std::make_shared<IfExpression>(T(TokenType::IF, u"if"), std::vector<ExpressionPtr>{Name(u"a"), Name(u"b")},
                                      std::vector<BlockPtr>{Block({Stmt(Name(u"x"))}), Block({Stmt(Name(u"y"))}),
                                                            Block({Stmt(Name(u"z"))})}),
       "if(a) {\nx\n}else if(b) {\ny\n}else {z\n}"},
      {"SwitchWithDefault",
       std::make_shared<SwitchExpression>(
           T(TokenType::SWITCH, u"switch"), Name(u"n"), std::vector<ExpressionPtr>{Int(u"1", 1), Int(u"2", 2)},
           std::vector<BlockPtr>{Block({Stmt(Name(u"a")), Break(), Stmt(Name(u"b")), Break(), Stmt(Name(u"c"))}),
                                 Block({Stmt(Name(u"b")), Break(), Stmt(Name(u"c"))}), Block({Stmt(Name(u"c"))})}),
       "switch(n) {\ncase 1:\nabreak;bbreak;c\ncase 2:\nbbreak;c\ndefault :\nc\n}"},
      {"SwitchWithoutDefault",
       std::make_shared<SwitchExpression>(T(TokenType::SWITCH, u"switch"), Name(u"n"),
                                          std::vector<ExpressionPtr>{Int(u"1", 1)},
                                          std::vector<BlockPtr>{Block({Stmt(Name(u"a"))})}),
       "switch(n) {\ncase 1:\na\n}"},
      {"ForLoop",
       std::make_shared<IterationExpression>(
           T(TokenType::FOR, u"for"),
           std::make_shared<InitStatement>(intType, Name(u"i"), Int(u"0", 0), 0, std::vector<ExpressionPtr>{}),
           Infix(Name(u"i"), u"<", Int(u"3", 3)),
           Stmt(std::make_shared<PostfixExpression>(T(TokenType::INCREMENT, u"++"), Name(u"i"), u"++")),
           Block({Stmt(Name(u"f"))})),
       "forint i = 0;; (i < 3); (i ++)f"},
      {"WhileLoopWithEmptyBlock",
       std::make_shared<IterationExpression>(T(TokenType::WHILE, u"while"), nullptr, x, nullptr, Block({})), "for; x; "},
      {"FunctionLiteral",
       std::make_shared<FunctionLiteralExpression>(
           T(TokenType::IDENT, u"add"),
           std::vector<Parameter>{{Name(u"a"), TokenType::INT}, {Name(u"b"), TokenType::FLOAT}},
           Block({std::make_shared<ReturnStatement>(T(TokenType::RETURN, u"return"), Infix(Name(u"a"), u"+", Name(u"b")))}),
           TokenType::INT),
       "add(INT a, FLOAT b) return (a + b);"},
      {"MethodCall",
       std::make_shared<CallExpression>(T(TokenType::LPAREN, u"("), Infix(Name(u"Serial"), u".", Name(u"println")),
                                        std::vector<ExpressionPtr>{Int(u"1", 1), Name(u"x")}),
       "(Serial . println)(1, x)"},
      {"ArrayLiteral",
       std::make_shared<ArrayLiteral>(T(TokenType::LBRACE, u"{"), std::vector<ExpressionPtr>{Int(u"2", 2), Int(u"3", 3)}),
       "[2, 3]"},
      {"Index", std::make_shared<IndexExpression>(T(TokenType::LBRACKET, u"["), Name(u"a"), Int(u"0", 0)), "(a[0])"},
      {"HashLiteral",
       std::make_shared<HashLiteral>(T(TokenType::LBRACE, u"{"),
                                     std::vector<std::pair<ExpressionPtr, ExpressionPtr>>{{Name(u"k"), Int(u"1", 1)},
                                                                                          {Name(u"j"), Int(u"2", 2)}}),
       "{k:1, j:2}"},
      {"IntLiteralKeepsHexText", std::make_shared<IntLiteral>(T(TokenType::INTEGER, u"0x27"), 39), "0x27"},
      {"LongLiteral", std::make_shared<LongLiteral>(T(TokenType::INTEGER, u"3000000000"), 3000000000LL), "3000000000"},
      {"UnsignedLongLiteral",
       std::make_shared<UnsignedLongLiteral>(T(TokenType::INTEGER, u"18446744073709551615"), UINT64_MAX),
       "18446744073709551615"},
      {"FloatLiteral", std::make_shared<FloatLiteral>(T(TokenType::REAL_NUMBER, u"3.140"), 3.14f), "3.140"},
      {"DoubleLiteral", std::make_shared<DoubleLiteral>(T(TokenType::REAL_NUMBER, u"1e400"), 1e300), "1e400"},
      {"ByteLiteral", std::make_shared<ByteLiteral>(T(TokenType::BYTE, u"B00000101"), 5), "B00000101"},
      {"CharacterLiteralKeepsEscapeText", std::make_shared<CharacterLiteral>(T(TokenType::DATATYPE_CHAR, u"\\n"), u'\n'),
       "\\n"},
      {"StringLiteralHasNoQuotes",
       std::make_shared<StringLiteral>(T(TokenType::DATATYPE_STRING, u"h\u00e9llo"), u"h\u00e9llo"), "h\u00e9llo"},
  };
}

// The row's name becomes the test's suffix. GoogleTest requires these to be unique and free of
// spaces and punctuation, so name new rows with letters and digits.
INSTANTIATE_TEST_SUITE_P(EveryKind, NodePrinting, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Printing goes through a buffer of a few hundred units: a form many times longer, and one text
// longer than the buffer, come out whole and in order, after what the string held before.
TEST(NodePrinting, LongFormsComeOutWholeAfterWhatWasThere) {
  // A deque keeps its elements in place as it grows at the end. A vector would move the strings
  // when it reallocates, and a short string may keep its units inside the object, so the views in
  // earlier tokens would dangle.
  std::deque<std::u16string> names;  // the texts the names view
  std::vector<StatementPtr> statements;
  std::string expected = "kept ";
  // The sums come to 10 * 12 + 90 * 13 + 300 * 14 = 5490 units, more than ten times the Printer's
  // 512, so the buffer is emptied many times on the way.
  for (int i = 0; i < 400; ++i) {
    const std::u16string& name = names.emplace_back(u"value" + ToUtf16(std::to_string(i)));
    statements.push_back(Stmt(Infix(Name(name.c_str()), u"+", Int(u"1", 1))));
    expected += "(value" + std::to_string(i) + " + 1)";
  }
  // 3000 units cannot fit the buffer even when it is empty, so this text takes the branch that
  // flushes what is waiting and then hands the text straight to the sink. Without that flush it
  // would come out ahead of the last sums.
  const std::u16string& longText = names.emplace_back(3000, u'z');
  statements.push_back(Stmt(std::make_shared<StringLiteral>(T(TokenType::DATATYPE_STRING, longText.c_str()), longText)));
  expected += std::string(3000, 'z');
  // The text already there shows that printing appends to the string instead of replacing it.
  std::u16string out = u"kept ";
  NodePtr program = std::make_shared<Program>(statements);
  // No Flush is called here: printing to a string must have delivered the last units by the time
  // it returns.
  program->Print(out);
  EXPECT_EQ(ToUtf8(out), expected);
}

// A printer hands its units to its sink in pieces; together they are the printed form.
TEST(NodePrinting, APrintersPiecesMakeThePrintedForm) {
  auto sum = Infix(Name(u"alpha"), u"+", Infix(Name(u"b"), u"*", Name(u"c")));
  std::u16string gathered;
  // A Sink is a plain function pointer, so the lambda can capture nothing; the string to fill
  // travels through the context pointer.
  Printer printer([](void* into, std::u16string_view units) { static_cast<std::u16string*>(into)->append(units); },
                  &gathered);
  // One printer serves all the rounds, so its buffer fills across calls. A round is 17 units and
  // the total 1700, which takes at least four pieces of up to 512.
  for (int i = 0; i < 100; ++i) sum->Print(printer);
  // Hands over the tail still in the buffer; without it the end of the last rounds would be
  // missing from gathered.
  printer.Flush();
  std::u16string expected;
  for (int i = 0; i < 100; ++i) expected += u"(alpha + (b * c))";
  EXPECT_EQ(gathered, expected);
}

// A list made by hand owns its items: a copy outlives the list it was copied from.
TEST(NodeShape, HandMadeListsOwnTheirItems) {
  // The source list is destroyed when the lambda returns, so the checks below read the copy's own
  // array. Had the copy shared the array, they would read freed memory. The nodes themselves are
  // shared, not cloned.
  NodeList<ExpressionPtr> copy = [] {
    NodeList<ExpressionPtr> list(std::vector<ExpressionPtr>{Name(u"a"), Name(u"b")});
    NodeList<ExpressionPtr> copied(list);
    return copied;
  }();
  ASSERT_EQ(copy.size(), 2u);
  EXPECT_EQ(ToUtf8(copy[0]->String() + copy.back()->String()), "ab");
  // Index 2 is one past the end; at() checks the range, while operator[] does not.
  EXPECT_THROW(copy.at(2), std::out_of_range);
  // This array lives on the stack, so a list that took it for its own would wrongly delete it.
  const int items[] = {1, 2, 3};
  auto borrowed = NodeList<int>::Borrowing(items, 3);
  EXPECT_EQ(NodeList<int>(borrowed).data(), items) << "a borrowed run is shared, not copied";
}

// Covers both branches: empty text without statements, otherwise the first statement's literal,
// with the later break ignored.
TEST(NodeTokenLiteral, ProgramTakesFirstStatementsLiteral) {
  EXPECT_EQ(Program({}).TokenLiteral(), u"");
  auto decl = std::make_shared<InitStatement>(T(TokenType::INT, u"int"), Name(u"x"), nullptr, 0, std::vector<ExpressionPtr>{});
  EXPECT_EQ(Program({decl, Break()}).TokenLiteral(), u"int");
}

// The call is made once through a base pointer and once on the node itself; both must throw.
TEST(NodeTokenLiteral, OperatorsOfferNoLiteral) {
  auto infix = Infix(Name(u"a"), u"+", Name(u"b"));
  PostfixExpression postfix(T(TokenType::INCREMENT, u"++"), Name(u"i"), u"++");
  EXPECT_THROW(infix->TokenLiteral(), std::logic_error);
  EXPECT_THROW(postfix.TokenLiteral(), std::logic_error);
}

TEST(NodeTokenLiteral, LiteralsAndNamesGiveTheirToken) {
  // The literal is the source spelling, so the value 16 has no part in it.
  EXPECT_EQ(Int(u"0x10", 16)->TokenLiteral(), u"0x10");
  EXPECT_EQ(Name(u"led")->TokenLiteral(), u"led");
  EXPECT_EQ(Break()->TokenLiteral(), u"break");
}

TEST(NodeShape, IdentifierIsNotConstUnlessAsked) {
  EXPECT_FALSE(Identifier(T(TokenType::IDENT, u"a"), u"a").isConst);
  EXPECT_TRUE(Identifier(T(TokenType::IDENT, u"a"), u"a", true).isConst);
}

// A leaf is 1 and a parent is one more than its tallest child. In the sum, b and c are 1, the
// product 2 and the whole 3; the block counts name, statement and block. A null child adds
// nothing, so an empty expression statement is 1.
TEST(NodeShape, HeightCountsLevelsAndIgnoresAbsentParts) {
  EXPECT_EQ(Name(u"a")->Height(), 1);
  EXPECT_EQ(Infix(Name(u"a"), u"+", Infix(Name(u"b"), u"*", Name(u"c")))->Height(), 3);
  EXPECT_EQ(ExpressionStatement(Token(), nullptr).Height(), 1);
  EXPECT_EQ(Block({Stmt(Name(u"a"))})->Height(), 3);
}

TEST(NodeShape, AsGivesTheConcreteKind) {
  NodePtr node = Int(u"7", 7);
  // ASSERT, not EXPECT: on a wrong kind the test ends here, before As treats the node as an
  // IntLiteral.
  ASSERT_EQ(node->Kind(), NodeKind::INT_LITERAL);
  EXPECT_EQ(As<IntLiteral>(*node).value, 7);
}

}  // namespace
}  // namespace CppInterpreter
