/*
 * Builds small widget trees from JSON under the fixture's main canvas, lets the components start
 * for a frame, then reads their fields back or drives them with simulated input. Typography and
 * its size fitter are checked by numbers: the expected sizes rest on a character being half the
 * font size wide. The input field, the links and the FAQ are checked by acting as a user would,
 * through the named-object driver or, for links inside one text, through mouse positions. Each
 * tree has to be complete before Make is called, since the components start during the frame that
 * Make runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "app/framework/tests/ScreenTestSupport.h"
#include "app/ui/kit/text/HyperLinkText.h"
#include "app/ui/kit/text/TextForms.h"
#include "app/ui/kit/testing/KitTemplates.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/core/device/Application.h"
#include "platform/core/device/Input.h"
#include "platform/ui/driver/UiDriver.h"

namespace KIVO {
namespace {

using testing::Box;
using testing::Json;
using testing::Node;

// The text family's templates, built under the main canvas of the screen fixture (1920 × 1080, so
// canvas units are pixels and a box at the centre is at (960, 540)).
class TextTest : public testing::ScreenTest {
 protected:
  // The frame run here lets Start happen before the caller looks, which is why a size fitter's
  // result can be read straight after Make. MainCanvas must already exist, because its transform
  // is taken without a check.
  engine::GameObject* Make(const Json& tree) {
    engine::GameObject* obj = testing::Build(tree, engine::GameObject::Find("MainCanvas")->transform());
    engine::Loop::RunFrames(1);
    return obj;
  }
  // Press and release each get a frame of their own, so the button is seen going down and then up.
  // The point is in screen pixels with y growing upwards.
  static void ClickAt(engine::Vector2 point) {
    engine::Input::InjectMousePosition(point);
    engine::Input::InjectMouseButton(0, true);
    engine::Loop::RunFrames(1);
    engine::Input::InjectMouseButton(0, false);
    engine::Loop::RunFrames(1);
  }
};

// ---- Typography ----

TEST_F(TextTest, EveryPresetSetsItsSizeAndFontWeight) {
  // The preset is held as a member function pointer, so one loop can call all sixteen on the same
  // label. The name only marks which row failed.
  struct Row {
    void (Typography::*preset)();
    const char* name;
    float size;
    const char* font;
  };
  // The presets come in pairs that share a size and differ in weight, the heavier one first:
  // Title1 and Title2 are both 84, bold and light. Caption4 is the one row that uses the regular
  // weight.
  const Row rows[] = {
      {&Typography::Title1, "Title1", 84, "Pretendard-Bold SDF"},
      {&Typography::Title2, "Title2", 84, "Pretendard-Light SDF"},
      {&Typography::Title3, "Title3", 66, "Pretendard-Bold SDF"},
      {&Typography::Title4, "Title4", 66, "Pretendard-Light SDF"},
      {&Typography::Headline1, "Headline1", 60, "Pretendard-SemiBold SDF"},
      {&Typography::Headline2, "Headline2", 60, "Pretendard-Light SDF"},
      {&Typography::Subheadline1, "Subheadline1", 45, "Pretendard-SemiBold SDF"},
      {&Typography::Subheadline2, "Subheadline2", 45, "Pretendard-Light SDF"},
      {&Typography::Body1, "Body1", 51, "Pretendard-SemiBold SDF"},
      {&Typography::Body2, "Body2", 51, "Pretendard-Light SDF"},
      {&Typography::Body3, "Body3", 42, "Pretendard-SemiBold SDF"},
      {&Typography::Body4, "Body4", 42, "Pretendard-Light SDF"},
      {&Typography::Caption1, "Caption1", 36, "Pretendard-SemiBold SDF"},
      {&Typography::Caption2, "Caption2", 36, "Pretendard-Light SDF"},
      {&Typography::Caption3, "Caption3", 24, "Pretendard-Bold SDF"},
      {&Typography::Caption4, "Caption4", 24, "Pretendard-Regular SDF"},
  };
  // One label runs through all the rows, so a preset that forgot to set its size or its font would
  // be caught with the value of the row before.
  engine::GameObject* obj = Make(Node("Label", Json::array({Box({{"sizeDelta", {400, 100}}}),
                                                             Json{{"type", "Typography"}, {"fields", {{"text", "Hello"}}}}})));
  auto* label = obj->GetComponent<Typography>();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    (label->*row.preset)();
    EXPECT_FLOAT_EQ(label->fontSize, row.size);
    // This one is an ASSERT because the next lines dereference the font.
    ASSERT_TRUE(label->font);
    EXPECT_EQ(label->font->name, row.font);
    EXPECT_EQ(label->fontMaterial, label->font->material) << "the font's own material";
    // Five characters of half the font size each: Title1 gives 5 * 84 / 2 = 210, Caption4 gives
    // 60. No frame runs between the preset and this line, so the text has to be measured again
    // within the call.
    EXPECT_FLOAT_EQ(label->preferredWidth(), 5 * row.size / 2) << "measured at the new size at once";
  }
  // A font path that does not load logs a line with this word, so its absence covers all sixteen
  // loads.
  EXPECT_FALSE(log.Contains("Typography"));
}

// Body1 first puts the label in a known state, 51 and SemiBold. The failing call asks for size 12,
// so finding 51 afterwards shows that the size is not touched unless the font has loaded.
TEST_F(TextTest, AFontThatDoesNotLoadIsLoggedAndLeavesTheText) {
  engine::GameObject* obj = Make(Node("Label", Json::array({Box({{"sizeDelta", {400, 100}}}), Json{{"type", "Typography"}}})));
  auto* label = obj->GetComponent<Typography>();
  label->Body1();
  label->SetFontAsset(12, "Fonts & Materials/Missing SDF");
  EXPECT_FLOAT_EQ(label->fontSize, 51);
  EXPECT_EQ(label->font->name, "Pretendard-SemiBold SDF");
  EXPECT_TRUE(log.Contains("Typography: no font asset at \"Fonts & Materials/Missing SDF\""));
}

TEST_F(TextTest, TheSizeFitterSizesTheChosenDimensionsOfItsTargetsOnce) {
  // "Hello" at 20 px: 50 × 24.
  Json fitter = {{"type", "TypographySizeFitter"},
                 {"fields", {{"isFitWidth", true}, {"isFitHeight", false}, {"paddingX", 10}, {"targets", {{{"ref", "Backdrop"}}}}}}};
  // Backdrop is a child of the label, and the fitter's target refers to it by name.
  engine::GameObject* obj =
      Make(Node("Label",
                Json::array({Box({{"sizeDelta", {400, 100}}}), Json{{"type", "Typography"}, {"fields", {{"text", "Hello"}, {"fontSize", 20}}}},
                             fitter}),
                Json::array({Node("Backdrop", Json::array({Box({{"sizeDelta", {300, 90}}})}))})));
  auto* backdrop = static_cast<engine::RectTransform*>(obj->transform()->Find("Backdrop"));
  // The padding counts on both sides: 50 + 2 * 10 = 70.
  EXPECT_FLOAT_EQ(backdrop->sizeDelta.x, 70);
  EXPECT_FLOAT_EQ(backdrop->sizeDelta.y, 90) << "isFitHeight off keeps the height";
  EXPECT_FLOAT_EQ(static_cast<engine::RectTransform*>(obj->transform())->sizeDelta.x, 400) << "not itself";

  // Eleven characters are 110 wide, so a fitter that ran again would set 110 + 20 = 130.
  obj->GetComponent<Typography>()->text = "Hello there";
  engine::Loop::RunFrames(2);
  EXPECT_FLOAT_EQ(backdrop->sizeDelta.x, 70) << "later text changes do not resize";

  // No targets here, only the text's own box. Width is 50 with no padding, height is 24 + 2 * 3 =
  // 30.
  Json self = {{"type", "TypographySizeFitter"},
               {"fields", {{"isFitSelf", true}, {"isFitWidth", true}, {"isFitHeight", true}, {"paddingY", 3}}}};
  engine::GameObject* alone = Make(Node(
      "Alone", Json::array({Box({{"sizeDelta", {400, 100}}}), Json{{"type", "Typography"}, {"fields", {{"text", "Hello"}, {"fontSize", 20}}}}, self})));
  EXPECT_EQ(static_cast<engine::RectTransform*>(alone->transform())->sizeDelta, engine::Vector2(50, 30));
}

// ---- TextForm_TextField ----

// A 300-wide field whose text box is 300 × 40 and whose ellipsis mark is 36 wide: a text is cut once
// it is wider than 264, and each character of 24 px text is 12 wide.
Json TextFieldTemplate() {
  // The texts do not take raycasts, so a press over them reaches the field's Image below.
  Json text = Node("Text", Json::array({Box({{"sizeDelta", {300, 40}}}),
                                        Json{{"type", "Text"}, {"fields", {{"fontSize", 24}, {"raycastTarget", false}}}}}));
  // Centred at 132, the 36-wide mark covers 114 to 150, the right end of the 300-wide box. That
  // leaves 300 - 36 = 264 for a cut text.
  Json mark = Node("Text_OverflowEllipsis", Json::array({Box({{"sizeDelta", {36, 40}}, {"anchoredPosition", {132, 0}}}),
                                                         Json{{"type", "Text"}, {"fields", {{"text", "..."}, {"raycastTarget", false}}}}}));
  // Only InputField is given a reference, to the child named Text. TextForm_TextField gets no
  // fields and has to find the mark itself, which the test asserts through form->ellipsis.
  return Node("TextField",
              Json::array({Box({{"sizeDelta", {300, 60}}, {"anchoredPosition", {0, 200}}}), Json{{"type", "Image"}},
                           Json{{"type", "InputField"}, {"fields", {{"textComponent", {{"ref", "Text"}}}}}},
                           Json{{"type", "TextForm_TextField"}}}),
              Json::array({text, mark}));
}

// The cases sit on both sides of the limit: 22 characters are 22 * 12 = 264 wide and still fit, 23
// are 276 and are cut. The comparison must therefore be strictly "wider than", not "at least as
// wide".
TEST_F(TextTest, TheEllipsisShowsExactlyWhenTheTextIsWiderThanTheBoxLessTheMark) {
  struct Case {
    int characters;
    bool cut;
  };
  for (const Case& c : {Case{21, false}, Case{22, false}, Case{23, true}, Case{40, true}}) {
    SCOPED_TRACE(c.characters);
    SetUp();
    engine::GameObject* field = Make(TextFieldTemplate());
    // Something else to click, so that the field loses the focus. It lies 200 below the centre and
    // the field 200 above, so the two do not overlap.
    Make(Node("Btn_Other", Json::array({Box({{"sizeDelta", {100, 100}}, {"anchoredPosition", {0, -200}}}), Json{{"type", "Image"}},
                                        Json{{"type", "Button"}}})));
    auto* form = field->GetComponent<TextForm_TextField>();
    ASSERT_TRUE(form->ellipsis);
    EXPECT_FALSE(form->ellipsis->activeSelf()) << "hidden at creation";
    ASSERT_TRUE(engine::ui::Type("TextField", std::string(static_cast<size_t>(c.characters), 'x')));
    ASSERT_TRUE(engine::ui::Click("Btn_Other"));  // the edit ends
    EXPECT_EQ(form->ellipsis->activeSelf(), c.cut);
    EXPECT_FLOAT_EQ(form->textRectTransform->sizeDelta.x, c.cut ? 264 : 300);
    // The driver's dump has to agree with the active flag: the mark is listed only while it shows.
    EXPECT_EQ(engine::ui::Dump().find("Text_OverflowEllipsis") != std::string::npos, c.cut);

    // A press on the field gives the whole box back for editing.
    ASSERT_TRUE(engine::ui::Press("TextField"));
    // Checked while the button is still down, so the box must be given back on the press itself
    // and not on the release.
    EXPECT_FALSE(form->ellipsis->activeSelf());
    EXPECT_FLOAT_EQ(form->textRectTransform->sizeDelta.x, 300);
    ASSERT_TRUE(engine::ui::Release("TextField"));
    TearDown();
  }
}

// ---- HyperLinkText ----

TEST_F(TextTest, LinksToTheWebOpenTheBrowserAndOtherLinksOpenTheTermsPopup) {
  // The popup has to be registered under its key before the click, since the "terms" link opens it
  // through the manager.
  templates->Add(FRAME_KEY::POPUP_TERMS_OF_USE, {.name = "Terms"});
  // At 20 px each character is 10 wide and the line 24 high, laid from the box's top left (660, 570).
  const std::string text = "<link=\"https://www.kivo.example/help\">Help</link> and <link=\"terms\">Terms</link>";
  Make(Node("Txt_Links", Json::array({Box({{"sizeDelta", {600, 60}}}),
                                      Json{{"type", "Text"}, {"fields", {{"text", text}, {"fontSize", 20}}}},
                                      Json{{"type", "HyperLinkText"}}})));
  // The list of opened URLs belongs to the application, not to this test, so only its growth is
  // compared.
  const size_t before = engine::Application::openedUrls().size();

  // The tags take no width, so "Help" covers x 660 to 700, " and " 700 to 750 and "Terms" 750 to
  // 800. A y of 560 is 10 below the top of the 24-high line.
  ClickAt({670, 560});  // "Help"
  Settle();
  ASSERT_EQ(engine::Application::openedUrls().size(), before + 1);
  EXPECT_EQ(engine::Application::openedUrls().back(), "https://www.kivo.example/help");
  EXPECT_TRUE(Manager().PopupStack().empty());

  ClickAt({720, 560});  // " and ": no link
  Settle();
  EXPECT_TRUE(Manager().PopupStack().empty());

  ClickAt({760, 560});  // "Terms"
  Settle();
  EXPECT_EQ(engine::Application::openedUrls().size(), before + 1) << "no browser for an id without //www";
  ASSERT_EQ(Names(Manager().PopupStack()), std::vector<std::string>{"Terms"});
  // The link's id reaches the popup as its single argument, which is how the popup learns what was
  // clicked.
  const engine::Args& args = ControllerOf(Manager().PopupStack().at(0))->lastArgs;
  ASSERT_EQ(args.Size(), 1);
  EXPECT_EQ(args.Get<std::string>(0), "terms");
}

// ---- TextForm_FAQ ----

TEST_F(TextTest, TheFaqToggleTurnsTheArrowAndShowsTheAnswer) {
  // TextForm_FAQ is given no references, so the names and nesting of these children matter:
  // without them it logs "Not Found Child", as the next test shows. The arrow's image takes no
  // raycasts, which leaves the click to the toggle.
  Json arrow = Node("Toggle_Arrow", Json::array({Box({{"sizeDelta", {60, 60}}}), Json{{"type", "Image"}}, Json{{"type", "Toggle"}}}),
                    Json::array({Node("Image_Arrow", Json::array({Box({{"sizeDelta", {40, 40}}}),
                                                                  Json{{"type", "Image"}, {"fields", {{"raycastTarget", false}}}}}))}));
  Json question = Node("Text_Question", Json::array({Box({{"sizeDelta", {600, 60}}})}), Json::array({arrow}));
  Json answer = Node("AnswerContainer", Json::array({Box({{"sizeDelta", {600, 200}}, {"anchoredPosition", {0, -150}}})}));
  // Starts hidden, so finding it active after the first click is the toggle's doing.
  answer["active"] = false;
  engine::GameObject* faq = Make(Node("FAQ", Json::array({Box({{"sizeDelta", {600, 400}}}), Json{{"type", "TextForm_FAQ"}}}),
                                      Json::array({question, answer})));
  const engine::Transform* image = faq->transform()->Find("Text_Question/Toggle_Arrow/Image_Arrow");
  const engine::GameObject* answerWindow = faq->transform()->Find("AnswerContainer")->gameObject();

  // The same rotation as Euler (180, 0, 0), which reads back in another but equal form.
  auto turnedBy = [&](engine::Vector3 euler) {
    // A quaternion and its negative are the same rotation, hence the absolute value. The dot
    // product is near 1 for equal rotations and 0 between (0, 0, 0) and (180, 0, 0), so the two
    // states cannot be confused; the limit lets through a difference of about 1.6 degrees.
    return std::fabs(engine::Quaternion::Dot(image->rotation(), engine::Quaternion::Euler(euler))) > 0.9999f;
  };
  ASSERT_TRUE(engine::ui::Click("FAQ/Text_Question/Toggle_Arrow"));
  EXPECT_TRUE(turnedBy(TextForm_FAQ::ROTATION_DEGREE));
  EXPECT_TRUE(turnedBy({180, 0, 0}));
  EXPECT_TRUE(answerWindow->activeSelf());
  // The second click has to undo both effects, the turn and the shown answer.
  ASSERT_TRUE(engine::ui::Click("FAQ/Text_Question/Toggle_Arrow"));
  EXPECT_TRUE(turnedBy({0, 0, 0}));
  EXPECT_FALSE(answerWindow->activeSelf());
}

// With no toggle to click, the handler is called directly. The test passes when that call returns
// without touching the children that were not found.
TEST_F(TextTest, AnFaqWithoutItsChildrenLogsThemAndStaysQuiet) {
  Make(Node("FAQ", Json::array({Box({{"sizeDelta", {600, 400}}}), Json{{"type", "TextForm_FAQ"}}})));
  EXPECT_TRUE(log.Contains("Not Found Child"));
  engine::GameObject::Find("FAQ")->GetComponent<TextForm_FAQ>()->OnClickToggle(true);  // nothing to turn
}

}  // namespace
}  // namespace KIVO
