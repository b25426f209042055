/*
 * Holds JsonNestsTooDeep to MAX_JSON_DEPTH with texts at, one past and far past the limit, and
 * with brackets hidden in strings.
 */
#include "platform/core/text/JsonDepth.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Writes all openers before the first closer, so Nested(2) gives "[[]]".
std::string Nested(int depth, const std::string& open = "[", const std::string& close = "]") {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

TEST(JsonDepth, CountsArraysAndObjectsOpenAtOnceButNotBracketsInStrings) {
  struct Case {
    std::string text;
    bool tooDeep;
  };
  for (const Case& c : {
           Case{Nested(MAX_JSON_DEPTH), false},
           Case{Nested(MAX_JSON_DEPTH + 1), true},
           Case{"[" + Nested(MAX_JSON_DEPTH, "{\"a\":", "}") + "]", true},
           Case{std::string(100000, '['), true},
           Case{"[\"" + std::string(1000, '[') + "\"]", false},
           Case{"[\"\\\"" + std::string(1000, '{') + "\"]", false},
           Case{Nested(MAX_JSON_DEPTH) + "," + Nested(MAX_JSON_DEPTH), false},
       }) {
    // Prints 40 characters, as a text can hold 100000.
    EXPECT_EQ(JsonNestsTooDeep(c.text), c.tooDeep) << c.text.substr(0, 40);
  }
}

}  // namespace
}  // namespace engine
