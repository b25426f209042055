// The chapter mission popup on its test template (tests/fixtures), which no screen opens: the tests
// put it under a key of their own over a probe page and drive its animations on the virtual clock.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/screens/testing/ScreenFixture.h"
#include "course/certificate/Certification.h"
#include "course/clang/ChapterCards.h"
#include "course/clang/ChapterMission.h"
#include "course/clang/Controller_ChapterDetail.h"
#include "course/clang/Model_ChapterDetail.h"
#include "course/clang/Page_ChapterDetail.h"
#include "course/data/ExploringContents.h"
#include "course/data/LearningCourseAssets.h"
#include "course/data/Model_LearningCourse.h"
#include "course/map/cards/CardBases.h"
#include "course/map/cards/LearningStepContentCard.h"
#include "course/map/cards/StepCards.h"
#include "course/editor/done/LearningCourseDone.h"
#include "course/editor/done/LearningCourseDonePt.h"
#include "course/editor/simulation/Controller_CodingSimulation.h"
#include "course/editor/simulation/Page_CodingSimulation.h"
#include "course/editor/lesson/CodingLessonPt.h"
#include "course/editor/project/Project.h"
#include "course/editor/project/ProjectCard.h"
#include "course/map/Controller_LearningCourse.h"
#include "course/map/Page_LearningCourse.h"
#include "course/map/select/Controller_SelectCourse.h"
#include "course/map/select/Page_SelectCourse.h"
#include "course/mission/BlockCodingMissionTutorial.h"
#include "course/mission/Controller_CodingMission.h"
#include "course/mission/Page_CodingMission.h"
#include "course/mission/taps/MissionWidgets.h"
#include "course/mission/taps/TouchedInputModule.h"
#include "course/mission/tutorials/ModalTutorials.h"
#include "course/mission/tutorials/Tutorials.h"
#include "course/mission/uiclick/UiClickTutorial.h"
#include "course/steps/Controller_LearningStepContents.h"
#include "course/steps/Model_LearningStepContents.h"
#include "course/steps/Page_LearningStepContents.h"
#include "course/steps/cards/PracticeCards.h"
#include "course/steps/theory/Controller_Theory.h"
#include "course/steps/theory/Page_Theory.h"

namespace LearningCourse {
namespace {

using KIVO::FRAME_KEY;
using KIVO::testing::Journal;
using nlohmann::json;

// Any popup key the test does not otherwise use: the popup takes its place for the test's run.
constexpr FRAME_KEY MISSION_KEY = FRAME_KEY::POPUP_MODULE_INFORMATION;
// One string serves as the catalogue address, as the frame list's entry and, with ".json", as the
// file name. The three must agree for the popup key to lead to the template.
constexpr const char* ADDRESS = "course/clang/tests/Popup_ChapterMission";

// SetUp copies the test template into the test's asset directory and enters it in the catalogue
// and in the frame list, so that the popup key leads to it. It then starts the world, opens a
// probe page and clears the journal. Tests open the popup with Open and read the animated scale
// and alpha from its canvas group.
class ChapterMission : public KIVO::testing::ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    std::ifstream fixture(std::string(KIVO_SOURCE_DIR) + "/course/clang/tests/fixtures/Popup_ChapterMission.json");
    std::stringstream text;
    text << fixture.rdbuf();
    assets.Write(std::string(ADDRESS) + ".json", text.str());
    // The existing catalogue is read, extended and written back, so the entries already in it
    // remain usable by the page and the rest of the world.
    json catalogue = json::parse(std::ifstream(assets.dir() / "assets" / "catalogue.json"));
    catalogue["assets"].push_back({{"address", ADDRESS}, {"type", "Template"}, {"file", std::string(ADDRESS) + ".json"}});
    assets.Write("catalogue.json", catalogue.dump());
    json list = json::parse(std::ifstream(assets.dir() / "assets" / "Common" / "asset_frameList.json"));
    const std::string key(KIVO::ToString(MISSION_KEY));
    bool placed = false;
    // keyList and frameList are parallel lists: the entry at one index belongs to the key at the
    // same index. If the key is already listed, its frame is replaced in place.
    for (size_t i = 0; i < list["keyList"].size(); ++i)
      if (list["keyList"][i] == key) list["frameList"][i] = ADDRESS, placed = true;
    // A key that is not listed yet is appended to both lists; appending to one alone would shift
    // the pairing for later entries.
    if (!placed) {
      list["keyList"].push_back(key);
      list["frameList"].push_back(ADDRESS);
    }
    assets.Write("Common/asset_frameList.json", list.dump());
    templates->Add(FRAME_KEY::PAGE_LOBBY_START, {.name = "page"});
    // The world starts once the catalogue and the frame list both name the test popup.
    Start();
    // The popup needs a page beneath it, because the close test checks that this page is not
    // refreshed.
    Manager().OpenPageAsync(FRAME_KEY::PAGE_LOBBY_START, {}).Forget();
    ASSERT_TRUE(Until([] { return KIVO::testing::OpenedProbe(FRAME_KEY::PAGE_LOBBY_START) != nullptr; }));
    // Opening the page has left entries of its own; after this the journal holds what the test
    // itself causes.
    Journal().clear();
  }
  // Opens the popup and runs until it is on the popup stack (its animation just started).
  Popup_ChapterMission* Open(engine::Args args) {
    Manager().OpenPopupAsync(MISSION_KEY, std::move(args)).Forget();
    Until([] { return !Manager().PopupStack().empty(); });
    // The result of the wait is not used, so the stack is checked again here: back() on an empty
    // vector is undefined. Null also comes back when the top popup is of another type.
    return Manager().PopupStack().empty() ? nullptr : dynamic_cast<Popup_ChapterMission*>(Manager().PopupStack().back());
  }
  // The animation works on the canvas group's transform, not on the popup's root, and x stands for
  // the whole scale.
  static float Scale(Popup_ChapterMission* popup) { return popup->canvasGroup->transform()->localScale().x; }
  static float Alpha(Popup_ChapterMission* popup) { return popup->canvasGroup->alpha; }
};

TEST_F(ChapterMission, TheTextsShowAsPassedAndTheWindowGrowsAndFadesInOverItsDuration) {
  // The arguments go by position: title, goal, mission. The last one is deliberately an empty
  // string, which must show as empty text.
  Popup_ChapterMission* popup = Open({std::string("text_clangChapter_variables"), std::string("Print 3 numbers."), std::string("")});
  ASSERT_TRUE(popup) << ::testing::PrintToString(log.Texts());
  ASSERT_TRUE(popup->button_close && popup->text_chapterMissionTitle && popup->text_goalMessage && popup->text_missionMessage &&
              popup->canvasGroup)
      << "the five widgets are bound by their paths";
  EXPECT_EQ(popup->text_chapterMissionTitle->text, "text_clangChapter_variables") << "a key is shown as the key itself";
  EXPECT_EQ(popup->text_goalMessage->text, "Print 3 numbers.");
  EXPECT_EQ(popup->text_missionMessage->text, "");
  // Open returns when the animation has barely begun, so the start values can still be seen: three
  // quarters of the size and fully transparent.
  EXPECT_NEAR(Scale(popup), 0.75f, 1e-3);
  EXPECT_NEAR(Alpha(popup), 0, 1e-3);
  // This is half of 0.15 s. The bounds are wide, from 0.76 to 0.99, so the check asks for movement
  // and does not tie the test to an easing curve.
  Seconds(0.075);
  EXPECT_GT(Scale(popup), 0.76f);
  EXPECT_LT(Scale(popup), 0.99f);
  // With 0.175 s gone in total the window has reached full size.
  Seconds(0.1);
  EXPECT_NEAR(Scale(popup), 1, 1e-4);
  // Scale reads x alone, so z is compared with the declared end value separately.
  EXPECT_NEAR(Popup_ChapterMission::END_SCALE.z, popup->canvasGroup->transform()->localScale().z, 1e-4);
  EXPECT_NEAR(Alpha(popup), 1, 1e-4);
}

TEST_F(ChapterMission, TheCloseSequenceShrinksAndFadesOutAndTheCloseButtonRefreshesNothingBeneath) {
  Popup_ChapterMission* popup = Open({std::string("T"), std::string("G"), std::string("M")});
  ASSERT_TRUE(popup);
  // The opening animation has to be over first, or two sequences would drive the same scale and
  // alpha.
  Seconds(0.5);
  std::optional<engine::Sequence> closing = popup->PlayCloseAnimation();
  ASSERT_TRUE(closing);
  // Creating the sequence must not jump to its end or start values: the window is still full size
  // and opaque until the clock moves.
  EXPECT_NEAR(Scale(popup), 1, 1e-4);
  EXPECT_NEAR(Alpha(popup), 1, 1e-4);
  Seconds(0.075);
  EXPECT_LT(Scale(popup), 0.99f);
  EXPECT_GT(Alpha(popup), 0.01f);
  EXPECT_LT(Alpha(popup), 0.99f);
  Seconds(0.1);
  EXPECT_FALSE(closing->IsActive()) << "over after 0.15 s";
  EXPECT_NEAR(Scale(popup), 0.75f, 1e-3);
  EXPECT_NEAR(Alpha(popup), 0, 1e-3);

  // Playing the sequence by hand has not closed the popup. The button does the real close, after
  // which the stack is empty and the page beneath has no OnRefresh in the journal.
  popup->button_close->Press();
  Seconds(0.5);
  EXPECT_TRUE(Manager().PopupStack().empty());
  EXPECT_TRUE(KIVO::testing::OpenedProbe(FRAME_KEY::PAGE_LOBBY_START));
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "page.OnRefresh"), 0) << ::testing::PrintToString(Journal());
}

TEST_F(ChapterMission, MissingTextsReadEmpty) {
  // One argument is given where three are read. The two absent positions must give empty texts and
  // must not stop the popup from opening.
  Popup_ChapterMission* popup = Open({std::string("T")});
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->text_chapterMissionTitle->text, "T");
  EXPECT_EQ(popup->text_goalMessage->text, "");
  EXPECT_EQ(popup->text_missionMessage->text, "");
}

}  // namespace
}  // namespace LearningCourse
