// The operator and variable nodes: comparisons, exact-"true" logic, map, seeded random bounds, the
// assignment layouts, "null" and "", arithmetic with non-numbers and division by 0.
#include <gtest/gtest.h>

#include <set>

#include "blocks/nodes/testing/ProgramFixture.h"
#include "platform/core/values/Random.h"
#include "platform/device/i18n/Localization.h"

namespace KIVO::testing {
namespace {

using namespace xml;

// Checks the value nodes mostly by running small programs and reading the variables they leave.
// Eval wraps an expression in an assignment to a "String" variable, and RunSetUp runs given
// blocks; both start the program, lower the go flag to end its loop and tick frames until the task
// completes. The set-up blocks must finish inside Start, without waiting for a frame, because the
// variable nodes do nothing once the flag is down. Starting also empties the variables, so runs do
// not see each other's.
class ValueNodesTest : public ProgramTest {
 protected:
  // The text the expression yields, through a "String" variable that stores it unchanged.
  std::string Eval(const std::string& expression) {
    // The value stands at input 0 and the name at input 1, which is the layout for languages other
    // than Korean; Eval therefore relies on Korean not being set.
    auto run = Start(Program(Chain({Declare("String", "r"), Block("variables_assign_string", Value(expression) + Field("r"))})));
    // By now the assignment has been made. The flag is lowered so that the empty loop section ends
    // instead of running on until the frame budget is spent.
    environment->SetIsOperating(false);
    FramesUntil(run);
    EXPECT_FALSE(run.IsFaulted());
    return Variable("r");
  }
  // Runs the set-up blocks and stops.
  void RunSetUp(const std::vector<std::string>& blocks) {
    auto run = Start(Program(Chain(blocks)));
    environment->SetIsOperating(false);
    FramesUntil(run);
    EXPECT_FALSE(run.IsFaulted());
  }
  // Both inputs carry the same input name in the XML, so their order alone tells the left operand
  // from the right.
  static std::string Binary(const std::string& type, const std::string& a, const std::string& b) {
    return Block(type, Num(a) + Num(b));
  }
};

TEST_F(ValueNodesTest, ComparisonsReadFloatsAndLogicWantsTheExactTextTrue) {
  struct Case {
    std::string expression;
    const char* result;
  };
  // 3 against 10 and 10 against 9.5 would come out the other way round if compared as texts. "abc"
  // equals 0 because a text that is not a number reads as 0.
  for (const Case& c : std::vector<Case>{
           {Binary("operator_lt", "3", "10"), "true"},
           {Binary("operator_lt", "10", "9.5"), "false"},
           {Binary("operator_gt", "10", "9.5"), "true"},
           {Binary("operator_equals", "1", "1.0"), "true"},
           {Binary("operator_equals", "abc", "0"), "true"},
           {Block("operator_equals", Value("") + Num("0")), "true"},  // an empty input is "value", read 0
           {Binary("operator_and", "true", "True"), "false"},
           {Binary("operator_and", "true", "true"), "true"},
           {Binary("operator_or", "false", "true"), "true"},
           {Binary("operator_or", "1", "yes"), "false"},
           {Block("operator_true"), "true"},
           {Block("operator_false"), "false"},
       }) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(Eval(c.expression), c.result);
  }
}

TEST_F(ValueNodesTest, LogicRunsBothOperandsInOrderWithoutAShortCut) {
  for (const char* type : {"operator_and", "operator_or"}) {
    SCOPED_TRACE(type);
    std::shared_ptr<Node> logic = factory.CreateNode(type);
    // The left operand already settles the result, "false" for and, "true" for or, so a short cut
    // would leave the right counter at 0.
    auto left = std::make_shared<CountingNode>(std::string(type) == "operator_and" ? "false" : "true");
    auto right = std::make_shared<CountingNode>("true");
    // The counting nodes are attached by hand, without the reader, so the test can look at their
    // counters afterwards.
    logic->childs = {left, right};
    (void)logic->GetValue();
    EXPECT_EQ(left->runs, 1);
    EXPECT_EQ(right->runs, 1);
  }
}

TEST_F(ValueNodesTest, MapIsUnclampedSinglePrecisionAndEqualBoundsGiveNonFiniteTexts) {
  auto map = [](const char* v, const char* a, const char* b, const char* c, const char* d) {
    return Block("operator_map", Num(v) + Num(a) + Num(b) + Num(c) + Num(d));
  };
  EXPECT_EQ(Eval(map("512", "0", "1023", "0", "255")), "127.6246");
  // 2046 / 1023 is 2, so the result is 2 * 255 = 510, past the target's upper bound; the next case
  // falls below the lower one in the same way.
  EXPECT_EQ(Eval(map("2046", "0", "1023", "0", "255")), "510");
  EXPECT_EQ(Eval(map("-10", "0", "10", "0", "100")), "-100");
  // With both source bounds at 1 the divisor is 0, and the sign of value minus bound decides: 4 /
  // 0, -6 / 0 and 0 / 0 give the three texts.
  EXPECT_EQ(Eval(map("5", "1", "1", "0", "10")), "Infinity");
  EXPECT_EQ(Eval(map("-5", "1", "1", "0", "10")), "-Infinity");
  EXPECT_EQ(Eval(map("1", "1", "1", "0", "10")), "NaN");
}

TEST_F(ValueNodesTest, RandomDrawsWithinBothBoundsAlsoSwappedAndAtTheEnds) {
  struct Case {
    const char* lo;
    const char* hi;
    int64_t min, max;
  };
  // The cases cover a plain range, the same one swapped, a single possible value, and both ends of
  // the 32-bit range, where the upper bound plus 1 no longer fits 32 bits.
  for (const Case& c : std::vector<Case>{{"1", "6", 1, 6},
                                         {"6", "1", 1, 6},
                                         {"5", "5", 5, 5},
                                         {"2147483647", "2147483647", 2147483647, 2147483647},
                                         {"2147483646", "2147483647", 2147483646, 2147483647},
                                         {"-2147483648", "-2147483647", -2147483648LL, -2147483647}}) {
    SCOPED_TRACE(std::string(c.lo) + ".." + c.hi);
    // A fixed seed gives the same 60 draws on each run, so whether both bounds turn up does not
    // depend on chance.
    engine::Random::InitState(42);
    std::set<int64_t> seen;
    for (int i = 0; i < 60; ++i) seen.insert(std::stoll(Eval(Binary("operator_random", c.lo, c.hi))));
    // The set is sorted, so its first and last elements are the smallest and largest draws.
    // Equality with the bounds shows that nothing fell outside them and that both were reached.
    EXPECT_EQ(*seen.begin(), c.min);
    EXPECT_EQ(*seen.rbegin(), c.max);
  }
}

TEST_F(ValueNodesTest, VariablesDeclareAssignByTypeAndReadNullBeforeDeclaration) {
  // The same steps on two types: "a" holds 3 + 2.5 cut to 5, while "f" keeps 5.5. The last block
  // declares "a" again with another type, after it has a value.
  RunSetUp({Declare("int", "a"), Assign("variables_assign_int", "3", "a"), Arithmetic("add", "a", "2.5"),
            Declare("float", "f"), Assign("variables_assign", "3", "f"), Arithmetic("add", "f", "2.5"),
            Declare("int", "wrong"), Assign("variables_assign", "7", "wrong"),  // a float block on an int
            Assign("variables_assign_int", "7", "undeclared"), Declare("float", "a")});
  EXPECT_EQ(Variable("a"), "5");
  EXPECT_EQ(environment->GetVariableType("a"), "int") << "a second declaration keeps the first";
  EXPECT_EQ(Variable("f"), "5.5");
  // The mismatched assignment left the variable declared but still without a value.
  EXPECT_EQ(Variable("wrong"), "");
  EXPECT_EQ(Variable("undeclared"), "<undeclared>");

  EXPECT_EQ(Eval(Block("variables_value", Field("nothing"))), "null");
  // Written out instead of using Eval, because "e" has to be declared in the same run: a new start
  // would empty it.
  auto run = Start(Program(Chain({Declare("String", "r"), Declare("int", "e"),
                                  Block("variables_assign_string", Value(Block("variables_value", Field("e"))) + Field("r"))})));
  environment->SetIsOperating(false);
  FramesUntil(run);
  EXPECT_EQ(Variable("r"), "") << "declared, never assigned";
}

TEST_F(ValueNodesTest, KoreanTakesTheNameFirstAndTheValueSecond) {
  engine::Localization::ImportCsv("Key,English,Korean\nhello,Hello,Annyeong\n");
  // Set before the run because the Initialize inside Start takes the language over; the assignment
  // node then asks the environment for it.
  engine::Localization::SetCurrentLanguage("Korean");
  RunSetUp({Declare("String", "s"), Block("variables_assign_string", Field("s") + Field("hello"))});
  EXPECT_EQ(Variable("s"), "hello");
  engine::Localization::SetCurrentLanguage("English");
  // The blocks are the same as before, and only the language has changed. The run starts with no
  // variables, so the "hello" stored by the Korean run cannot show up here.
  RunSetUp({Declare("String", "s"), Block("variables_assign_string", Field("s") + Field("hello"))});
  EXPECT_EQ(Variable("s"), "") << "in English the name is the second input, here the undeclared \"hello\"";
}

TEST_F(ValueNodesTest, ArithmeticReadsNonNumbersAsZeroAndDivisionByZeroIsNonFinite) {
  // "empty" starts from "", read as 0, and "abc" also reads as 0, so 0 + 2 and 0 * 3 result. "inf"
  // becomes 1 / 0 and then has 1 added, which needs the stored "Infinity" to be read back. The int
  // variables go through the same divisions but must store whole numbers: -7 / 2 is -3.5 and is
  // cut to -3.
  RunSetUp({Declare("float", "empty"), Arithmetic("add", "empty", "2"),                         //
            Declare("float", "text"), Assign("variables_assign", "abc", "text"), Arithmetic("multiply", "text", "3"),
            Declare("float", "inf"), Assign("variables_assign", "1", "inf"), Arithmetic("divide", "inf", "0"),
            Arithmetic("add", "inf", "1"),                                                        //
            Declare("int", "big"), Assign("variables_assign_int", "5", "big"), Arithmetic("divide", "big", "0"),
            Declare("int", "nan"), Arithmetic("divide", "nan", "0"),                              //
            Declare("int", "neg"), Assign("variables_assign_int", "-7", "neg"), Arithmetic("divide", "neg", "2"),
            Declare("float", "same"), Assign("variables_assign", "4", "same"), Arithmetic("modulo", "same", "3"),
            Declare("String", "s"), Assign("variables_assign_string", "1", "s"), Arithmetic("add", "s", "1")});
  EXPECT_EQ(Variable("empty"), "2");
  EXPECT_EQ(Variable("text"), "0");
  EXPECT_EQ(Variable("inf"), "Infinity");
  EXPECT_EQ(Variable("big"), "2147483647") << "saturated";
  EXPECT_EQ(Variable("nan"), "0") << "0 / 0 stored in an int";
  EXPECT_EQ(Variable("neg"), "-3") << "toward 0";
  // "modulo" is not among the four known operations, so the value 4 is written back unchanged.
  EXPECT_EQ(Variable("same"), "4");
  // Arithmetic passes over a "String" variable, so the text is neither added to nor extended.
  EXPECT_EQ(Variable("s"), "1");
}

TEST_F(ValueNodesTest, MissingOperandsFailTheRun) {
  // Only the operation and the name are given. The missing operand is the first input to run, so
  // the failure comes before the undeclared "x" could end the block quietly.
  auto run = Start(Program(Block("variables_arithmetic", Field("add") + Field("x"))));
  // The task is already faulted when Start returns, so no frames are needed; asking for its result
  // throws the stored error.
  ASSERT_TRUE(run.IsFaulted());
  EXPECT_THROW(run.Result(), BlockError);
}

}  // namespace
}  // namespace KIVO::testing
