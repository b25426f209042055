// Programs, blocks, if, switch and loops; declarations, names, functions and calls.
#include "interpreter/evaluator/tests/EvaluatorTestSupport.h"

namespace CppInterpreter::testing {
namespace {

using ControlFlow = EvaluatorTest;
// The tests are parameterised by the evaluator's walk, which GetParam() returns. Expected values
// hold for each walk unless a test asks for SUSPENDING by name.
EVALUATOR_WALKS(ControlFlow);

TEST_P(ControlFlow, ProgramsAndBlocksStopAtMarkers) {
  // An empty program yields an empty Object, which the tables write as "empty" and keep apart from
  // "NULL_OBJ null".
  EXPECT_TRUE(Run("").IsEmpty());
  // A break outside a loop does not end the program, so 5 is still reached, whereas an unknown
  // name ends it with an error. That holds inside an if block too: the trailing r; does not
  // replace the error. An if yields null whatever its statements yield.
  CheckTable({
      {"int x = 3;", "INT_OBJ 3"},
      {"break; 5;", "INT_OBJ 5"},
      {"1; nope; 2;", "ERROR_OBJ ERROR: identifier not found: nope"},
      {"if (true) { 1; 2; }", "NULL_OBJ null"},
      {"int r = 0; if (true) { r = 1; nope; r = 2; } r;", "ERROR_OBJ ERROR: identifier not found: nope"},
      {"nothing();", "empty"},
  });
}

TEST_P(ControlFlow, AbsentAndUnknownNodesYieldNull) {
  // A null node is lowered to an ABSENT code, which evaluates to null instead of failing.
  EXPECT_EQ(Describe(evaluator.Evaluate(nullptr, global).Result()), "NULL_OBJ null");
  // Built by hand to get a node kind that LowerNode has no case for, so it takes the default
  // branch and becomes an OTHER code.
  HashLiteral hash(Token(TokenType::LBRACE, u"{"), {});
  EXPECT_EQ(Describe(evaluator.Evaluate(&hash, global).Result()), "NULL_OBJ null");
  // A missing condition counts as true, so these loops end through break alone; in the second, k
  // has reached 3 by then.
  CheckTable({{"for (;;) { break; }", "NULL_OBJ null"}, {"int k = 0; for (;;) { k = k + 1; if (k == 3) { break; } } k;", "INT_OBJ 3"}});
}

TEST_P(ControlFlow, IfChainsTestConditionsUpToTheFirstTrue) {
  // The row with t() counts calls: n stays 1 because the second condition is not evaluated once
  // the first holds. The row that declares int x = 2 inside the if expects the outer x to stay 1,
  // which rests on the IF code's needsScope. As conditions, -1 is true and 0.0 is false.
  CheckTable({
      {"int x = 0; if (x == 0) { x = 1; } else { x = 2; } x;", "INT_OBJ 1"},
      {"int x = 5; if (x == 0) { x = 1; } else if (x == 5) { x = 2; } else { x = 3; } x;", "INT_OBJ 2"},
      {"if (false) { 1; }", "NULL_OBJ null"},
      {"if (nope) { 1; }", "ERROR_OBJ ERROR: identifier not found: nope"},
      {"int n = 0; bool t() { n = n + 1; return true; } if (t()) { } else if (t()) { } n;", "INT_OBJ 1"},
      {"int x = 1; if (true) { int x = 2; } x;", "INT_OBJ 1"},
      {"if (0.5) { 7; } else { 8; }", "NULL_OBJ null"},
      {"int r = 0; if (\"\") { r = 1; } r;", "INT_OBJ 1"},
      {"int r = 0; if (0.0) { r = 1; } r;", "INT_OBJ 0"},
      {"int r = 0; if (-1) { r = 1; } r;", "INT_OBJ 1"},
  });
}

TEST_P(ControlFlow, SwitchFallsThroughUntilBreak) {
  // With 2 as the value, case 1 is skipped and cases 2 and 3 both run, giving 10 + 100 = 110; a
  // break after case 2 leaves 10. An unknown name in the switch condition keeps its own error,
  // while one in a case label is reported as an ERROR_OBJ that can't be a condition. The character
  // 'a' matches 97, and a return inside a case leaves the function, so f gives 4 and not 5.
  CheckTable({
      {"int r = 0; switch (2) { case 1: r = r + 1; case 2: r = r + 10; case 3: r = r + 100; } r;", "INT_OBJ 110"},
      {"int r = 0; switch (2) { case 1: r = r + 1; case 2: r = r + 10; break; case 3: r = r + 100; } r;", "INT_OBJ 10"},
      {"int r = 0; switch (5) { case 1: r = 1; case 2: r = 2; } r;", "INT_OBJ 0"},
      {"switch (5) { case 1: 1; }", "NULL_OBJ null"},
      {"int r = 0; switch (5) { case 1: r = 1; default: r = 9; } r;", "INT_OBJ 9"},
      {"int r = 0; switch (5) { default: r = 9; break; case 1: r = 1; } r;", "INT_OBJ 9"},
      {"switch (\"s\") { case 1: 1; }", "ERROR_OBJ ERROR: STRING_OBJ couldn't used as condition"},
      {"switch (1) { case \"s\": 1; }", "ERROR_OBJ ERROR: STRING_OBJ couldn't used as condition"},
      {"switch (1) { case nope: 1; }", "ERROR_OBJ ERROR: ERROR_OBJ couldn't used as condition"},
      {"switch (nope) { case 1: 1; }", "ERROR_OBJ ERROR: identifier not found: nope"},
      {"int r = 0; switch ('a') { case 97: r = 1; } r;", "INT_OBJ 1"},
      {"switch (1) { case 1: break; }", "empty"},
      {"int f() { switch (1) { case 1: return 4; } return 5; } f();", "INT_OBJ 4"},
  });
}

TEST_P(ControlFlow, LoopsEndOnBreakReturnOrError) {
  // Doubling i from 1 runs for 1, 2, 4, 8, 16, 32 and 64, so k is 7; the float loop runs for 0,
  // 0.5, 1 and 1.5, so k is 4. The row with int j = i declares j anew in each pass, which would be
  // a second declaration if passes shared a scope. A step of m * 2 is evaluated but stores
  // nothing, so m stays 3, and i is unknown after its loop.
  CheckTable({
      {"int k = 0; while (true) { k = k + 1; if (k == 2) { break; } } k;", "INT_OBJ 2"},
      {"int k = 0; for (int i = 0; i < 3; i++) { k = k + i; } k;", "INT_OBJ 3"},
      {"int f() { for (int i = 0; ; i++) { if (i == 3) { return i; } } return 9; } f();", "INT_OBJ 3"},
      {"for (int i = 0; i < 3; i++) { nope; }", "ERROR_OBJ ERROR: identifier not found: nope"},
      {"int k = 0; for (int i = 0; i < 3; i++) { k = k + 1; nope; } k;", "ERROR_OBJ ERROR: identifier not found: nope"},
      {"while (nope) { }", "ERROR_OBJ ERROR: identifier not found: nope"},
      {"for (int i = nope; i < 3; i++) { }", "ERROR_OBJ ERROR: identifier not found: nope"},
      {"for (int i = 0; i < 3; nope = 1) { }", "ERROR_OBJ ERROR: 'nope' was not declared in this scope"},
      {"int k = 0; for (int i = 0; i < 3; i++) { int j = i; k = k + j; } k;", "INT_OBJ 3"},
      {"for (int i = 0; i < 2; i++) { } i;", "ERROR_OBJ ERROR: identifier not found: i"},
      {"int k = 0; for (int i = 1; i < 100; i = i * 2) { k = k + 1; } k;", "INT_OBJ 7"},
      {"int k = 0; int m = 3; for (int i = 0; i < 4; m * 2) { k = k + 1; i = i + 1; } m;", "INT_OBJ 3"},
      {"int k = 0; for (int i = 10; i > 0; --i) { k = k + i; } k;", "INT_OBJ 55"},
      {"int k = 0; for (float f = 0; f < 2; f = f + 0.5) { k = k + 1; } k;", "INT_OBJ 4"},
      {"int k = 0; for (long i = 0; i != 3; i++) { k = k + 1; } k;", "INT_OBJ 3"},
  });
}

// A pass of plain INT and LONG arithmetic (condition, body, ++ or --) runs as one form after its
// wait; where a part holds another kind, that part and the rest of the pass go by the general
// rules, with every part before it done once.
TEST_P(ControlFlow, LoopPassesGoOnByTheGeneralRulesFromThePartThatHoldsAnotherKind) {
  // The rows with a float or double store change kind in the middle of a pass, and repeating or
  // losing a part would show in the result. For 4509, a gathers 0 + 1 + ... + 8 = 36 plus 9 ones,
  // which is 45, and f is 9. For 255, each pass turns n into 2n + 1, so it runs 1, 3, 7 up to 255
  // after eight passes. The rows starting next to the INT limits make two passes before the
  // counter leaves the range and the condition fails.
  CheckTable({
      {"long s = 0; for (long i = 5; i > 0; i--) { s = s + i * 2; } s;", "LONG_OBJ 30"},
      {"int n = 0; while (n < 6) { n = n + 1; } n;", "INT_OBJ 6"},
      {"int n = 0; for (int i = 2147483646; i > 0; i++) { n = n + 1; } n;", "INT_OBJ 2"},
      {"int n = 0; for (int i = -2147483647; i < 0; i--) { n = n + 1; } n;", "INT_OBJ 2"},
      {"int a = 0; float f = 0; for (int i = 0; i < 9; i++) { a = a + i; f = f + 1; a = a + 1; } a * 100 + f;",
       "FLOAT_OBJ 4509"},
      {"int n = 0; float x = 0; for (; n < 7; x++) { n = n + 1; } x * 10 + n;", "FLOAT_OBJ 77"},
      {"double d = 0; int n = 0; while (d < 8) { n = n + 2; d = n; } n;", "INT_OBJ 8"},
      {"int n = 0; long m = 0; for (int i = 0; i < 8; i++) { n = n + 1; m = m + n; n = m; } n;", "INT_OBJ 255"},
      {"const int k = 3; int n = 0; for (int i = 0; i < 5; i++) { n = n + k; } n;", "INT_OBJ 15"},
      {"int n = 0; for (int i = 0; i < 5; i++) { n = i / 0 + i % 0; } n;", "INT_OBJ 4"},
      {"int s = 0; long m = 5; for (int i = 0; i < 3; i++) { s = s + m; s = i + s; } s;", "INT_OBJ 18"},
      {"const int k = 3; for (int i = 0; i < 2; i++) { k = k + 1; } k;", "ERROR_OBJ ERROR: assignment of read-only variable k"},
      {"const int k = 3; int n = 0; for (int i = 0; i < 2; i++) { n = n + 1; k = 2 * k; } n;",
       "ERROR_OBJ ERROR: assignment of read-only variable k"},
  });
}

TEST_P(ControlFlow, LoopErrorsReachTheStatementsAfterwardsOnlyAsValues) {
  // Declared in a program of its own, so that the variable exists whatever the next program does.
  Run("int after = 0;");
  EXPECT_EQ(Describe(Run("for (int i = 0; i < 3; i++) { nope; } after = 1;")),
            "ERROR_OBJ ERROR: identifier not found: nope");
  // The returned error alone would not show whether after = 1 ran; the unchanged 0 does.
  EXPECT_EQ(Global(u"after"), "INT_OBJ 0");
}

TEST_P(ControlFlow, DeclarationsAndDefaults) {
  // Conversions differ by kind: 3.7 is cut to 3 for an int, also inside an array literal, but 300
  // does not fit a byte and is an error instead of wrapping. Without an initialiser int a[5] gives
  // a plain INT 0, not an array, while a size that disagrees with the literal's length is refused.
  // A #define acts as a constant that can't be assigned.
  CheckTable({
      {"int x; x;", "INT_OBJ 0"},
      {"bool b; b;", "BOOLEAN_OBJ False"},
      {"long l; l;", "LONG_OBJ 0"},
      {"double d; d;", "DOUBLE_OBJ 0"},
      {"String s; s;", "STRING_OBJ "},
      {"void v;", "ERROR_OBJ ERROR: is not instantiated"},
      {"int x = 1; int x = 2;", "ERROR_OBJ ERROR: 'x' was already declared in this scope"},
      {"int x = 3.7; x;", "INT_OBJ 3"},
      {"byte b = 300;", "ERROR_OBJ ERROR: value 300 is too large or too small for UCHAR_OBJ"},
      {"int a[3] = {1, 2, 3}; a;", "ARRAY_OBJ [1, 2, 3]"},
      {"int a[3] = {1, 2};", "ERROR_OBJ ERROR: element count is not correct"},
      {"int a[] = {1, 2};", "ARRAY_OBJ [1, 2]"},
      {"int a[5]; a;", "INT_OBJ 0"},
      {"int a[2] = {1.5, 2}; a;", "ARRAY_OBJ [1, 2]"},
      {"int a[2][2] = {{1, 2}, {3, 4}}; a[1][0];", "INT_OBJ 3"},
      {"#define PINS 3\nPINS;", "INT_OBJ 3"},
      {"#define PINS 3\nPINS = 4;", "ERROR_OBJ ERROR: assignment of read-only variable PINS"},
      {"float t = nothing();", "ERROR_OBJ ERROR: invalid conversion from 'NULL_OBJ' to 'FLOAT_OBJ'"},
  });
}

TEST_P(ControlFlow, IndexingTakesIntOnly) {
  // An index outside the array, whether -1 or the length 3 itself, gives null rather than an
  // error. A byte index is refused even though 1 is in range, and the message names the type of
  // the indexed value, not that of the index.
  CheckTable({
      {"int a[] = {1, 2, 3}; a[2];", "INT_OBJ 3"},
      {"int a[] = {1, 2, 3}; a[3];", "NULL_OBJ null"},
      {"int a[] = {1, 2, 3}; a[-1];", "NULL_OBJ null"},
      {"int a[] = {1, 2, 3}; byte i = 1; a[i];", "ERROR_OBJ ERROR: index operator not supported: ARRAY_OBJ"},
      {"int x = 1; x[0];", "ERROR_OBJ ERROR: index operator not supported: INT_OBJ"},
  });
}

TEST_P(ControlFlow, NamesResolveThroughScopesThenLibraries) {
  // The first row declares no LIMIT, so 99 comes from outside the program's scopes; the second row
  // shows that a declaration in the program takes precedence over it. Naming a function without
  // calling it yields the function itself, printed with its return type and body.
  CheckTable({
      {"LIMIT;", "INT_OBJ 99"},
      {"int LIMIT = 3; LIMIT;", "INT_OBJ 3"},
      {"nope;", "ERROR_OBJ ERROR: identifier not found: nope"},
      {"int f() { return 1; } f;", "FUNCTION_OBJ INT_OBJ function() {\nreturn 1;\n"},
      {"sizeof(5);", "INT_OBJ 4"},
      {"abs(-5);", "INT_OBJ 5"},
  });
}

TEST_P(ControlFlow, FunctionsSeeTheirDefiningScopeNotTheirCaller) {
  // Names in a body are looked up when it runs, so f can call later although that is declared
  // after it. The lookup starts from where f was defined, which is why the variable local of its
  // caller h is not found, and why an assignment to g reaches the global.
  CheckTable({
      {"int g = 4; int f() { return g; } f();", "INT_OBJ 4"},
      {"int g = 4; void f() { g = 5; } f(); g;", "INT_OBJ 5"},
      {"int f() { return local; } int h() { int local = 1; return f(); } h();",
       "ERROR_OBJ ERROR: identifier not found: local"},
      {"int f() { return later(); } int later() { return 8; } f();", "INT_OBJ 8"},
      {"int f() { } f();", "NULL_OBJ null"},
      {"int f() { nope; } f();", "ERROR_OBJ ERROR: identifier not found: nope"},
  });
}

TEST_P(ControlFlow, CallsConvertArgumentsAndResults) {
  // Arguments are converted to the parameter types first, so add(5, 2.9) adds 5 and 2. A surplus
  // argument is ignored by add but still evaluated, as the error from f(1, nope) shows. Results
  // are converted on the way out: 5 / 2 on a float is 2.5, which the int version cuts to 2 and the
  // float version keeps, and a void function yields null even when it returns 5.
  CheckTable({
      {"int add(int a, int b) { return a + b; } add(5, 2.9);", "INT_OBJ 7"},
      {"int add(int a, int b) { return a + b; } add(1, 2, 3);", "INT_OBJ 3"},
      {"int f(int a) { return 1; } f(\"s\");", "ERROR_OBJ ERROR: invalid conversion from 'STRING_OBJ' to 'INT_OBJ'"},
      {"int f(int a) { return a; } f(1, nope);", "ERROR_OBJ ERROR: identifier not found: nope"},
      {"int half(float x) { return x / 2; } half(5);", "INT_OBJ 2"},
      {"float half(float x) { return x / 2; } half(5);", "FLOAT_OBJ 2.5"},
      {"byte big() { return 300; } big();", "ERROR_OBJ ERROR: value 300 is too large or too small for UCHAR_OBJ"},
      {"void v() { return 5; } v();", "NULL_OBJ null"},
      {"String s() { return \"t\"; } s();", "STRING_OBJ t"},
      {"int x = 1; x(2);", "ERROR_OBJ ERROR: not a function: INT_OBJ"},
      {"nope(2);", "ERROR_OBJ ERROR: identifier not found: nope"},
  });
}

TEST_P(ControlFlow, HostFunctionsTakeTheFirstFittingSignature) {
  // Arguments are converted to fit echo, so 3.7 arrives as 3 and 'a' as 97, and it accepts one or
  // two of them. A number that is too large for INT gives a range error, not the message about
  // wrong types. any leaves the kind of its argument as it is.
  CheckTable({
      {"echo(3.7);", "INT_OBJ 3"},
      {"echo(1, 2);", "INT_OBJ 1"},
      {"echo('a');", "INT_OBJ 97"},
      {"echo(\"s\");", "ERROR_OBJ ERROR: wrong type of arguments"},
      {"echo(1, 2, 3);", "ERROR_OBJ ERROR: wrong type of arguments"},
      {"echo(300000000000);", "ERROR_OBJ ERROR: value 300000000000 is too large or too small for INT_OBJ"},
      {"any(\"s\");", "STRING_OBJ s"},
      {"any(2.5);", "FLOAT_OBJ 2.5"},
      {"nothing(1);", "ERROR_OBJ ERROR: wrong type of arguments"},
  });
}

TEST_P(ControlFlow, MemberAccessNamesTheRightOperandsNodeKind) {
  // The error names the node kind of the right operand, such as CppInterpreter.IntLiteral, and not
  // its value or object type, so the tree has to stay reachable from the codes. Widget takes its
  // value from the constructor argument and has 0 without one, while Gadget can't be created.
  CheckTable({
      {"obj.value;", "INT_OBJ 7"},
      {"obj.missing;", "ERROR_OBJ ERROR: 'missing' was not declared in this scope"},
      {"obj + 1;", "ERROR_OBJ ERROR: unknown operator: CLASS_OBJ + CppInterpreter.IntLiteral"},
      {"obj.5;", "ERROR_OBJ ERROR: unknown operator: CLASS_OBJ . CppInterpreter.IntLiteral"},
      {"obj == \"s\";", "ERROR_OBJ ERROR: unknown operator: CLASS_OBJ == CppInterpreter.StringLiteral"},
      {"Widget w(5); w.value;", "INT_OBJ 5"},
      {"Widget w; w.value;", "INT_OBJ 0"},
      {"Gadget g;", "ERROR_OBJ ERROR: is not instantiated"},
  });
}

TEST_P(ControlFlow, AFunctionWhoseScopeHasEndedReportsIt) {
  // Held in a local pointer instead of the fixture's global, so that the test can end the scope
  // while it still holds the function.
  auto scope = std::make_shared<Environment>();
  evaluator.Evaluate(Parse("int f() { return 1; }"), scope).Result();
  Object function = scope->Get(u"f");
  ASSERT_EQ(function.GetType(), ObjectType::FUNCTION_OBJ);
  EXPECT_EQ(Describe(evaluator.ApplyFunction(function, {}).Result()), "INT_OBJ 1");
  // Drops the test's hold on the scope. The function must not keep its defining scope alive
  // itself, since the scope also holds the function and the two would then never be freed; the
  // call reports the ended scope instead.
  scope.reset();
  EXPECT_EQ(Describe(evaluator.ApplyFunction(function, {}).Result()), "ERROR_OBJ ERROR: function scope has ended");
}

// Names a loop pass has found stay right across calls, whose parameters may shadow them.
TEST_P(ControlFlow, CallsInALoopSeeTheirParametersAndTheLoopItsNames) {
  // In the first row g's parameter x hides the global x of 5 for the length of the call: the calls
  // give 0, 2, 4 and 6, and adding 5 four times makes 32. In the second, g changes its own i, so
  // the loop still counts 0, 1, 2 and t is 33 + 3 = 36. In the third, two calls share an
  // expression, and the products 0, 2, 0, 0, 2, 0 add up to 4.
  CheckTable({
      {"int x = 5; int t = 0; int g(int x) { return x * 2; } for (int i = 0; i < 4; i++) { t = t + g(i) + x; } t;",
       "INT_OBJ 32"},
      {"int t = 0; int g(int i) { i = i + 10; return i; } for (int i = 0; i < 3; i++) { t = t + g(i) + i; } t;",
       "INT_OBJ 36"},
      {"long s = 0; long w(long v) { return v % 3; } for (long i = 0; i < 6; i++) { s = s + w(i) * w(i + 1); } s;",
       "LONG_OBJ 4"},
  });
}

// A function without parameters whose body declares nothing runs in its defining scope; one that
// declares still has a scope of its own for every call.
TEST_P(ControlFlow, CallsWithoutParametersDeclareOnlyInTheirOwnScope) {
  // Calling f twice would report y as already declared if both calls shared a scope, and the row
  // ending in y; checks that nothing is left behind in the defining scope. For s, k is 3 after the
  // first call and 6 after the second, so the sum is 9. The undeclared assignment stays an error,
  // since assigning does not declare.
  CheckTable({
      {"int f() { int y = 2; return y; } f() + f();", "INT_OBJ 4"},
      {"int h() { if (true) { int z = 3; return z; } return 0; } h() + h();", "INT_OBJ 6"},
      {"int n = 0; void g() { n = n + 1; } g(); g(); n;", "INT_OBJ 2"},
      {"int c = 0; int r() { c = c + 1; if (c < 5) { return r(); } return c; } r();", "INT_OBJ 5"},
      {"int f() { int y = 2; return y; } f(); y;", "ERROR_OBJ ERROR: identifier not found: y"},
      {"void g() { undeclared = 1; } g();", "ERROR_OBJ ERROR: 'undeclared' was not declared in this scope"},
      {"int k = 0; int s() { for (int i = 0; i < 3; i++) { int j = i; k = k + j; } return k; } s() + s();", "INT_OBJ 9"},
  });
}

// ApplyAtOnce takes exactly the calls that need no step (a lowered body with no loop and no call,
// outside the suspending walk) and gives what ApplyFunction gives; every other call it leaves alone.
TEST_P(ControlFlow, ApplyingAtOnceGivesWhatApplyingGivesAndLeavesCallsThatNeedAStep) {
  struct Call {
    const char* declaration;
    std::vector<Object> arguments;
    bool atOnce;  // outside the suspending walk
    const char* expected;
  };
  const Call calls[] = {
      {"long f(long x) { return x * 3; }", {Long{5}}, true, "LONG_OBJ 15"},
      {"int f(int x) { return x / 2.0; }", {Int{7}}, true, "INT_OBJ 3"},
      {"void f() { n = n + 1; return 4; }", {}, true, "NULL_OBJ null"},
      {"float f() { }", {}, true, "NULL_OBJ null"},
      {"int f(int x) { if (x > 1) { int y = x; return y; } return 0; }", {Int{2}}, true, "INT_OBJ 2"},
      {"int f(String s) { return 1; }", {Int{2}}, true, "ERROR_OBJ ERROR: invalid conversion from 'INT_OBJ' to 'STRING_OBJ'"},
      {"int f() { n = n + 1; return echo(2); }", {}, false, "INT_OBJ 2"},
      {"int f() { for (int i = 0; i < 1; i++) { n = n + 1; } return 3; }", {}, false, "INT_OBJ 3"},
  };
  for (const Call& c : calls) {
    SCOPED_TRACE(c.declaration);
    // A fresh scope for each row, so n starts at 0 and f can be declared again.
    global = std::make_shared<Environment>();
    Run(std::string("int n = 0; ") + c.declaration);
    Object function = global->Get(u"f");
    // calls is const, so ApplyAtOnce gets a copy of the arguments that it may use as it likes.
    std::vector<Object> arguments = c.arguments;
    Object result;
    engine::Task<Object> first = evaluator.ApplyFunction(function, c.arguments);
    // A body with a loop waits for a frame, so the loop is ticked until the call completes, at
    // most five times.
    for (int frame = 0; frame < 5 && !first.IsCompleted(); ++frame) engine::Loop::Tick(FRAME);
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_EQ(Describe(first.Result()), c.expected);
    // n after the stepped call is the mark that a refused ApplyAtOnce must leave unchanged;
    // several rows add 1 to n, so a partial run would show.
    const std::string calledOnce = Global(u"n");
    const bool atOnce = c.atOnce && GetParam() != Evaluator::Walk::SUSPENDING;
    EXPECT_EQ(evaluator.ApplyAtOnce(function, arguments, result), atOnce);
    if (atOnce) {
      EXPECT_EQ(Describe(result), c.expected);
    } else {
      EXPECT_EQ(Global(u"n"), calledOnce);  // nothing done
    }
  }
  Object none;
  std::vector<Object> noArguments;
  // Values that are not sketch functions are declined as well, whatever the walk.
  EXPECT_FALSE(evaluator.ApplyAtOnce(Int{1}, noArguments, none));
  EXPECT_FALSE(evaluator.ApplyAtOnce(global->Get(u"echo"), noArguments, none));
}

// A body whose calls are all of host functions with a direct operation is applied at once too, each
// call inside it, and gives what the steps give, effects and faults included. Any other callee, a
// loop, or a callee's name written in the body (a parameter, a declaration, an assignment) leaves
// the call to ApplyFunction, having done nothing.
TEST_P(ControlFlow, BodiesCallingOnlyDirectHostFunctionsAreAppliedAtOnceAsTheStepsApplyThem) {
  struct Call {
    const char* declaration;
    std::vector<Object> arguments;
    bool atOnce;  // outside the suspending walk
    const char* expected;
    const char* n;  // the global n after one call
  };
  // In the first row n becomes twice(0 + 1) = 2 and the result is 6 + 4 = 10. The failing rows fix
  // how far a body gets: n is already 1 when twice refuses its string, but stays 0 when the
  // missing name stops the argument of the assignment. Most refused rows set n before the call
  // that rules them out, so that a body started by mistake would be noticed.
  const Call calls[] = {
      {"int f() { n = twice(n + 1); return twice(3) + twice(twice(1)); }", {}, true, "INT_OBJ 10", "INT_OBJ 2"},
      {"int f(int x) { if (x > 1) { int y = tool.twice(x); n = y; return y; } return 0; }", {Int{3}}, true, "INT_OBJ 6", "INT_OBJ 6"},
      {"void f() { twice(1); n = 5; }", {}, true, "NULL_OBJ null", "INT_OBJ 5"},
      {"int f() { n = 1; return twice(\"a\"); }", {}, true, "ERROR_OBJ ERROR: wrong type of arguments", "INT_OBJ 1"},
      {"int f() { n = twice(missing); return 2; }", {}, true, "ERROR_OBJ ERROR: identifier not found: missing", "INT_OBJ 0"},
      {"int f() { return twice(1, 2); }", {}, true, "ERROR_OBJ ERROR: wrong type of arguments", "INT_OBJ 0"},
      {"int f() { n = 3; return echo(twice(1)); }", {}, false, "INT_OBJ 2", "INT_OBJ 3"},
      {"int g() { return 1; } int f() { n = 3; return twice(g()); }", {}, false, "INT_OBJ 2", "INT_OBJ 3"},
      {"int f() { n = 3; return nope(1); }", {}, false, "ERROR_OBJ ERROR: identifier not found: nope", "INT_OBJ 3"},
      {"int f() { n = 3; return obj.value(1); }", {}, false, "ERROR_OBJ ERROR: not a function: INT_OBJ", "INT_OBJ 3"},
      {"int f(int twice) { n = 3; return twice(1); }", {Int{2}}, false, "ERROR_OBJ ERROR: not a function: INT_OBJ", "INT_OBJ 3"},
      {"int f() { n = twice(1); for (int i = 0; i < 1; i++) { n = n + 1; } return n; }", {}, false, "INT_OBJ 3", "INT_OBJ 3"},
  };
  for (const Call& c : calls) {
    SCOPED_TRACE(c.declaration);
    const std::string sketch = std::string("int n = 0; ") + c.declaration;
    // The two ways of calling each start from a newly run sketch, so the second one does not see
    // the n left by the first.
    global = std::make_shared<Environment>();
    Run(sketch);
    engine::Task<Object> stepped = evaluator.ApplyFunction(global->Get(u"f"), c.arguments);
    for (int frame = 0; frame < 5 && !stepped.IsCompleted(); ++frame) engine::Loop::Tick(FRAME);
    ASSERT_TRUE(stepped.IsCompleted());
    EXPECT_EQ(Describe(stepped.Result()), c.expected);
    EXPECT_EQ(Global(u"n"), c.n);

    global = std::make_shared<Environment>();
    Run(sketch);
    std::vector<Object> arguments = c.arguments;
    Object result;
    const bool atOnce = c.atOnce && GetParam() != Evaluator::Walk::SUSPENDING;
    // An ASSERT, because the checks below are chosen by the same flag and would mean nothing if
    // the answer were different.
    ASSERT_EQ(evaluator.ApplyAtOnce(global->Get(u"f"), arguments, result), atOnce);
    if (atOnce) {
      EXPECT_EQ(Describe(result), c.expected);
      EXPECT_EQ(Global(u"n"), c.n);
    } else {
      EXPECT_EQ(Global(u"n"), "INT_OBJ 0");  // nothing done
    }
  }
}

// A host function that stops the evaluator inside a body applied at once: the calls after it yield
// NULL without running, as they do in steps.
TEST_P(ControlFlow, AStopInsideABodyAppliedAtOnceEndsItsLaterCallsAsTheStepsDo) {
  // Declared outside the loop below, because the library's functions hold references to both
  // counters.
  int stops = 0;
  int counted = 0;
  class Stopping : public Library {
   public:
    Stopping(Evaluator& evaluator, int& stops, int& counted) {
      // Registered as direct, since a body that calls a host function without a direct operation
      // is not applied at once and the test would have nothing to compare.
      fields_[u"stop"] = MakeDirectHostFunction(
          [&evaluator, &stops](std::vector<Object>&) {
            ++stops;
            evaluator.StopEvaluate();
            return Object(Null{});
          },
          {{}});
      fields_[u"count"] = MakeDirectHostFunction(
          [&counted](std::vector<Object>&) {
            ++counted;
            return Object(Int{counted});
          },
          {{}});
    }
    const Table& Header() const override { return none_; }
    const Table& Fields() const override { return fields_; }
    const DefaultValueTable& DefaultValues() const override { return defaults_; }

   private:
    Table none_, fields_;
    DefaultValueTable defaults_;
  };
  std::string atOnce;
  // The stepped way comes first: its outcome is stored in the string atOnce, and the second pass
  // is compared with it.
  for (bool applyAtOnce : {false, true}) {
    // Each pass needs its own evaluator, as the stop made in the first one would still hold in the
    // second.
    Evaluator own;
    own.SetWalk(GetParam());
    Stopping library(own, stops, counted);
    own.AddLibrary(library);
    auto scope = std::make_shared<Environment>();
    Parser parser(Lexer(ToUtf16("int n = 0; int f() { n = count(); stop(); n = count(); return count(); }"), tokenizer),
                  nullptr);
    auto program = std::make_shared<Program>(parser.ParseProgram());
    ASSERT_TRUE(parser.Errors().empty());
    own.Evaluate(program.get(), scope).Result();
    // The counters are shared by both passes, so they go back to zero before the call under test.
    stops = counted = 0;
    std::vector<Object> arguments;
    Object result;
    if (applyAtOnce) {
      ASSERT_EQ(own.ApplyAtOnce(scope->Get(u"f"), arguments, result), GetParam() != Evaluator::Walk::SUSPENDING);
      // In this walk ApplyAtOnce has just declined the call, so there is no result to compare.
      if (GetParam() == Evaluator::Walk::SUSPENDING) continue;
    } else {
      engine::Task<Object> stepped = own.ApplyFunction(scope->Get(u"f"), {});
      ASSERT_TRUE(stepped.IsCompleted());
      result = stepped.Result();
    }
    const std::string seen = Describe(result) + ", n " + Describe(scope->Get(u"n")) + ", counted " +
                             std::to_string(counted) + ", stops " + std::to_string(stops);
    if (!applyAtOnce) {
      atOnce = seen;
      // f calls count three times, but just the call before stop() runs, so the counter ends at 1.
      EXPECT_EQ(counted, 1);
      EXPECT_EQ(stops, 1);
    } else {
      EXPECT_EQ(seen, atOnce);
    }
  }
}

// Calls applied at once count in the frame's slice as every sketch call does: the call after a
// full slice is left to ApplyFunction, which gives the frame back first.
TEST_P(ControlFlow, CallsAppliedAtOnceFillTheFramesSliceOfCalls) {
  if (GetParam() == Evaluator::Walk::SUSPENDING) GTEST_SKIP() << "every call is a step in this walk";
  Run("int n = 0; void f() { n = n + 1; }");
  Object function = global->Get(u"f");
  evaluator.ApplyFunction(function, {}).Result();  // lowers the body
  // Starts a new frame, so that the call that lowered the body does not use up part of the slice
  // being measured.
  engine::Loop::Tick(FRAME);
  std::vector<Object> arguments;
  Object result;
  // Fills the slice exactly; printing i shows which call was refused too early.
  for (int i = 0; i < Evaluator::CALLS_PER_FRAME; ++i) ASSERT_TRUE(evaluator.ApplyAtOnce(function, arguments, result)) << i;
  EXPECT_FALSE(evaluator.ApplyAtOnce(function, arguments, result));
  engine::Task<Object> waits = evaluator.ApplyFunction(function, {});
  // The slice is already full, so this call waits for the next frame instead of running now.
  EXPECT_FALSE(waits.IsCompleted());
  // One call from the start plus a full slice; neither the refused call nor the waiting one has
  // touched n.
  EXPECT_EQ(Global(u"n"), "INT_OBJ " + std::to_string(1 + Evaluator::CALLS_PER_FRAME));
  engine::Loop::Tick(FRAME);
  ASSERT_TRUE(waits.IsCompleted());
  EXPECT_TRUE(evaluator.ApplyAtOnce(function, arguments, result));
  // The waiting call and the one just applied add two more, and the new frame has room for both.
  EXPECT_EQ(Global(u"n"), "INT_OBJ " + std::to_string(3 + Evaluator::CALLS_PER_FRAME));
}

// A stopped evaluator runs no body, whichever way the call goes.
TEST_P(ControlFlow, AStoppedEvaluatorAppliesFunctionsAsNull) {
  Run("int n = 0; int f() { n = n + 1; return 2; }");
  Object function = global->Get(u"f");
  evaluator.ApplyFunction(function, {}).Result();
  evaluator.StopEvaluate();
  std::vector<Object> arguments;
  Object result;
  // Either answer is accepted here, but if the call is taken its result must be null.
  if (evaluator.ApplyAtOnce(function, arguments, result)) {
    EXPECT_EQ(Describe(result), "NULL_OBJ null");
  }
  EXPECT_EQ(Describe(evaluator.ApplyFunction(function, {}).Result()), "NULL_OBJ null");
  // n counts the single call made before the stop, so neither of the later ones ran the body.
  EXPECT_EQ(Global(u"n"), "INT_OBJ 1");
}

}  // namespace
}  // namespace CppInterpreter::testing
