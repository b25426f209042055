// The UI driver: clicks, typing, the back key and the widget dump, by path.
#include "platform/ui/driver/UiDriver.h"

#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/events/Input.h"
#include "platform/ui/testing/UiTestSupport.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Dropdown.h"
#include "platform/ui/widgets/InputField.h"
#include "platform/ui/widgets/ScrollRect.h"
#include "platform/ui/widgets/Slider.h"
#include "platform/ui/widgets/Toggle.h"

namespace engine::testing {
namespace {

// Records one entry per Update, telling whether Escape counted as released in that frame, so a
// test can check both when the release shows and how long it lasts.
class BackProbe : public Behaviour {
 public:
  std::vector<bool> seen;
  void Update() override { seen.push_back(Input::GetKeyUp(KeyCode::ESCAPE)); }
};

// Builds a page with a button at its centre, a title 300 units above and an input field 300 below,
// so none of them covers another's centre. Clicks on the button are counted in clicks, and the
// inactive "Hidden" box serves the failure cases.
class UiDriverTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    page = MakeBox("Page", root(), {1920, 1080});
    auto* title = MakeBox("Title", page, {600, 100}, {0, 300})->gameObject()->AddComponent<Text>();
    // The markup is there so that the dump test can tell rendered text from raw text.
    title->text = "<color=#FF0000>Hello</color> world";
    RectTransform* ok = MakeImageBox("Button_OK", page, {300, 120});
    button = ok->gameObject()->AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
    // The label fills the button, so the button's centre also lies inside a child; a click there
    // must still count as the button's.
    MakeBox("Label", ok, {300, 120})->gameObject()->AddComponent<Text>()->text = "OK";
    RectTransform* input = MakeImageBox("Input", page, {400, 80}, {0, -300});
    field = input->gameObject()->AddComponent<InputField>();
    field->textComponent = MakeBox("Text", input, {400, 80})->gameObject()->AddComponent<Text>();
    MakeBox("Hidden", page, {10, 10})->gameObject()->SetActive(false);
  }

  RectTransform* page = nullptr;
  Button* button = nullptr;
  InputField* field = nullptr;
  int clicks = 0;
};

TEST_F(UiDriverTest, ClickRaisesOnClickOnce) {
  ASSERT_TRUE(ui::Click("Page/Button_OK"));
  EXPECT_EQ(clicks, 1);
  ASSERT_TRUE(ui::Click("Button_OK"));  // a path may start at any object
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiDriverTest, BadPathsFailNamingThePath) {
  // Fail logs each message as an error, so the log is captured while failures are expected.
  LogCapture capture;
  const struct {
    const char* path;
    const char* message;
  } cases[] = {
      {"Page/Hidden", "\"Page/Hidden\" is inactive"},
      {"Page/Nowhere", "\"Page/Nowhere\" not found"},
      {"", "\"\" not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const ui::Result result = ui::Click(c.path);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.message, c.message);
  }
  // The button's own active flag stays set; only its parent is off, so this covers the check of
  // the whole hierarchy.
  page->gameObject()->SetActive(false);
  EXPECT_EQ(ui::Click("Page/Button_OK").message, "\"Page/Button_OK\" is inactive");
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiDriverTest, SiblingIndexNamesTheNthActiveCopy) {
  // Copies of one template share a name; an inactive copy is not counted.
  std::vector<int> clicked;
  RectTransform* list = MakeBox("List", page, {1920, 200}, {0, 450});
  for (int i = 0; i < 4; ++i) {
    // The cards are 100 wide and their centres 200 apart (-600, -400, -200, 0), so no copy covers
    // another.
    RectTransform* card = MakeImageBox("Card(Clone)", list, {100, 100}, {-600.0f + 200.0f * static_cast<float>(i), 0});
    card->gameObject()->AddComponent<Button>()->onClick.AddListener([&clicked, i] { clicked.push_back(i); });
    MakeBox("Label", card, {100, 100});
  }
  // With copy 0 inactive, copies 1, 2 and 3 have the indices 0, 1 and 2.
  list->GetChild(0)->gameObject()->SetActive(false);
  // Index 1 therefore reaches copy 2, index 2 reaches copy 3, and the plain name reaches copy 1,
  // which gives the expected order {2, 3, 1}.
  ASSERT_TRUE(ui::Click("List/Card(Clone)[1]"));
  // Here the indexed name is the first of the path, so the rank comes from ActiveRank and not from
  // Child.
  ASSERT_TRUE(ui::Click("Card(Clone)[2]"));
  ASSERT_TRUE(ui::Click("List/Card(Clone)"));
  EXPECT_EQ(clicked, (std::vector<int>{2, 3, 1})) << "without an index the first active copy";
  EXPECT_EQ(ui::Resolve("List/Card(Clone)[1]/Label"), list->GetChild(2)->GetChild(0)->gameObject());
  // Three copies are active, so index 3 is one past the last.
  EXPECT_EQ(ui::Click("List/Card(Clone)[3]").message, "\"List/Card(Clone)[3]\" not found");
  // With every copy inactive, the plain name falls back to an inactive one, while an index finds
  // nothing to count.
  for (int i = 1; i < 4; ++i) list->GetChild(i)->gameObject()->SetActive(false);
  EXPECT_EQ(ui::Click("List/Card(Clone)").message, "\"List/Card(Clone)\" is inactive");
  EXPECT_EQ(ui::Click("List/Card(Clone)[0]").message, "\"List/Card(Clone)[0]\" not found");
  EXPECT_EQ(ui::Click("Title[x]").message, "\"Title[x]\" not found") << "only a number is an index";
}

TEST_F(UiDriverTest, CoveredWidgetFailsAndIsNotClicked) {
  // The blocker is added to the root after the page, so it is drawn over the page and takes the
  // hit at the button's centre.
  MakeImageBox("Blocker", root(), {1920, 1080});
  const ui::Result result = ui::Click("Page/Button_OK");
  EXPECT_FALSE(result);
  EXPECT_EQ(result.message, "\"Page/Button_OK\" is covered by \"Blocker\"");
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiDriverTest, ANameThatACoveredPageAlsoHasReachesTheShownOne) {
  // A page beneath the current one keeps its objects active with its canvas switched off.
  RectTransform* covered = MakeBox("CoveredPage", root(), {1920, 1080});
  covered->gameObject()->AddComponent<Canvas>()->SetEnabled(false);
  // This button has the same name, size and offset as the shown one, so only the state of its
  // canvas sets the two apart.
  MakeImageBox("Button_Next", covered, {200, 100}, {0, 450})->gameObject()->AddComponent<Button>();
  RectTransform* shown = MakeImageBox("Button_Next", page, {200, 100}, {0, 450});
  int shownClicks = 0;
  shown->gameObject()->AddComponent<Button>()->onClick.AddListener([&shownClicks] { ++shownClicks; });
  EXPECT_EQ(ui::Resolve("Button_Next"), shown->gameObject());
  ASSERT_TRUE(ui::Click("Button_Next"));
  EXPECT_EQ(shownClicks, 1);
  // Once the shown button is inactive, the match on the switched-off canvas is the only active one
  // left, and Resolve returns it without an error.
  shown->gameObject()->SetActive(false);
  EXPECT_EQ(ui::Resolve("Button_Next"), covered->GetChild(0)->gameObject()) << "else the covered one";
}

TEST_F(UiDriverTest, TypeEditsAndSubmits) {
  std::vector<std::string> events;
  field->onValueChanged.AddListener([&](const std::string& v) { events.push_back("changed " + v); });
  field->onSubmit.AddListener([&](const std::string& v) { events.push_back("submit " + v); });
  field->onEndEdit.AddListener([&](const std::string& v) { events.push_back("end " + v); });
  // Each typed character raises its own change event, and submitting also ends the edit, so the
  // field has lost the focus afterwards.
  ASSERT_TRUE(ui::Type("Page/Input", "ab", true));
  EXPECT_EQ(events, (std::vector<std::string>{"changed a", "changed ab", "submit ab", "end ab"}));
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(field->textComponent->text, "ab");
  // The button resolves, but it has no InputField to type into.
  EXPECT_FALSE(ui::Type("Page/Button_OK", "x"));
}

TEST_F(UiDriverTest, BackReleasesEscapeForOneFrame) {
  auto* probe = GameObject::Create("Probe")->AddComponent<BackProbe>();
  // The frames before and after Back show that the release is seen neither early nor for longer
  // than one frame.
  Frame();
  ui::Back();
  Frame();
  EXPECT_EQ(probe->seen, (std::vector<bool>{false, true, false}));
}

TEST_F(UiDriverTest, DumpShowsActiveTreeWithTextsAndStates) {
  button->SetInteractable(false);
  auto* toggle = MakeImageBox("Toggle_Sound", page, {80, 80}, {-800, 400})->gameObject()->AddComponent<Toggle>();
  toggle->SetIsOn(true);
  MakeImageBox("Toggle_Music", page, {80, 80}, {-700, 400})->gameObject()->AddComponent<Toggle>()->SetInteractable(false);
  auto* slider = MakeImageBox("Slider_Speed", page, {300, 40}, {-500, 400})->gameObject()->AddComponent<Slider>();
  // The maximum is set before the value so that 2.5 lies within the slider's range.
  slider->maxValue = 10;
  slider->SetValue(2.5f);
  auto* dropdown = MakeImageBox("Dropdown_Board", page, {300, 60}, {500, 400})->gameObject()->AddComponent<Dropdown>();
  dropdown->options = {{"Uno", nullptr}, {"Nano", nullptr}};
  dropdown->SetValue(1);
  RectTransform* view = MakeImageBox("Scroll_List", page, {200, 200}, {700, -300});
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  // Content 600 high in a view 200 high leaves 400 to scroll, so a vertical position of 0.25 has a
  // meaning; the widths are equal, and the horizontal position reads 0.00.
  scroll->content = MakeBox("Content", view, {200, 600});
  scroll->SetVerticalNormalizedPosition(0.25f);
  // "Hidden" is missing from the expected text because inactive objects are left out together with
  // their children.
  const char* expected =
      "Canvas\n"
      "  Page\n"
      "    Title \"Hello world\"\n"
      "    Button_OK [Button disabled]\n"
      "      Label \"OK\"\n"
      "    Input [InputField]\n"
      "      Text \"\"\n"
      "    Toggle_Sound [Toggle on]\n"
      "    Toggle_Music [Toggle off disabled]\n"
      "    Slider_Speed [Slider 2.5]\n"
      "    Dropdown_Board [Dropdown 1 \"Nano\"]\n"
      "    Scroll_List [ScrollRect 0.00 0.25]\n"
      "      Content\n";
  EXPECT_EQ(ui::Dump(), expected);
  // A dump of a subtree starts at depth 0, so its root is not indented.
  EXPECT_EQ(ui::Dump(*scroll->gameObject()), "Scroll_List [ScrollRect 0.00 0.25]\n  Content\n");
  // With the root canvas off, the dump shrinks to the canvas's own line.
  canvas->SetEnabled(false);
  EXPECT_EQ(ui::Dump(), "Canvas [Canvas off]\n");
}

}  // namespace
}  // namespace engine::testing
