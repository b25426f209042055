// The assembly page from its shipped template in the making scene, opened behind TEK as the project
// page opens it, over fake step templates that the tests end themselves; probes stand for the project
// page beneath and for the two popups, so their arguments and actions can be checked and used.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/audio/AudioManager.h"
#include "app/resources/ResourceManager.h"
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
#include "platform/core/device/Screen.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Scene.h"
#include "platform/device/audio/Audio.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/core/testing/Journal.h"

namespace KIVO::testing {
namespace {

using ExploringContent::Common::ExploringContents;
using Project = std::shared_ptr<ExploringContents>;
using Json = nlohmann::json;

// Each project made here carries this content name, and the preference keys checked below are this
// name plus a suffix: "progress", "_tutorialDone" or "Completed".
constexpr const char* NAME = "exploring_test";

// The given fields are the whole setup of the step; it has no targets or children, so a test has
// to end it with EndStep.
Json StepNode(const std::string& name, const Json& fields) {
  return {{"name", name}, {"components", Json::array({{{"type", "Transform"}}, {{"type", "MakingContentStep"}, {"fields", fields}}})}};
}

// An assemble step with a model that carries its touch rotation; no end targets, so the test ends it.
Json AssembleNode(const std::string& name, int index) {
  // The step reaches its model through the reference to the child "Model"; the completion test
  // follows that child when it leaves the step.
  return {{"name", name},
          {"components", Json::array({{{"type", "Transform"}},
                                      {{"type", "AssembleStep"},
                                       {"fields", {{"stepIndex", index}, {"stepTitle", "step_candyDispenser_tank"},
                                                   {"targetModelingParent", {{"ref", "Model"}}}}}}})},
          {"children", Json::array({{{"name", "Model"},
                                     {"components", Json::array({{{"type", "Transform"}}, {{"type", "ExaminingTarget"}}})}}})}};
}

// The fixture adds the step templates to a copy of the shipped catalogue, starts the world with
// the project page already open, and gives the tests helpers to open the page, find the shown step
// and end it.
class AssemblePage : public ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    Json catalogue = Json::parse(ReadShipped("catalogue.json"));
    // Writes the node to its own file and lists it under "test/" plus its name, the address that
    // Make builds from the bare step name.
    auto add = [&](const std::string& name, const Json& node) {
      assets.Write("test/" + name + ".json", node.dump());
      catalogue["assets"].push_back({{"address", "test/" + name}, {"type", "Template"}, {"file", "test/" + name + ".json"}});
    };
    // The digit is the step number counted from 0, so Plain1 shows as "STEP 02".
    for (int n : {0, 1, 2}) add("Plain" + std::to_string(n), StepNode("Plain" + std::to_string(n), {{"stepIndex", n}, {"stepTitle", "step_candyDispenser_base"}}));
    // Number 100 is shown as "MINI STEP" and adds no point to the bar.
    add("Mini", StepNode("Mini", {{"stepIndex", 100}, {"stepTitle", "step_candyDispenser_mini"}}));
    add("Effects", StepNode("Effects", {{"stepIndex", 0}, {"shouldPlayVFX", true}, {"shouldFadeOut", true}}));
    add("FadeIn1", StepNode("FadeIn1", {{"stepIndex", 1}, {"shouldFadeIn", true}}));
    add("Assemble1", AssembleNode("Assemble1", 1));
    // This template loads but has no step component, so it fails later than a template that cannot
    // be loaded at all.
    add("NoStep", {{"name", "NoStep"}, {"components", Json::array({{{"type", "Transform"}}})}});
    // The address is listed but its file is not written, which makes the load itself fail.
    catalogue["assets"].push_back({{"address", "test/Missing"}, {"type", "Template"}, {"file", "test/Missing.json"}});
    // Written once all entries are in, and before Start().
    assets.Write("catalogue.json", catalogue.dump());
    // Probes stand in for these three frames. The name given here is the prefix of a probe's
    // journal entries, as in "Project.OnRefresh".
    templates->Add(FRAME_KEY::PAGE_EXPLORING_CONTENT, {.name = "Project"});
    templates->Add(FRAME_KEY::POPUP_TWO_BTN_DEFAULT, {.name = "Confirm"});
    templates->Add(FRAME_KEY::POPUP_TWO_BTN_FINISH, {.name = "Finish"});
    Start();
    AudioManager* audio = AudioManager::Instance();
    audio->Initialize();
    // ConfettiCalls counts by this clip name, so the two must stay the same.
    audio->SfxContainers[UI_SFX_TYPE::MAKING_CONTENTS_CONFETTI] = std::make_shared<engine::AudioClip>("confetti", 1.0f);
    // The assembly page needs the project page beneath it, because leaving, exiting and failing
    // are all checked by its return.
    Manager().OpenPageAsync(FRAME_KEY::PAGE_EXPLORING_CONTENT, {}).Forget();
    ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_EXPLORING_CONTENT) != nullptr; }));
  }

  // A file that cannot be opened gives an empty string, on which the JSON parse in SetUp throws.
  std::string ReadShipped(const std::string& relative) {
    std::ifstream in(assets.dir() / "assets" / relative);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Without a second argument the tutorial list stays empty and the page runs the regular steps.
  static Project Make(const std::vector<std::string>& steps, const std::vector<std::string>& tutorial = {}) {
    auto project = std::make_shared<ExploringContents>();
    project->contentName = NAME;
    for (const std::string& s : steps) project->steps.push_back({"test/" + s, ""});
    for (const std::string& s : tutorial) project->tutorialSteps.push_back({"test/" + s, ""});
    return project;
  }

  // Null while there is no page or another page is on top, so a wait can poll it during opening
  // and closing.
  static Controller_MakingContentAssemble* Page() {
    Frame* page = Manager().CurrentPage();
    return page ? page->gameObject()->GetComponent<Controller_MakingContentAssemble>() : nullptr;
  }

  // Opens the page as the project page does: the scene loads unawaited, the page opens behind TEK.
  Controller_MakingContentAssemble* Open(const Project& project, int position) {
    // Neither call is awaited, so the wait below decides when the page is ready. It is an EXPECT
    // because a gtest ASSERT cannot return from a function with a result; callers must check the
    // pointer for null.
    ResourceManager::Instance()->LoadSceneAsync(Controller_MakingContentAssemble::MAKING_SCENE, nullptr).Forget();
    Manager().OpenPageWithLoadingAsync(Enum::LOADING_TYPE::TEK, FRAME_KEY::PAGE_MAKING_CONTENT_ASSEMBLE, {project, position}).Forget();
    EXPECT_TRUE(Until([] { return Page() && !Page()->stepInstances.empty(); }));
    Seconds(0.5);
    return Page();
  }

  // Returns null when no step is active. Each call also checks that two steps are never active
  // together, so a bad handover fails wherever a test asks for the shown step.
  static MakingContentStep* Shown(Controller_MakingContentAssemble* page) {
    MakingContentStep* shown = nullptr;
    int active = 0;
    for (const engine::Ref<MakingContentStep>& step : page->stepInstances)
      if (step && step->gameObject()->activeSelf()) ++active, shown = step.Get();
    EXPECT_LE(active, 1);
    return shown;
  }

  // Ends the shown step and waits until the next one shows (a plain step closes within a few frames).
  static void EndShown(Controller_MakingContentAssemble* page) {
    // The index is read before the step ends, as it is the value the wait compares with. Use this
    // only when another step follows: the last one leads to the finish popup, so tests end it
    // directly. A failed ASSERT here leaves only this helper, not the test.
    const int at = page->currentStepIndex;
    Shown(page)->EndStep(0);
    ASSERT_TRUE(Until([page, at] { return page->currentStepIndex == at + 1; }));
  }

  static int ConfettiCalls() {
    int n = 0;
    for (const engine::AudioCall& call : engine::AudioRecorder::Calls()) n += call.clip == "confetti";
    return n;
  }

  // Gives an empty name while no scene is active, so waits can poll it during a scene change.
  static std::string SceneName() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : "";
  }
};

// The step numbers run 0, 0, 1, 100, 1, 2, which covers a repeat, a rise, a mini step and the
// return from it.
TEST_F(AssemblePage, NumbersGiveThePointsAndTheBarMovesOnlyOnARisingNumberAfterACountedStep) {
  Controller_MakingContentAssemble* page = Open(Make({"Plain0", "Plain0", "Plain1", "Mini", "Plain1", "Plain2"}), 0);
  ASSERT_TRUE(page);
  MakingProgressBar* bar = page->makingProgressBar.Get();
  ASSERT_TRUE(bar && bar->gameObject()->activeSelf());
  EXPECT_FALSE(page->loading->activeSelf());
  // Six steps give three points: the repeated 0 and 1 count once and the mini step not at all.
  EXPECT_EQ(bar->createdPoints.size(), 3u);
  struct Seen {
    std::string number;
    float right;
    int point;
  };
  // The last column follows the rule: the second 0 keeps point 0, 1 moves to point 1, the mini
  // step holds it, the 1 after it does not move again, and 2 moves to point 2. The right offset is
  // 0 only for the mini step and -417 otherwise.
  const std::vector<Seen> expected = {{"STEP 01", -417, 0}, {"STEP 01", -417, 0}, {"STEP 02", -417, 1},
                                      {"MINI STEP", 0, 1},  {"STEP 02", -417, 1}, {"STEP 03", -417, 2}};
  for (size_t p = 0; p < expected.size(); ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(page->currentStepIndex, static_cast<int>(p));
    EXPECT_EQ(Shown(page), page->stepInstances[p].Get());
    EXPECT_EQ(bar->text_stepNumber->text, expected[p].number);
    EXPECT_EQ(bar->progressBarRect->offsetMax().x, expected[p].right);
    EXPECT_EQ(bar->currentIndex, expected[p].point);
    // The last step is left running, since ending it would start the completion.
    if (p + 1 < expected.size()) EndShown(page);
  }
  // The title is now that of Plain2, its key turned into the displayed text.
  EXPECT_EQ(bar->text_stepName->text, "Assemble the base");
}

// The tutorial has two steps and the regular list three, so the number of instances tells which
// list was taken.
TEST_F(AssemblePage, TheTutorialListRunsUntilItsKeyExistsAndAnEmptyOneFallsBackToTheSteps) {
  Controller_MakingContentAssemble* page = Open(Make({"Plain0", "Plain1", "Plain2"}, {"Mini", "Plain0"}), 0);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->stepInstances.size(), 2u);
  EXPECT_EQ(page->makingProgressBar->text_stepNumber->text, "MINI STEP");
  // The page must be gone before the next Open, whose wait would otherwise be met at once by the
  // steps of the old page.
  Manager().CloseFrame(false);
  Seconds(1);

  // The value 0 is enough to end the tutorial: the key's presence counts, not what it holds.
  engine::Prefs::SetInt(std::string(NAME) + "_tutorialDone", 0);
  page = Open(Make({"Plain0", "Plain1", "Plain2"}, {"Mini", "Plain0"}), 0);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->stepInstances.size(), 3u);
  Manager().CloseFrame(false);
  Seconds(1);

  // With the key gone the tutorial would be due again, but this project has none, so its two
  // regular steps must run.
  engine::Prefs::DeleteKey(std::string(NAME) + "_tutorialDone");
  page = Open(Make({"Plain0", "Plain1"}), 0);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->stepInstances.size(), 2u);
}

TEST_F(AssemblePage, BackAsksOnceNoLetsItAskAgainAndYesSavesThePositionAndLeaves) {
  // Position 4 is the first Plain2, whose number 2 shows as "STEP 03"; position and step number
  // differ on purpose.
  Controller_MakingContentAssemble* page = Open(Make({"Plain0", "Plain0", "Plain1", "Plain1", "Plain2", "Plain2"}), 4);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->currentStepIndex, 4);
  EXPECT_EQ(Shown(page), page->stepInstances[4].Get());
  EXPECT_EQ(page->makingProgressBar->text_stepNumber->text, "STEP 03");
  // A resumed bar starts at its first point; the shown step's rising number moves it one point.
  EXPECT_EQ(page->makingProgressBar->currentIndex, 1);

  page->page_MakingContentAssemble->OnClickBack();
  ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::POPUP_TWO_BTN_DEFAULT) != nullptr; }));
  const engine::Args* args = ProbeArgs(FRAME_KEY::POPUP_TWO_BTN_DEFAULT);
  ASSERT_TRUE(args);
  // The popup takes the question, a second text, the two labels, and then the Yes action at 4 and
  // the No action at 5.
  EXPECT_EQ(args->Get<std::string>(0), "Save your progress and leave?");
  EXPECT_EQ(args->Get<std::string>(1), "");
  EXPECT_EQ(args->Get<std::string>(2), "Yes");
  EXPECT_EQ(args->Get<std::string>(3), "No");
  // Held in a variable so that the first popup's own action is called after the second back press.
  const engine::Box::Action no = args->Get<engine::Box::Action>(5).value();
  page->page_MakingContentAssemble->OnClickBack();
  Seconds(0.5);
  EXPECT_EQ(PopupKeys().size(), 1u) << "a second back while it asks does nothing";

  no();
  ASSERT_TRUE(Until([] { return PopupKeys().empty(); }));
  EXPECT_EQ(Shown(page), page->stepInstances[4].Get()) << "the step goes on";
  // Cleared so that a refresh found at the end can only come from leaving through Yes.
  Journal().clear();
  page->page_MakingContentAssemble->OnClickBack();
  ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::POPUP_TWO_BTN_DEFAULT) != nullptr; }));
  ProbeArgs(FRAME_KEY::POPUP_TWO_BTN_DEFAULT)->Get<engine::Box::Action>(4).value()();
  // Checked without a wait, so the Yes action must store the position before it returns. It stores
  // the list position 4, not the step number 2.
  EXPECT_EQ(engine::Prefs::GetInt(std::string(NAME) + "progress", -1), 4);
  ASSERT_TRUE(Until([] { return SceneName() == "Lobby"; }));
  ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_EXPLORING_CONTENT) != nullptr; }));
  const std::vector<std::string>& journal = Journal();
  EXPECT_NE(std::find(journal.begin(), journal.end(), "Project.OnRefresh"), journal.end()) << "closed with refresh";

  // Opening again at the saved position must bring back the same step after a full leave.
  page = Open(Make({"Plain0", "Plain0", "Plain1", "Plain1", "Plain2", "Plain2"}), 4);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->currentStepIndex, 4);
}

TEST_F(AssemblePage, APositionOutsideTheListStartsAtTheFirstStep) {
  // With three steps, 9 lies far beyond the end, 3 is the first index past it and -2 lies before
  // the start.
  for (int stored : {9, 3, -2}) {
    SCOPED_TRACE(stored);
    Controller_MakingContentAssemble* page = Open(Make({"Plain0", "Plain1", "Plain2"}), stored);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->currentStepIndex, 0);
    EXPECT_EQ(Shown(page), page->stepInstances[0].Get());
    // Each turn closes its page and waits, or the next Open would accept the old one.
    Manager().CloseFrame(false);
    Seconds(1);
  }
}

// Counted from EndStep, the checks fall at 0.1, 2.9, 3.1 and 3.4 seconds, and the next step must
// be there by 3.9.
TEST_F(AssemblePage, ConfettiForThreeSecondsThenTheAwaitedFadeOutThenTheNextStepFadingIn) {
  Controller_MakingContentAssemble* page = Open(Make({"Effects", "Plain1", "Plain2"}), 0);
  ASSERT_TRUE(page);
  // Drops earlier sounds, so that the count of 1 belongs to this step's end.
  engine::AudioRecorder::Clear();
  Shown(page)->EndStep(0);
  Seconds(0.1);
  EXPECT_TRUE(page->VFX->activeSelf());
  EXPECT_EQ(ConfettiCalls(), 1);
  // At 2.9 seconds the effect still runs and the step has not changed.
  Seconds(2.8);
  EXPECT_TRUE(page->VFX->activeSelf());
  EXPECT_EQ(page->currentStepIndex, 0);
  // At 3.1 seconds the three seconds are over and the effect is off.
  Seconds(0.2);
  EXPECT_FALSE(page->VFX->activeSelf());
  Seconds(0.3);
  EXPECT_EQ(page->currentStepIndex, 0) << "the fade-out is awaited";
  EXPECT_TRUE(page->stepInstances[0]->gameObject()->activeSelf());
  // When the index changes the steps must already be swapped, since the next two lines check them
  // without waiting.
  ASSERT_TRUE(Until([page] { return page->currentStepIndex == 1; }, 0.5));
  EXPECT_FALSE(page->stepInstances[0]->gameObject()->activeSelf());
  EXPECT_TRUE(page->stepInstances[1]->gameObject()->activeSelf());
  // The next step has no fade-in of its own, yet it is not left under the black overlay.
  const engine::Image* overlay = page->fadeModule->fadeImage();
  ASSERT_TRUE(overlay);
  // Gives the overlay time to clear before its alpha must be exactly 0.
  Seconds(0.6);
  EXPECT_EQ(overlay->color.a, 0);
}

TEST_F(AssemblePage, CompletionPresentsTheModelStoresBothKeysAndOffersRestartAndExit) {
  Controller_MakingContentAssemble* page = Open(Make({"Plain0", "Assemble1"}), 0);
  ASSERT_TRUE(page);
  EndShown(page);
  // Only an AssembleStep has a model to present; the test takes the pointer before the step ends,
  // while the model still belongs to it.
  auto* last = dynamic_cast<AssembleStep*>(Shown(page));
  ASSERT_TRUE(last);
  engine::Transform* model = last->targetModelingParent.Get();
  // A position other than 0, so that the restart can be seen to overwrite it.
  engine::Prefs::SetInt(std::string(NAME) + "progress", 1);
  last->EndStep(0);
  // The model's move to its resting place and the opening of the finish popup must both fit in
  // this time.
  Seconds(0.6);
  EXPECT_FALSE(page->makingProgressBar->gameObject()->activeSelf());
  // The model now hangs under the page instead of its step, and with ExaminingTarget off, touches
  // no longer turn it.
  EXPECT_EQ(model->parent(), page->transform());
  EXPECT_FALSE(model->gameObject()->GetComponent<ExaminingTarget>()->enabled());
  // The stored value is 0, so the default of -1 is what tells a missing key apart.
  EXPECT_EQ(engine::Prefs::GetInt(std::string(NAME) + "_tutorialDone", -1), 0);
  EXPECT_EQ(engine::Prefs::GetString(std::string(NAME) + "Completed", ""), "true");
  engine::Camera* camera = engine::Camera::main();
  ASSERT_TRUE(camera);
  // The resting place is set in screen terms, x 960 and y 0.8 * 540 = 432 at depth 13, and turned
  // into a world point by the camera, so the check holds wherever the camera stands.
  const engine::Vector3 rest = camera->ScreenToWorldPoint(960, 0.8f * 540, 13);
  EXPECT_NEAR((model->position() - rest).magnitude(), 0, 1e-3);
  const engine::Vector3 angles = model->eulerAngles();
  // Euler angles are read from 0 to 360, so 340 is a tilt of -20 degrees.
  EXPECT_NEAR(angles.x, 340, 0.1);
  EXPECT_NEAR(angles.y, 25, 0.1);
  EXPECT_NEAR(angles.z, 0, 0.1);

  ASSERT_TRUE(OpenedProbe(FRAME_KEY::POPUP_TWO_BTN_FINISH));
  // This popup has its labels at 1 and 2, and its actions at 3 for restart and 4 for exit.
  const engine::Args* args = ProbeArgs(FRAME_KEY::POPUP_TWO_BTN_FINISH);
  EXPECT_EQ(args->Get<std::string>(0), "You finished making it!");
  EXPECT_EQ(args->Get<std::string>(1), "Make it again");
  EXPECT_EQ(args->Get<std::string>(2), "Exit");
  EXPECT_EQ(args->GetEnum<Enum::POPUP_NILOTEK_SMALL_IMAGE_TYPE>(5), Enum::POPUP_NILOTEK_SMALL_IMAGE_TYPE::NILO);

  // No loading overlay may be showing yet, or the check after the restart could see an old one.
  ASSERT_FALSE(Manager().LoadingPopup() && Manager().LoadingPopup()->gameObject()->activeInHierarchy());
  // Restart: after the scene, position 0 is stored and a new page opens at 0 behind TEK.
  args->Get<engine::Box::Action>(3).value()();
  EXPECT_TRUE(Until([] {
    const Frame* overlay = Manager().LoadingPopup();
    return overlay && overlay->gameObject()->activeInHierarchy() && Manager().KeyOf(overlay) == FRAME_KEY::POPUP_LOADING_TEK;
  })) << "the new page loads behind TEK";
  // The old page is only compared by address, as it may be destroyed by now.
  ASSERT_TRUE(Until([page] { return Page() && Page() != page && !Page()->stepInstances.empty(); }));
  // The 1 stored above has been replaced by 0.
  EXPECT_EQ(engine::Prefs::GetInt(std::string(NAME) + "progress", -1), 0);
  EXPECT_EQ(Page()->currentStepIndex, 0);
  EXPECT_EQ(Page()->stepInstances.size(), 2u) << "the regular list now";
  EXPECT_TRUE(PopupKeys().empty());

  // Exit keeps the stored position.
  page = Page();
  // The controller opened this page, not Open, so the settling time has to be given here.
  Seconds(1);
  EndShown(page);
  // Stored as 1 again: finding 1 after the exit shows that this road does not reset it as the
  // restart does.
  engine::Prefs::SetInt(std::string(NAME) + "progress", 1);
  Shown(page)->EndStep(0);
  ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::POPUP_TWO_BTN_FINISH) != nullptr; }));
  ProbeArgs(FRAME_KEY::POPUP_TWO_BTN_FINISH)->Get<engine::Box::Action>(4).value()();
  ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_EXPLORING_CONTENT) != nullptr; }));
  EXPECT_EQ(engine::Prefs::GetInt(std::string(NAME) + "progress", -1), 1);
  EXPECT_TRUE(Until([] { return SceneName() == "Lobby"; }));
}

TEST_F(AssemblePage, ALastStepOfAnotherKindStillCompletesWithoutAModel) {
  // Opening at position 1 shows the last step at once, and it is a plain step with no model to
  // present.
  Controller_MakingContentAssemble* page = Open(Make({"Plain0", "Plain1"}), 1);
  ASSERT_TRUE(page);
  Shown(page)->EndStep(0);
  ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::POPUP_TWO_BTN_FINISH) != nullptr; }));
  EXPECT_FALSE(page->makingProgressBar->gameObject()->activeSelf());
  EXPECT_TRUE(engine::Prefs::HasKey(std::string(NAME) + "_tutorialDone"));
  EXPECT_EQ(engine::Prefs::GetString(std::string(NAME) + "Completed", ""), "true");
}

// The broken template stands between two good ones, so a good step on either side could be left
// behind.
TEST_F(AssemblePage, AFailingStepTemplateTakesTheFailureRoadWithNoStepLeftBehind) {
  for (const char* broken : {"Missing", "NoStep"}) {
    SCOPED_TRACE(broken);
    // Opened by hand, because Open expects the step instances that must not appear here.
    ResourceManager::Instance()->LoadSceneAsync(Controller_MakingContentAssemble::MAKING_SCENE, nullptr).Forget();
    Manager()
        .OpenPageWithLoadingAsync(Enum::LOADING_TYPE::TEK, FRAME_KEY::PAGE_MAKING_CONTENT_ASSEMBLE,
                                  {Make({"Plain0", broken, "Plain1"}), 0})
        .Forget();
    ASSERT_TRUE(Until([] { return SceneName() == "Lobby"; }, 20));
    ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_EXPLORING_CONTENT) != nullptr; }));
    // Leaves time for late loads and removals before looking for leftovers.
    Seconds(1);
    // Instances carry the template name with "(Clone)" added.
    EXPECT_EQ(engine::GameObject::Find("Plain0(Clone)"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Plain1(Clone)"), nullptr);
    // Goes back to the making scene and waits for it, otherwise the next turn's wait for "Lobby"
    // would pass on the scene left by this one.
    ResourceManager::Instance()->LoadSceneAsync(Controller_MakingContentAssemble::MAKING_SCENE, nullptr).Forget();
    ASSERT_TRUE(Until([] { return SceneName() == "MakingContentAssembleScene"; }));
  }
}

}  // namespace
}  // namespace KIVO::testing
