// The engine's text metrics: sizes, wrapping, automatic size, the ellipsis and link hit tests.
#include "platform/ui/text/Text.h"

#include "platform/camera/Camera.h"
#include "platform/ui/testing/UiTestSupport.h"
#include "platform/ui/text/TextMetrics.h"

namespace engine::testing {
namespace {

struct SizeCase {
  const char* text;
  float fontSize;
  float boxWidth;
  float width, height;
};

class TextSizeTest : public UiTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(TextSizeTest, MeasuresByFixedAdvance) {
  const SizeCase& c = GetParam();
  auto* text = MakeBox("Text", root(), {c.boxWidth, 100})->gameObject()->AddComponent<Text>();
  text->text = c.text;
  text->fontSize = c.fontSize;
  EXPECT_FLOAT_EQ(text->preferredWidth(), c.width);
  EXPECT_FLOAT_EQ(text->preferredHeight(), c.height);
}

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
  text->ForceMeshUpdate();
  EXPECT_FLOAT_EQ(text->fontSize, 20);  // two lines of 100 x 24 each
  text->text = "Hi";
  text->ForceMeshUpdate();
  EXPECT_FLOAT_EQ(text->fontSize, 40);  // room for far more, but not past the maximum
  text->text = "Unbreakablewordthatneverfits";
  text->ForceMeshUpdate();
  EXPECT_FLOAT_EQ(text->fontSize, 10);  // nothing fits: the minimum
}

TEST_F(TextFitTest, EllipsisCutsTheLastShownLine) {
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
  Camera* cam = nullptr;
  if (GetParam().cameraCanvas) {
    cam = GameObject::Create("Camera")->AddComponent<Camera>();
    canvas->renderMode = RenderMode::SCREEN_SPACE_CAMERA;
    canvas->worldCamera = cam;
  }
  // A 400 × 24 box at the screen's centre: its top-left corner is at pixel (760, 552).
  auto* text = MakeBox("Terms", root(), {400, 24})->gameObject()->AddComponent<Text>();
  text->fontSize = 20;
  text->text = "Read the <link=\"terms\">terms</link> now";
  Canvas::ForceUpdateCanvases();
  const Camera* eventCam = canvas->eventCamera();
  EXPECT_EQ(eventCam, cam);
  const int inside = text->FindIntersectingLink({875, 540}, eventCam);  // "terms" covers x 850..900
  EXPECT_EQ(text->GetLinkID(inside), "terms");
  EXPECT_EQ(text->FindIntersectingLink({800, 540}, eventCam), -1);
  EXPECT_EQ(text->FindIntersectingLink({875, 600}, eventCam), -1);
}

INSTANTIATE_TEST_SUITE_P(Canvases, TextLinkTest,
                         ::testing::Values(LinkCase{"Overlay", false}, LinkCase{"Camera", true}),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TEST(TextMetrics, MalformedUtf8ReadsAsReplacementCharacters) {
  EXPECT_EQ(text::FromUtf8("a\xff\xe0z"), std::u32string(U"a\uFFFD\uFFFDz"));
  EXPECT_EQ(text::ToUtf8(text::FromUtf8("\xec\x95\x88 ok")), "\xec\x95\x88 ok");
}

}  // namespace
}  // namespace engine::testing
