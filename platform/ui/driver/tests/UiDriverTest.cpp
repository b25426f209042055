// The UI driver: clicks, typing, the back key and the widget dump, by path.
#include "platform/ui/driver/UiDriver.h"

#include "platform/core/device/Input.h"
#include "platform/ui/testing/UiTestSupport.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/InputField.h"

namespace engine::testing {
namespace {

class BackProbe : public Behaviour {
 public:
  std::vector<bool> seen;
  void Update() override { seen.push_back(Input::GetKeyUp(KeyCode::ESCAPE)); }
};

class UiDriverTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    page = MakeBox("Page", root(), {1920, 1080});
    auto* title = MakeBox("Title", page, {600, 100}, {0, 300})->gameObject()->AddComponent<Text>();
    title->text = "<color=#FF0000>Hello</color> world";
    RectTransform* ok = MakeImageBox("Button_OK", page, {300, 120});
    button = ok->gameObject()->AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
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
  page->gameObject()->SetActive(false);
  EXPECT_EQ(ui::Click("Page/Button_OK").message, "\"Page/Button_OK\" is inactive");
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiDriverTest, CoveredWidgetFailsAndIsNotClicked) {
  MakeImageBox("Blocker", root(), {1920, 1080});
  const ui::Result result = ui::Click("Page/Button_OK");
  EXPECT_FALSE(result);
  EXPECT_EQ(result.message, "\"Page/Button_OK\" is covered by \"Blocker\"");
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiDriverTest, TypeEditsAndSubmits) {
  std::vector<std::string> events;
  field->onValueChanged.AddListener([&](const std::string& v) { events.push_back("changed " + v); });
  field->onSubmit.AddListener([&](const std::string& v) { events.push_back("submit " + v); });
  field->onEndEdit.AddListener([&](const std::string& v) { events.push_back("end " + v); });
  ASSERT_TRUE(ui::Type("Page/Input", "ab", true));
  EXPECT_EQ(events, (std::vector<std::string>{"changed a", "changed ab", "submit ab", "end ab"}));
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(field->textComponent->text, "ab");
  EXPECT_FALSE(ui::Type("Page/Button_OK", "x"));
}

TEST_F(UiDriverTest, BackReleasesEscapeForOneFrame) {
  auto* probe = GameObject::Create("Probe")->AddComponent<BackProbe>();
  Frame();
  ui::Back();
  Frame();
  EXPECT_EQ(probe->seen, (std::vector<bool>{false, true, false}));
}

TEST_F(UiDriverTest, DumpShowsActiveTreeWithTextsAndStates) {
  button->SetInteractable(false);
  const char* expected =
      "Canvas\n"
      "  Page\n"
      "    Title \"Hello world\"\n"
      "    Button_OK [Button disabled]\n"
      "      Label \"OK\"\n"
      "    Input [InputField]\n"
      "      Text \"\"\n";
  EXPECT_EQ(ui::Dump(), expected);
  canvas->SetEnabled(false);
  EXPECT_EQ(ui::Dump(), "Canvas [Canvas off]\n");
}

}  // namespace
}  // namespace engine::testing
