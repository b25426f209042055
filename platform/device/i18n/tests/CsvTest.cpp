/*
 * Runs ReadCsv over a table of small texts and compares the rows it returns with the expected
 * ones. Every CsvCase goes through the same test body by way of GetParam, so a further rule of the
 * reader needs only another entry in the table.
 */
#include "platform/device/i18n/Csv.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// name becomes the test's suffix through the lambda that closes the table, so it must be unique
// and hold only letters, digits and underscores.
struct CsvCase {
  const char* name;
  std::string text;
  char separator;
  std::vector<CsvRow> rows;
};

class CsvTest : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvTest, ReadsRows) {
  const CsvCase& c = GetParam();
  EXPECT_EQ(ReadCsv(c.text, c.separator), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Rfc4180, CsvTest,
    ::testing::Values(
        CsvCase{"Plain", "a,b\nc,d\n", ',', {{"a", "b"}, {"c", "d"}}},
        CsvCase{"QuotedSeparator", "k,\"one, two\"\n", ',', {{"k", "one, two"}}},
        CsvCase{"DoubledQuote", "k,\"say \"\"hi\"\"\"\n", ',', {{"k", "say \"hi\""}}},
        CsvCase{"LineBreakInQuotes", "k,\"line1\nline2\r\nline3\"\nz,y", ',', {{"k", "line1\nline2\r\nline3"}, {"z", "y"}}},
        CsvCase{"CrLfRows", "a,b\r\nc,d\r\n", ',', {{"a", "b"}, {"c", "d"}}},
        CsvCase{"EmptyFields", ",x,\n", ',', {{"", "x", ""}}},
        CsvCase{"BlankLinesDropped", "a\n\n\r\nb\n", ',', {{"a"}, {"b"}}},
        CsvCase{"NoFinalLineEnd", "a,b", ',', {{"a", "b"}}},
        CsvCase{"LoneCrStaysInField", "a,b\r", ',', {{"a", "b\r"}}},
        CsvCase{"UnterminatedQuoteRunsToEnd", "a,\"b,c\nd", ',', {{"a", "b,c\nd"}}},
        CsvCase{"OtherSeparator", "a;\"b;c\",d\n", ';', {{"a", "b;c,d"}}},
        CsvCase{"Hangul", "인사,\"안녕, 하세요\"\n", ',', {{"인사", "안녕, 하세요"}}},
        CsvCase{"Empty", "", ',', {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
