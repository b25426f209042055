/*
 * Pins down how interpreter values print, report their kind, hash, and share or release what they
 * hold. Small builders make the function, hash and array samples, which the printing and kind
 * tests reuse. Other tests follow ownership: handles that share one heap value, and a function
 * that holds its scope until that scope holds the function. The last ones cover default values and
 * message templates. Text is turned into UTF-8 before it is compared, so a failure shows readable
 * strings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "interpreter/ast/Ast.h"
#include "interpreter/environment/Environment.h"
#include "interpreter/lexer/Utf16.h"
#include "interpreter/values/DefaultValues.h"
#include "interpreter/values/Function.h"
#include "interpreter/values/HostFunction.h"
#include "interpreter/values/Message.h"
#include "interpreter/values/Object.h"

namespace CppInterpreter {
namespace {

// The what field labels the row in a failure, because one test runs through the whole list.
struct InspectCase {
  const char* what;
  Object value;
  const char16_t* text;
};

// Taking the vector by value and moving it on lets nested arrays be written inline as braced
// lists.
Object ArrayOf(std::vector<Object> elements) { return MakeArray(std::move(elements)); }

// "void f(int a) { return 1; }" as the parser would build it.
Object SampleFunction() {
  // The literal carries its text in the token and its number apart from it, so both have to say 1.
  auto one = std::make_shared<IntLiteral>(Token(TokenType::INTEGER, u"1"), 1);
  auto body = std::make_shared<BlockStatement>(
      Token(), std::vector<StatementPtr>{std::make_shared<ReturnStatement>(Token(TokenType::RETURN, u"return"), one)});
  auto a = std::make_shared<Identifier>(Token(TokenType::IDENT, u"a"), u"a");
  // No scope is needed to print a function, so nullptr is passed. The expected text shows the
  // parameter by its kind, INT_OBJ, and not by its name.
  return MakeFunction({{a, Symbol::Intern(u"a"), ObjectType::INT_OBJ}}, body, nullptr, ObjectType::VOID_OBJ);
}

// The keys are of two kinds, and the expected text {1:one, b:True} lists them in the order in
// which they are put here.
Object SampleHash() {
  Object hash = MakeHash();
  hash.AsHash().Put(Int{1}, MakeString(u"one"));
  hash.AsHash().Put(MakeString(u"b"), Boolean{true});
  return hash;
}

// Floats print with at most 7 significant digits and doubles with 15: 12345678 becomes
// 1.234568E+07, and 0.9999999999999999 rounds up to 1. The rows also fix where exponents begin:
// 9999999 stays plain while 1e7 prints as 1E+07, a double switches at 1E+15, and 0.0001 stays
// plain while 0.00001 prints as 1E-05. Building the list in a function creates the values when the
// test runs, not during static initialization.
std::vector<InspectCase> Cases() {
  constexpr float FLOAT_INF = std::numeric_limits<float>::infinity();
  return {
      {"short", Short{-32768}, u"-32768"},
      {"int", Int{-5}, u"-5"},
      {"long", Long{INT64_MIN}, u"-9223372036854775808"},
      {"uchar prints digits", UChar{65}, u"65"},
      {"ushort", UShort{65535}, u"65535"},
      {"uint", UInt{UINT32_MAX}, u"4294967295"},
      {"ulong", ULong{UINT64_MAX}, u"18446744073709551615"},
      {"char prints the letter", Char{65}, u"A"},
      {"float three", Float{3.0f}, u"3"},
      {"float tenth", Float{0.1f}, u"0.1"},
      {"float pi", Float{std::numbers::pi_v<float>}, u"3.141593"},
      {"float third", Float{1.0f / 3}, u"0.3333333"},
      {"float two and a half", Float{2.5f}, u"2.5"},
      {"float negative", Float{-2.5f}, u"-2.5"},
      {"float small exponent", Float{0.00001f}, u"1E-05"},
      {"float last fixed small", Float{0.0001f}, u"0.0001"},
      {"float large exponent", Float{12345678.0f}, u"1.234568E+07"},
      {"float seven digits", Float{1234567.0f}, u"1234567"},
      {"float ten million", Float{1e7f}, u"1E+07"},
      {"float rounds up to a new digit", Float{9999999.0f}, u"9999999"},
      {"float infinity", Float{FLOAT_INF}, u"Infinity"},
      {"float negative infinity", Float{-FLOAT_INF}, u"-Infinity"},
      {"float NaN", Float{std::numeric_limits<float>::quiet_NaN()}, u"NaN"},
      {"double tenth", Double{0.1}, u"0.1"},
      {"double third", Double{1.0 / 3}, u"0.333333333333333"},
      {"double pi", Double{std::numbers::pi}, u"3.14159265358979"},
      {"double fifteen digits", Double{123456789012345.0}, u"123456789012345"},
      {"double exponent", Double{1e15}, u"1E+15"},
      {"double huge", Double{1e300}, u"1E+300"},
      {"double tiny negative", Double{-1.5e-10}, u"-1.5E-10"},
      {"double 0.00012345", Double{0.00012345}, u"0.00012345"},
      {"double rounding carries", Double{0.9999999999999999}, u"1"},
      {"double zero", Double{0.0}, u"0"},
      {"boolean true", Boolean{true}, u"True"},
      {"boolean false", Boolean{false}, u"False"},
      {"null", Null{}, u"null"},
      {"break", Break{}, u"break;"},
      {"empty result", Object(), u""},
      {"string without quotes", MakeString(u"Hello"), u"Hello"},
      {"error", MakeError(u"no default case"), u"ERROR: no default case"},
      {"return value shows what it wraps", MakeReturnValue(Int{7}), u"7"},
      {"empty array", ArrayOf({}), u"[]"},
      {"array", ArrayOf({Int{1}, Int{2}, Int{3}}), u"[1, 2, 3]"},
      {"two-dimensional array", ArrayOf({ArrayOf({Int{1}, Int{2}}), ArrayOf({Float{0.5f}})}), u"[[1, 2], [0.5]]"},
      {"hash", SampleHash(), u"{1:one, b:True}"},
      {"function", SampleFunction(), u"VOID_OBJ function(INT_OBJ) {\nreturn 1;\n"},
      {"host function", MakeHostFunction([](std::vector<Object>) { return engine::FromResult(Object(Null{})); }, {}),
       u"builtin function"},
      {"class", MakeClass(std::make_shared<Environment>()), u"class "},
  };
}

TEST(ObjectInspect, PrintsEveryKind) {
  for (const InspectCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ToUtf8(c.value.Inspect()), ToUtf8(c.text));
  }
}

TEST(ObjectType, NamesAndKindsMatchTheirMembers) {
  // Every member by number, as messages print them.
  std::string names;
  // The separator goes before every name but the first, so the joined text has no trailing space.
  // A change to the names or their order shows up as one differing line.
  for (int i = 0; i < OBJECT_TYPE_COUNT; ++i) names += (i ? " " : "") + ToUtf8(ToString(static_cast<ObjectType>(i)));
  EXPECT_EQ(names,
            "CHAR_OBJ SHORT_OBJ INT_OBJ LONG_OBJ UCHAR_OBJ USHORT_OBJ UINT_OBJ ULONG_OBJ BOOLEAN_OBJ FLOAT_OBJ "
            "DOUBLE_OBJ VOID_OBJ NULL_OBJ RETURN_VALUE_OBJ BREAK_OBJ ERROR_OBJ FUNCTION_OBJ STRING_OBJ ARRAY_OBJ "
            "HOST_FUNCTION_OBJ HASH_OBJ CLASS_OBJ ANY_OBJ");
  EXPECT_EQ(static_cast<int>(ObjectType::ANY_OBJ), 22);
  EXPECT_EQ(ToUtf8(ToString(ObjectType::HOST_FUNCTION_OBJ)), "HOST_FUNCTION_OBJ");
  EXPECT_EQ(ParseObjectType(u"DOUBLE_OBJ"), ObjectType::DOUBLE_OBJ);
  // An unknown name gives nullopt, so a caller has to test the result before using it.
  EXPECT_EQ(ParseObjectType(u"NOPE"), std::nullopt);
  // The round trip would fail if two members shared a name, because the parser returns the first
  // match.
  for (int i = 0; i < OBJECT_TYPE_COUNT; ++i) {
    EXPECT_EQ(ParseObjectType(ToString(static_cast<ObjectType>(i))), static_cast<ObjectType>(i));
  }
  struct KindCase {
    Object value;
    ObjectType type;
  };
  // One sample stands for each kind except HOST_FUNCTION_OBJ and ANY_OBJ. The empty Object() is
  // the sample for VOID_OBJ.
  const KindCase kinds[] = {
      {Char{1}, ObjectType::CHAR_OBJ},       {Short{1}, ObjectType::SHORT_OBJ},   {Int{1}, ObjectType::INT_OBJ},
      {Long{1}, ObjectType::LONG_OBJ},       {UChar{1}, ObjectType::UCHAR_OBJ},  {UShort{1}, ObjectType::USHORT_OBJ},
      {UInt{1}, ObjectType::UINT_OBJ},       {ULong{1}, ObjectType::ULONG_OBJ},  {Boolean{1}, ObjectType::BOOLEAN_OBJ},
      {Float{1}, ObjectType::FLOAT_OBJ},     {Double{1}, ObjectType::DOUBLE_OBJ}, {Object(), ObjectType::VOID_OBJ},
      {Null{}, ObjectType::NULL_OBJ},        {MakeReturnValue(Null{}), ObjectType::RETURN_VALUE_OBJ},
      {Break{}, ObjectType::BREAK_OBJ},      {MakeError(u"e"), ObjectType::ERROR_OBJ},
      {SampleFunction(), ObjectType::FUNCTION_OBJ}, {MakeString(u""), ObjectType::STRING_OBJ},
      {MakeArray({}), ObjectType::ARRAY_OBJ}, {MakeHash(), ObjectType::HASH_OBJ},
      {MakeClass(nullptr), ObjectType::CLASS_OBJ},
  };
  for (const KindCase& k : kinds) EXPECT_EQ(k.value.GetType(), k.type) << ToUtf8(ToString(k.type));
}

TEST(ObjectHashKey, EqualValuesOfOneKindGiveEqualKeys) {
  EXPECT_EQ(Object(Int{42}).HashKey(), Object(Int{42}).HashKey());
  EXPECT_EQ(MakeString(u"abc").HashKey(), MakeString(u"abc").HashKey());
  EXPECT_FALSE(MakeString(u"abc").HashKey() == MakeString(u"abd").HashKey());
  // The kind is part of the key, so Int 1 and Long 1 are separate entries in a hash even though
  // the numbers are equal.
  EXPECT_FALSE(Object(Int{1}).HashKey() == Object(Long{1}).HashKey());
  // A scalar's key is its kind paired with its value as a number: 'A' gives 65, and true gives 1.
  EXPECT_EQ(Object(Char{u'A'}).HashKey(), (HashKey{ObjectType::CHAR_OBJ, 65}));
  EXPECT_EQ(Object(Boolean{true}).HashKey(), (HashKey{ObjectType::BOOLEAN_OBJ, 1}));
  EXPECT_EQ(Object(Boolean{false}).HashKey(), (HashKey{ObjectType::BOOLEAN_OBJ, 0}));
  EXPECT_EQ(Object(Double{2.5}).HashKey(), Object(Double{2.5}).HashKey());
  EXPECT_TRUE(MakeString(u"x").IsHashable());
  EXPECT_TRUE(Object(Float{1}).IsHashable());
  EXPECT_FALSE(Object(Null{}).IsHashable());
  EXPECT_FALSE(MakeArray({}).IsHashable());

  Object hash = MakeHash();
  // Put reports a key that can't be hashed by returning false, so callers have to look at the
  // result.
  EXPECT_FALSE(hash.AsHash().Put(MakeArray({}), Int{1}));
  EXPECT_TRUE(hash.AsHash().Put(Int{1}, Int{10}));
  // Putting an existing key replaces its value and still returns true. The size therefore stays 1
  // and Find gives 11, so true does not mean that an entry was added.
  EXPECT_TRUE(hash.AsHash().Put(Int{1}, Int{11}));
  ASSERT_EQ(hash.AsHash().pairs.size(), 1u);
  EXPECT_EQ(hash.AsHash().Find(Object(Int{1}).HashKey())->value.AsInt(), 11);
  EXPECT_EQ(hash.AsHash().Find(Object(Int{2}).HashKey()), nullptr);
}

TEST(ObjectHandle, ScalarsAreInlineAndHeapValuesShared) {
  Object array = MakeArray({Int{1}});
  Object copy = array;
  // The push goes through copy but is read back through array, which shows that copying a handle
  // does not copy the elements.
  copy.AsArray().elements.push_back(Int{2});
  EXPECT_EQ(array.AsArray().elements.size(), 2u);  // the element array is shared
  EXPECT_TRUE(copy.IsIdentical(array));
  // Identity of arrays is about being the same heap value, not about equal contents: two empty
  // arrays made apart differ.
  EXPECT_FALSE(MakeArray({}).IsIdentical(MakeArray({})));

  Object moved = std::move(copy);
  EXPECT_TRUE(copy.IsEmpty());  // NOLINT: a moved-from value is the empty result
  EXPECT_TRUE(moved.IsIdentical(array));

  Object value = MakeString(u"kept");
  // An assignment that released its old reference before taking the new one would free the string
  // here, since value holds the only one.
  value = value;  // self-assignment keeps the string alive
  EXPECT_EQ(ToUtf8(value.Inspect()), "kept");
  // The handle switches from a heap value to an inline scalar, so the string's reference has to be
  // given up on the way.
  value = Int{3};
  EXPECT_EQ(value.AsInt(), 3);
}

TEST(ObjectHandle, ReturnValueWrapsWithoutChangingTheValue) {
  Object wrapped = MakeReturnValue(MakeString(u"out"));
  EXPECT_TRUE(wrapped.IsReturnValue());
  EXPECT_FALSE(wrapped.IsError());
  Object unwrapped = wrapped.Unwrapped();
  EXPECT_EQ(unwrapped.GetType(), ObjectType::STRING_OBJ);
  EXPECT_EQ(ToUtf8(unwrapped.AsString().value), "out");
  // Unwrapping a value that is not a return value gives that value back, so a caller need not
  // check first.
  EXPECT_TRUE(Object(Int{4}).Unwrapped().IsIdentical(Int{4}));
  // Wrapping the empty result still reports RETURN_VALUE_OBJ, which keeps a return without a value
  // distinct from no result.
  EXPECT_EQ(MakeReturnValue(Object()).GetType(), ObjectType::RETURN_VALUE_OBJ);
}

TEST(FunctionValue, KeepsItsScopeUntilThatScopeHoldsIt) {
  auto scope = std::make_shared<Environment>();
  // The weak pointer observes the scope without keeping it alive, so it can show the moment when
  // the last owner is gone.
  std::weak_ptr<Environment> watch = scope;
  Object function = MakeFunction({}, nullptr, scope, ObjectType::INT_OBJ);
  // From here on the function is the only owner of the scope.
  scope.reset();
  EXPECT_NE(function.AsFunction().Env(), nullptr);  // a fresh function owns its scope

  // Declared in its own scope, the function no longer owns it: the pair frees together.
  function.AsFunction().Env()->Declare(u"f", function, ObjectType::INT_OBJ);
  function = Object();
  // If the function and its scope each owned the other, their counts would never reach zero and
  // watch would not expire.
  EXPECT_TRUE(watch.expired());
}

TEST(FunctionValue, OutlivingItsScopeReportsNoScope) {
  Object escaped;
  {
    auto scope = std::make_shared<Environment>();
    Object function = MakeFunction({}, nullptr, scope, ObjectType::VOID_OBJ);
    scope->Declare(u"f", function, ObjectType::VOID_OBJ);
    // The handle outlives the block, while the scope's last owner goes away at the closing brace.
    escaped = function;
  }
  // Env() gives null once the scope is gone, not a dangling pointer, so code that calls a function
  // has to allow for null.
  EXPECT_EQ(escaped.AsFunction().Env(), nullptr);
}

TEST(DefaultValues, EveryNumericKindHasItsZeroAndStringTheEmptyText) {
  for (int i = 0; i <= 10; ++i) {
    auto kind = static_cast<ObjectType>(i);
    Object zero = DefaultValueOf(kind);
    SCOPED_TRACE(ToUtf8(ToString(kind)));
    EXPECT_EQ(zero.GetType(), kind);
    // Converting to INT_OBJ lets one check serve eleven kinds, since character 0, false and 0.0
    // become Int 0 as well.
    EXPECT_TRUE(ConvertibleParser().ParseNumberType(zero, ObjectType::INT_OBJ).IsIdentical(Int{0}));
  }
  EXPECT_EQ(ToUtf8(DefaultValueOf(ObjectType::STRING_OBJ).AsString().value), "");
  // A kind without a default gives an Error value and does not throw, so the caller has to check
  // for it.
  EXPECT_EQ(ToUtf8(DefaultValueOf(ObjectType::VOID_OBJ).AsError().message), "is not instantiated");
  EXPECT_EQ(ToUtf8(DefaultValueOf(ObjectType::CLASS_OBJ).AsError().message), "is not instantiated");
}

TEST(FormatMessage, FillsPlaceholdersInOrder) {
  EXPECT_EQ(ToUtf8(FormatMessage(u"type mismatch: {0} {1} {2}", {u"INT_OBJ", u"+", u"STRING_OBJ"})),
            "type mismatch: INT_OBJ + STRING_OBJ");
  // The number in the braces picks the argument, not the placeholder's position in the text.
  EXPECT_EQ(ToUtf8(FormatMessage(u"{1} before {0}", {u"a", u"b"})), "b before a");
  // Placeholders without an argument and braces that are not placeholders stay as written.
  EXPECT_EQ(ToUtf8(FormatMessage(u"{0} {3} {x} {", {u"a"})), "a {3} {x} {");
}

}  // namespace
}  // namespace CppInterpreter
