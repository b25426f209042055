// Block texts: one fixed convention for numbers, whatever the device's culture.
#include "blocks/board/BlockText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/text/Culture.h"

namespace KIVO {
namespace {

// Checks that BlockText reads and writes numbers identically under both cultures of the suite,
// although German text normally uses a comma for decimals. SetUp switches the process to the
// culture under test before each case, and TearDown puts en-US back so that later tests do not
// inherit it.
class BlockTextTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { ASSERT_TRUE(engine::Culture::SetCurrent(GetParam())); }
  void TearDown() override { engine::Culture::SetCurrent("en-US"); }
};

// Outer spaces are accepted but inner ones are not, so "- 1" reads 0. One past the largest int
// also reads 0 rather than being clamped.
TEST_P(BlockTextTest, IntegersTakeASignAndDigitsOnly) {
  const std::vector<std::pair<const char*, int>> cases = {
      {"12", 12},  {"  -7 ", -7}, {"+3", 3},        {"3.7", 0},          {"", 0},  {"value", 0},
      {"1,5", 0},  {"1e3", 0},    {"2147483647", 2147483647}, {"2147483648", 0}, {"- 1", 0}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(BlockText::ToInt(text), expected) << '"' << text << '"';
  EXPECT_EQ(BlockText::ToInt(std::optional<std::string>()), 0);
}

// "1e39" reads 0 because it exceeds the float range of about 3.4e38.
TEST_P(BlockTextTest, RealsTakeOneFullStopAndAnExponentButNoComma) {
  const std::vector<std::pair<const char*, float>> cases = {
      {"3.7", 3.7f}, {" -2.5 ", -2.5f}, {"+.5", 0.5f}, {"1e3", 1000}, {"2.5E-1", 0.25f}, {"1,5", 0},
      {"1,000", 0},  {"1.2.3", 0},      {"", 0},       {"abc", 0},   {"NaN", 0},        {"Infinity", 0},
      {"1e39", 0},   {"1e", 0},         {".", 0}};
  for (const auto& [text, expected] : cases) EXPECT_FLOAT_EQ(BlockText::ToFloat(text), expected) << '"' << text << '"';
}

// Negative zero loses its sign, and ten million already switches to an exponent of two digits.
TEST_P(BlockTextTest, FloatTextsAreTheGeneralFormOfTheSingleValue) {
  const std::vector<std::pair<float, const char*>> cases = {
      {2.5f, "2.5"},
      {100, "100"},
      {23, "23"},
      {127.6246f, "127.6246"},
      {1e7f, "1E+07"},
      {-0.0f, "0"},
      {-3.25f, "-3.25"},
      {0.1f, "0.1"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(BlockText::FromFloat(value), expected);
  EXPECT_EQ(BlockText::FromInt(-42), "-42");
  EXPECT_EQ(BlockText::FromBool(true), "true");
}

// Test names may not contain a hyphen, so the lambda picks a plain name by the first letter.
INSTANTIATE_TEST_SUITE_P(Cultures, BlockTextTest, ::testing::Values("en-US", "de-DE"),
                         [](const auto& info) { return std::string(info.param[0] == 'e' ? "enUS" : "deDE"); });

}  // namespace
}  // namespace KIVO
