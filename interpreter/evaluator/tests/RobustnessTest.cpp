// Limits that keep a runaway sketch from taking the app down: call depth, native depth, string
// length, too few arguments, duplicate library names. Run under AddressSanitizer.
#include "interpreter/evaluator/tests/EvaluatorTestSupport.h"

namespace CppInterpreter::testing {
namespace {

using Robustness = EvaluatorTest;
EVALUATOR_WALKS(Robustness);

// Completion is checked before Result() is called, so an evaluation still waiting reports "still
// running" instead of passing for one that ended without a failure.
std::string FailureOf(const engine::Task<Object>& task) {
  if (!task.IsCompleted()) return "still running";
  try {
    task.Result();
  } catch (const EvalFailure& failure) {
    return failure.what();
  }
  return "no failure";
}

TEST_P(Robustness, EndlessRecursionEndsInRecursionTooDeep) {
  Run("int f(int n) { return f(n + 1); }");
  EXPECT_EQ(FailureOf(Start("f(0);")), "recursion too deep");
  // The evaluation after a failure starts from depth 0 again.
  EXPECT_EQ(Describe(Run("int g(int n) { if (n == 0) { return 0; } return g(n - 1) + 1; } g(255);")), "INT_OBJ 255");
}

TEST_P(Robustness, TwoHundredFiftySixNestedCallsWork) {
  Run("int depth(int n) { if (n == 0) { return 0; } return depth(n - 1) + 1; }");
  EXPECT_EQ(Describe(Run("depth(255);")), "INT_OBJ 255");  // 256 calls
  EXPECT_EQ(FailureOf(Start("depth(256);")), "recursion too deep");
}

TEST_P(Robustness, NestedCallsWithDeeplyNestedBodiesWork) {
  // Each call runs through 60 nested ifs and a long sum before it recurses.
  std::string body;
  // The condition holds for every n that gets here, since n == 0 has already returned; the ifs add
  // nesting but never change the result.
  for (int i = 0; i < 60; ++i) body += "if (n > -1) { ";
  body += "return deep(n - 1) + 1";
  // Adding 0 makes the expression taller and leaves the value at one per level, so deep(255) is
  // still 255.
  for (int i = 0; i < 200; ++i) body += " + 0";
  body += ";";
  for (int i = 0; i < 60; ++i) body += " }";
  Run("int deep(int n) { if (n == 0) { return 0; } " + body + " return 0; }");
  EXPECT_EQ(Describe(Run("deep(255);")), "INT_OBJ 255");
  EXPECT_EQ(FailureOf(Start("deep(300);")), "recursion too deep");
}

TEST_P(Robustness, TheTallestParsedExpressionsEvaluate) {
  std::string sum = "int x = 0";
  for (int i = 0; i < 1000; ++i) sum += " + 1";
  EXPECT_EQ(Describe(Run(sum + "; x;")), "INT_OBJ 1000");
  std::string nested = "int y = ";
  // Builds (1 + (1 + ... 0)), where each of the 100 levels adds one.
  for (int i = 0; i < 100; ++i) nested += "(1 + ";
  nested += "0";
  for (int i = 0; i < 100; ++i) nested += ")";
  EXPECT_EQ(Describe(Run(nested + "; y;")), "INT_OBJ 100");
}

TEST_P(Robustness, TooFewArgumentsFailTheEvaluation) {
  Run("int f(int a, int b) { return a; }");
  // The body never reads b, so the failure comes from the argument count and not from using a
  // missing value.
  EXPECT_EQ(FailureOf(Start("f(1);")), "too few arguments to function: got 1, want 2");
  EXPECT_EQ(Describe(Run("f(1, 2);")), "INT_OBJ 1");
}

TEST_P(Robustness, DoublingAStringEndsInStringTooLong) {
  CheckTable({
      {"String s = \"abcdefgh\"; while (true) { s = s + s; }", "ERROR_OBJ ERROR: string too long"},
      {"String s = \"abcdefgh\"; while (true) { s += s; }", "ERROR_OBJ ERROR: string too long"},
  });
  // Eight units doubled 20 times are 8 * 2^20 = 8,388,608 units. A string of exactly the maximum
  // length is therefore still allowed, and only the next doubling fails.
  Run("String s = \"abcdefgh\"; for (int i = 0; i < 20; i++) { s += s; }");
  EXPECT_EQ(global->Get(u"s").AsString().value.size(), Evaluator::MAX_STRING_LENGTH);
}

TEST_P(Robustness, ADuplicateLibraryNameFailsAndKeepsTheFirst) {
  TestLibrary second(1);
  EXPECT_THROW(evaluator.AddLibrary(second), EvalFailure);
  // The lookup runs after the throw, so it also shows that the rejected library leaves the
  // evaluator usable.
  EXPECT_EQ(Describe(Run("LIMIT;")), "INT_OBJ 99");
}

}  // namespace
}  // namespace CppInterpreter::testing
