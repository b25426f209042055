// The play page from its shipped template, opened as the project page opens it (behind NILO, with
// [project, true]) over a probe project page: the scene load through the overlay, the set-up, back,
// and the play scenes that lack "TargetObject" or do not load.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/screens/testing/ScreenFixture.h"
#include "makerspace/exploring/catalogue/ExploringContentCard.h"
#include "makerspace/exploring/catalogue/ExploringContentsContainer.h"
#include "makerspace/exploring/catalogue/ExploringMain.h"
#include "makerspace/exploring/project/ExploringContent.h"
#include "makerspace/exploring/kit/KivoKit.h"
#include "makerspace/steps/cards/MakingAssemblyCard.h"
#include "makerspace/steps/cards/MakingAssemblyTray.h"
#include "makerspace/steps/cards/PartModeling.h"
#include "makerspace/steps/targets/TargetPartModeling.h"
#include "makerspace/steps/viewing/ExaminingTarget.h"
#include "makerspace/steps/viewing/Showcase.h"
#include "makerspace/steps/viewing/TouchButtons.h"
#include "makerspace/making/popups/AlertMakerSpace.h"
#include "makerspace/making/popups/AssemblingComplete.h"
#include "makerspace/making/popups/AssemblyParts.h"
#include "makerspace/making/play/MakingContentResult.h"
#include "makerspace/play/base/PlayTarget.h"
#include "makerspace/play/candy/CandyDispenser.h"
#include "makerspace/play/tutorials/Tutorials.h"
#include "makerspace/steps/base/AssembleStep.h"
#include "makerspace/steps/base/MakingContentStep.h"
#include "makerspace/making/progress/MakingLoading.h"
#include "makerspace/making/progress/MakingProgressBar.h"
#include "makerspace/making/assemble/MakingContentAssemble.h"
#include "makerspace/play/props/Props.h"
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
#include "platform/core/objects/GameObject.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/templates/Template.h"
#include "platform/ui/driver/UiDriver.h"

namespace KIVO::testing {
namespace {

using ExploringContent::Common::ExploringContents;

// The PlayTarget's modeling field refers to the child ToyModel, so placing this template yields
// both a target and a model, and tests can find leftovers of each by name.
constexpr const char* PLAY_TARGET = R"({"name": "Toy", "components": [{"type": "PlayTarget", "fields": {
    "modeling": {"ref": "ToyModel"}}}], "children": [{"name": "ToyModel"}]})";

// Takes the template as text so a test can hand in a broken one. The content name is also the
// front part of the saved progress key.
std::shared_ptr<ExploringContents> Project(const char* playTarget = PLAY_TARGET) {
  auto project = std::make_shared<ExploringContents>();
  project->contentName = "exploring_candyDispenser";
  project->playTarget = engine::Template::Parse(playTarget);
  return project;
}

class PlayPage : public ScreenWorld {
 protected:
  // Called by each test rather than from a SetUp, so that a test can first write its own play
  // scene. The journal is emptied at the end, which leaves only what happens after the project
  // page has opened.
  void Open() {
    templates->Add(FRAME_KEY::PAGE_EXPLORING_CONTENT, {.name = "Project"});
    Start();
    Manager().OpenPageAsync(FRAME_KEY::PAGE_EXPLORING_CONTENT, {}).Forget();
    ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_EXPLORING_CONTENT) != nullptr; }));
    Journal().clear();
  }
  // Null as soon as another page is on top, so conditions test it before reading the target.
  static Controller_MakingContentResult* Page() {
    Frame* page = Manager().CurrentPage();
    return page ? page->gameObject()->GetComponent<Controller_MakingContentResult>() : nullptr;
  }
  static void Play(std::shared_ptr<ExploringContents> project) {
    Manager().OpenPageWithLoadingAsync(Enum::LOADING_TYPE::NILO, FRAME_KEY::PAGE_MAKING_CONTENT_RESULT,
                                       engine::Args{std::move(project), true})
        .Forget();
  }
};

TEST_F(PlayPage, TheSceneLoadsBehindTheOverlayAndTheTargetIsSetUpOnCompletion) {
  Open();
  Play(Project());
  ASSERT_TRUE(Until([] { return Page() != nullptr; }));
  // The page is already open here, but its target must wait until the overlay has seen the scene
  // load finish.
  EXPECT_FALSE(Page()->playingTarget) << "nothing before the overlay reports completion";
  EXPECT_TRUE(Until([] {
    engine::GameObject* overlay = engine::GameObject::Find("Popup_LoadingNilo");
    return overlay && overlay->activeInHierarchy();
  }));
  ASSERT_TRUE(Until([] { return Page() && Page()->playingTarget; }, 10));
  engine::GameObject* holder = engine::GameObject::Find("TargetObject");
  ASSERT_NE(holder, nullptr) << "the play scene is loaded";
  // The model leaves the target it came with and goes under the scene's holder, so closing the
  // page has to destroy it separately.
  EXPECT_EQ(Page()->playingTargetModeling->transform()->parent(), holder->transform());
  EXPECT_EQ(Page()->playingTarget->contentName(), "exploring_candyDispenser");
  EXPECT_NE(Page()->mainCameraObject.Get(), nullptr);
}

TEST_F(PlayPage, BackLoadsTheLobbyStoresProgressZeroAndClosesWithARefresh) {
  Open();
  // The saved 4 makes the later 0 prove a write, and the default of -1 in the check tells a
  // missing value from a stored 0.
  engine::Prefs::SetInt("exploring_candyDispenserprogress", 4);
  Play(Project());
  ASSERT_TRUE(Until([] { return Page() && Page()->playingTarget; }, 10));
  Seconds(1.5);  // the overlay hides itself
  ASSERT_TRUE(engine::ui::Click("Page_MakingContentResult/button_back"));
  // Read without a wait, as the position is stored during the click itself; the lobby scene loads
  // asynchronously and needs one.
  EXPECT_EQ(engine::Prefs::GetInt("exploring_candyDispenserprogress", -1), 0);
  ASSERT_TRUE(Until([] { return engine::GameObject::Find("Lobby") != nullptr; }));
  EXPECT_EQ(OpenedProbe(FRAME_KEY::PAGE_EXPLORING_CONTENT), Manager().CurrentPage());
  EXPECT_NE(std::find(Journal().begin(), Journal().end(), "Project.OnRefresh"), Journal().end());
  EXPECT_EQ(engine::GameObject::Find("ToyModel"), nullptr);
}

TEST_F(PlayPage, APlaySceneWithoutTargetObjectGetsTheModelAtItsRoot) {
  // This play scene has a main camera but no TargetObject, so the model is expected without a
  // parent and the log has to name the object not found.
  assets.Write("makerspace/play/Scenes/MakingContents.json",
               R"({"name": "MakingContents", "roots": [{"name": "Main Camera", "tag": "MainCamera",
                   "components": [{"type": "Camera"}]}]})");
  Open();
  Play(Project());
  ASSERT_TRUE(Until([] { return Page() && Page()->playingTarget; }, 10));
  EXPECT_EQ(Page()->playingTargetModeling->transform()->parent(), nullptr);
  EXPECT_TRUE(log.Contains("\"TargetObject\""));
}

TEST_F(PlayPage, ATemplateWithoutAPlayTargetOrModelPlaysNothing) {
  Open();
  // The first template has no PlayTarget at all, the second has one whose modeling is not set. The
  // scene itself loads in both cases, so the overlay completes and the page stays open with
  // nothing placed.
  for (const char* broken : {R"({"name": "NoTarget"})",
                             R"({"name": "NoModel", "components": [{"type": "PlayTarget"}]})"}) {
    SCOPED_TRACE(broken);
    log.Clear();
    Play(Project(broken));
    ASSERT_TRUE(Until([] { return Page() != nullptr; }));
    // Three seconds let the completion arrive, so the empty target is a result and not merely too
    // early a look.
    Seconds(3);
    EXPECT_FALSE(Page()->playingTarget);
    EXPECT_TRUE(log.Contains("nothing is played"));
    EXPECT_EQ(engine::GameObject::Find("NoTarget(Clone)"), nullptr);
    Manager().CloseFrame(true);
    Seconds(0.5);
  }
}

TEST_F(PlayPage, APlaySceneThatDoesNotLoadEndsOnTheLobbyWithoutATarget) {
  // The text is not valid JSON, so the scene load never calls back, LoadPlayScene throws, and the
  // overlay's failure path both closes the page and loads the lobby.
  assets.Write("makerspace/play/Scenes/MakingContents.json", "{ not a scene");
  Open();
  Play(Project());
  const bool lobby = Until([] { return engine::GameObject::Find("Lobby") != nullptr; }, 20);
  ASSERT_TRUE(lobby);
  Seconds(1);
  EXPECT_EQ(Manager().CurrentPage(), OpenedProbe(FRAME_KEY::PAGE_EXPLORING_CONTENT)) << "the overlay closed the page";
  EXPECT_EQ(engine::GameObject::Find("ToyModel"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("Toy(Clone)"), nullptr);
}

TEST_F(PlayPage, ASetUpArrivingAfterThePageClosedDoesNothing) {
  Open();
  Play(Project());
  ASSERT_TRUE(Until([] { return Page() != nullptr; }));
  // Closing raises the opening counter while the scene is still loading, so a completion that
  // comes during the next five seconds carries an old number and places nothing.
  Manager().CloseFrame(true);
  Seconds(5);
  EXPECT_EQ(engine::GameObject::Find("ToyModel"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("Toy(Clone)"), nullptr);
}

}  // namespace
}  // namespace KIVO::testing
