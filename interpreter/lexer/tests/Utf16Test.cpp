// The interpreter's conversions take ASCII runs many units at a time (sixteen at once, and sketch
// text in pieces of some hundreds of units). Around every boundary of those runs, and for malformed
// input, they must give exactly what the engine's codec gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter/lexer/Utf16.h"

namespace CppInterpreter {
namespace {

// Where the first other unit stands: at the start, around the sixteen-unit steps and around the
// pieces the sketch text is widened in.
const std::vector<size_t> POSITIONS = {0, 1, 15, 16, 17, 31, 32, 33, 959, 960, 961, 1919, 1920, 1921};

TEST(Utf16, ToUtf16GivesTheCodecsResultAroundEveryAsciiRun) {
  const std::vector<std::string> pieces = {
      "\xC3\xA9",          // two bytes
      "\xE4\xB8\xAD",      // three
      "\xF0\x9F\x98\x80",  // four: a surrogate pair
      "\xFF",              // no UTF-8 byte
      "\xE4\xB8",          // a sequence cut short
      "\xED\xA0\x80",      // an encoded surrogate
      "\xC0\xAF",          // an overlong form
  };
  for (size_t position : POSITIONS) {
    for (const std::string& piece : pieces) {
      const std::string text = std::string(position, 'a') + piece + std::string(40, 'b') + piece;
      SCOPED_TRACE(std::to_string(position) + " + " + std::to_string(piece.size()) + " bytes");
      EXPECT_EQ(ToUtf16(text), engine::text::ToUtf16(text));
    }
  }
  EXPECT_EQ(ToUtf16(std::string(2000, 'x')), std::u16string(2000, u'x'));
  EXPECT_EQ(ToUtf16(""), u"");
}

TEST(Utf16, ToUtf8GivesTheCodecsResultAroundEveryAsciiRun) {
  const std::vector<std::u16string> pieces = {
      u"\u00E9", u"\u4E2D", u"\U0001F600", u"\u0080",
      std::u16string(1, char16_t(0xD83D)),  // a lone high surrogate
      std::u16string(1, char16_t(0xDE00)),  // a lone low surrogate
  };
  for (size_t position : POSITIONS) {
    for (const std::u16string& piece : pieces) {
      const std::u16string text = std::u16string(position, u'a') + piece + std::u16string(40, u'b') + piece;
      SCOPED_TRACE(std::to_string(position));
      const std::string expected = engine::text::ToUtf8(text);
      EXPECT_EQ(ToUtf8(text), expected);
      std::string appended = "kept ";
      AppendUtf8(appended, text);
      EXPECT_EQ(appended, "kept " + expected);
    }
  }
  EXPECT_EQ(ToUtf8(std::u16string(2000, u'\x7F')), std::string(2000, '\x7F'));
}

}  // namespace
}  // namespace CppInterpreter
