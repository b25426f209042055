/*
 * Pins the exact output of the URL escapers, then checks that UnEscapeURL restores text from both
 * the plus and the %20 form, and that JoinUrl normalises the slash between its parts.
 */
#include "platform/net/UrlEncoding.h"

#include <gtest/gtest.h>

namespace engine::net {
namespace {

TEST(UrlEncoding, EncodersDifferOnlyInSpaceAndAllEscapeSlash) {
  EXPECT_EQ(EscapeQueryComponent("a b/c?d=e&f"), "a%20b%2Fc%3Fd%3De%26f");
  EXPECT_EQ(EscapePathSegment("../x y"), "..%2Fx%20y");
  // Dots normally pass unescaped, but a segment that is exactly one or two dots would be read as
  // path navigation, so those are encoded whole.
  EXPECT_EQ(EscapePathSegment(".."), "%2E%2E");
  EXPECT_EQ(EscapePathSegment("."), "%2E");
  EXPECT_EQ(EscapePathSegment("..."), "...");
  EXPECT_EQ(EscapePathSegment("a.ino.hex"), "a.ino.hex");
  // Since a space becomes a plus, a literal plus must become %2B or it would decode as a space.
  EXPECT_EQ(EscapeURL("a b+c"), "a+b%2Bc");
  EXPECT_EQ(EscapeURL("-_.~AZaz09"), "-_.~AZaz09");
  EXPECT_EQ(EscapeURL("\xED\x95\x9C"), "%ED%95%9C");
}

TEST(UrlEncoding, UnEscapeReversesBothFormsAndKeepsMalformedEscapes) {
  for (const char* text : {"a b+c/d", "\xED\x95\x9C?=&", ""}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(UnEscapeURL(EscapeURL(text)), text);
    EXPECT_EQ(UnEscapeURL(EscapeQueryComponent(text)), text);
  }
  EXPECT_EQ(UnEscapeURL("100%"), "100%");
  EXPECT_EQ(UnEscapeURL("%zz%4"), "%zz%4");
  EXPECT_EQ(UnEscapeURL("a+b%2B"), "a b+");
}

TEST(UrlEncoding, JoinUrlPutsOneSlashWhateverTheBaseEndsWith) {
  EXPECT_EQ(JoinUrl("http://h/base", "x"), "http://h/base/x");
  EXPECT_EQ(JoinUrl("http://h/base/", "x"), "http://h/base/x");
  EXPECT_EQ(JoinUrl("http://h/base//", "?a=1"), "http://h/base/?a=1");
  EXPECT_EQ(JoinUrl("", "x"), "/x");
}

}  // namespace
}  // namespace engine::net
