/*
 * Checks how numeric values convert from one kind to another. A table row gives a source, a target
 * kind and either the expected value or the expected error text, and one parameterized test passes
 * the row through ParseNumberType and compares. A second test crosses extreme sources with the
 * numeric targets and asks only for an error or a value of the target kind. The last test covers
 * the static helpers for recognising, reading and flooring numbers. A new row in the table is
 * enough to add a test, as long as its name stays unique once punctuation is replaced.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>

#include "interpreter/lexer/Utf16.h"
#include "interpreter/values/ConvertibleParser.h"

namespace CppInterpreter {
namespace {

// A row describes a success or a failure, and message picks which. Failing rows leave expected as
// {}, and a row that filled in both would have only its error checked. The default for message
// lets succeeding rows leave it out.
struct ConversionCase {
  const char* name;
  Object source;
  ObjectType target;
  Object expected;               // used when message is empty
  const char16_t* message = u"";  // the Error's message when the conversion fails
};

// NaN makes every ordered comparison false, so a range test written as "below the minimum or above
// the maximum" would let it through. The rows that use it therefore ask for an error on integer
// targets, but for true on BOOLEAN_OBJ.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();
using T = ObjectType;

// The wrap adds 2^16 or 2^64 once, after flooring: -65535 becomes 1, -0.5 floors to -1 and becomes
// UINT64_MAX, while -65536 would still be 0 after the addition and is expected to fail. Near 2^63
// the limits depend on double precision: 2^63 is one above the largest LONG_OBJ, and the next
// double below it is 1024 less, 9223372036854774784, which fits. UINT64_MAX has no exact float, so
// its row expects 2^64.
const ConversionCase CASES[] = {
    // Reals are floored, not truncated.
    {"float 3.7 to int", Float{3.7f}, T::INT_OBJ, Int{3}},
    {"float -3.7 to int", Float{-3.7f}, T::INT_OBJ, Int{-4}},
    {"double 2.0 to long", Double{2.0}, T::LONG_OBJ, Long{2}},
    {"double 3.99 to char", Double{3.99}, T::CHAR_OBJ, Char{3}},
    // Range tests are exact.
    {"int 255 to uchar", Int{255}, T::UCHAR_OBJ, UChar{255}},
    {"int 300 to uchar", Int{300}, T::UCHAR_OBJ, {}, u"value 300 is too large or too small for UCHAR_OBJ"},
    {"int 256 to uchar", Int{256}, T::UCHAR_OBJ, {}, u"value 256 is too large or too small for UCHAR_OBJ"},
    {"int 65535 to ushort", Int{65535}, T::USHORT_OBJ, UShort{65535}},
    {"int 65536 to ushort", Int{65536}, T::USHORT_OBJ, {}, u"value 65536 is too large or too small for USHORT_OBJ"},
    {"int -32768 to short", Int{-32768}, T::SHORT_OBJ, Short{-32768}},
    {"int -32769 to short", Int{-32769}, T::SHORT_OBJ, {}, u"value -32769 is too large or too small for SHORT_OBJ"},
    {"int -1 to uint", Int{-1}, T::UINT_OBJ, {}, u"value -1 is too large or too small for UINT_OBJ"},
    {"float -1 to uint", Float{-1.0f}, T::UINT_OBJ, {}, u"value -1 is too large or too small for UINT_OBJ"},
    {"long min to ulong", Long{INT64_MIN}, T::ULONG_OBJ, {},
     u"value -9223372036854775808 is too large or too small for ULONG_OBJ"},
    {"ulong max to long", ULong{UINT64_MAX}, T::LONG_OBJ, {},
     u"value 18446744073709551615 is too large or too small for LONG_OBJ"},
    {"int 1000 to ulong", Int{1000}, T::ULONG_OBJ, ULong{1000}},
    {"int 1000 to ushort", Int{1000}, T::USHORT_OBJ, UShort{1000}},
    // Negative reals wrap into USHORT and ULONG only.
    {"float -1 to ulong", Float{-1.0f}, T::ULONG_OBJ, ULong{UINT64_MAX}},
    {"float -1 to ushort", Float{-1.0f}, T::USHORT_OBJ, UShort{65535}},
    {"double -2 to ushort", Double{-2.0}, T::USHORT_OBJ, UShort{65534}},
    {"double -2 to ulong", Double{-2.0}, T::ULONG_OBJ, ULong{UINT64_MAX - 1}},
    {"double -0.5 floors into the wrap", Double{-0.5}, T::ULONG_OBJ, ULong{UINT64_MAX}},
    {"double -65535 to ushort", Double{-65535.0}, T::USHORT_OBJ, UShort{1}},
    {"double -65536 to ushort", Double{-65536.0}, T::USHORT_OBJ, {},
     u"value -65536 is too large or too small for USHORT_OBJ"},
    // Characters.
    {"int 65 to char", Int{65}, T::CHAR_OBJ, Char{u'A'}},
    {"char A to int", Char{u'A'}, T::INT_OBJ, Int{65}},
    {"uchar 200 to char", UChar{200}, T::CHAR_OBJ, Char{200}},
    {"int -1 to char", Int{-1}, T::CHAR_OBJ, {}, u"value -1 is too large or too small for CHAR_OBJ"},
    {"char to uchar out of range", Char{300}, T::UCHAR_OBJ, {}, u"value 300 is too large or too small for UCHAR_OBJ"},
    {"char to float", Char{u'A'}, T::FLOAT_OBJ, {}, u"CHAR_OBJ can not be converted to FLOAT_OBJ"},
    {"char to double", Char{u'A'}, T::DOUBLE_OBJ, {}, u"CHAR_OBJ can not be converted to DOUBLE_OBJ"},
    {"char to boolean", Char{u'A'}, T::BOOLEAN_OBJ, {}, u"CHAR_OBJ can not be converted to BOOLEAN_OBJ"},
    {"boolean to char", Boolean{true}, T::CHAR_OBJ, {}, u"BOOLEAN_OBJ can not be converted to CHAR_OBJ"},
    // Booleans: no flooring; a boolean source counts 1 or 0.
    {"int 2 to boolean", Int{2}, T::BOOLEAN_OBJ, Boolean{true}},
    {"float 0.5 to boolean", Float{0.5f}, T::BOOLEAN_OBJ, Boolean{true}},
    {"float 0 to boolean", Float{0.0f}, T::BOOLEAN_OBJ, Boolean{false}},
    {"int 0 to boolean", Int{0}, T::BOOLEAN_OBJ, Boolean{false}},
    {"true to int", Boolean{true}, T::INT_OBJ, Int{1}},
    {"true to float", Boolean{true}, T::FLOAT_OBJ, Float{1.0f}},
    {"false to ulong", Boolean{false}, T::ULONG_OBJ, ULong{0}},
    // Reals to reals keep their value; a huge double is an infinite float, not an error.
    {"double 1e300 to float", Double{1e300}, T::FLOAT_OBJ, Float{std::numeric_limits<float>::infinity()}},
    {"double -1e300 to float", Double{-1e300}, T::FLOAT_OBJ, Float{-std::numeric_limits<float>::infinity()}},
    {"largest float as double", Double{static_cast<double>(std::numeric_limits<float>::max())}, T::FLOAT_OBJ,
     Float{std::numeric_limits<float>::max()}},
    {"float 2.5 to double", Float{2.5f}, T::DOUBLE_OBJ, Double{2.5}},
    {"ulong max to float", ULong{UINT64_MAX}, T::FLOAT_OBJ, Float{18446744073709551616.0f}},
    // Reals that fit no integer kind fail instead of wrapping or trapping.
    {"double 1e300 to int", Double{1e300}, T::INT_OBJ, {}, u"value 1E+300 is too large or too small for INT_OBJ"},
    {"double 2^63 to long", Double{9223372036854775808.0}, T::LONG_OBJ, {},
     u"value 9.22337203685478E+18 is too large or too small for LONG_OBJ"},
    {"double below 2^63 to long", Double{9223372036854774784.0}, T::LONG_OBJ, Long{9223372036854774784}},
    {"double -2^63 to long", Double{-9223372036854775808.0}, T::LONG_OBJ, Long{INT64_MIN}},
    {"double 2^64 to ulong", Double{18446744073709551616.0}, T::ULONG_OBJ, {},
     u"value 1.84467440737096E+19 is too large or too small for ULONG_OBJ"},
    {"double -2^64 to ulong", Double{-18446744073709551616.0}, T::ULONG_OBJ, {},
     u"value -1.84467440737096E+19 is too large or too small for ULONG_OBJ"},
    {"double 1.8e19 to ulong", Double{1.8e19}, T::ULONG_OBJ, ULong{18000000000000000000ull}},
    {"NaN to int", Double{NaN}, T::INT_OBJ, {}, u"value NaN is too large or too small for INT_OBJ"},
    {"NaN to ushort", Double{NaN}, T::USHORT_OBJ, {}, u"value NaN is too large or too small for USHORT_OBJ"},
    {"NaN to ulong", Float{static_cast<float>(NaN)}, T::ULONG_OBJ, {},
     u"value NaN is too large or too small for ULONG_OBJ"},
    {"infinity to long", Double{INF}, T::LONG_OBJ, {}, u"value Infinity is too large or too small for LONG_OBJ"},
    {"-infinity to ulong", Double{-INF}, T::ULONG_OBJ, {}, u"value -Infinity is too large or too small for ULONG_OBJ"},
    {"NaN to boolean", Double{NaN}, T::BOOLEAN_OBJ, Boolean{true}},
    // Kinds outside the convertible ones.
    {"string to int", MakeString(u"5"), T::INT_OBJ, {}, u"invalid conversion from 'STRING_OBJ' to 'INT_OBJ'"},
    {"null to boolean", Null{}, T::BOOLEAN_OBJ, {}, u"invalid conversion from 'NULL_OBJ' to 'BOOLEAN_OBJ'"},
    {"array to string", MakeArray({}), T::STRING_OBJ, {}, u"invalid conversion from 'ARRAY_OBJ' to 'STRING_OBJ'"},
    {"int to string", Int{5}, T::STRING_OBJ, {}, u"can't parse to STRING_OBJ, from INT_OBJ"},
    {"int to any", Int{5}, T::ANY_OBJ, {}, u"can't parse to ANY_OBJ, from INT_OBJ"},
};

// The fixture adds no state; it only ties the test to ConversionCase so that GetParam() returns a
// table row.
class ParseNumberType : public testing::TestWithParam<ConversionCase> {};

TEST_P(ParseNumberType, ConvertsOrFailsWithItsMessage) {
  const ConversionCase& c = GetParam();
  Object result = ConvertibleParser().ParseNumberType(c.source, c.target);
  // Wrapping the pointer in a view tests the text it points to, and the default of u"" keeps the
  // pointer from being null when a row has no message.
  if (std::u16string_view(c.message).empty()) {
    // The kind is settled first and ends the row if wrong. The printed value helps there, since an
    // unexpected Error prints its own message.
    ASSERT_EQ(result.GetType(), c.expected.GetType()) << ToUtf8(result.Inspect());
    EXPECT_TRUE(result.IsIdentical(c.expected)) << ToUtf8(result.Inspect()) << " != " << ToUtf8(c.expected.Inspect());
  } else {
    // This has to stop the test on failure, because the next line reads the result as an Error.
    ASSERT_TRUE(result.IsError()) << ToUtf8(result.Inspect());
    EXPECT_EQ(ToUtf8(result.AsError().message), ToUtf8(c.message));
  }
}

// The rows run as Table/ParseNumberType, followed by the name built here.
INSTANTIATE_TEST_SUITE_P(Table, ParseNumberType, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<ConversionCase>& info) {
                           std::string name;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names and rejects duplicates. "float -3.7 to int" becomes
                           // float__3_7_to_int; the extra underscore left by the minus keeps it
                           // apart from "float 3.7 to int". Two names that differ only in which
                           // punctuation they use would collide.
                           for (const char* p = info.param.name; *p; ++p) name += std::isalnum(*p) ? *p : '_';
                           return name;
                         });

// The check is loose on purpose of breadth: 18 sources times 11 targets give 198 pairs, and exact
// results are left to the table.
TEST(ParseNumberType, EveryNumericPairConvertsOrFailsWithoutFault) {
  // Extreme sources into every target: under the sanitizers this shows no undefined conversions.
  const Object sources[] = {Char{0xFFFF}, Short{INT16_MIN}, Int{INT32_MIN}, Long{INT64_MIN}, Long{INT64_MAX},
                            UChar{255}, UShort{65535}, UInt{UINT32_MAX}, ULong{UINT64_MAX}, Boolean{true},
                            Float{-3.4e38f}, Float{3.4e38f}, Double{-1.7e308}, Double{1.7e308}, Double{NaN},
                            Double{-INF}, Double{INF}, Double{-0.0}};
  ConvertibleParser parser;
  for (const Object& source : sources) {
    // The bound is the number of DOUBLE_OBJ, the last numeric kind. A numeric kind added to the
    // enum would need this loop and IsNumericKind to change together.
    for (int target = 0; target <= 10; ++target) {
      Object result = parser.ParseNumberType(source, static_cast<ObjectType>(target));
      // Names the pair in a failure, since the loops run inside a single test.
      SCOPED_TRACE(ToUtf8(source.Inspect()) + " to " + ToUtf8(ToString(static_cast<ObjectType>(target))));
      EXPECT_TRUE(result.IsError() || result.GetType() == static_cast<ObjectType>(target));
    }
  }
}

TEST(ConvertibleParser, HelpersReadNumbersAndFloor) {
  // These four probe the edges of the numeric range: 0 and 10 are inside, while 11 (VOID_OBJ) is
  // the first kind outside it.
  EXPECT_TRUE(ConvertibleParser::IsConvertible(ObjectType::CHAR_OBJ));
  EXPECT_TRUE(ConvertibleParser::IsConvertible(ObjectType::DOUBLE_OBJ));
  EXPECT_FALSE(ConvertibleParser::IsConvertible(ObjectType::VOID_OBJ));
  EXPECT_FALSE(ConvertibleParser::IsConvertible(ObjectType::ANY_OBJ));
  // A value that is not a number reads as Int 0 and not as an error, so a caller that must tell it
  // from a real zero has to check the kind first.
  EXPECT_TRUE(ConvertibleParser::GetNumberObjectValue(MakeString(u"x")).IsIdentical(Int{0}));
  EXPECT_TRUE(ConvertibleParser::GetNumberObjectValue(Object()).IsIdentical(Int{0}));
  // A number comes back in its own kind; nothing is widened to INT_OBJ.
  EXPECT_TRUE(ConvertibleParser::GetNumberObjectValue(UShort{7}).IsIdentical(UShort{7}));
  // Truncation would give -3 here, so the negative input is the one that tells flooring apart; 3.9
  // gives 3 either way.
  EXPECT_EQ(ConvertibleParser::GetFlooredValue(-3.2), -4.0);
  EXPECT_EQ(ConvertibleParser::GetFlooredValue(3.9), 3.0);
}

}  // namespace
}  // namespace CppInterpreter
