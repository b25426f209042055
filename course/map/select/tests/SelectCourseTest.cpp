// The course selection page from its shipped template, over a probe lobby or a probe course map (which
// hands a one-frame task to the NILO overlay as the course map does), driven by taps.
#include <gtest/gtest.h>

#include "app/framework/UIManager.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/screens/testing/ScreenFixture.h"
#include "course/map/select/Controller_SelectCourse.h"
#include "course/map/select/Page_SelectCourse.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/ui/driver/UiDriver.h"

namespace LearningCourse {
namespace {

using Common::LearningCourseEnum;
using KIVO::FRAME_KEY;
using KIVO::testing::OpenedProbe;
using KIVO::testing::ProbeArgs;

class SelectCourse : public KIVO::testing::ScreenWorld {
 protected:
  // The probe templates for the lobby and the course map are added before the world starts, while
  // the selection page is left to its own template. The lobby is opened first, so each test has a
  // page to go back to.
  void SetUp() override {
    ScreenWorld::SetUp();
    templates->Add(FRAME_KEY::PAGE_LOBBY_START, {.name = "Lobby"});
    templates->Add(FRAME_KEY::PAGE_LEARNING_COURSE, {.name = "CourseMap", .loads = true});
    Start();
    Manager().OpenPageAsync(FRAME_KEY::PAGE_LOBBY_START, {}).Forget();
    ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_LOBBY_START) != nullptr; }));
  }

  // Opens the page as the lobby does ([0]) or, with a course, as the course map does (a popup over a map).
  Page_SelectCourse* Open(engine::Args args, bool overCourseMap) {
    // Over a map, args must hold a course: args[0] goes to the map first, and only then is args
    // moved into the popup. The null second argument gives this first map no action to run.
    if (overCourseMap) {
      Manager().OpenPageWithLoadingAsync(KIVO::Enum::LOADING_TYPE::NILO, FRAME_KEY::PAGE_LEARNING_COURSE,
                                         {args[0], nullptr}).Forget();
      EXPECT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_LEARNING_COURSE) != nullptr; }));
      Seconds(3);  // the overlay ends
      Manager().OpenPopupAsync(FRAME_KEY::PAGE_SELECT_COURSE, std::move(args)).Forget();
    } else {
      Manager().OpenPageAsync(FRAME_KEY::PAGE_SELECT_COURSE, std::move(args)).Forget();
    }
    // This is EXPECT and not ASSERT because gtest's fatal checks need a function that returns
    // void. The callers assert the returned pointer instead.
    EXPECT_TRUE(Until([] { return Shown() != nullptr; }));
    return Shown();
  }
  // The same frame opens either as a page or as a popup, so both places are searched. Of the
  // popups only the top one counts: with another popup above the selection page the result is
  // null.
  static Page_SelectCourse* Shown() {
    if (auto* page = dynamic_cast<Page_SelectCourse*>(Manager().CurrentPage())) return page;
    std::vector<KIVO::Frame*> popups = Manager().PopupStack();
    return popups.empty() ? nullptr : dynamic_cast<Page_SelectCourse*>(popups.back());
  }
  // Which panel looks highlighted: "block", "c", or "mixed" when the four objects disagree.
  static std::string Highlighted(const Page_SelectCourse* page) {
    // All four flags have to agree. If both highlighted objects were active, for example, neither
    // test would hold and the result would be "mixed".
    const bool block = page->gmo_blockCodingHighlighted->activeSelf() && !page->gmo_blockCodingUnhighlighted->activeSelf() &&
                       !page->gmo_cLanguageHighlighted->activeSelf() && page->gmo_cLanguageUnhighlighted->activeSelf();
    const bool c = !page->gmo_blockCodingHighlighted->activeSelf() && page->gmo_blockCodingUnhighlighted->activeSelf() &&
                   page->gmo_cLanguageHighlighted->activeSelf() && !page->gmo_cLanguageUnhighlighted->activeSelf();
    return block ? "block" : c ? "c" : "mixed";
  }
  static int MapsOnStack() {
    int maps = 0;
    for (KIVO::Frame* frame : Manager().PageStack())
      if (Manager().KeyOf(frame) == FRAME_KEY::PAGE_LEARNING_COURSE) ++maps;
    // The current page is counted in addition to PageStack(), so a new map above an old one gives
    // 1 + 1 = 2.
    if (Manager().CurrentPage() && Manager().KeyOf(Manager().CurrentPage()) == FRAME_KEY::PAGE_LEARNING_COURSE) ++maps;
    return maps;
  }
};

TEST_F(SelectCourse, FromTheLobbyTheBlockPanelIsHighlightedAndNothingIsStored) {
  // The 0 is a plain int and not a LearningCourseEnum, so the controller falls back to
  // NONE_SELECTED, and for that it highlights the block panel.
  Page_SelectCourse* page = Open({0}, false);
  ASSERT_TRUE(page);
  EXPECT_EQ(Highlighted(page), "block");
  // Setting the panels and the toggle's starting state must not run the choice: a key found here
  // would mean that opening the page had already chosen a course.
  EXPECT_FALSE(engine::Prefs::HasKey("SelectedCourseId"));
  EXPECT_TRUE(Sent("viewed_selectCourse"));
  auto* controller = page->gameObject()->GetComponent<Controller_SelectCourse>();
  ASSERT_TRUE(controller);
  EXPECT_EQ(controller->currentCourseId, LearningCourseEnum::NONE_SELECTED);
}

TEST_F(SelectCourse, ATapOnTheToggleChoosesTheOtherCourseStoresItAndOpensItsMap) {
  struct Case {
    engine::Args args;
    bool overCourseMap;
    bool toggleStartsOn;
    const char* highlightedBefore;
    LearningCourseEnum chosen;
    const char* highlightedAfter;
  };
  // From the lobby the toggle starts off although the block panel is highlighted, so the first tap
  // turns it on and chooses block coding. Over a block map it starts on and the tap turns it off,
  // which chooses C; over a C map the reverse happens.
  const std::vector<Case> cases = {
      {{0}, false, false, "block", LearningCourseEnum::BLOCK_CODING, "block"},
      {{LearningCourseEnum::BLOCK_CODING}, true, true, "block", LearningCourseEnum::C_LANGUAGE, "c"},
      {{LearningCourseEnum::C_LANGUAGE}, true, false, "c", LearningCourseEnum::BLOCK_CODING, "block"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen == LearningCourseEnum::BLOCK_CODING ? (c.overCourseMap ? "from C" : "from the lobby") : "from block");
    // Without this the choice stored by the case before could hide a tap that stores nothing; with
    // the key gone, the read below would give -1.
    engine::Prefs::DeleteKey("SelectedCourseId");
    Page_SelectCourse* page = Open(c.args, c.overCourseMap);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->toggle_blockCoding->isOn(), c.toggleStartsOn);
    EXPECT_EQ(Highlighted(page), c.highlightedBefore);

    {
      // The tap may close the popup and take the page with it, so the Ref tells whether the page
      // can still be read afterwards.
      engine::Ref<Page_SelectCourse> alive(page);
      ASSERT_TRUE(engine::ui::Press("toggle_blockCoding"));
      engine::ui::Result tap = engine::ui::Release("toggle_blockCoding");
      ASSERT_TRUE(tap) << tap.message;
      // The choice shows at once; a popup over a map closes as the new map opens.
      if (alive) {
        EXPECT_EQ(Highlighted(page), c.highlightedAfter);
      }
    }
    EXPECT_EQ(engine::Prefs::GetInt("SelectedCourseId", -1), static_cast<int>(c.chosen));
    // The page key alone is not enough: over a map, the old map can already be the current page.
    // Its argument is the other course, so the wait also asks for the chosen one.
    ASSERT_TRUE(Until([&] {
      const engine::Args* args = ProbeArgs(FRAME_KEY::PAGE_LEARNING_COURSE);
      return Manager().CurrentPage() && Manager().KeyOf(Manager().CurrentPage()) == FRAME_KEY::PAGE_LEARNING_COURSE && args &&
             args->Get<LearningCourseEnum>(0) == c.chosen;
    })) << (Manager().CurrentPage() ? std::string(ToString(*Manager().KeyOf(Manager().CurrentPage()))) : "none") << ::testing::PrintToString(log.Texts());
    const engine::Args& mapArgs = *ProbeArgs(FRAME_KEY::PAGE_LEARNING_COURSE);
    EXPECT_EQ(mapArgs.Get<LearningCourseEnum>(0), c.chosen);
    EXPECT_EQ(mapArgs.Find<engine::Box::Action>(1) != nullptr, c.overCourseMap) << "an action only when opened with a course";
    Seconds(3);
    // Back to the lobby for the next case.
    while (Manager().CurrentPage() && Manager().KeyOf(Manager().CurrentPage()) != FRAME_KEY::PAGE_LOBBY_START) {
      Manager().CloseAllPopups();
      Manager().CloseFrame(false);
      Seconds(0.5);
    }
  }
}

TEST_F(SelectCourse, TheActionOfANewMapDropsTheOldMapBeneathIt) {
  Page_SelectCourse* page = Open({LearningCourseEnum::C_LANGUAGE}, true);
  ASSERT_TRUE(page);
  {
      engine::ui::Result tap = engine::ui::Click("toggle_blockCoding");
      ASSERT_TRUE(tap) << tap.message;
    }
  Seconds(3);
  // Opening the new map does not remove the old one; both stay until the action runs.
  ASSERT_EQ(MapsOnStack(), 2);
  // The probe map does not call the action it receives, so the test calls it in place of a map
  // that has finished loading.
  const engine::Box::Action* closePrevious = ProbeArgs(FRAME_KEY::PAGE_LEARNING_COURSE)->Find<engine::Box::Action>(1);
  ASSERT_TRUE(closePrevious);
  (*closePrevious)();
  Seconds(0.5);
  EXPECT_EQ(MapsOnStack(), 1);
  // One step back reaches the lobby only if the action took the old map out from beneath the new
  // one; otherwise the old C map would appear here.
  Manager().CloseFrame(false);
  Seconds(0.5);
  EXPECT_EQ(Manager().KeyOf(Manager().CurrentPage()), FRAME_KEY::PAGE_LOBBY_START) << "back returns to the lobby";
}

TEST_F(SelectCourse, BackClosesThePageWithoutARefresh) {
  ASSERT_TRUE(Open({0}, false));
  ASSERT_TRUE(engine::ui::Click("btn_back"));
  Seconds(0.5);
  EXPECT_EQ(Manager().KeyOf(Manager().CurrentPage()), FRAME_KEY::PAGE_LOBBY_START);
  // Neither opening the page nor leaving it by the back button stores a choice.
  EXPECT_FALSE(engine::Prefs::HasKey("SelectedCourseId"));
}

}  // namespace
}  // namespace LearningCourse
