/*
 * Checks how Localize components follow the table: when a key's text reaches the targets on its
 * object, when text written by code is left alone, and what happens to components that end before
 * or during a language switch. The fixture imports a pack of two keys in English and Korean, with
 * English current at the start. FakeText stands in for a real text component and records what it
 * was given.
 */
#include "platform/device/i18n/Localize.h"

#include <gtest/gtest.h>

#include "platform/core/loop/Loop.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Scene.h"
#include "platform/device/i18n/Localization.h"

namespace engine {
namespace {

class FakeText : public Behaviour, public LocalizeTarget {
 public:
  std::string text = "template text";
  // Starts equal to text, so the template's text does not count as written by code. Assigning text
  // alone makes the two differ; SetLocalizedText makes them equal again. It must be declared after
  // text, since members are initialised in that order.
  std::string shown = text;
  int sets = 0;
  void SetLocalizedText(const std::string& value) override {
    text = shown = value;
    ++sets;
  }
  bool WrittenByCode() const override { return text != shown; }
};

class LocalizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Loop::Reset();
    Localization::ImportCsv("Key,English,Korean\nbutton_ok,OK,확인\ntitle,Title,제목\n");
  }
  void TearDown() override { Loop::Reset(); }
};

TEST_F(LocalizeTest, SwitchFiresTheEventOnceAfterTextsFollow) {
  GameObject* label = GameObject::Create("Label");
  auto* text = label->AddComponent<FakeText>();
  label->AddComponent<Localize>()->SetTerm("button_ok");
  EXPECT_EQ(text->text, "OK");
  int fired = 0;
  std::string seenText;
  Localization::onLanguageChanged.AddListener([&] {
    ++fired;
    seenText = text->text;
  });
  ASSERT_TRUE(Localization::SetCurrentLanguageCode("ko"));
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(seenText, "확인");  // texts were re-localised before the event
  ASSERT_TRUE(Localization::SetCurrentLanguageCode("en-US"));
  EXPECT_EQ(fired, 2);
  EXPECT_EQ(text->text, "OK");
  ASSERT_TRUE(Localization::SetCurrentLanguage("English"));  // already current: still once
  EXPECT_EQ(fired, 3);
  EXPECT_FALSE(Localization::SetCurrentLanguage("Klingon"));
  EXPECT_FALSE(Localization::SetCurrentLanguageCode("xx"));
  EXPECT_EQ(fired, 3);
}

TEST_F(LocalizeTest, TermFromTheTemplateShowsAtStartAndUnknownKeysLeaveTheText) {
  GameObject* label = GameObject::Create("Label");
  auto* text = label->AddComponent<FakeText>();
  auto* localize = label->AddComponent<Localize>();
  // Assigning the field shows nothing by itself; Start, run by the tick below, does.
  localize->term = "title";
  Loop::Tick(1.0 / 60);  // Start
  EXPECT_EQ(text->text, "Title");
  // Show returns at its HasTerm check before it reaches a target, though term itself has changed.
  localize->SetTerm("no_such_key");
  EXPECT_EQ(text->text, "Title");
}

TEST_F(LocalizeTest, TextThatCodeWroteStaysUntilTheKeyIsSetAgain) {
  GameObject* label = GameObject::Create("Label");
  auto* text = label->AddComponent<FakeText>();
  auto* localize = label->AddComponent<Localize>();
  localize->term = "title";
  text->text = "Filled by a controller";  // before the first frame, as an Awake would
  Loop::Tick(1.0 / 60);                   // Start
  EXPECT_EQ(text->text, "Filled by a controller");
  ASSERT_TRUE(Localization::SetCurrentLanguage("Korean"));
  EXPECT_EQ(text->text, "Filled by a controller");
  // SetTerm writes over the code's text and makes text and shown equal again, which is why the
  // switch to English below replaces it.
  localize->SetTerm("title");
  EXPECT_EQ(text->text, "제목");
  ASSERT_TRUE(Localization::SetCurrentLanguage("English"));
  EXPECT_EQ(text->text, "Title");
}

TEST_F(LocalizeTest, DestroyedLocalizeIsNotTouchedByLaterSwitches) {
  GameObject* label = GameObject::Create("Label");
  label->AddComponent<FakeText>();
  label->AddComponent<Localize>()->SetTerm("title");
  Object::Destroy(label);
  Loop::Tick(1.0 / 60);
  // The destructor takes the component off the live list, so the switch below has nothing to
  // visit.
  EXPECT_TRUE(Localize::Live().empty());
  EXPECT_TRUE(Localization::SetCurrentLanguage("Korean"));  // under ASan a touched component would show
}

// A language switch that a text answers by loading another screen, as the lobby's language menu does.
class SceneSwappingText : public FakeText {
 public:
  void SetLocalizedText(const std::string& value) override {
    FakeText::SetLocalizedText(value);
    // The first set is the test's SetTerm and the second is the language switch, so the scenes are
    // replaced once, in the middle of the switch.
    if (sets == 2) SceneManager::ReplaceScenes("Lobby", [](Scene&) {});
  }
};

TEST_F(LocalizeTest, ComponentsEndedDuringASwitchAreSkipped) {
  GameObject* first = GameObject::Create("First");
  auto* swapping = first->AddComponent<SceneSwappingText>();
  first->AddComponent<Localize>()->SetTerm("title");
  // First outlives the scene change and stands before Second in Live(), so Second's Localize ends
  // while the switch is under way. One live component remains.
  Object::DontDestroyOnLoad(first);
  GameObject* second = GameObject::Create("Second");
  second->AddComponent<FakeText>();
  second->AddComponent<Localize>()->SetTerm("title");
  ASSERT_TRUE(Localization::SetCurrentLanguage("Korean"));  // under ASan a touched component would show
  EXPECT_EQ(swapping->text, "제목");
  EXPECT_EQ(Localize::Live().size(), 1u);
}

TEST_F(LocalizeTest, EveryTargetOnTheObjectIsFilled) {
  GameObject* obj = GameObject::Create("Two");
  auto* first = obj->AddComponent<FakeText>();
  auto* second = obj->AddComponent<FakeText>();
  obj->AddComponent<Localize>()->SetTerm("button_ok");
  EXPECT_EQ(first->text, "OK");
  EXPECT_EQ(second->text, "OK");
}

}  // namespace
}  // namespace engine
