// The UI click tutorial on a fixture screen: its stored key, start, steps with their bubbles, drawing
// order and companion modules, next and stop.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "course/mission/uiclick/UiClickTutorial.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/device/i18n/Localization.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/templates/Instantiate.h"
#include "platform/templates/Template.h"

namespace LearningCourse::testing {
namespace {

// Written out in full rather than built with UiClickTutorialKeyName, so a changed name string or
// suffix fails the tests.
constexpr const char* kKey = "CODING_SIMULATION_SERIAL_MONITORTutorialIsDone";

// Each test works on its own screen, instantiated from the JSON template in SetUp. The tests read
// the tutorial's public fields and look objects up by path, so the paths and step data in the
// fixture file are part of what they check.
class UiClick : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Loop::Reset();
    engine::Log::SetConsoleEnabled(false);
    // The steps hold localisation keys as their guide texts; the expected English sentences come
    // from this table.
    engine::Localization::ImportCsv(
        "Key,English\nguide_serial_button,Open the serial monitor\nguide_serial_input,Type a command\n"
        "guide_serial_done,Well done\n");
    engine::Localization::SetCurrentLanguage("English");
    std::ifstream file(std::string(KIVO_SOURCE_DIR) + "/course/mission/uiclick/tests/fixtures/UiClickScreen.json");
    std::stringstream text;
    text << file.rdbuf();
    screenTemplate = engine::Template::Parse(text.str(), "UiClickScreen");
    // The template is dereferenced next, so a null one has to end the setup here.
    ASSERT_NE(screenTemplate, nullptr);
    screen = engine::Instantiate(*screenTemplate);
    tutorial = Find("Tutorials/UiClickTutorial")->GetComponent<UiClickTutorial>();
    ASSERT_NE(tutorial, nullptr);
    // The step test walks indexes 0 to 3 and relies on 3 being the last.
    ASSERT_EQ(tutorial->tutorialSteps.size(), 4u);
  }
  void TearDown() override { engine::Loop::Reset(); }

  // Null for a path that is not found. Active and Sibling dereference the result, so they need a
  // path that exists in the fixture.
  engine::GameObject* Find(const std::string& path) const {
    engine::Transform* found = screen->transform()->Find(path);
    return found ? found->gameObject() : nullptr;
  }
  bool Active(const std::string& path) const { return Find(path)->activeSelf(); }
  int Sibling(const std::string& path) const { return Find(path)->transform()->GetSiblingIndex(); }
  std::string TopText() const { return tutorial->txt_topGuide->text; }
  std::string BottomText() const { return tutorial->txt_bottomGuide->text; }

  std::shared_ptr<engine::Template> screenTemplate;
  engine::GameObject* screen = nullptr;
  UiClickTutorial* tutorial = nullptr;
};

TEST_F(UiClick, KeyIsTheMemberNameFollowedByTutorialIsDone) {
  EXPECT_EQ(tutorial->PrefsKey(), kKey);
  EXPECT_FALSE(tutorial->IsTutorialDone());
  tutorial->SetTutorialDone();
  EXPECT_EQ(engine::Prefs::GetInt(kKey), 1);
  EXPECT_TRUE(tutorial->IsTutorialDone());
  EXPECT_EQ(UiClickTutorialKeyName(UI_CLICK_TUTORIAL_KEY::CODING_SIMULATION_INPUT_MODULE), "CODING_SIMULATION_INPUT_MODULE");
}

TEST_F(UiClick, StepsShowTheirObjectsBubbleOrderAndModules) {
  tutorial->StartTutorial();
  EXPECT_TRUE(tutorial->isStarted);
  EXPECT_EQ(tutorial->modules.size(), 2u);  // the inactive serial panel's module too
  EXPECT_TRUE(Active("Tutorials/UiClickTutorial/Highlight0"));
  EXPECT_TRUE(Active("Tutorials/UiClickTutorial/TopBubble"));
  EXPECT_FALSE(Active("Tutorials/UiClickTutorial/BottomBubble"));
  EXPECT_EQ(TopText(), "Open the serial monitor");
  // The object begins at sibling index 2, and showing step 0 moves it up by one.
  EXPECT_EQ(Sibling("Layers/L2"), 3);
  EXPECT_TRUE(Active("SerialPanel/Mark0"));
  EXPECT_FALSE(Active("InputPanel/Mark0"));  // another key: untouched

  tutorial->NextTutorial();
  EXPECT_EQ(tutorial->currentStep, 1);
  EXPECT_FALSE(Active("Tutorials/UiClickTutorial/Highlight0"));
  EXPECT_EQ(Sibling("Layers/L2"), 4);  // added again on hiding
  EXPECT_FALSE(Active("SerialPanel/Mark0"));
  EXPECT_TRUE(Active("Tutorials/UiClickTutorial/Highlight1"));
  // Hiding step 0 left the top bubble on; it goes off only because step 1 uses the bottom one.
  EXPECT_FALSE(Active("Tutorials/UiClickTutorial/TopBubble"));
  EXPECT_TRUE(Active("Tutorials/UiClickTutorial/BottomBubble"));
  EXPECT_EQ(BottomText(), "Type a command");

  // A step without objects touches nothing: the bubble, the order and the modules stay as they were.
  tutorial->NextTutorial();
  EXPECT_EQ(tutorial->currentStep, 2);
  // Step 1 was still hidden in full before the index moved on, which is why its object is off
  // while its bubble remains.
  EXPECT_FALSE(Active("Tutorials/UiClickTutorial/Highlight1"));
  EXPECT_TRUE(Active("Tutorials/UiClickTutorial/BottomBubble"));
  EXPECT_EQ(Sibling("Layers/L2"), 4);
  EXPECT_FALSE(Active("SerialPanel/Mark2"));

  // NONE hides both bubbles; the module has no step 3.
  tutorial->NextTutorial();
  EXPECT_EQ(tutorial->currentStep, 3);
  EXPECT_TRUE(Active("Tutorials/UiClickTutorial/Highlight3"));
  EXPECT_FALSE(Active("Tutorials/UiClickTutorial/TopBubble"));
  EXPECT_FALSE(Active("Tutorials/UiClickTutorial/BottomBubble"));
  // The text of a NONE step goes to the bottom label, even though that bubble is hidden.
  EXPECT_EQ(BottomText(), "Well done");
  EXPECT_FALSE(Active("SerialPanel/Mark2"));

  tutorial->NextTutorial();  // the last step: nothing
  EXPECT_EQ(tutorial->currentStep, 3);
  EXPECT_TRUE(Active("Tutorials/UiClickTutorial/Highlight3"));

  tutorial->StopTutorial();
  EXPECT_FALSE(Active("Tutorials/UiClickTutorial/Highlight3"));
  EXPECT_TRUE(engine::Prefs::HasKey(kKey));
  // Stopping resets neither the started flag nor the step; the stored key is what keeps a later
  // StartTutorial from running.
  EXPECT_TRUE(tutorial->isStarted);
  EXPECT_EQ(tutorial->currentStep, 3);
}

TEST_F(UiClick, NextBeforeStartDoesNothing) {
  tutorial->NextTutorial();
  EXPECT_EQ(tutorial->currentStep, 0);
  EXPECT_FALSE(Active("Tutorials/UiClickTutorial/Highlight0"));
  EXPECT_FALSE(Active("Tutorials/UiClickTutorial/Highlight1"));
  // Still the starting index: no step was applied, so no offset was added.
  EXPECT_EQ(Sibling("Layers/L2"), 2);
}

TEST_F(UiClick, StopWithoutStartStoresTheKeyAndHidesTheBubbles) {
  // Both bubbles are turned on by hand, so finding them off afterwards shows that StopTutorial hid
  // them without a start.
  Find("Tutorials/UiClickTutorial/TopBubble")->SetActive(true);
  Find("Tutorials/UiClickTutorial/BottomBubble")->SetActive(true);
  tutorial->StopTutorial();
  EXPECT_TRUE(engine::Prefs::HasKey(kKey));
  EXPECT_FALSE(Active("Tutorials/UiClickTutorial/TopBubble"));
  EXPECT_FALSE(Active("Tutorials/UiClickTutorial/BottomBubble"));
  EXPECT_FALSE(tutorial->isStarted);
}

TEST_F(UiClick, AStoredKeyNeverStartsAgain) {
  // The key is stored before the start, as an earlier finished run would leave it. The empty
  // module list below shows that StartTutorial returned before gathering.
  engine::Prefs::SetInt(kKey, 1);
  tutorial->StartTutorial();
  EXPECT_FALSE(tutorial->isStarted);
  EXPECT_TRUE(tutorial->modules.empty());
  EXPECT_FALSE(Active("Tutorials/UiClickTutorial/Highlight0"));
  EXPECT_FALSE(Active("Tutorials/UiClickTutorial/TopBubble"));
  EXPECT_EQ(Sibling("Layers/L2"), 2);
}

TEST_F(UiClick, NoStepsNeverStartsAndStoresNothingUntilStop) {
  tutorial->tutorialSteps.clear();
  tutorial->StartTutorial();
  EXPECT_FALSE(tutorial->isStarted);
  tutorial->NextTutorial();
  // The empty list stops StartTutorial, and isStarted, still false, stops NextTutorial, so nothing
  // has been stored yet. StopTutorial stores the key whether or not there are steps.
  EXPECT_FALSE(engine::Prefs::HasKey(kKey));
  tutorial->StopTutorial();
  EXPECT_TRUE(engine::Prefs::HasKey(kKey));
}

TEST_F(UiClick, ModuleReactsOnlyToItsKeyAndItsSteps) {
  auto* module = Find("InputPanel")->GetComponent<UiClickTutorialModule>();
  // A valid step with another module's key: the key comparison alone turns it away.
  module->SetTutorialModule(UI_CLICK_TUTORIAL_KEY::CODING_SIMULATION_SERIAL_MONITOR, 0, true);
  EXPECT_FALSE(Active("InputPanel/Mark0"));
  // The key matches this time, so the step decides: -1 is refused by the range check, and neither
  // call may touch the object of step 0.
  for (int step : {1, -1}) module->SetTutorialModule(UI_CLICK_TUTORIAL_KEY::CODING_SIMULATION_INPUT_MODULE, step, true);
  EXPECT_FALSE(Active("InputPanel/Mark0"));
  // Key and step both fit now, which shows that the earlier calls were refused for their arguments
  // and not because the fixture lacks the object.
  module->SetTutorialModule(UI_CLICK_TUTORIAL_KEY::CODING_SIMULATION_INPUT_MODULE, 0, true);
  EXPECT_TRUE(Active("InputPanel/Mark0"));
}

}  // namespace
}  // namespace LearningCourse::testing
