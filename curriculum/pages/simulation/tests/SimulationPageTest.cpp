// The simulation page on its shipped template and the shipped traffic-light circuit, with a blink
// program of our own: the timed start, the board's pin 13, the assembled parts and the sensor window,
// Stop, the tutorial and its refresh, the failures of a run and the ways a page ends its run.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/framework/FrameKey.h"
#include "app/screens/testing/ScreenFixture.h"
#include "blocks/board/Arduino.h"
#include "blocks/board/modules/LED.h"
#include "blocks/nodes/testing/BlockXml.h"
#include "blocks/runner/CourseState.h"
#include "curriculum/pages/blockcoding/BlockCodingTemplateTutorial.h"
#include "curriculum/hosts/ArduinoEditor.h"
#include "curriculum/hosts/BlockCodingTemplate.h"
#include "curriculum/hosts/CodingTab.h"
#include "curriculum/examples/ExampleProjectPage.h"
#include "curriculum/pages/circuit/CircuitPopups.h"
#include "curriculum/pages/circuit/CircuitTemplate.h"
#include "curriculum/pages/circuit/CircuitTutorials.h"
#include "curriculum/pages/content/ContentPages.h"
#include "curriculum/pages/mission/BlockCodingMissionTemplate.h"
#include "curriculum/pages/quiz/QuizTemplate.h"
#include "curriculum/pages/quiz/QuizTemplateTutorial.h"
#include "curriculum/pages/remote/RemoteControllerTemplate.h"
#include "curriculum/pages/simulation/SimulationPage.h"
#include "curriculum/pages/simulation/SimulationTutorials.h"
#include "curriculum/player/data/CurriculumTemplateData.h"
#include "curriculum/player/data/PageContract.h"
#include "curriculum/player/data/TemplateFactory.h"
#include "curriculum/player/popups/CurriculumPopups.h"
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
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/device/prefs/Prefs.h"

namespace Curriculum::testing {
namespace {

using KIVO::CourseState;
using Status = KIVO::CourseState::ExecutionStatus;
using nlohmann::json;

// No screen opens the page; the tests give it a key of their own for the time they run.
constexpr KIVO::FRAME_KEY SIMULATION_KEY = KIVO::FRAME_KEY::PAGE_PARTS_DETAIL_VIEW;
// A probe page opened first, so that closing the simulation has a page to return to and that
// page's refresh can be observed.
constexpr KIVO::FRAME_KEY BELOW_KEY = KIVO::FRAME_KEY::PAGE_PROJECT;

// Reads a fixture from the source tree. A missing file gives an empty string without an error
// here, so it shows up only in the test that uses the text.
std::string Fixture(const std::string& name) {
  std::ifstream file(std::string(KIVO_SOURCE_DIR) + "/curriculum/pages/simulation/tests/fixtures/" + name);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Fills only the id and the program; the simulation page reads nothing but the xml.
CurriculumUnitProject Project(std::string xml) {
  CurriculumUnitProject project;
  project.id = "p1";
  project.xml = std::move(xml);
  return project;
}

// Puts the simulation page on a borrowed screen key above a probe page, creates the CourseState
// and records its status changes. Tests open the page through Open or OpenBlink and advance time
// with Seconds; the accessors lead from the page to its controller, environment and board.
class SimulationPage : public KIVO::testing::ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    // The frame list is rewritten and the probe added before Start, so the screens start with the
    // page already registered.
    const std::filesystem::path listFile = assets.dir() / "assets" / "Common" / "asset_frameList.json";
    json list = json::parse(std::ifstream(listFile));
    // The page takes its key's place, also over a screen shipped under that key.
    const std::string key(KIVO::ToString(SIMULATION_KEY));
    // keyList and frameList belong together by index: a key found at i has its frame replaced at
    // i, and a new key is appended to both lists to keep them aligned.
    bool placed = false;
    for (size_t i = 0; i < list["keyList"].size(); ++i)
      if (list["keyList"][i] == key) list["frameList"][i] = "Prefabs/Curriculum/Page_Simulation", placed = true;
    if (!placed) {
      list["keyList"].push_back(key);
      list["frameList"].push_back("Prefabs/Curriculum/Page_Simulation");
    }
    assets.Write("Common/asset_frameList.json", list.dump());
    templates->Add(BELOW_KEY, KIVO::testing::Probe{"below"});
    Start();
    // The controller's status changes are dropped when no CourseState exists, so the tests create
    // one before the page opens.
    state = engine::GameObject::Create("CourseState")->AddComponent<CourseState>();
    CourseState::ExecutionStatusChanged.AddListener(
        [this](CourseState*, const KIVO::ExecutionStatusChangedEventArgs& e) { statuses.push_back(e.ExecutionStatus); });
    // Marks the tutorial as seen, so that no popup appears by default. Tests about the tutorial
    // delete the key or store "false".
    engine::Prefs::SetString(Model_Simulation::TUTORIAL_KEY, "true");
    engine::Task<> below = Manager().OpenPageAsync(BELOW_KEY, {});
    Until([&] { return below.IsCompleted(); });
  }

  // Opens the page with [circuit path, project] and runs frames until it is the current page.
  Page_Simulation* Open(engine::Args args) {
    // The arguments follow the order OnOpen reads: first the circuit path, then the project.
    engine::Task<> opening = Manager().OpenPageAsync(SIMULATION_KEY, std::move(args));
    Until([&] { return opening.IsCompleted(); });
    // Null when the page did not become current or is of another type, which the tests assert.
    page = engine::Ref<Page_Simulation>(dynamic_cast<Page_Simulation*>(Manager().CurrentPage()));
    return page.Get();
  }
  // Opens the blink program, by default on the traffic-light circuit that has the board.
  Page_Simulation* OpenBlink(const std::string& path = "first_steps_traffic") {
    return Open({path, Project(Fixture("blink.xml"))});
  }
  // This and the accessors below give null instead of failing once the page is gone or the circuit
  // is not yet placed.
  Controller_Simulation* Controller() const { return page ? page->GetComponent<Controller_Simulation>() : nullptr; }
  KIVO::OperatingEnvironment* Environment() const { return Controller() ? Controller()->operatingEnvironment.Get() : nullptr; }
  KIVO::Arduino* Board() const { return page ? page->GetComponentInChildren<KIVO::Arduino>() : nullptr; }
  KIVO::LED* Pin13() const {
    KIVO::Arduino* board = Board();
    return board ? board->GetModule<KIVO::LED>(13) : nullptr;
  }
  Status CurrentStatus() const { return state->CurrentExecutionStatus(); }
  // Looks for a part of a line, so tests need not repeat whole log messages.
  bool Logged(const std::string& part) const {
    for (const std::string& line : log.Texts())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  // The pin's changes, as (seconds since the call, on), over the given time.
  std::vector<std::pair<double, bool>> WatchPin13(double seconds) {
    std::vector<std::pair<double, bool>> changes;
    // The state at the call is the starting point, so a pin that is already on does not count as a
    // change.
    bool last = Pin13() && Pin13()->isOn;
    // Samples once per frame: 2.5 s are 150 frames, and a change first seen in frame 6 is recorded
    // at 0.1 s. A pin that cannot be found counts as off.
    for (int frame = 1; frame <= static_cast<int>(seconds * 60); ++frame) {
      Seconds(1.0 / 60);
      const bool on = Pin13() && Pin13()->isOn;
      if (on != last) changes.emplace_back(frame / 60.0, on);
      last = on;
    }
    return changes;
  }
  // The tutorial child that the top popup shows, or "".
  static std::string ShownTutorial() {
    // Only the top popup is examined, and only if it is the curriculum tutorial; the name of its
    // first active child is returned.
    std::vector<KIVO::Frame*> popups = Manager().PopupStack();
    if (popups.empty() || Manager().KeyOf(popups.back()) != KIVO::FRAME_KEY::POPUP_CURRICULUM_UNIT_TUTORIAL) return "";
    engine::Transform* root = popups.back()->transform();
    for (int i = 0; i < root->childCount(); ++i)
      if (root->GetChild(i)->gameObject()->activeSelf()) return root->GetChild(i)->gameObject()->name;
    return "";
  }

  CourseState* state = nullptr;
  // Filled by the listener from SetUp in the order of the changes, so tests can check that no
  // extra Play or Stop came in between.
  std::vector<Status> statuses;
  // Turns null when the page is destroyed, which the tests use to see that it has gone.
  engine::Ref<Page_Simulation> page;
};

// Checks the start delay and the rhythm of the program on pin 13 by timing the switches.
TEST_F(SimulationPage, TheBlinkStartsAfterATenthOfASecondAndPin13GoesHighAndLowEachSecond) {
  Page_Simulation* view = OpenBlink();
  ASSERT_TRUE(view);
  // The circuit is placed once its template has loaded, within a few frames.
  Seconds(1.0 / 60);
  ASSERT_TRUE(Pin13()) << "the board of the placed circuit";
  // Only a frame has passed since opening, less than the 0.1 s delay, so the program must not have
  // started although the circuit is in place.
  EXPECT_EQ(CurrentStatus(), Status::Stop);
  EXPECT_FALSE(Environment()->IsOperating());
  const std::vector<std::pair<double, bool>> changes = WatchPin13(2.5);
  // The pin goes on at about 0.1 s, off at 1.1 s and on at 2.1 s; the next switch at 3.1 s lies
  // outside the 2.5 s watched, which leaves three changes.
  ASSERT_EQ(changes.size(), 3u) << ::testing::PrintToString(log.Texts());
  EXPECT_NEAR(changes[0].first, 0.1, 0.05);
  EXPECT_TRUE(changes[0].second);
  EXPECT_NEAR(changes[1].first - changes[0].first, 1.0, 0.05);
  EXPECT_FALSE(changes[1].second);
  EXPECT_NEAR(changes[2].first - changes[1].first, 1.0, 0.05);
  EXPECT_TRUE(changes[2].second);
  EXPECT_EQ(CurrentStatus(), Status::Play);
  // A single entry shows that Play was set once and nothing stopped the run.
  EXPECT_EQ(statuses, std::vector<Status>{Status::Play});
  EXPECT_TRUE(Environment()->IsOperating());
  EXPECT_EQ(Environment()->arduino(), Board());
}

// Covers what placing the circuit does to its parts and to the sensor window, then opens that
// window with its button.
TEST_F(SimulationPage, EveryPartShowsAssembledAndTheSensorWindowKeepsOnlyTheLightSensor) {
  Page_Simulation* view = OpenBlink();
  ASSERT_TRUE(view);
  Seconds(0.2);
  // The controller keeps a reference to each part it initialized, which makes this list the parts
  // of the placed circuit.
  const std::vector<engine::Ref<KIVO::CircuitItem>>& items = Controller()->circuitItems;
  EXPECT_EQ(items.size(), 5u);
  for (const auto& item : items) {
    ASSERT_TRUE(item);
    EXPECT_EQ(item->currentCircuitState, KIVO::Enum::CIRCUIT_STATE::ASSEMBLED) << item->gameObject()->name;
    EXPECT_TRUE(item->image_circuit && item->image_circuit->activeSelf()) << item->gameObject()->name;
  }
  engine::Transform* sliders = view->sensorMonitorContainer->transform()->Find("Window/SensorValueSliderContainer");
  ASSERT_TRUE(sliders);
  // Sliders that are not kept stay in the container as inactive children, so only the active ones
  // are collected.
  std::vector<std::string> shown;
  for (int i = 0; i < sliders->childCount(); ++i)
    if (sliders->GetChild(i)->gameObject()->activeSelf()) shown.push_back(sliders->GetChild(i)->gameObject()->name);
  EXPECT_EQ(shown, std::vector<std::string>{"Slider_PhotoresistorSensor"});

  engine::Transform* window = view->sensorMonitorContainer->transform()->GetChild(0);
  // Taken before the press, since the test asks only that the window moved to the right and not
  // where it ends.
  const float closed = static_cast<engine::RectTransform*>(window)->anchoredPosition.x;
  view->button_sensorMonitor->Press();
  Seconds(0.5);
  EXPECT_GT(static_cast<engine::RectTransform*>(window)->anchoredPosition.x, closed) << "the window slides in";
}

// Follows the Stop button through the environment, the status, the board and the page below.
TEST_F(SimulationPage, StopEndsTheRunSwitchesTheBoardOffAndClosesThePageWithARefreshBelow) {
  ASSERT_TRUE(OpenBlink());
  Seconds(0.5);
  // After 0.5 s the blink is in its first second of light, from about 0.1 s to 1.1 s, so the LED
  // going dark can only come from the stop.
  ASSERT_TRUE(Pin13()->isOn);
  // The LED and environment are fetched before the press, because the accessors go through the
  // page that the press closes. The LED is read before further frames run, while it still exists.
  KIVO::LED* led = Pin13();
  engine::Ref<KIVO::OperatingEnvironment> environment(Environment());
  // Drops what the opening wrote, so that the journal holds only what the stop causes.
  KIVO::testing::Journal().clear();
  page->button_stopSimulation->Press();
  EXPECT_FALSE(environment->IsOperating());
  EXPECT_EQ(CurrentStatus(), Status::Stop);
  EXPECT_FALSE(led->isOn) << "the board switches its modules off";
  EXPECT_EQ(KIVO::testing::Journal(), std::vector<std::string>{"below.OnRefresh"});
  Seconds(0.2);
  EXPECT_FALSE(page) << "closed and gone";
  // Stop is recorded once, although both the click handler and the closing set it.
  EXPECT_EQ(statuses, (std::vector<Status>{Status::Play, Status::Stop}));
}

// The tutorial's closing refreshes the page and so schedules another start; the test proves that
// this start is turned away.
TEST_F(SimulationPage, AFirstVisitShowsTheTutorialOnceAndItsClosingRefreshStartsNoSecondRun) {
  // Without a stored value the controller treats the visit as the first one.
  engine::Prefs::DeleteKey(Model_Simulation::TUTORIAL_KEY);
  ASSERT_TRUE(OpenBlink());
  Seconds(0.3);
  EXPECT_EQ(ShownTutorial(), "SubPage_SimulationTutorial");
  // The value is stored already while the popup is still showing.
  EXPECT_EQ(engine::Prefs::GetString(Model_Simulation::TUTORIAL_KEY), "true");
  ASSERT_TRUE(Environment()->IsOperating());
  // A variable of the first run: a second Initialize would drop it.
  Environment()->InitializeVariable("probe", "int");
  engine::Transform* next = Manager().PopupStack().back()->transform()->Find("SubPage_SimulationTutorial/Button_Next");
  ASSERT_TRUE(next);
  next->GetComponent<DesignSystem::CustomButton>()->Press();
  // Longer than the 0.1 s start delay, so the start scheduled by the refresh has been attempted
  // when the checks follow.
  Seconds(0.5);
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_TRUE(Environment()->IsInitializedVarible("probe")) << "Initialize ran once";
  EXPECT_TRUE(Logged("new start is skipped"));
  EXPECT_EQ(CurrentStatus(), Status::Play);
  // The blink switches once a second, which gives two changes in 2 s; a second program on the same
  // pin would disturb that count.
  const std::vector<std::pair<double, bool>> changes = WatchPin13(2.0);
  EXPECT_EQ(changes.size(), 2u) << "one blink goes on";

  // Once stored, the tutorial does not come again; a stored "false" is due again.
  page->button_stopSimulation->Press();
  ASSERT_TRUE(OpenBlink());
  Seconds(0.3);
  EXPECT_EQ(ShownTutorial(), "");
  page->button_stopSimulation->Press();
  // Shows that the stored text decides, and not merely the presence of the key.
  engine::Prefs::SetString(Model_Simulation::TUTORIAL_KEY, "false");
  ASSERT_TRUE(OpenBlink());
  Seconds(0.3);
  EXPECT_EQ(ShownTutorial(), "SubPage_SimulationTutorial");
}

// One way for a run to fail: the case name, the page's arguments and a part of the expected log
// line. The arguments come from a function so that the fixture file is read when the test calls
// it.
struct FailedRun {
  std::string name;
  std::function<engine::Args()> args;
  std::string logged;
};

// Joins the page fixture with the parameter, so the failure cases use the same setup as the other
// tests.
class SimulationRunFailure : public SimulationPage, public ::testing::WithParamInterface<FailedRun> {};

// The different failures must all end alike: a log line, the status Stop, both flags down and the
// page still open.
TEST_P(SimulationRunFailure, LogsSetsStopAndCrashesNothing) {
  const FailedRun& c = GetParam();
  // Opening succeeds even with unusable arguments, since they are judged only when the delayed run
  // begins.
  ASSERT_TRUE(Open(c.args()));
  Seconds(0.5);
  EXPECT_TRUE(Logged(c.logged)) << ::testing::PrintToString(log.Texts());
  EXPECT_EQ(CurrentStatus(), Status::Stop);
  EXPECT_FALSE(Environment()->IsOperating());
  // A flag left up would make the page skip each later start.
  EXPECT_FALSE(Controller()->IsRunning());
  EXPECT_EQ(Manager().CurrentPage(), page.Get()) << "the page stays open";
}

// The cases stop the run at different stages: reading the xml, checking the project, running the
// tree and finding the board. An empty path and an unknown circuit both end without a board, the
// latter after a failed load.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimulationRunFailure,
    ::testing::Values(
        FailedRun{"MalformedXml",
                  [] { return engine::Args{std::string("first_steps_traffic"), Project("<xml><block type=\"x\">")}; },
                  "cannot be read"},
        FailedRun{"NoUnitProject", [] { return engine::Args{std::string("first_steps_traffic")}; }, "no unit project"},
        FailedRun{"FailingBlock",
                  [] {
                    using namespace KIVO::testing::xml;
                    // A wait block without its input is read without complaint and fails only when
                    // it runs, so the message comes from the later stage.
                    return engine::Args{std::string("first_steps_traffic"),
                                        Project(Program(Block("control_wait")))};
                  },
                  "The simulation failed"},
        FailedRun{"EmptyCircuitPath", [] { return engine::Args{std::string(""), Project(Fixture("blink.xml"))}; },
                  "no block board"},
        FailedRun{"MissingCircuit",
                  [] { return engine::Args{std::string("nowhere"), Project(Fixture("blink.xml"))}; },
                  "no block board"}),
    [](const ::testing::TestParamInfo<FailedRun>& info) { return info.param.name; });

// A path of one space counts as blank, so loading is skipped and the controller goes straight on
// to the tutorial check.
TEST_F(SimulationPage, AnEmptyCircuitPathPlacesNothingAndLeavesTheSensorWindowAsItIs) {
  engine::Prefs::DeleteKey(Model_Simulation::TUTORIAL_KEY);
  Page_Simulation* view = Open({std::string(" "), Project(Fixture("blink.xml"))});
  ASSERT_TRUE(view);
  Seconds(0.3);
  EXPECT_EQ(view->circuitArea->childCount(), 0);
  EXPECT_TRUE(Controller()->circuitItems.empty());
  engine::Transform* sliders = view->sensorMonitorContainer->transform()->Find("Window/SensorValueSliderContainer");
  // The sensor window is told which sliders to keep only when a circuit is placed, so here all of
  // them stay active.
  for (int i = 0; i < sliders->childCount(); ++i) EXPECT_TRUE(sliders->GetChild(i)->gameObject()->activeSelf());
  EXPECT_EQ(ShownTutorial(), "SubPage_SimulationTutorial") << "the tutorial check still runs";
}

// Closes through the manager and not through the Stop button, so the page's own closing has to end
// the run.
TEST_F(SimulationPage, ClosingByAnotherRoadEndsTheRunWithStop) {
  ASSERT_TRUE(OpenBlink());
  Seconds(0.5);
  ASSERT_EQ(CurrentStatus(), Status::Play);
  // Held separately, because the page that leads to it is about to close.
  engine::Ref<KIVO::OperatingEnvironment> environment(Environment());
  Manager().CloseFrame(false);
  EXPECT_EQ(CurrentStatus(), Status::Stop);
  // Long enough for the blink's one-second wait to run out, so a program still alive would have
  // had the chance to change the status again.
  Seconds(1.5);
  EXPECT_FALSE(page);
  EXPECT_EQ(statuses, (std::vector<Status>{Status::Play, Status::Stop}));
}

// Destroys the page before its delayed start is due.
TEST_F(SimulationPage, APageGoneWithinATenthOfASecondRunsNothing) {
  ASSERT_TRUE(OpenBlink());
  // Half of the 0.1 s delay: the start is scheduled but has not happened.
  Seconds(0.05);
  engine::Object::Destroy(page->gameObject());
  Seconds(1.0);
  EXPECT_FALSE(page);
  // No run was going, so ending the page sets no status and the list stays empty.
  EXPECT_TRUE(statuses.empty()) << "never played";
  EXPECT_EQ(CurrentStatus(), Status::Stop);
}

// Destroys the object directly instead of closing the page, so the Stop has to come from
// OnDestroy.
TEST_F(SimulationPage, APageDestroyedWhileItsProgramRunsSetsStopAndLateTasksTouchNothing) {
  ASSERT_TRUE(OpenBlink());
  Seconds(0.5);
  ASSERT_EQ(CurrentStatus(), Status::Play);
  engine::Object::Destroy(page->gameObject());
  Seconds(0.1);
  EXPECT_EQ(CurrentStatus(), Status::Stop);
  // Covers the blink's pending one-second wait, after which a resumed coroutine must find its
  // controller gone and leave the status alone.
  Seconds(2.0);
  EXPECT_EQ(statuses, (std::vector<Status>{Status::Play, Status::Stop}));
}

}  // namespace
}  // namespace Curriculum::testing
