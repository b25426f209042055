// "Adafruit_NeoPixel.h": the packed-colour computations (Color, ColorHSV, gamma32) over their whole
// input range, both setPixelColor forms, the failures of calls without a strip or before begin, the
// brightness that clear keeps, and the binding from either argument order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "board/libraries/neopixel/NeoPixelLibrary.h"
#include "board/libraries/testing/LibrarySketchTest.h"

namespace Simulation::testing {
namespace {

using ::testing::HasSubstr;
using CppInterpreter::NeoPixelLibrary;
using engine::Color;

// The trailing underscore keeps these names apart from the standard INT_MIN and INT_MAX macros.
constexpr int32_t INT_MIN_ = std::numeric_limits<int32_t>::min();
constexpr int32_t INT_MAX_ = std::numeric_limits<int32_t>::max();

// 1, 2, 3 pack to 65536 + 512 + 3 = 66051. The last expectation is written in unsigned arithmetic
// so that it wraps the same way as the function.
TEST(NeoPixelColours, ColorPacksWithoutMasking) {
  EXPECT_EQ(NeoPixelLibrary::RgbToUint(255, 0, 0), 16711680u);
  EXPECT_EQ(NeoPixelLibrary::RgbToUint(1, 2, 3), 66051u);
  EXPECT_EQ(NeoPixelLibrary::RgbToUint(300, 0, 0), 300u * 65536u);
  EXPECT_EQ(NeoPixelLibrary::RgbToUint(0, 0, -1), 0xFFFFFFFFu);
  EXPECT_EQ(NeoPixelLibrary::RgbToUint(INT_MAX_, INT_MAX_, INT_MAX_), 0x7FFFFFFFu + 0x7FFFFFFFu * 256u + 0x7FFFFFFFu * 65536u);
}

TEST(NeoPixelColours, ColorHsvByHueSaturationAndValue) {
  struct Case {
    int32_t hue;
    std::optional<int32_t> s, v;
    uint32_t packed;
  };
  // Hue 65535 has remainder 0 and repeats red. 43690 starts sector 4, where f is 0 and blue alone
  // is full. -20000 lands in sector -2, which gives 0. At saturation 128, green keeps 255 while
  // red and blue drop to 255 - 128 = 127 (0x7F).
  for (const Case& c : {Case{0, {}, {}, 16711680u}, Case{65535, {}, {}, 16711680u}, Case{21845, {}, {}, 65280u},
                        Case{43690, {}, {}, 255u}, Case{0, 0, 255, 16777215u}, Case{-20000, {}, {}, 0u},
                        Case{-5000, {}, {}, 0xFF0074u},    // sector −1: red with some blue
                        Case{10922, 255, 128, 0x807F00u},  // nearly yellow at half value
                        Case{0, 255, 0, 0u}, Case{21845, 128, {}, 0x7FFF7Fu}}) {
    SCOPED_TRACE(c.hue);
    EXPECT_EQ(NeoPixelLibrary::ColorHsv(c.hue, c.s, c.v), c.packed);
  }
}

// The loops discard their results: extreme arguments only have to pass through without trouble.
// Hues -10922 and -10923 lie on either side of the border between sectors -1 and -2.
TEST(NeoPixelColours, ColorHsvAndGammaAreDefinedForEveryInput) {
  for (int32_t h : {INT_MIN_, -65535, -10923, -10922, -1, 65534, INT_MAX_})
    for (std::optional<int32_t> s : {std::optional<int32_t>{}, std::optional<int32_t>{INT_MIN_}, std::optional<int32_t>{INT_MAX_}})
      for (int32_t v : {INT_MIN_, -1, INT_MAX_}) NeoPixelLibrary::ColorHsv(h, s, v);
  EXPECT_EQ(NeoPixelLibrary::ColorHsv(0, 255, 510), 510u * 65536u);  // unclamped value
  for (uint32_t p : {0u, 0xFFFFFFFFu, 0x80000000u, 0x00FFFFFFu}) NeoPixelLibrary::Gamma32(p);
}

TEST(NeoPixelColours, Gamma32RaisesMidValuesAndDropsTheTopByte) {
  EXPECT_EQ(NeoPixelLibrary::Gamma32(0), 0u);
  EXPECT_EQ(NeoPixelLibrary::Gamma32(0xFF000000u), 0u);
  EXPECT_EQ(NeoPixelLibrary::Gamma32(0x808080u), 0xBBBBBBu);
  // Same low 24 bits as the case above, so the result must be the same: each 128 becomes 187
  // (0xBB).
  EXPECT_EQ(NeoPixelLibrary::Gamma32(0xAB808080u), 0xBBBBBBu);
  EXPECT_EQ(NeoPixelLibrary::Gamma32(0x000001u), 0x00000Cu);  // the linear foot: 12.92 × 1
  EXPECT_EQ(NeoPixelLibrary::Gamma32(0xFFFFFFu), 0xFFFFFFu);  // full stays full
  EXPECT_EQ(NeoPixelLibrary::Gamma32(0xC09027u), 0xE0C56Du);  // levels just below a whole number stay below
}

// Every test starts with a strip of 4 pixels on pin 6. Start includes the header and declares the
// sketch's object, and later Run calls carry on with the same sketch, so the name strip stays
// usable in them.
class NeoPixelLibraryTest : public LibrarySketchTest {
 protected:
  void SetUp() override {
    // Has to come first, because it creates the board model that AddStrip adds to.
    LibrarySketchTest::SetUp();
    strip = AddStrip("Strip", 6, 4);
  }
  std::string Start(const std::string& declaration = "Adafruit_NeoPixel strip(6, 4, NEO_GRB + NEO_KHZ800);") {
    return Run("#include <Adafruit_NeoPixel.h>\n" + declaration);
  }
  const NeoPixelLibrary::State& State() { return Library<NeoPixelLibrary>()->state(); }
  // Usable only after the sketch has called begin, as the optional is dereferenced unchecked.
  // These are the library's colours, whether or not show has passed them on.
  Color Stored(size_t i) { return State().pixelColors->at(i); }
  // A pixel that has shown nothing yields -1 in all channels, which matches no colour expected
  // here, so such a comparison fails instead of passing by chance.
  Color Shown(int i) { return strip->pixels[static_cast<size_t>(i)]->shownColor().value_or(Color(-1, -1, -1, -1)); }

  // Points to a component of the board model and is set anew by each SetUp.
  NeoPixel* strip = nullptr;
};

TEST_F(NeoPixelLibraryTest, ConstantsAndComputationsInASketch) {
  ASSERT_EQ(Start(), "");
  ASSERT_EQ(Run("int grb = NEO_GRB; int khz = NEO_KHZ800; int n = strip.numPixels();\n"
                "uint32_t red = strip.Color(255, 0, 0); uint32_t green = strip.ColorHSV(21845, 255, 255);\n"
                "uint32_t g = strip.gamma32(strip.Color(128, 128, 128));"),
            "");
  EXPECT_EQ(Global(u"grb"), "INT_OBJ 1");
  EXPECT_EQ(Global(u"khz"), "INT_OBJ 14");
  EXPECT_EQ(Global(u"n"), "INT_OBJ 4");
  EXPECT_EQ(Global(u"red"), "UINT_OBJ 16711680");
  EXPECT_EQ(Global(u"green"), "UINT_OBJ 65280");
  // 12303291 is 0xBBBBBB, the encoding of level 128 in all three channels.
  EXPECT_EQ(Global(u"g"), "UINT_OBJ 12303291");
}

TEST_F(NeoPixelLibraryTest, BothSetPixelColorFormsAndTheLostTopByte) {
  ASSERT_EQ(Start(), "");
  ASSERT_EQ(Run("strip.begin(); strip.setPixelColor(0, 255, 0, 300); strip.setPixelColor(1, 0x01FF8040);\n"
                "strip.setPixelColor(2, strip.Color(0, 0, 255)); strip.show();"),
            "");
  EXPECT_EQ(Stored(0), Color(1, 0, 300 / 255.0f, 1));
  // From 0x01FF8040 the 0x01 is dropped, leaving red 0xFF, green 0x80 (128) and blue 0x40 (64).
  EXPECT_EQ(Stored(1), Color(1, 128 / 255.0f, 64 / 255.0f, 1));
  EXPECT_EQ(Shown(2), Color(0, 0, 1, 1));
  EXPECT_EQ(Shown(3), Color(0, 0, 0, 0));  // never set after begin: dark, alpha 0
  // Three arguments fit neither form, so the signatures refuse the call. The -1 below fits the
  // two-argument form but cannot become an unsigned colour.
  EXPECT_EQ(Run("strip.setPixelColor(0, 1, 2);"), "error: wrong type of arguments");
  EXPECT_THAT(Run("strip.setPixelColor(0, -1);"), HasSubstr("Adafruit_NeoPixel.setPixelColor (bad argument)"));
  EXPECT_THAT(Run("strip.gamma32(-5);"), HasSubstr("Adafruit_NeoPixel.gamma32 (bad argument)"));
}

TEST_F(NeoPixelLibraryTest, CallsBeforeBeginAndPixelsOutsideTheStripFail) {
  ASSERT_EQ(Start(), "");
  // clear and show check for a strip before they check for begin, so a bound strip is needed for
  // them to give this message.
  for (const char* call : {"strip.clear();", "strip.show();", "strip.setPixelColor(0, 1, 2, 3);"}) {
    SCOPED_TRACE(call);
    EXPECT_THAT(Run(call), HasSubstr("call begin first"));
  }
  ASSERT_EQ(Run("strip.begin();"), "");
  // Both forms go through the same range check; 4 is the first index past the four pixels.
  for (const char* call : {"strip.setPixelColor(-1, 1, 2, 3);", "strip.setPixelColor(4, 0xFF);"}) {
    SCOPED_TRACE(call);
    EXPECT_THAT(Run(call), HasSubstr("lies outside 0 to 3"));
  }
}

TEST_F(NeoPixelLibraryTest, StripCallsWithoutABoundStripFail) {
  // Pins 9 and 10 hold no strip, yet the constructor succeeds; only the calls that need the strip
  // fail.
  ASSERT_EQ(Start("Adafruit_NeoPixel strip(9, 10, NEO_GRB);"), "");
  for (const char* call : {"strip.begin();", "strip.clear();", "strip.show();", "strip.setBrightness(5);", "strip.numPixels();"}) {
    SCOPED_TRACE(call);
    EXPECT_THAT(Run(call), HasSubstr("no strip is bound"));
  }
  // The computations need no strip.
  EXPECT_EQ(Run("uint32_t c = strip.Color(1, 2, 3); c = strip.ColorHSV(5); c = strip.gamma32(c);"), "");
  // setPixelColor looks at the stored colours alone, so it reports the missing begin and not the
  // missing strip.
  EXPECT_THAT(Run("strip.setPixelColor(0, 1, 2, 3);"), HasSubstr("call begin first"));
}

TEST_F(NeoPixelLibraryTest, ClearKeepsTheBrightness) {
  ASSERT_EQ(Start(), "");
  ASSERT_EQ(Run("strip.begin(); strip.setPixelColor(0, 255, 255, 255); strip.setBrightness(128); strip.clear();"), "");
  // Alpha 1 tells a cleared pixel from one left as begin made it, which has alpha 0.
  EXPECT_EQ(Stored(0), Color(0, 0, 0, 1));
  EXPECT_FALSE(strip->pixels[0]->shownColor().has_value());  // nothing shows before show
  ASSERT_EQ(Run("strip.show();"), "");
  EXPECT_FLOAT_EQ(strip->brightness(), 128 / 255.0f);
  EXPECT_EQ(Shown(0), Color(0, 0, 0, 1));
}

TEST_F(NeoPixelLibraryTest, EitherArgumentOrderBindsAndTheFirstWins) {
  // Added before Start, since the first Run builds the board and later ones reuse it. The 7 pixels
  // tell this strip from the fixture's 4.
  NeoPixel* other = AddStrip("Other", 2, 7);
  ASSERT_EQ(Start("Adafruit_NeoPixel a(4, 6, NEO_GRB);"), "");  // count first: pin 4 holds nothing
  EXPECT_EQ(State().neoPixel.Get(), strip);
  ASSERT_EQ(Run("Adafruit_NeoPixel b(2, 6, NEO_GRB);"), "");  // a strip at either: the first argument's
  EXPECT_EQ(State().neoPixel.Get(), other);
  ASSERT_EQ(Run("Adafruit_NeoPixel c(9, 10, NEO_GRB);"), "");  // none: the binding stays
  EXPECT_EQ(State().neoPixel.Get(), other);
  // a was constructed for the strip on pin 6, but it now counts the 7 pixels of the strip that b
  // bound, because the binding is shared.
  ASSERT_EQ(Run("c.begin(); int n = a.numPixels();"), "");
  EXPECT_EQ(Global(u"n"), "INT_OBJ 7");
}

TEST_F(NeoPixelLibraryTest, ObjectsShareTheStripAndTheColours) {
  ASSERT_EQ(Start(), "");
  // second sets a pixel without a begin of its own, and the show called on the first object
  // displays it.
  ASSERT_EQ(Run("Adafruit_NeoPixel second(6, 4, NEO_GRB); strip.begin(); second.setPixelColor(3, 0, 255, 0); strip.show();"), "");
  EXPECT_EQ(Shown(3), Color(0, 1, 0, 1));
}

}  // namespace
}  // namespace Simulation::testing
