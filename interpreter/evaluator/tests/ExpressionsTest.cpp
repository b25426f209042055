// Operators and arithmetic: every operator row, the edges of integer and floating arithmetic, the
// C conversions of mixed kinds, strings, increments and compound assignments, short-circuit.
#include "interpreter/evaluator/tests/EvaluatorTestSupport.h"

namespace CppInterpreter::testing {
namespace {

using Expressions = EvaluatorTest;
// Runs sketch text through the evaluator and compares the kind as well as the value of what comes
// back, so a right number in the wrong kind fails too. CheckTable gives every row a new global
// scope, which is why rows repeat their declarations and may reuse a name. Tests that call Run
// directly stay in one scope, so a later Run or Global sees the variables an earlier one left. A
// refused operation comes back as an ERROR_OBJ value, so its message can be an expected result
// like any other.
EVALUATOR_WALKS(Expressions);

// Division by zero gives 0 and the remainder by zero gives the left operand, for INT and LONG
// alike. Quotients truncate toward zero and a remainder takes the sign of the left side, so -7 / 2
// is -3 and -7 % 2 is -1.
TEST_P(Expressions, IntegerArithmeticWrapsAndNeverTraps) {
  // The smallest INT is built as -2147483647 - 1 because 2147483648 itself does not fit an INT.
  // Dividing it by -1 has no INT result and wraps back to itself, where plain C++ division would
  // be undefined. Products keep their low bits: 65536 * 65536 is 2^32, which leaves 0, and 2^62 *
  // 2 becomes the smallest LONG.
  CheckTable({
      {"7 + 2;", "INT_OBJ 9"},
      {"7 - 9;", "INT_OBJ -2"},
      {"7 * 3;", "INT_OBJ 21"},
      {"7 / 2;", "INT_OBJ 3"},
      {"-7 / 2;", "INT_OBJ -3"},
      {"-7 % 2;", "INT_OBJ -1"},
      {"7 % -2;", "INT_OBJ 1"},
      {"7 / 0;", "INT_OBJ 0"},
      {"7 % 0;", "INT_OBJ 7"},
      {"2147483647 + 1;", "INT_OBJ -2147483648"},
      {"int m = -2147483647 - 1; m - 1;", "INT_OBJ 2147483647"},
      {"int m = 65536; m * 65536;", "INT_OBJ 0"},
      {"int m = -2147483647 - 1; m / -1;", "INT_OBJ -2147483648"},
      {"int m = -2147483647 - 1; m % -1;", "INT_OBJ 0"},
      {"long a = 4611686018427387904; a * 2;", "LONG_OBJ -9223372036854775808"},
      {"long a = 4611686018427387904; long m = a * 2; m / -1;", "LONG_OBJ -9223372036854775808"},
      {"long a = 4611686018427387904; long m = a * 2; m % -1;", "LONG_OBJ 0"},
      {"long a = 10; a / 0;", "LONG_OBJ 0"},
      {"long a = 10; a % 0;", "LONG_OBJ 10"},
      {"long a = 10; a % 7 * 3;", "LONG_OBJ 9"},
  });
}

// From the second pass on, loop bodies read remembered variables and compute INT and LONG
// operators without making values; the results must be those of the general rules.
TEST_P(Expressions, RepeatedIntegerArithmeticKeepsTheGeneralRules) {
  // The loop needs more than one pass, since a single pass would never reach the remembered
  // variables. r and q start at 5 so that their expected 0 can only come from a store in the loop.
  Run("int m = -2147483647 - 1; int z = 0; int neg = -1; long big = 4611686018427387904; long lz = 0;"
      "int a = 0; int b = 0; int c = 0; long d = 0; long e = 0; int f = 0; bool g = false; long s = 0;"
      "int x = 2147483646; byte u = 0; float h = 0; long ln = -1; long r = 5; long q = 5;"
      "for (int k = 0; k < 3; k++) { a = m / neg; b = m % neg; c = 7 % z; d = big * 2 / -1; e = big % lz;"
      " f = 2147483647 + k; g = big * 2 < 0; s = s + k * 3 % 2; x++; u = k + 1; h = k / 2; r = big % ln;"
      " q = big / lz; }");
  // These are the values after the last pass, k = 2. f is 2147483647 + 2, wrapped to -2147483647,
  // and x passes the INT limit during its three increments. s adds 0, 1 and 0, from 0 % 2, 3 % 2
  // and 6 % 2, and stays LONG though the added term is INT. h gets 2 / 2 computed as INT and
  // converted only when stored.
  const std::pair<const char16_t*, const char*> expected[] = {
      {u"a", "INT_OBJ -2147483648"},
      {u"b", "INT_OBJ 0"},
      {u"c", "INT_OBJ 7"},
      {u"d", "LONG_OBJ -9223372036854775808"},
      {u"e", "LONG_OBJ 4611686018427387904"},
      {u"f", "INT_OBJ -2147483647"},
      {u"g", "BOOLEAN_OBJ True"},
      {u"s", "LONG_OBJ 1"},
      {u"x", "INT_OBJ -2147483647"},
      {u"u", "UCHAR_OBJ 3"},
      {u"h", "FLOAT_OBJ 1"},
      {u"r", "LONG_OBJ 0"},
      {u"q", "LONG_OBJ 0"},
  };
  for (const auto& [name, value] : expected) {
    // The name goes into the failure message, as the expectation below is shared by all entries
    // and does not stop the loop.
    SCOPED_TRACE(ToUtf8(name));
    EXPECT_EQ(Global(name), value);
  }
}

// Trees of INT and LONG literals, names and operators are computed in a flat form wherever both
// operands are subtrees, the right one is, or the left one is; names that change kind fall back.
TEST_P(Expressions, FlatIntegerFormsKeepTheGeneralRules) {
  // Assigning 2.5 to b in the middle pass stores the INT 2, so the expressions that read b must
  // see a new value in the last pass and not one remembered from before. w mixes a FLOAT into an
  // otherwise INT tree.
  Run("int a = 7; int b = 3; long c = 5; int d = -2; int z = 0; float f = 0.5;"
      "int p = 0; int q = 0; long r = 0; int s = 0; int t = 0; bool u = false; bool v = false; float w = 0; int y = 0;"
      "for (int k = 0; k < 3; k++) { p = a - (b - k); q = (a + b) * (d - k) - (a % (b + k)); r = c * (a + k) / (b - k);"
      " s = 100 / (a - a) + a % z; t = ((a + b) * (d + k)) - ((a - b) * (k - d)); u = a - k < b * 2; v = c != a - k * 1;"
      " w = f + a * k; if (k == 1) { b = 2.5; } y = b * k - (k - b); }");
  // In the last pass k = 2 and b = 2. q is (7 + 2) * (-2 - 2) - 7 % 4, that is -36 - 3 = -39. r
  // divides by b - k = 0 and gives 0, and s is 0 + 7 from a division and a remainder by zero. t is
  // 9 * 0 - 5 * 4 = -20. v compares the LONG 5 with the INT 7 - 2 and finds them equal.
  const std::pair<const char16_t*, const char*> expected[] = {
      {u"p", "INT_OBJ 7"},  {u"q", "INT_OBJ -39"},        {u"r", "LONG_OBJ 0"},   {u"s", "INT_OBJ 7"},
      {u"t", "INT_OBJ -20"}, {u"u", "BOOLEAN_OBJ False"}, {u"v", "BOOLEAN_OBJ False"}, {u"w", "FLOAT_OBJ 14.5"},
      {u"y", "INT_OBJ 4"},
  };
  for (const auto& [name, value] : expected) {
    SCOPED_TRACE(ToUtf8(name));
    EXPECT_EQ(Global(name), value);
  }

  // A loop body of such stores runs as one form, from the statement that gives up (a name of
  // another kind, a variable of another kind) by the general rules.
  Run("int a2 = 0; int b2 = 0; byte u2 = 0; long l2 = 0; float f2 = 1.5; int c2 = 0;"
      "for (int k = 0; k < 6; k++) { a2 = a2 + k; b2 = a2 * 2; u2 = b2 - a2; l2 = l2 + u2; c2 = f2; c2 = c2 + b2; }");
  // a2 runs through 0, 1, 3, 6, 10, 15, and u2 equals it in each pass, so l2 sums to 35. The order
  // of the stores matters: c2 first takes 1.5 cut to 1, then adds the b2 of the same pass, 30, to
  // reach 31.
  const std::pair<const char16_t*, const char*> stored[] = {
      {u"a2", "INT_OBJ 15"}, {u"b2", "INT_OBJ 30"}, {u"u2", "UCHAR_OBJ 15"}, {u"l2", "LONG_OBJ 35"}, {u"c2", "INT_OBJ 31"},
  };
  for (const auto& [name, value] : stored) {
    SCOPED_TRACE(ToUtf8(name));
    EXPECT_EQ(Global(name), value);
  }
}

// An operator whose operand is a call (no flat form) takes two INT or LONG values by the same
// rules as every other walk.
TEST_P(Expressions, IntegerOperatorsOnCallResultsKeepTheGeneralRules) {
  // The rows with 3000000000 catch a LONG narrowed to INT: cut to 32 bits it would be -1294967296,
  // and echo(1) > big would turn true. The rows with 2.5, 2.0 and 0.5 pair an INT call result with
  // a FLOAT, so the integer rules must not take them.
  CheckTable({
      {"echo(7) / 0;", "INT_OBJ 0"},
      {"echo(7) % 0;", "INT_OBJ 7"},
      {"2147483647 + echo(1);", "INT_OBJ -2147483648"},
      {"echo(-7) % 3;", "INT_OBJ -1"},
      {"long m = -9223372036854775807 - 1; m / echo(-1);", "LONG_OBJ -9223372036854775808"},
      {"long big = 3000000000; echo(1) + big;", "LONG_OBJ 3000000001"},
      {"long l = 5; l * echo(2) - echo(3);", "LONG_OBJ 7"},
      {"echo(2) == 2;", "BOOLEAN_OBJ True"},
      {"echo(2) != 2;", "BOOLEAN_OBJ False"},
      {"long big = 3000000000; echo(1) > big;", "BOOLEAN_OBJ False"},
      {"echo(1) < 2.5;", "BOOLEAN_OBJ True"},
      {"echo(5) / 2.0;", "FLOAT_OBJ 2.5"},
      {"float f = echo(3) * 0.5; f;", "FLOAT_OBJ 1.5"},
  });
}

// Zero divisors are not special here as they are for integers: 0 / 0 gives NaN, which is unequal
// even to itself and not less than 1, and 1 / 0 gives infinity. A literal such as 0.5 is FLOAT, so
// DOUBLE results appear only where a DOUBLE variable takes part.
TEST_P(Expressions, FloatingArithmeticFollowsIeee) {
  CheckTable({
      {"7.5 % 2;", "FLOAT_OBJ 1.5"},
      {"-7.5 % 2;", "FLOAT_OBJ -1.5"},
      {"float f = 5; f / 2;", "FLOAT_OBJ 2.5"},
      {"double d = 1; d / 4;", "DOUBLE_OBJ 0.25"},
      {"double d = 1; d + 0.5;", "DOUBLE_OBJ 1.5"},
      {"float z = 0; (z / z) == (z / z);", "BOOLEAN_OBJ False"},
      {"float z = 0; (z / z) != (z / z);", "BOOLEAN_OBJ True"},
      {"float z = 0; (z / z) < 1;", "BOOLEAN_OBJ False"},
      {"float z = 0; 1 / z > 1000000;", "BOOLEAN_OBJ True"},
  });
}

// Kinds below INT are widened before the operation, so 200 + 100 on two bytes is 300 and not 44.
// With an unsigned operand of higher rank the signed one is converted first: -1 becomes
// 18446744073709551615, which makes 5 < -1 true, while 5 + -1 still wraps round to 4. A LONG with
// a FLOAT gives FLOAT.
TEST_P(Expressions, MixedKindsTakeTheHigherRankAsInC) {
  CheckTable({
      {"byte a = 200; byte b = 100; a + b;", "INT_OBJ 300"},
      {"'a' + 1;", "INT_OBJ 98"},
      {"true + true;", "INT_OBJ 2"},
      {"short s = 5; s * 2;", "INT_OBJ 10"},
      {"unsigned int u = 4294967295; u + 1;", "UINT_OBJ 0"},
      {"unsigned int u = 3000000000; u + 1;", "UINT_OBJ 3000000001"},
      {"unsigned int u = 1; u - 2;", "UINT_OBJ 4294967295"},
      {"unsigned int u = 1; long l = 2; u + l;", "LONG_OBJ 3"},
      {"unsigned long x = 5; x + -1;", "ULONG_OBJ 4"},
      {"unsigned long x = 5; x < -1;", "BOOLEAN_OBJ True"},
      {"unsigned long one = 1; -one;", "ULONG_OBJ 18446744073709551615"},
      {"'a' + 1.5;", "FLOAT_OBJ 98.5"},
      {"long l = 3; l + 0.5;", "FLOAT_OBJ 3.5"},
      {"float f = 1; double d = 2; f + d;", "DOUBLE_OBJ 3"},
      {"-'a';", "INT_OBJ -97"},
  });
}

// Arrays are equal only when they are the same array, so two with equal contents differ. Mixed
// comparisons must not cut the real side to an integer, or 1 < 1.5 would become 1 < 1. For arrays,
// operands of one kind report an unknown operator and operands of different kinds a type mismatch.
TEST_P(Expressions, ComparisonsAndEquality) {
  CheckTable({
      {"1 < 2;", "BOOLEAN_OBJ True"},
      {"2 > 3;", "BOOLEAN_OBJ False"},
      {"2 == 2.0;", "BOOLEAN_OBJ True"},
      {"'a' == 97;", "BOOLEAN_OBJ True"},
      {"1 != 1;", "BOOLEAN_OBJ False"},
      {"int a[] = {1}; a == a;", "BOOLEAN_OBJ True"},
      {"int a[] = {1}; int b[] = {1}; a == b;", "BOOLEAN_OBJ False"},
      {"int a[] = {1}; int b[] = {1}; a != b;", "BOOLEAN_OBJ True"},
      {"1.5 > 1.5;", "BOOLEAN_OBJ False"},  // real comparisons are strict, whatever the kinds
      {"1.5 < 1.5;", "BOOLEAN_OBJ False"},
      {"2.5 > 1.5;", "BOOLEAN_OBJ True"},
      {"1.5 < 2.5;", "BOOLEAN_OBJ True"},
      {"2.5 < 1.5;", "BOOLEAN_OBJ False"},
      {"double d = 0.25; d > 0.25;", "BOOLEAN_OBJ False"},
      {"double d = 0.25; d < 0.25;", "BOOLEAN_OBJ False"},
      {"double d = 0.25; d < 0.5;", "BOOLEAN_OBJ True"},
      {"float f = 0.5; double d = 0.5; f > d;", "BOOLEAN_OBJ False"},
      {"float f = 0.5; double d = 0.5; d < f;", "BOOLEAN_OBJ False"},
      {"2 > 2.0;", "BOOLEAN_OBJ False"},
      {"2.0 < 2;", "BOOLEAN_OBJ False"},
      {"1 < 1.5;", "BOOLEAN_OBJ True"},
      {"-0.5 > -1;", "BOOLEAN_OBJ True"},
      {"int a[] = {1}; a < a;", "ERROR_OBJ ERROR: unknown operator: ARRAY_OBJ < ARRAY_OBJ"},
      {"int a[] = {1}; a + 1;", "ERROR_OBJ ERROR: type mismatch: ARRAY_OBJ + INT_OBJ"},
  });
}

// The left operand decides the message: a string on the left names the refused operation, while a
// number on the left gives the general type mismatch. A char may be joined to a string but not
// compared with one.
TEST_P(Expressions, StringsJoinAndCompareButNeverTakeNumbers) {
  CheckTable({
      {"\"ab\" + 'c';", "STRING_OBJ abc"},
      {"\"ab\" + \"cd\";", "STRING_OBJ abcd"},
      {"\"ab\" == \"ab\";", "BOOLEAN_OBJ True"},
      {"\"ab\" == \"aB\";", "BOOLEAN_OBJ False"},
      {"\"ab\" != \"aB\";", "BOOLEAN_OBJ True"},
      {"\"ab\" + 5;", "ERROR_OBJ ERROR: can not do + operation between STRING_OBJ and INT_OBJ"},
      {"\"ab\" == 'a';", "ERROR_OBJ ERROR: can not do == operation between STRING_OBJ and CHAR_OBJ"},
      {"5 + \"ab\";", "ERROR_OBJ ERROR: type mismatch: INT_OBJ + STRING_OBJ"},
      {"\"a\" - \"b\";", "ERROR_OBJ ERROR: unknown operator: STRING_OBJ - STRING_OBJ"},
  });
}

// ++b on a byte yields the INT sum, while the variable keeps its own kind, so the same step reads
// as INT_OBJ 8 and then UCHAR_OBJ 8. A byte going past 255 is an error and does not wrap as an INT
// does. Array elements are refused as targets, and the postfix forms report the operator in front
// of the kind, as in ++STRING_OBJ.
TEST_P(Expressions, PrefixAndPostfixForms) {
  CheckTable({
      {"!0;", "BOOLEAN_OBJ True"},
      {"!2.5;", "BOOLEAN_OBJ False"},
      {"!\"s\";", "ERROR_OBJ ERROR: invalid conversion from 'STRING_OBJ' to 'BOOLEAN_OBJ'"},
      {"-\"s\";", "ERROR_OBJ ERROR: unknown operator: -STRING_OBJ"},
      {"-5;", "INT_OBJ -5"},
      {"-2.5;", "FLOAT_OBJ -2.5"},
      {"int x = 5; x++;", "INT_OBJ 5"},
      {"int x = 5; x++; x;", "INT_OBJ 6"},
      {"int x = 5; ++x;", "INT_OBJ 6"},
      {"int x = 5; x--; x;", "INT_OBJ 4"},
      {"int x = 5; --x;", "INT_OBJ 4"},
      {"byte b = 7; ++b;", "INT_OBJ 8"},
      {"byte b = 7; ++b; b;", "UCHAR_OBJ 8"},
      {"byte b = 255; ++b;", "ERROR_OBJ ERROR: value 256 is too large or too small for UCHAR_OBJ"},
      {"String s = \"a\"; s++;", "ERROR_OBJ ERROR: unknown operator: ++STRING_OBJ"},
      {"int a[] = {1, 2}; a[0]++;", "ERROR_OBJ ERROR: unknown operator: ++INT_OBJ"},
      {"int a[] = {1, 2}; --a[0];", "ERROR_OBJ ERROR: unknown operator: --INT_OBJ"},
      {"const int c = 5; ++c;", "ERROR_OBJ ERROR: assignment of read-only variable c"},
  });
}

TEST_P(Expressions, ReadOnlyIncrementChangesNothing) {
  // Separate runs in one scope let c outlive the refused increments and be read afterwards, which
  // a table row could not show.
  Run("const int c = 5;");
  EXPECT_EQ(Describe(Run("c++;")), "ERROR_OBJ ERROR: assignment of read-only variable c");
  EXPECT_EQ(Describe(Run("--c;")), "ERROR_OBJ ERROR: assignment of read-only variable c");
  EXPECT_EQ(Global(u"c"), "INT_OBJ 5");
}

// A compound assignment computes in the common kind and converts only on storing: 5 + 2.7 is 7.7,
// stored as 7. A String variable differs from a numeric one, since plain assignment of 5 turns it
// into an INT, yet += 5 is refused. LIMIT is a library field and not a declared variable, so
// assigning to it fails like an unknown name. An unknown name has one message as the target and
// another when it is read.
TEST_P(Expressions, AssignmentsConvertToTheVariablesKind) {
  CheckTable({
      {"int x = 5; x = 2.9; x;", "INT_OBJ 2"},
      {"int x = 5; x += 2.7; x;", "INT_OBJ 7"},
      {"int x = 5; x -= 7; x;", "INT_OBJ -2"},
      {"int x = 5; x *= 3; x;", "INT_OBJ 15"},
      {"int x = 5; x /= 2; x;", "INT_OBJ 2"},
      {"int x = 5; x /= 0; x;", "INT_OBJ 0"},
      {"float f = 1; f /= 4; f;", "FLOAT_OBJ 0.25"},
      {"byte b = 200; b += 100;", "ERROR_OBJ ERROR: value 300 is too large or too small for UCHAR_OBJ"},
      {"int x = 5; x += \"s\";", "ERROR_OBJ ERROR: type mismatch: INT_OBJ += STRING_OBJ"},
      {"int x = 5; x = \"s\";", "ERROR_OBJ ERROR: invalid conversion from 'STRING_OBJ' to 'INT_OBJ'"},
      {"String s = \"a\"; s += 'b'; s;", "STRING_OBJ ab"},
      {"String s = \"a\"; s += \"bc\"; s;", "STRING_OBJ abc"},
      {"String s = \"a\"; s += 5;", "ERROR_OBJ ERROR: can not add INT_OBJ to STRING_OBJ"},
      {"String s = \"a\"; s = 5; s;", "INT_OBJ 5"},
      {"const int c = 1; c = 2;", "ERROR_OBJ ERROR: assignment of read-only variable c"},
      {"nope = 1;", "ERROR_OBJ ERROR: 'nope' was not declared in this scope"},
      {"LIMIT = 1;", "ERROR_OBJ ERROR: 'LIMIT' was not declared in this scope"},
      {"int x = 1; x = nope;", "ERROR_OBJ ERROR: identifier not found: nope"},
  });
}

TEST_P(Expressions, RefusedAssignmentsKeepTheOldValue) {
  // The results of the three refused runs are not checked here; only the values left in the shared
  // scope count, so a partial store before the error would show.
  Run("int x = 5; String s = \"a\";");
  Run("x += \"s\";");
  Run("x = \"s\";");
  Run("s += 5;");
  EXPECT_EQ(Global(u"x"), "INT_OBJ 5");
  EXPECT_EQ(Global(u"s"), "STRING_OBJ a");
}

// The result is a BOOLEAN and not the deciding operand, so 0 || 2 gives True and not 2. Reading
// the undeclared nope is an error, so a row that ends in a plain False or True proves the right
// side was never evaluated; true && nope shows the error does appear when it is.
TEST_P(Expressions, LogicalOperatorsTestTruthAndShortCircuit) {
  CheckTable({
      {"1 && 1;", "BOOLEAN_OBJ True"},
      {"1 && 0;", "BOOLEAN_OBJ False"},
      {"0 || 2;", "BOOLEAN_OBJ True"},
      {"0 || 0.0;", "BOOLEAN_OBJ False"},
      {"(1 < 2) && (2 > 1);", "BOOLEAN_OBJ True"},
      {"\"\" && true;", "BOOLEAN_OBJ True"},
      {"false && nope;", "BOOLEAN_OBJ False"},
      {"true || nope;", "BOOLEAN_OBJ True"},
      {"true && nope;", "ERROR_OBJ ERROR: identifier not found: nope"},
  });
  // The same rule is checked through a side effect. The last row expects 1, which proves that f
  // does count its calls and that the zeros above it mean the call was skipped.
  CheckTable({
      {"int calls = 0; bool f() { calls = calls + 1; return true; } false && f(); calls;", "INT_OBJ 0"},
      {"int calls = 0; bool f() { calls = calls + 1; return true; } true || f(); calls;", "INT_OBJ 0"},
      {"int calls = 0; bool f() { calls = calls + 1; return true; } true && f(); calls;", "INT_OBJ 1"},
  });
}

}  // namespace
}  // namespace CppInterpreter::testing
