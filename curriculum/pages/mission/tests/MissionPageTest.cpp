// The block-coding mission page from its shipped template on the page host: stepping through the
// slides, Reset, the buttons at the ends, a one-slide mission, the one-time tutorial, a missing picture.
#include <gtest/gtest.h>

#include "app/framework/UIManager.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "course/mission/BlockCodingMissionTutorial.h"
#include "curriculum/pages/blockcoding/BlockCodingTemplateTutorial.h"
#include "curriculum/hosts/ArduinoEditor.h"
#include "curriculum/hosts/BlockCodingTemplate.h"
#include "curriculum/hosts/CodingTab.h"
#include "curriculum/examples/ExampleProjectPage.h"
#include "curriculum/pages/circuit/CircuitPopups.h"
#include "curriculum/pages/circuit/CircuitTemplate.h"
#include "curriculum/pages/circuit/CircuitTutorials.h"
#include "curriculum/pages/content/ContentPages.h"
#include "curriculum/pages/quiz/QuizTemplate.h"
#include "curriculum/pages/quiz/QuizTemplateTutorial.h"
#include "curriculum/pages/remote/RemoteControllerTemplate.h"
#include "curriculum/pages/simulation/SimulationPage.h"
#include "curriculum/pages/simulation/SimulationTutorials.h"
#include "curriculum/player/data/CurriculumTemplateData.h"
#include "curriculum/player/data/PageContract.h"
#include "curriculum/player/data/TemplateFactory.h"
#include "curriculum/player/popups/StepTutorial.h"
#include "curriculum/catalogue/lists/CurriculumPage.h"
#include "curriculum/catalogue/lists/LearningCards.h"
#include "curriculum/catalogue/lists/LearningSubPages.h"
#include "curriculum/catalogue/progress/CurriculumModels.h"
#include "curriculum/pages/note/LearningNoteTemplate.h"
#include "curriculum/player/unit/CurriculumMenuButton.h"
#include "curriculum/player/unit/CurriculumUnitMain.h"
#include "curriculum/guide/GuidePages.h"
#include "curriculum/guide/UnitFAQ.h"
#include "curriculum/pages/mission/BlockCodingMissionTemplate.h"
#include "curriculum/player/popups/CurriculumPopups.h"
#include "curriculum/player/testing/PageHost.h"
#include "platform/device/prefs/Prefs.h"

namespace Curriculum {
namespace {

// The explains and paths pair up by position, so DataCount is 3 and the slide index runs from 0 to
// 2. The tests compare the first and last slide's text with fixed English sentences, so the keys
// here need those translations.
constexpr const char* THREE_SLIDES = R"({"template_key": "block_coding_mission",
  "explains": ["mission_remote_car_1", "mission_remote_car_2", "mission_remote_car_3"],
  "paths": ["Images/Mission/remote_car_1", "Images/Mission/remote_car_2", "Images/Mission/remote_car_3"]})";

// The tests also use page, callbacks and log, which come from PageHost. Open has to run before
// Controller, because Controller looks on the opened page.
class MissionPage : public testing::PageHost {
 protected:
  SubPage_BlockCodingMissionTemplate* Open(const char* json) {
    // A failed cast is only recorded here, because a fatal ASSERT cannot stand in a function that
    // returns a value. Tests that use the view therefore assert it themselves before going on.
    auto* view = dynamic_cast<SubPage_BlockCodingMissionTemplate*>(OpenKind("block_coding_mission", Record(json)));
    EXPECT_TRUE(view);
    return view;
  }
  Controller_BlockCodingMissionTemplate* Controller() const {
    return page->GetComponent<Controller_BlockCodingMissionTemplate>();
  }
  // Which of Next, Previous and Reset show.
  static std::string Buttons(const SubPage_BlockCodingMissionTemplate* view) {
    // The words are added in a fixed order, each with a trailing space, so "next " means that Next
    // shows and the other two are hidden. One string comparison thus checks all three buttons.
    std::string shown;
    if (view->button_Next->gameObject()->activeSelf()) shown += "next ";
    if (view->button_Prev->gameObject()->activeSelf()) shown += "prev ";
    if (view->button_Reset->gameObject()->activeSelf()) shown += "reset ";
    return shown;
  }
  // Stores the value the tutorial test expects to find after the tutorial was shown. Tests call it
  // before Open, so the model finds it whenever it reads the key.
  static void NoTutorialDue() { engine::Prefs::SetString(Model_BlockCodingMissionTemplate::TUTORIAL_KEY, "true"); }
};

TEST_F(MissionPage, NextReachesTheLastSlideOnceAndResetStartsAgain) {
  NoTutorialDue();
  SubPage_BlockCodingMissionTemplate* view = Open(THREE_SLIDES);
  ASSERT_TRUE(view);
  Show();
  EXPECT_EQ(view->typography_Message->text, "Connect to the car over Bluetooth.");
  EXPECT_TRUE(view->image_Circuit->sprite);
  EXPECT_EQ(Buttons(view), "next ");
  // Previous is hidden on this slide, but invoking its event still reaches the handler, so the
  // handler's own lower bound is tested.
  view->button_Prev->onClick.Invoke();
  EXPECT_EQ(Controller()->currentIndex, 0) << "Previous on slide 1 changes nothing";
  view->button_Next->onClick.Invoke();
  // The index is now 1 of 0 to 2, so nothing may be reported yet.
  EXPECT_TRUE(callbacks.empty());
  view->button_Next->onClick.Invoke();
  EXPECT_EQ(Controller()->currentIndex, 2);
  EXPECT_EQ(view->typography_Message->text, "Stop the car with the Stop button.");
  EXPECT_EQ(Buttons(view), "reset ");
  EXPECT_EQ(callbacks, (std::vector<bool>{true}));
  // This goes straight to the controller because Next is hidden on the last slide. The count
  // staying at 1 shows that a click which moves nothing reports nothing.
  Controller()->OnClickNext();
  EXPECT_EQ(Controller()->currentIndex, 2) << "Next on the last slide changes nothing";
  EXPECT_EQ(callbacks.size(), 1u);

  view->button_Reset->onClick.Invoke();
  EXPECT_EQ(Controller()->currentIndex, 0);
  EXPECT_EQ(view->typography_Message->text, "Connect to the car over Bluetooth.");
  EXPECT_EQ(Buttons(view), "next ");
  // From index 0, two steps reach index 2 again, and this second arrival adds a second report.
  view->button_Next->onClick.Invoke();
  view->button_Next->onClick.Invoke();
  EXPECT_EQ(callbacks, (std::vector<bool>{true, true})) << "again after a Reset";

  Leave();
  Show();
  EXPECT_EQ(Controller()->currentIndex, 2) << "the slide survives leaving";
  for (const std::string& line : log.Texts()) EXPECT_EQ(line.find("Not Found"), std::string::npos) << line;
}

// With one slide, index 0 is already the last, so no click could report completion and the refresh
// has to do it.
TEST_F(MissionPage, AOneSlideMissionCompletesAtItsRefresh) {
  NoTutorialDue();
  Open(R"({"template_key": "block_coding_mission", "explains": ["mission_remote_car_1"], "paths": ["Images/Mission/remote_car_1"]})");
  EXPECT_TRUE(callbacks.empty()) << "not at the opening";
  Show();
  EXPECT_EQ(callbacks, (std::vector<bool>{true}));
}

TEST_F(MissionPage, APathWithoutABuiltInPictureShowsAnEmptyImage) {
  NoTutorialDue();
  SubPage_BlockCodingMissionTemplate* view = Open(R"({"template_key": "block_coding_mission",
    "explains": ["mission_remote_car_1", "mission_remote_car_2"], "paths": ["Images/Mission/none", "Images/Mission/remote_car_2"]})");
  ASSERT_TRUE(view);
  Show();
  // The first path has no picture but must still hold its place in the list. Otherwise the picture
  // of slide 2 would move to index 0 and appear here.
  EXPECT_FALSE(view->image_Circuit->sprite);
  view->button_Next->onClick.Invoke();
  EXPECT_TRUE(view->image_Circuit->sprite);
}

// NoTutorialDue is left out on purpose: the test needs a device without the stored key.
TEST_F(MissionPage, TheTutorialOpensOnAFreshDevicesFirstRefreshOnly) {
  SubPage_BlockCodingMissionTemplate* view = Open(THREE_SLIDES);
  ASSERT_TRUE(view);
  Show();
  // Gives the popup time to open before the stack is read.
  Seconds(0.3);
  std::vector<KIVO::Frame*> popups = Manager().PopupStack();
  ASSERT_EQ(popups.size(), 1u);
  auto* tutorial = dynamic_cast<Popup_CurriculumUnitTutorial*>(popups.back());
  ASSERT_TRUE(tutorial);
  // The child is found by position, so reordering the popup's children changes what this line
  // checks.
  EXPECT_TRUE(tutorial->transform()->GetChild(2)->gameObject()->activeSelf());
  // The key is stored while the tutorial is still open, not when it closes.
  EXPECT_EQ(engine::Prefs::GetString(Model_BlockCodingMissionTemplate::TUTORIAL_KEY), "true");
  // Without this close, the first popup would still be on the stack and spoil the last check.
  Manager().CloseFrame(false);
  Seconds(0.3);
  Leave();
  Show();
  Seconds(0.3);
  EXPECT_TRUE(Manager().PopupStack().empty());
}

}  // namespace
}  // namespace Curriculum
