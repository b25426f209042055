// The engine's text metrics: sizes, wrapping, automatic size, the ellipsis and link hit tests.
#include "platform/ui/text/Text.h"

#include "platform/camera/Camera.h"
#include "platform/core/loop/Loop.h"
#include "platform/device/i18n/Localization.h"
#include "platform/templates/Instantiate.h"
#include "platform/templates/Template.h"
#include "platform/ui/testing/UiTestSupport.h"
#include "platform/ui/text/TextMetrics.h"

namespace engine::testing {
namespace {

// One text with its expected measures: width ignores boxWidth, while height counts the lines after
// wrapping at it.
struct SizeCase {
  const char* text;
  float fontSize;
  float boxWidth;
  float width, height;
};

class TextSizeTest : public UiTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(TextSizeTest, MeasuresByFixedAdvance) {
  const SizeCase& c = GetParam();
  // The box height of 100 plays no part, since the preferred height comes from the line count
  // alone.
  auto* text = MakeBox("Text", root(), {c.boxWidth, 100})->gameObject()->AddComponent<Text>();
  text->text = c.text;
  text->fontSize = c.fontSize;
  EXPECT_FLOAT_EQ(text->preferredWidth(), c.width);
  EXPECT_FLOAT_EQ(text->preferredHeight(), c.height);
}

// Expected values follow from the advances: the mixed case at size 10 is three characters of 5 and
// two of 10, so 35. In the hard-break case the wider line "cdef" gives 20, and two lines of 12
// give 24.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextSizeTest,
    ::testing::Values(SizeCase{"Hello", 40, 1000, 100, 48},
                      SizeCase{"\xec\x95\x88\xeb\x85\x95", 40, 1000, 80, 48},          // two Hangul syllables
                      SizeCase{"Hi \xec\x95\x88\xeb\x85\x95", 10, 1000, 35, 12},       // mixed
                      SizeCase{"<color=#FF0000>ab</color>", 20, 1000, 20, 24},         // tags take no width
                      SizeCase{"ab\ncdef", 10, 1000, 20, 24},                           // hard break
                      SizeCase{"aaa bbb", 10, 30, 35, 24},                              // wraps at the space
                      SizeCase{"abcdefgh", 10, 20, 40, 24},                             // breaks a long word
                      SizeCase{"", 30, 100, 0, 0}));

using TextFitTest = UiTest;

TEST_F(TextFitTest, AutoSizeShrinksToFitButNeverGrows) {
  auto* text = MakeBox("Text", root(), {100, 50})->gameObject()->AddComponent<Text>();
  text->enableAutoSizing = true;
  text->fontSizeMin = 10;
  text->fontSizeMax = 40;
  text->text = "Hello world";
  // At 21 the text is 115.5 wide and wraps, but two lines need 50.4 of the 50 available. At 20
  // they need 48, so the search from 40 downwards stops there.
  text->ForceMeshUpdate();
  EXPECT_FLOAT_EQ(text->fontSize, 20);  // two lines of 100 x 24 each
  text->text = "Hi";
  // The size was left at 20 by the step before, so this also shows that each search starts again
  // from the maximum.
  text->ForceMeshUpdate();
  EXPECT_FLOAT_EQ(text->fontSize, 40);  // room for far more, but not past the maximum
  text->text = "Unbreakablewordthatneverfits";
  // At size 10 the 28 letters take 140 of the 100 wide box. The word is not broken to make it fit,
  // so it overflows at the minimum size.
  text->ForceMeshUpdate();
  EXPECT_FLOAT_EQ(text->fontSize, 10);  // nothing fits: the minimum
}

TEST_F(TextFitTest, EllipsisCutsTheLastShownLine) {
  // At size 10 a line is 12 high and a Latin letter 5 wide, so the box heights allow one or two
  // lines. "Hello" is marked although it fits, because more lines follow; the ten letters end at
  // "abcd" with wrapping on or off.
  const struct {
    const char* text;
    Vector2 box;
    bool wrap;
    const char* shown;
  } cases[] = {
      {"Hello wonderful world", {60, 12}, true, "Hello\xe2\x80\xa6"},
      {"Hello wonderful world", {60, 24}, true, "Hello\nwonderful\xe2\x80\xa6"},
      {"abcdefghij", {30, 12}, false, "abcd\xe2\x80\xa6"},  // the mark is U+2026: a full advance,
      {"abcdefghij", {30, 12}, true, "abcd\xe2\x80\xa6"},
      {"fits", {60, 12}, true, "fits"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto* text = MakeBox("Text", root(), c.box)->gameObject()->AddComponent<Text>();
    text->fontSize = 10;
    text->overflowMode = TextOverflowModes::ELLIPSIS;
    text->enableWordWrapping = c.wrap;
    text->text = c.text;
    text->ForceMeshUpdate();
    EXPECT_EQ(text->renderedText(), c.shown);
  }
}

struct LinkCase {
  const char* name;
  bool cameraCanvas;
};

class TextLinkTest : public UiTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(TextLinkTest, FindsLinkUnderPoint) {
  // Stays null for the overlay canvas, and the test expects eventCamera to return the same null.
  Camera* cam = nullptr;
  if (GetParam().cameraCanvas) {
    cam = GameObject::Create("Camera")->AddComponent<Camera>();
    canvas->renderMode = RenderMode::SCREEN_SPACE_CAMERA;
    canvas->worldCamera = cam;
  }
  // A 400 × 24 box at the screen's centre: its top-left corner is at pixel (760, 552).
  auto* text = MakeBox("Terms", root(), {400, 24})->gameObject()->AddComponent<Text>();
  text->fontSize = 20;
  // The tag takes no width, so "terms" starts after the nine characters of "Read the ", at 760 + 9
  // × 10 = 850.
  text->text = "Read the <link=\"terms\">terms</link> now";
  Canvas::ForceUpdateCanvases();
  const Camera* eventCam = canvas->eventCamera();
  EXPECT_EQ(eventCam, cam);
  const int inside = text->FindIntersectingLink({875, 540}, eventCam);  // "terms" covers x 850..900
  EXPECT_EQ(text->GetLinkID(inside), "terms");
  // This point is on the text but left of the link: a glyph is found, and no link range holds it.
  EXPECT_EQ(text->FindIntersectingLink({800, 540}, eventCam), -1);
  // This one is above the box's top edge at 552, so no line matches at all.
  EXPECT_EQ(text->FindIntersectingLink({875, 600}, eventCam), -1);
}

INSTANTIATE_TEST_SUITE_P(Canvases, TextLinkTest,
                         ::testing::Values(LinkCase{"Overlay", false}, LinkCase{"Camera", true}),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TEST(TextMetrics, MalformedUtf8ReadsAsReplacementCharacters) {
  // The cut-off three-byte lead becomes one replacement and does not swallow the "z" after it.
  EXPECT_EQ(text::FromUtf8("a\xff\xe0z"), std::u32string(U"a\uFFFD\uFFFDz"));
  EXPECT_EQ(text::ToUtf8(text::FromUtf8("\xec\x95\x88 ok")), "\xec\x95\x88 ok");
}

// True when bytes are well-formed UTF-8, checked by the definition of the encoding rather than by
// the codec under test: lead ranges, continuation bytes and the narrowed second byte of E0, ED, F0, F4.
bool IsWellFormedUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    // Reading past the end gives 0, which is below the continuation range, so a sequence cut short
    // fails its check without touching memory outside the view.
    const auto b = [&](size_t k) -> unsigned {
      return i + k < bytes.size() ? static_cast<unsigned char>(bytes[i + k]) : 0u;
    };
    const auto cont = [&](size_t k, unsigned lo = 0x80, unsigned hi = 0xBF) { return b(k) >= lo && b(k) <= hi; };
    const unsigned lead = b(0);
    // Length stays 0 unless a branch accepts the whole sequence. Leads 0x80 to 0xC1 and 0xF5
    // upwards match no branch, so stray continuation bytes and two-byte overlong forms are
    // refused.
    size_t length = 0;
    if (lead < 0x80) length = 1;
    else if (lead >= 0xC2 && lead <= 0xDF && cont(1)) length = 2;
    else if (lead == 0xE0 && cont(1, 0xA0) && cont(2)) length = 3;
    else if (lead == 0xED && cont(1, 0x80, 0x9F) && cont(2)) length = 3;
    else if (lead >= 0xE1 && lead <= 0xEF && cont(1) && cont(2)) length = 3;
    else if (lead == 0xF0 && cont(1, 0x90) && cont(2) && cont(3)) length = 4;
    else if (lead >= 0xF1 && lead <= 0xF3 && cont(1) && cont(2) && cont(3)) length = 4;
    else if (lead == 0xF4 && cont(1, 0x80, 0x8F) && cont(2) && cont(3)) length = 4;
    if (length == 0) return false;
    i += length;
  }
  return true;
}

// Input bytes and the code points expected from them; name labels the case in a failure message.
struct CodecCase {
  const char* name;
  std::string bytes;
  std::u32string chars;
};

TEST(TextMetrics, IllFormedSequencesReadAsReplacementAndWriteBackAsValidUtf8) {
  // In the overlong, surrogate and out-of-range cases every byte turns into its own replacement:
  // three bytes give three marks, four give four. The well-formed cases sit next to the limits,
  // such as U+10FFFF beside the first value past it.
  const CodecCase cases[] = {
      {"overlong slash", "a\xC0\xAFz", U"a\uFFFD\uFFFDz"},
      {"overlong three-byte NUL", "\xE0\x80\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"lone high surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"lone low surrogate", "\xED\xBF\xBF!", U"\uFFFD\uFFFD\uFFFD!"},
      {"past U+10FFFF", "\xF7\xBF\xBF\xBF", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"just past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"two-byte form cut at the end", "ok\xC3", U"ok\uFFFD"},
      {"two-byte form at the end", "ok\xC3\xA9", U"ok\u00E9"},
      {"stray continuation", "\x80x", U"\uFFFDx"},
      {"largest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
      {"emoji and Hangul", "\xF0\x9F\x98\x80\xEC\x95\x88", U"\U0001F600\uC548"},
  };
  for (const CodecCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(text::FromUtf8(c.bytes), c.chars);
    EXPECT_EQ(text::Parse(c.bytes).chars, c.chars) << "the rich-text reader decodes the same way";
    // Replacements are written as ordinary U+FFFD characters, so a second decoding has to give the
    // same code points even though the original bytes are gone.
    const std::string written = text::ToUtf8(text::FromUtf8(c.bytes));
    EXPECT_TRUE(IsWellFormedUtf8(written));
    EXPECT_EQ(text::FromUtf8(written), c.chars) << "what is written reads back unchanged";
  }
  // Code points that UTF-8 cannot carry are written as U+FFFD rather than as ill-formed bytes.
  EXPECT_EQ(text::ToUtf8(std::u32string{U'a', 0xD800, 0x110000}), "a\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(TextFitTest, ShownTextOfIllFormedInputIsValidUtf8) {
  auto* text = MakeBox("Text", root(), {1000, 100})->gameObject()->AddComponent<Text>();
  // Two, three and four bad bytes make the nine replacements expected below; the bold tags around
  // them are taken out and add nothing.
  text->text = "<b>\xC0\xAF\xED\xA0\x80\xF7\xBF\xBF\xBF</b>";
  text->ForceMeshUpdate();
  EXPECT_TRUE(IsWellFormedUtf8(text->renderedText())) << text->renderedText();
  EXPECT_EQ(text::FromUtf8(text->renderedText()), std::u32string(9, text::REPLACEMENT_CHARACTER));
}


// A template's key shows at start and follows the language, until a controller writes the text itself.
TEST_F(TextFitTest, TemplateKeyFollowsTheLanguageUntilCodeWritesTheText) {
  Localization::ImportCsv("Key,English,Korean\ntitle,Title,제목\n");
  auto label = Template::Parse(R"({"name": "Label", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [200, 60]}},
      {"type": "Text", "fields": {"text": "Title"}},
      {"type": "Localize", "fields": {"term": "title"}}]})");
  // A fatal check, because label is dereferenced right after it.
  ASSERT_NE(label, nullptr);
  ASSERT_TRUE(Localization::SetCurrentLanguage("Korean"));
  // Created while Korean is current, so the template's own "Title" must already have given way to
  // the translation, with no frame run in between.
  auto* keyed = Instantiate(*label)->GetComponent<Text>();
  EXPECT_EQ(keyed->text, "제목") << "from the first frame";
  ASSERT_TRUE(Localization::SetCurrentLanguage("English"));
  auto* filled = Instantiate(*label)->GetComponent<Text>();
  // Assigning text directly makes it differ from the text last set by the template or Localize,
  // which is what WrittenByCode reports.
  filled->text = "My project";
  // A frame runs between the write and the language change, so the written text has to outlast
  // both.
  Loop::Tick(1.0 / 60);
  ASSERT_TRUE(Localization::SetCurrentLanguage("Korean"));
  EXPECT_EQ(keyed->text, "제목");
  EXPECT_EQ(filled->text, "My project");
  // Switching back shows that the untouched label still follows the language after several
  // changes.
  ASSERT_TRUE(Localization::SetCurrentLanguage("English"));
  EXPECT_EQ(keyed->text, "Title");
}

}  // namespace
}  // namespace engine::testing
