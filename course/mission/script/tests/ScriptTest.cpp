// The mission tutorial script on a bare controller: which entries play for which stored keys, the
// end's keys and index, the show and take-down table by tutorial type, the modal class table over live
// and destroyed panels, and a long run of skipped entries.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/GameObject.h"
#include "platform/device/prefs/Prefs.h"

namespace LearningCourse {
namespace {

using Common::TutorialInfo;
using Common::TutorialPlayerPrefs;
using Common::TutorialType;
using INPUT_DEVICE = KIVO::Enum::INPUT_DEVICE;
using namespace Tutorials;

// PracticeKey() spells this id out as a literal 7, so the two must change together.
constexpr int PRACTICE_ID = 7;

// An entry made without a device belongs to SERIAL_MONITOR, and the start check then asks for that
// device's module key too, even under the PRACTICE rule.
TutorialInfo Entry(TutorialPlayerPrefs rule, TutorialType type, INPUT_DEVICE device = INPUT_DEVICE::SERIAL_MONITOR, int index = 0,
                   std::string command = "") {
  TutorialInfo info;
  info.tutorialPlayerPrefs = rule;
  info.tutorialType = type;
  info.inputDevice = device;
  info.index = index;
  info.command = std::move(command);
  return info;
}

// Sets up a controller by hand with just the parts the script touches: an empty data asset, a
// practice, a board for the finger control and one input module. Tests add entries and tutorial
// components as they need them, then drive the script through CheckPracticeTutorialHasKey and
// PlayNextTutorial.
class Script : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Loop::Reset();
    // The tests count on a store without keys from here on; a key left by an earlier run would
    // change which entries are skipped.
    engine::Prefs::UseInMemory();
    root = engine::GameObject::Create("Page");
    controller = root->AddComponent<Controller_CodingMission>();
    controller->data = std::make_shared<Common::CodingSimulation>();
    controller->practice = Common::PracticeData(PRACTICE_ID, "p", 1, std::nullopt, {});
    auto* board = engine::GameObject::Create("Board");
    controller->moveCircuitFingers = engine::Ref<Circuit::MoveCircuitFingers>(board->AddComponent<Circuit::MoveCircuitFingers>());
    touched = board->AddComponent<Common::TouchedInputModule>();
    controller->touchedInputModules.emplace_back(touched);
  }
  void TearDown() override { engine::Loop::Reset(); }

  // A tutorial component of class T under the page, handed to the controller as the set-up does.
  template <class T>
  T* Add(const std::string& name) {
    auto* object = engine::GameObject::Create(name);
    object->transform()->SetParent(root->transform());
    T* tutorial = object->AddComponent<T>();
    // The callback holds a Ref and tests it, so it does nothing if the controller is gone by the
    // time the component calls it.
    engine::Ref<Controller_CodingMission> self(controller);
    tutorial->PlayNextTutorial = [self] {
      if (self) self->PlayNextTutorial();
    };
    controller->uiTutorials.emplace_back(tutorial);
    return tutorial;
  }
  // A modal tutorial with two overlays, as a panel copy carries it.
  template <class T>
  T* AddModal(const std::string& name) {
    auto* object = engine::GameObject::Create(name);
    T* modal = object->AddComponent<T>();
    // Two overlays make 0 and 1 the valid indices for entries aimed at this panel. No next
    // callback is set, so tests move on by calling the controller.
    for (int i = 0; i < 2; ++i) {
      auto* overlay = engine::GameObject::Create(name + "_overlay" + std::to_string(i));
      overlay->transform()->SetParent(object->transform());
      // Hidden at first, so an active overlay later proves that the script showed it.
      overlay->SetActive(false);
      modal->tutorials.emplace_back(overlay);
    }
    controller->modalTutorials.emplace_back(modal);
    return modal;
  }
  static bool Stored(const std::string& key) { return engine::Prefs::HasKey(key); }
  // Spelled out instead of calling ModuleTutorialKey, so a change in the key format fails the
  // tests.
  static std::string ModuleKey(const char* name) { return std::string("LearningCourse") + name + "ModuleTutorialDone"; }
  static std::string PracticeKey() { return "LearningCourse7PracticeTutorialDone"; }
  bool Fingers() const { return controller->moveCircuitFingers->CanInteraction(); }

  engine::GameObject* root = nullptr;
  Controller_CodingMission* controller = nullptr;
  Common::TouchedInputModule* touched = nullptr;
};

// SOUND_SENSOR and TEMPERATURE_HUMIDITY_SENSOR must yield their member names, not their numbers.
TEST_F(Script, KeysNameThePracticeIdAndTheDeviceMember) {
  EXPECT_EQ(Controller_CodingMission::PracticeTutorialKey(12), "LearningCourse12PracticeTutorialDone");
  EXPECT_EQ(Controller_CodingMission::ModuleTutorialKey(INPUT_DEVICE::SOUND_SENSOR), ModuleKey("SOUND_SENSOR"));
  EXPECT_EQ(Controller_CodingMission::ModuleTutorialKey(INPUT_DEVICE::TEMPERATURE_HUMIDITY_SENSOR), ModuleKey("TEMPERATURE_HUMIDITY_SENSOR"));
}

// Which entries of a script play for the stored keys: the first shown entry and the index after it.
struct Case {
  const char* name;
  std::vector<TutorialInfo> infos;
  std::vector<std::string> stored;  // keys stored before the start
  // Only its sign is checked, against the hint being visible; which entry it was follows from
  // indexAfter.
  int shownIndex;                   // the entry on screen afterwards, -1 when none
  // One past the shown entry, the number of entries + 1 after the end, or 0 when the start check
  // stopped the script.
  int indexAfter;
  // Compared for three keys: the practice, SOUND_SENSOR and SERIAL_MONITOR.
  std::vector<std::string> storedAfter;  // keys stored afterwards (all of them)
  bool fingersAfter;
};

// All entries here are of type PAGE_CODING_BUTTON, so one hint component can show whichever of
// them plays, and the cases differ just in rules and stored keys.
TEST_F(Script, TheSkipRulesAndTheEndFollowTheStoredKeys) {
  // Carries the default SERIAL_MONITOR device, which is why the case that stops at the start must
  // store that module key as well.
  const TutorialInfo practiceEntry = Entry(TutorialPlayerPrefs::PRACTICE, TutorialType::PAGE_CODING_BUTTON);
  const TutorialInfo soundModule = Entry(TutorialPlayerPrefs::MODULE, TutorialType::PAGE_CODING_BUTTON, INPUT_DEVICE::SOUND_SENSOR);
  const TutorialInfo soundDone = Entry(TutorialPlayerPrefs::DONE_MODULE, TutorialType::PAGE_CODING_BUTTON, INPUT_DEVICE::SOUND_SENSOR);
  const std::string sound = ModuleKey("SOUND_SENSOR");
  // Two traces show the counting. With the practice key stored, two practice entries are skipped,
  // taking the index from 0 to 2, then entry 2 is shown and the index becomes 3. A lone
  // DONE_MODULE entry without its key is skipped to index 1, which is past the list, and the end
  // raises it to 2.
  const std::vector<Case> cases = {
      {"empty script, first visit", {}, {}, -1, 1, {PracticeKey()}, true},
      {"empty script, later visit", {}, {PracticeKey()}, -1, 0, {PracticeKey()}, true},
      {"all keys stored stops at the start", {practiceEntry, soundModule}, {PracticeKey(), sound, ModuleKey("SERIAL_MONITOR")}, -1, 0,
       {PracticeKey(), sound, ModuleKey("SERIAL_MONITOR")}, true},
      {"practice done: its entry skipped, the unexplained module plays", {practiceEntry, soundModule}, {PracticeKey()}, 1, 2, {PracticeKey()}, false},
      {"module explained: its MODULE entry skipped", {soundModule, practiceEntry}, {sound}, 1, 2, {sound}, false},
      {"DONE_MODULE on a fresh install is skipped to the end", {soundDone}, {}, -1, 2, {PracticeKey()}, true},
      {"DONE_MODULE plays once the module is explained", {soundDone}, {sound}, 0, 1, {sound}, false},
      {"two skipped, then a shown one", {practiceEntry, practiceEntry, soundModule}, {PracticeKey()}, 2, 3, {PracticeKey()}, false},
      {"the end stores MODULE keys only", {soundModule, soundDone}, {}, 0, 1, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Called again for each case, on top of the framework's own call, to get a new controller at
    // index 0 and a store without the previous case's keys.
    SetUp();
    auto* hint = Add<CodingIconButtonTutorial>("hint");
    hint->gmo_codingIconGroup = engine::Ref<engine::GameObject>(engine::GameObject::Create("group"));
    // Switched off by hand, so that finding it active means the step was started.
    hint->gmo_codingIconGroup->SetActive(false);
    controller->data->tutorialInfos = c.infos;
    // Keys must be in place before the start, which reads them both for the early return and for
    // the skip rules.
    for (const std::string& key : c.stored) engine::Prefs::SetInt(key, 1);
    controller->CheckPracticeTutorialHasKey();
    EXPECT_EQ(controller->currentTutorialStepIndex, c.indexAfter);
    EXPECT_EQ(hint->gmo_codingIconGroup->activeSelf(), c.shownIndex >= 0);
    EXPECT_EQ(controller->shouldPreviousTutorialStep, c.shownIndex >= 0);
    // In the two cases that stop at the start the script does not touch the fingers, so the
    // expected true is the board's initial state.
    EXPECT_EQ(Fingers(), c.fingersAfter);
    for (const std::string& key : {PracticeKey(), sound, ModuleKey("SERIAL_MONITOR")}) {
      // Checked in both directions: a key missing from the list must also be missing from the
      // store.
      const bool expected = std::find(c.storedAfter.begin(), c.storedAfter.end(), key) != c.storedAfter.end();
      EXPECT_EQ(Stored(key), expected) << key;
    }
    TearDown();
  }
}

TEST_F(Script, TheEndStoresTheModuleKeysAndEveryLaterNextRunsItAgain) {
  controller->data->tutorialInfos = {Entry(TutorialPlayerPrefs::MODULE, TutorialType::PAGE_CODING_BUTTON, INPUT_DEVICE::SOUND_SENSOR)};
  auto* hint = Add<CodingIconButtonTutorial>("hint");
  hint->gmo_codingIconGroup = engine::Ref<engine::GameObject>(engine::GameObject::Create("group"));
  // Neither key is stored, so entry 0 is shown and the index becomes 1.
  controller->CheckPracticeTutorialHasKey();
  EXPECT_FALSE(Stored(ModuleKey("SOUND_SENSOR"))) << "module keys only at the end";
  // Takes entry 0 down, finds index 1 past the single entry and runs the end, which raises the
  // index to 2.
  controller->PlayNextTutorial();
  EXPECT_FALSE(hint->gmo_codingIconGroup->activeSelf()) << "taken down";
  EXPECT_TRUE(Stored(ModuleKey("SOUND_SENSOR")));
  EXPECT_TRUE(Stored(PracticeKey()));
  EXPECT_EQ(controller->currentTutorialStepIndex, 2) << "entries + 1";
  EXPECT_TRUE(Fingers());
  // Removing the key lets the check below tell a fresh write from the one already made.
  engine::Prefs::DeleteKey(PracticeKey());
  controller->PlayNextTutorial();
  EXPECT_EQ(controller->currentTutorialStepIndex, 3);
  EXPECT_TRUE(Stored(PracticeKey())) << "stored again";
}

TEST_F(Script, TenThousandSkippedEntriesEndWithoutExhaustingTheStack) {
  // No LCD key is stored, so each DONE_MODULE entry is skipped. The 10000 skips bring the index to
  // 10000 and the end adds one more.
  controller->data->tutorialInfos.assign(10000, Entry(TutorialPlayerPrefs::DONE_MODULE, TutorialType::PAGE_CODING_BUTTON, INPUT_DEVICE::LCD));
  controller->CheckPracticeTutorialHasKey();
  EXPECT_EQ(controller->currentTutorialStepIndex, 10001);
  EXPECT_TRUE(Fingers());
}

// Plays five entries one after another, checking at each step that the previous component went
// away and, where it can be seen, that the new one appeared.
TEST_F(Script, EachTypeShowsItsComponentAndTheTableTakesItDown) {
  auto* pointer = Add<PointerTutorial>("pointer");
  pointer->gmo_pointerGroup = engine::Ref<engine::GameObject>(engine::GameObject::Create("pointerGroup"));
  pointer->gmo_pointerGroup->SetActive(true);  // shown by a start with a target; the take-down hides it
  auto* bubble = Add<SpeechBubbleTutorial>("bubble");
  bubble->gmo_sppechBubbleGroup = engine::Ref<engine::GameObject>(engine::GameObject::Create("bubbleGroup"));
  auto* coding = Add<CodingIconButtonTutorial>("coding");
  coding->gmo_codingIconGroup = engine::Ref<engine::GameObject>(engine::GameObject::Create("codingGroup"));
  // The coding and serial groups begin hidden, as their start is what the test observes; the
  // pointer group begins visible, as its end is.
  coding->gmo_codingIconGroup->SetActive(false);
  auto* serial = Add<SerialMonitorTutorial>("serial");
  serial->gmo_serialGroup = engine::Ref<engine::GameObject>(engine::GameObject::Create("serialGroup"));
  serial->gmo_serialGroup->SetActive(false);
  auto* sound = AddModal<SoundSensorTutorial>("sound");
  // Matches no rule in ShouldSkip, so these entries play whatever keys are stored.
  const auto never = static_cast<TutorialPlayerPrefs>(9);
  controller->data->tutorialInfos = {Entry(never, TutorialType::MODULE_HIGHLIGHT), Entry(never, TutorialType::PAGE_CODING_BUTTON),
                                     Entry(never, TutorialType::PAGE_SERIAL_MONITOR),
                                     Entry(never, TutorialType::MODAL, INPUT_DEVICE::SOUND_SENSOR, 1),
                                     Entry(never, TutorialType::MODULE_BOTH)};
  // The practice key is missing, so the script starts and stops at the highlight entry with the
  // index at 1.
  controller->CheckPracticeTutorialHasKey();
  EXPECT_EQ(controller->currentTutorialStepIndex, 1);
  controller->PlayNextTutorial();
  EXPECT_FALSE(pointer->gmo_pointerGroup->activeSelf()) << "the pointer's EndTutorial";
  EXPECT_TRUE(coding->gmo_codingIconGroup->activeSelf());
  controller->PlayNextTutorial();
  EXPECT_FALSE(coding->gmo_codingIconGroup->activeSelf());
  EXPECT_TRUE(serial->gmo_serialGroup->activeSelf());
  // The modal entry asks for index 1, so the second overlay is the one expected, and the panel is
  // not done while it is on screen.
  controller->PlayNextTutorial();
  EXPECT_FALSE(serial->gmo_serialGroup->activeSelf());
  EXPECT_TRUE(sound->tutorials[1]->activeSelf());
  EXPECT_FALSE(sound->IsDone());
  EXPECT_EQ(sound->CurrentIndex(), 1);
  // Taking the modal step down hides its overlay and marks the panel done; the MODULE_BOTH entry
  // is started in the same call.
  controller->PlayNextTutorial();
  EXPECT_FALSE(sound->tutorials[1]->activeSelf());
  EXPECT_TRUE(sound->IsDone());
  // Made visible by hand, so that the next check can only pass if the take-down hides it.
  bubble->gmo_sppechBubbleGroup->SetActive(true);
  // The fifth entry is taken down and the index of 5 is past the list, so the end runs and leaves
  // 6.
  controller->PlayNextTutorial();
  EXPECT_FALSE(bubble->gmo_sppechBubbleGroup->activeSelf()) << "MODULE_BOTH's HideTutorial";
  EXPECT_EQ(controller->currentTutorialStepIndex, 6);
}

// Two panels of the same class and one of another share the list, and the older sound panel is
// destroyed before the script starts.
TEST_F(Script, TheModalClassTableReachesOnlyItsClassAndPassesOverDestroyedPanels) {
  auto* oldSound = AddModal<SoundSensorTutorial>("oldSound");
  auto* cds = AddModal<CdsTutorial>("cds");
  auto* sound = AddModal<SoundSensorTutorial>("sound");
  engine::Object::Destroy(oldSound->gameObject());
  // Gives the loop a step in which to carry out the destruction; the controller's list still holds
  // the entry for the old panel.
  engine::Loop::Tick(0.02);
  const auto never = static_cast<TutorialPlayerPrefs>(9);
  // TACT_SWITCH has no class in the modal table, so its step reaches no panel although overlay 0
  // exists on those present.
  controller->data->tutorialInfos = {Entry(never, TutorialType::MODAL, INPUT_DEVICE::SOUND_SENSOR, 0),
                                     Entry(never, TutorialType::MODAL, INPUT_DEVICE::TACT_SWITCH, 0)};
  controller->CheckPracticeTutorialHasKey();
  EXPECT_TRUE(sound->tutorials[0]->activeSelf());
  EXPECT_FALSE(cds->tutorials[0]->activeSelf());
  // The sound overlay goes away and the tact switch step counts as shown. An index of 2 means the
  // script is waiting there, as the end would have made it 3.
  controller->PlayNextTutorial();
  EXPECT_FALSE(sound->tutorials[0]->activeSelf());
  EXPECT_EQ(controller->currentTutorialStepIndex, 2) << "the tact switch step waits for another component's next";
  // Taking down the sound step must not mark a panel of another class as done.
  EXPECT_FALSE(cds->IsDone());
}

TEST_F(Script, ABlankSerialCommandKeepsTheOneSetBefore) {
  auto* serial = AddModal<SerialModalTutorial>("serialPanel");
  // Set in advance to show that the first entry's "on" replaces an existing command.
  serial->SetCorrectCommand("preset");
  const auto never = static_cast<TutorialPlayerPrefs>(9);
  // The three commands cover a real text, one of spaces and an empty one; the last two must both
  // count as blank.
  controller->data->tutorialInfos = {Entry(never, TutorialType::MODAL, INPUT_DEVICE::SERIAL_MONITOR, 0, "on"),
                                     Entry(never, TutorialType::MODAL, INPUT_DEVICE::SERIAL_MONITOR, 1, "  "),
                                     Entry(never, TutorialType::MODAL, INPUT_DEVICE::SERIAL_MONITOR, 0, "")};
  controller->CheckPracticeTutorialHasKey();
  EXPECT_EQ(serial->CorrectCommand(), "on");
  // The second entry moves the panel to overlay 1 but leaves "on" in place, so index and command
  // are updated independently.
  controller->PlayNextTutorial();
  EXPECT_EQ(serial->CorrectCommand(), "on");
  EXPECT_EQ(serial->CurrentIndex(), 1);
  EXPECT_TRUE(serial->tutorials[1]->activeSelf());
  // The third entry goes back to overlay 0, so overlay 1 must be hidden by the take-down of the
  // second.
  controller->PlayNextTutorial();
  EXPECT_EQ(serial->CorrectCommand(), "on");
  EXPECT_FALSE(serial->tutorials[1]->activeSelf());
}

}  // namespace
}  // namespace LearningCourse
