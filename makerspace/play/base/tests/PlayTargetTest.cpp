// The play page's contract with a play target, seen from a recording play target: the lifecycle order,
// where the model goes, when contentName is set, the camera for the offsets, and clean-up on close.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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
#include "platform/camera/Camera.h"
#include "platform/core/objects/GameObject.h"
#include "platform/templates/Template.h"

namespace KIVO::testing {

// One list for the whole process: the play targets are created from a template, so a test has no
// chance to hand them a list of its own.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// Notes each call the play page and the engine make, with what the target sees at that moment.
class RecordingPlayTarget : public PlayTarget {
 public:
  void Awake() override { Calls().push_back("Awake"); }
  void OnEnable() override { Calls().push_back("OnEnable"); }
  void Start() override { Calls().push_back("Start"); }
  void Update() override {
    // Only the first Update is noted; otherwise the list would grow with each frame and could not
    // be compared with a fixed order.
    if (!updated_) Calls().push_back("Update");
    updated_ = true;
  }
  void Initialize() override {
    // The brackets show contentName as it is at this moment, so an empty pair proves that the name
    // had not been set yet.
    Calls().push_back("Initialize [" + contentName() + "] model in " + ParentName());
  }
  void StartPlay() override { Calls().push_back("StartPlay [" + contentName() + "] model in " + ParentName()); }
  void StopPlay() override { Calls().push_back("StopPlay"); }

 private:
  // Tells where the model hangs right now, which is how the tests see whether a call came before
  // or after the move to TargetObject.
  std::string ParentName() const {
    engine::Transform* parent = GetModeling() ? GetModeling()->transform()->parent() : nullptr;
    return parent ? parent->gameObject()->name : "the scene root";
  }
  bool updated_ = false;
};
// The template in Project names this component by its type, so the type has to be registered for
// parsing to create it.
KIVO_COMPONENT(RecordingPlayTarget);

namespace {

using ExploringContent::Common::ExploringContents;

// Builds a project whose template is a root with the recording target and one child, "Model",
// which the modeling field refers to. The two offsets are written into the JSON.
std::shared_ptr<ExploringContents> Project(engine::Vector3 position = {}, engine::Vector3 angle = {}) {
  auto project = std::make_shared<ExploringContents>();
  project->contentName = "exploring_candyDispenser";
  // The model gets a position, rotation and scale that all differ from the identity, so the pose
  // checks fail unless Place really resets them.
  const std::string json = R"({"name": "Recorder", "components": [{"type": "RecordingPlayTarget", "fields": {
      "modeling": {"ref": "Model"}, "cameraPositionOffset": [)" +
                           std::to_string(position.x) + "," + std::to_string(position.y) + "," + std::to_string(position.z) +
                           R"(], "cameraAngleOffset": [)" + std::to_string(angle.x) + "," + std::to_string(angle.y) + "," +
                           std::to_string(angle.z) + R"(]}}],
      "children": [{"name": "Model", "components": [{"type": "Transform", "fields": {
        "localPosition": [1, 2, 3], "localEulerAngles": [10, 20, 30], "localScale": [2, 2, 2]}}]}]})";
  project->playTarget = engine::Template::Parse(json);
  return project;
}

// Starts each test with the project page open, and opens the result page from there.
class PlayTargetContract : public ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    // The list is static and still holds what an earlier test recorded.
    Calls().clear();
    templates->Add(FRAME_KEY::PAGE_EXPLORING_CONTENT, {.name = "Project"});
    Start();
    Manager().OpenPageAsync(FRAME_KEY::PAGE_EXPLORING_CONTENT, {}).Forget();
    // Opening is asynchronous, so the set-up waits until the page is really there before a test
    // goes on.
    ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_EXPLORING_CONTENT) != nullptr; }));
  }
  // Null while there is no current page or the current page is of another kind; Play polls this
  // until the target is placed.
  static Controller_MakingContentResult* Page() {
    Frame* page = Manager().CurrentPage();
    return page ? page->gameObject()->GetComponent<Controller_MakingContentResult>() : nullptr;
  }
  static Controller_MakingContentResult* Play(std::shared_ptr<ExploringContents> project) {
    Manager().OpenPageWithLoadingAsync(Enum::LOADING_TYPE::NILO, FRAME_KEY::PAGE_MAKING_CONTENT_RESULT,
                                       engine::Args{std::move(project), true})
        .Forget();
    // A fatal assertion can't be used in a function that returns a value, so a timeout is only
    // recorded here and the callers check the returned pointer themselves.
    EXPECT_TRUE(Until([] { return Page() && Page()->playingTarget; }, 10));
    return Page();
  }
  static engine::Transform* Camera() { return engine::Camera::main()->transform(); }
};

TEST_F(PlayTargetContract, TheTargetWakesThenIsInitialisedPlacedNamedStartedAndUpdated) {
  Controller_MakingContentResult* page = Play(Project());
  ASSERT_NE(page, nullptr);
  // Start and Update come from the engine's frames and not from Place, so a few frames must pass
  // before the list is complete.
  Seconds(0.1);
  // Awake and OnEnable come while the copy is made, before Initialize. Start comes after
  // StartPlay, so a play target can't rely on its Start having run when play begins.
  const std::vector<std::string> expected = {"Awake", "OnEnable", "Initialize [] model in Recorder(Clone)",
                                             "StartPlay [exploring_candyDispenser] model in TargetObject", "Start", "Update"};
  EXPECT_EQ(Calls(), expected);
  engine::Transform* model = page->playingTargetModeling->transform();
  EXPECT_EQ(model->parent()->gameObject()->name, "TargetObject");
  EXPECT_EQ(model->localPosition(), engine::Vector3::zero);
  EXPECT_EQ(model->localEulerAngles(), engine::Vector3::zero);
  EXPECT_EQ(model->localScale(), engine::Vector3::one);
  // Only the model leaves for the scene; the root with the PlayTarget stays under the page.
  EXPECT_EQ(page->playingTarget->transform()->parent(), Manager().CurrentPage()->transform()) << "under the page";
}

TEST_F(PlayTargetContract, TheCameraStandsAtTheBasePosePlusTheTargetsOffsets) {
  struct Case {
    engine::Vector3 position, angle;
    engine::Vector3 at;
    float xDegrees;
  };
  // The base angle is 28.337: an offset of 10 gives 38.337, and -30 gives -1.663, which reads back
  // as 358.337. The position offset of 2 lifts y from -1 to 1.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, {20.00092f, -1, -12.77f}, 28.337f},
      {{0, 2, 0}, {10, 0, 0}, {20.00092f, 1, -12.77f}, 38.337f},
      {{0, 0, 0}, {-30, 0, 0}, {20.00092f, -1, -12.77f}, 358.337f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xDegrees);
    // The tolerance covers the expected angles being rounded to three decimals.
    EXPECT_NEAR(PlayTargetPlacement::CameraRotation(c.angle).eulerAngles().x, c.xDegrees, 2e-3);
    EXPECT_EQ(PlayTargetPlacement::CameraPosition(c.position), c.at);
  }
  // The loop tested the two functions alone; this opens the page to show that the offsets also
  // travel from the template to the main camera.
  ASSERT_NE(Play(Project({0, 2, 0}, {10, 0, 0})), nullptr);
  EXPECT_EQ(Camera()->position(), (engine::Vector3{20.00092f, 1, -12.77f}));
  const engine::Vector3 euler = Camera()->eulerAngles();
  EXPECT_NEAR(euler.x, 38.337f, 2e-3);
  EXPECT_NEAR(euler.y, 0, 1e-3);
  EXPECT_NEAR(euler.z, 0, 1e-3);
}

TEST_F(PlayTargetContract, ClosingLeavesNothingOfTheTargetAndASecondOpeningBuildsANewOne) {
  Controller_MakingContentResult* page = Play(Project());
  ASSERT_NE(page, nullptr);
  // Both Refs are taken before closing, because page must not be used once its frame is gone.
  engine::Ref<engine::GameObject> root(page->playingTarget->gameObject());
  engine::Ref<engine::GameObject> model = page->playingTargetModeling;
  Manager().CloseFrame(true);
  // Gives the closing a few frames to finish before the Refs are checked.
  Seconds(0.1);
  EXPECT_FALSE(root);
  EXPECT_FALSE(model);
  // The model was moved out of the page's tree, so its removal is checked by name in the scene as
  // well as through the Ref.
  EXPECT_EQ(engine::GameObject::Find("Model"), nullptr);
  // Closing cleans up by destroying the objects, so a play target can't count on StopPlay for it.
  for (const std::string& call : Calls()) EXPECT_NE(call, "StopPlay");

  // Without this, front() would still be the Awake of the first opening and prove nothing about
  // the second.
  Calls().clear();
  page = Play(Project());
  ASSERT_NE(page, nullptr);
  EXPECT_NE(page->playingTarget.Get(), nullptr);
  EXPECT_EQ(Calls().front(), "Awake") << "a fresh instance";
}

}  // namespace
}  // namespace KIVO::testing
