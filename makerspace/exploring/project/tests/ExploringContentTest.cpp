// The maker project page from its shipped template, opened as the catalogue opens it (behind TEK) over
// a probe catalogue, with probes for the screens its sub-cards open.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "makerspace/exploring/catalogue/ExploringContentCard.h"
#include "makerspace/exploring/catalogue/ExploringContentsContainer.h"
#include "makerspace/exploring/catalogue/ExploringMain.h"
#include "makerspace/exploring/project/ExploringContent.h"
#include "makerspace/exploring/kit/KivoKit.h"
#include "makerspace/making/popups/AlertMakerSpace.h"
#include "makerspace/making/popups/AssemblingComplete.h"
#include "makerspace/making/popups/AssemblyParts.h"
#include "makerspace/making/play/MakingContentResult.h"
#include "makerspace/play/base/PlayTarget.h"
#include "makerspace/play/candy/CandyDispenser.h"
#include "makerspace/making/assemble/MakingContentAssemble.h"
#include "makerspace/play/smartfarm/SmartFarm.h"
#include "makerspace/making/dialogue/Dialogue.h"
#include "makerspace/play/dice/ElectronicDice.h"
#include "makerspace/play/rsp/RockScissorsPaper.h"
#include "makerspace/play/trashcan/SmartTrashCan.h"
#include "makerspace/exploring/kitcourse/KivoKitContent.h"
#include "makerspace/exploring/parts/PartsView.h"
#include "makerspace/exploring/robot/RovikViews.h"
#include "makerspace/making/pages/MakingContentPages.h"
#include "makerspace/exploring/kitmission/KitCodingMission.h"
#include "makerspace/testing/MakerSpaceWorld.h"
#include "platform/assets/Assets.h"
#include "platform/core/device/Application.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/templates/Template.h"
#include "platform/ui/driver/UiDriver.h"

namespace KIVO::testing {
namespace {

using ExploringContent::Common::ExploringContents;
using Project = std::shared_ptr<ExploringContents>;

// Serves as the asset GUID in Make, which gives the project a valid circuit reference and so a
// circuit card.
constexpr const char* CIRCUIT = "Assets/AddressableAssets/Images/Exploring/circuit_smartFarm";

// Keeps a catalogue probe open underneath and opens the real project page on top of it. The probes
// stand in for the neighbouring screens and record the arguments they were opened with, so the
// tests can check what each sub-card passes on.
class ExploringProject : public MakerSpaceWorld {
 protected:
  void SetUp() override {
    MakerSpaceWorld::SetUp();
    for (FRAME_KEY key : {FRAME_KEY::PAGE_EXPLORING_MAIN, FRAME_KEY::PAGE_MAKING_CONTENT_ASSEMBLE,
                          FRAME_KEY::PAGE_MAKING_CONTENT_RESULT, FRAME_KEY::PAGE_MAKING_CONTENT_CIRCUIT,
                          FRAME_KEY::PAGE_MAKING_CONTENT_CODING})
      templates->Add(key, {.name = "Probe", .loads = key != FRAME_KEY::PAGE_EXPLORING_MAIN});
    // Probes are registered before the start, and the catalogue is opened before any test body
    // runs. Closing the project page, or failing to open it, then has a page to return to.
    Start();
    Manager().OpenPageAsync(FRAME_KEY::PAGE_EXPLORING_MAIN, {}).Forget();
    ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_EXPLORING_MAIN) != nullptr; }));
  }
  // A project with every kind of material, or only the kinds named.
  static Project Make(bool video, bool circuit, bool coding, bool making, bool play) {
    auto project = std::make_shared<ExploringContents>();
    project->contentName = "exploring_smartFarm";
    project->purchaseUrl = "https://shop.example.com/kivo/smartFarm";
    // Fields that are not set keep their defaults, which CreateCards reads as material the project
    // lacks. The name and the purchase address are set in every project.
    if (video) project->videoUrl = "https://video.example.com/kivo/smartFarm";
    if (circuit) project->circuitImage.assetGUID = CIRCUIT;
    if (coding) project->blockCodingProjectKey = "kivo-smart-farm";
    if (making) project->steps.push_back({"Steps/Step1", ""});
    // A minimal template is enough, because the page tests just for its presence and passes the
    // project on.
    if (play) project->playTarget = engine::Template::Parse(R"({"name": "PlayTarget"})");
    return project;
  }
  // The cast gives null while another page is current, so a null result means that the project
  // page is not on top.
  static Page_ExploringContent* Shown() { return dynamic_cast<Page_ExploringContent*>(Manager().CurrentPage()); }
  Page_ExploringContent* Open(engine::Args args) {
    Manager().OpenPageWithLoadingAsync(Enum::LOADING_TYPE::TEK, FRAME_KEY::PAGE_EXPLORING_CONTENT, std::move(args)).Forget();
    // ASSERT_TRUE needs a function returning void, so this uses EXPECT_TRUE and the callers assert
    // on the returned pointer.
    EXPECT_TRUE(Until([] { return Shown() != nullptr; }));
    // The page being current does not yet mean that its cards exist, as they are built in the
    // loading callback. The extra seconds let the loads and the overlay finish.
    Seconds(3);
    return Shown();
  }
  static std::vector<std::string> Titles(Page_ExploringContent* page) {
    std::vector<std::string> titles;
    // Reads the children in hierarchy order, so the result also proves the order of the cards.
    // Children without the card component are skipped.
    for (int i = 0; i < page->Contents()->childCount(); ++i)
      if (auto* card = page->Contents()->GetChild(i)->gameObject()->GetComponent<ExploringSubContentCard>())
        titles.push_back(card->txt_title->text);
    return titles;
  }
};

// Goes from a project with everything to one with nothing. The titles are the localised texts, so
// "View circuit" stands for the key text_view_circuit.
TEST_F(ExploringProject, SubCardsFollowTheFixedOrderOfTheMaterialPresent) {
  struct Case {
    Project project;
    std::vector<std::string> titles;
  };
  const std::vector<Case> cases = {
      {Make(true, true, true, true, true), {"Video", "View circuit", "Coding", "Making", "Play"}},
      {Make(false, false, false, true, false), {"Making"}},
      {Make(false, true, false, false, true), {"View circuit", "Play"}},
      {Make(false, false, false, false, false), {}},
  };
  // The cases run in one session. If the page instance is reused, cards left over from an earlier
  // case would show up in a later one, most plainly in the last, which expects none.
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    Page_ExploringContent* page = Open({cases[i].project, 2});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->txt_title->text, "Smart farm");
    EXPECT_EQ(Titles(page), cases[i].titles);
    const auto viewed = LastEvent("viewed_exploringProjectContents");
    ASSERT_TRUE(viewed);
    EXPECT_EQ(IntParameter(viewed, "projectId"), 2);
    ASSERT_TRUE(engine::ui::Click("Page_ExploringContent/btn_back").ok);
    // Waits until the page is gone, because Open in the next round would otherwise accept the old
    // page at once.
    ASSERT_TRUE(Until([] { return Shown() == nullptr; }));
  }
}

// Covers both sides of the lower limit: a stored -3 must arrive as 0, and a stored 4 must arrive
// unchanged.
TEST_F(ExploringProject, MakingResumesAtTheStoredStepNeverBelowZero) {
  for (auto [stored, expected] : {std::pair{-3, 0}, std::pair{4, 4}}) {
    SCOPED_TRACE(stored);
    // The key must equal what OnClickMaking builds: the contentName set in Make, followed by the
    // progress suffix.
    engine::Prefs::SetInt("exploring_smartFarmprogress", stored);
    Project project = Make(false, false, false, true, false);
    ASSERT_TRUE(Open({project, 3}));
    // The project has steps and no other material, so there is one clone and the name needs no
    // index.
    ASSERT_TRUE(engine::ui::Click("ExploringSubContentCard(Clone)").ok);
    ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_MAKING_CONTENT_ASSEMBLE) != nullptr; }));
    const engine::Args* args = ProbeArgs(FRAME_KEY::PAGE_MAKING_CONTENT_ASSEMBLE);
    ASSERT_TRUE(args);
    // Compares shared pointers, so the assembly page must receive the very same project object,
    // not an equal copy.
    EXPECT_EQ(args->Get<Project>(0).value_or(nullptr), project);
    EXPECT_EQ(args->Get<int>(1), expected);
    Seconds(3);
    // The first close leaves the assembly probe and the second leaves the project page, so the
    // next round starts from the catalogue again.
    Manager().CloseFrame(false);
    Seconds(1);
    Manager().CloseFrame(false);
    Seconds(1);
  }
}

TEST_F(ExploringProject, WithoutANumberTheProjectIsZeroAndPlayPassesTrueBehindNilo) {
  Project project = Make(true, false, false, false, true);
  // The null in second place is not an int, so OnOpen falls back to project number 0, which both
  // events must then carry.
  ASSERT_TRUE(Open({project, nullptr}));
  EXPECT_EQ(IntParameter(LastEvent("viewed_exploringProjectContents"), "projectId"), 0);
  // With just a video and a play target, index 0 is the video card and index 1 the play card.
  ASSERT_TRUE(engine::ui::Click("ExploringSubContentCard(Clone)[0]").ok);
  // Checked first because back() on an empty container is undefined.
  ASSERT_FALSE(engine::Application::openedUrls().empty());
  EXPECT_EQ(engine::Application::openedUrls().back(), "https://video.example.com/kivo/smartFarm");
  const auto video = LastEvent("clicked_exploringVideo");
  ASSERT_TRUE(video);
  EXPECT_EQ(IntParameter(video, "projectId"), 0);
  ASSERT_TRUE(engine::ui::Click("ExploringSubContentCard(Clone)[1]").ok);
  ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_MAKING_CONTENT_RESULT) != nullptr; }));
  const engine::Args* args = ProbeArgs(FRAME_KEY::PAGE_MAKING_CONTENT_RESULT);
  ASSERT_TRUE(args);
  EXPECT_EQ(args->Get<bool>(1), true);
}

TEST_F(ExploringProject, AFailingSubCardTemplateOrAMissingProjectTakesTheFailureRoad) {
  // Broken JSON makes the template load fail even for a complete project. It must be in place
  // before the page is opened.
  assets.Write("makerspace/exploring/ExploringSubContentCard.json", "{ not json");
  // The first round has a valid project and fails on the template. The second passes a string
  // where the project belongs, so LoadData fails before it asks for any asset.
  for (engine::Args args : {engine::Args{Make(true, true, true, true, true), 1}, engine::Args{std::string("x"), 1}}) {
    // Does not use Open, which expects the project page to stay on top; here the catalogue must be
    // current again after a second.
    Manager().OpenPageWithLoadingAsync(Enum::LOADING_TYPE::TEK, FRAME_KEY::PAGE_EXPLORING_CONTENT, args).Forget();
    Seconds(1);
    EXPECT_FALSE(LastEvent("viewed_exploringProjectContents"));
    EXPECT_EQ(Manager().KeyOf(Manager().CurrentPage()), FRAME_KEY::PAGE_EXPLORING_MAIN);
  }
  // This line can come from the second round alone, since the first one does have a project.
  EXPECT_GE(LogLines("opened without a project"), 1);
}

}  // namespace
}  // namespace KIVO::testing
