/*
 * Runs sizeof and abs the way a sketch reaches them: Call looks the name up in a Builtins table,
 * invokes the host function found there and takes the result of a task that has to be complete
 * already. The tests by kind walk tables of a value and its expected result and compare with
 * IsIdentical, so a right number of the wrong kind fails too. The remaining tests pin the table's
 * starting content, its refusal of duplicate names and the error text for a wrong argument count.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "interpreter/builtins/Builtins.h"
#include "interpreter/environment/Environment.h"
#include "interpreter/lexer/Utf16.h"
#include "interpreter/values/Function.h"

namespace CppInterpreter {
namespace {

// Wraps plain numbers as Int objects; the result serves both as the elements of an array and as a
// whole argument list.
std::vector<Object> Ints(std::initializer_list<int32_t> values) {
  std::vector<Object> out;
  for (int32_t v : values) out.push_back(Int{v});
  return out;
}

// Calls a built-in through its Fields entry, as a sketch would reach it.
Object Call(const Builtins& builtins, std::u16string_view name, std::vector<Object> arguments) {
  const Object* entry = builtins.Find(Symbol::Intern(name));
  EXPECT_NE(entry, nullptr);
  engine::Task<Object> task = entry->AsHostFunction().function(std::move(arguments));
  EXPECT_TRUE(task.IsCompleted());  // built-ins finish without waiting
  // Nothing here could resume a waiting task, so the result is taken straight away.
  return task.Result();
}

TEST(Builtins, EntersSizeofAndAbsWithOneAnySignature) {
  Builtins builtins;
  EXPECT_EQ(builtins.Fields.size(), 2u);
  for (const char16_t* name : {u"sizeof", u"abs"}) {
    const Object* entry = builtins.Find(Symbol::Intern(name));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetType(), ObjectType::HOST_FUNCTION_OBJ);
    EXPECT_EQ(ToUtf8(entry->Inspect()), "builtin function");
    EXPECT_EQ(entry->AsHostFunction().fieldDataTypes, (std::vector<HostFunction::Signature>{{ObjectType::ANY_OBJ}}));
  }
  EXPECT_FALSE(builtins.Add(u"abs", Int{1}));  // the first entry stays
  EXPECT_EQ(builtins.Find(Symbol::Intern(u"abs"))->GetType(), ObjectType::HOST_FUNCTION_OBJ);
  // Functions and constants share one table, so a plain Int is accepted under a free name.
  EXPECT_TRUE(builtins.Add(u"HIGH", Int{1}));
  EXPECT_EQ(builtins.Find(Symbol::Intern(u"len")), nullptr);  // the internal helpers are unreachable
}

// An array's size is the sum over its elements: two rows of three ints give 6 * 4 = 24, and three
// strings give 3 * -1 = -3. Order matters in mixed arrays: a row after a scalar counts -1, so 4 -
// 1 = 3, while a scalar after a row adds its own size, so 8 + 1 = 9.
TEST(Builtins, SizeOfGivesStorageSizes) {
  struct SizeCase {
    const char* what;
    Object value;
    int32_t size;
  };
  const SizeCase cases[] = {
      {"int array of five", MakeArray(Ints({1, 2, 3, 4, 5})), 20},
      {"one int element", Int{1}, 4},
      {"two rows of three ints", MakeArray({MakeArray(Ints({1, 2, 3})), MakeArray(Ints({4, 5, 6}))}), 24},
      {"empty array", MakeArray({}), 4},
      {"string", MakeString(u"abc"), -1},
      {"array of three strings", MakeArray({MakeString(u"a"), MakeString(u"b"), MakeString(u"c")}), -3},
      {"boolean", Boolean{true}, 1},
      {"double", Double{1}, 8},
      {"char is one byte", Char{u'A'}, 1},
      {"long is eight bytes", Long{1}, 8},
      {"short", Short{1}, 2},
      {"ushort", UShort{1}, 2},
      {"uchar", UChar{1}, 1},
      {"uint", UInt{1}, 4},
      {"ulong", ULong{1}, 8},
      {"float", Float{1}, 4},
      {"null", Null{}, -1},
      {"object", MakeClass(std::make_shared<Environment>()), -1},
      {"array nested after a scalar counts -1", MakeArray({Int{1}, MakeArray(Ints({1, 2}))}), 3},
      {"scalar after a row counts its own size", MakeArray({MakeArray(Ints({1, 2})), UChar{1}}), 9},
  };
  Builtins builtins;
  for (const SizeCase& c : cases) {
    // All cases fail on the same line below, so the trace is what tells which one it was.
    SCOPED_TRACE(c.what);
    Object result = Call(builtins, u"sizeof", {c.value});
    EXPECT_TRUE(result.IsIdentical(Int{c.size})) << ToUtf8(result.Inspect());
  }
  // Dividing the array's size by an element's gives the element count.
  Object array = MakeArray(Ints({1, 2, 3, 4, 5}));
  // 20 / 4 = 5, the usual way for a sketch to count elements; it works only while both calls
  // return the size as an Int.
  EXPECT_EQ(Call(builtins, u"sizeof", {array}).AsInt() / Call(builtins, u"sizeof", {array.AsArray().elements[0]}).AsInt(), 5);
}

// Int and the narrower kinds come back as Int, which is why the lowest short can give 32768. The
// lowest int and long have no positive counterpart in their own width (2147483648 is one above the
// int maximum), so they are expected back unchanged.
TEST(Builtins, AbsGivesTheMagnitudeByKind) {
  struct AbsCase {
    const char* what;
    Object value;
    Object expected;
  };
  const AbsCase cases[] = {
      {"int", Int{-5}, Int{5}},
      {"most negative int stays", Int{INT32_MIN}, Int{INT32_MIN}},
      {"float", Float{-2.5f}, Float{2.5f}},
      {"double", Double{-0.25}, Double{0.25}},
      {"negative zero", Double{-0.0}, Double{0.0}},
      {"char gives its code", Char{u'A'}, Int{65}},
      {"short widens to int", Short{INT16_MIN}, Int{32768}},
      {"uchar", UChar{200}, Int{200}},
      {"ushort", UShort{65535}, Int{65535}},
      // 64-bit and unsigned kinds keep their kind and every digit.
      {"long", Long{-3}, Long{3}},
      {"long beyond float precision", Long{-123456789012345678}, Long{123456789012345678}},
      {"most negative long stays", Long{INT64_MIN}, Long{INT64_MIN}},
      {"uint", UInt{4294967295u}, UInt{4294967295u}},
      {"ulong", ULong{18446744073709551615ull}, ULong{18446744073709551615ull}},
      {"boolean gives 0", Boolean{true}, Int{0}},
      {"string gives 0", MakeString(u"-1"), Int{0}},
      {"null gives 0", Null{}, Int{0}},
  };
  Builtins builtins;
  for (const AbsCase& c : cases) {
    SCOPED_TRACE(c.what);
    Object result = Call(builtins, u"abs", {c.value});
    EXPECT_TRUE(result.IsIdentical(c.expected)) << ToUtf8(result.Inspect());
  }
}

// Tries a count above and one below the single argument both functions take; the count is checked
// before the kind matters, so plain Ints serve for either name.
TEST(Builtins, WrongArgumentCountIsAnError) {
  Builtins builtins;
  for (const char16_t* name : {u"sizeof", u"abs"}) {
    SCOPED_TRACE(ToUtf8(name));
    Object two = Call(builtins, name, Ints({1, 2}));
    // Stops the test here if no Error came back, since the next line reads the value as one.
    ASSERT_TRUE(two.IsError());
    EXPECT_EQ(ToUtf8(two.AsError().message), "wrong number of arguments. got 2, want = 1");
    EXPECT_EQ(ToUtf8(Call(builtins, name, {}).Inspect()), "ERROR: wrong number of arguments. got 0, want = 1");
  }
}

}  // namespace
}  // namespace CppInterpreter
