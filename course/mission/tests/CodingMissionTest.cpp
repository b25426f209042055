// The coding mission page from its shipped template against the course test server, with the shipped
// mission board and probe step-contents and coding-simulation pages: the set-up under the TEK overlay
// (board at the scene root, the sketch on pin 13, texts, sizes, buttons, event, permission, camera),
// OK and its popups, the coding button's hand-over, the refresh, back, and the failures.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/screens/testing/ScreenFixture.h"
#include "app/util/UtilMethod.h"
#include "board/core/Arduino.h"
#include "board/core/Pins.h"
#include "board/modules/led/Led.h"
#include "board/modules/led/RgbLed.h"
#include "board/inputs/modules/DhtSensor.h"
#include "board/inputs/modules/JoystickModule.h"
#include "board/inputs/modules/SensorModules.h"
#include "board/inputs/modules/UltrasonicSensor.h"
#include "board/inputs/serial/Bluetooth.h"
#include "board/inputs/serial/BluetoothSource.h"
#include "board/inputs/setup/InputTouchRouting.h"
#include "board/inputs/sources/ButtonSource.h"
#include "board/inputs/sources/DragTargetSources.h"
#include "board/inputs/sources/ImageRotater.h"
#include "board/inputs/sources/InputSource.h"
#include "board/inputs/sources/Joystick.h"
#include "board/inputs/sources/RotarySources.h"
#include "board/inputs/sources/SliderSources.h"
#include "board/inputs/sources/SoilMoistureSource.h"
#include "board/modules/buzzer/PiezoBuzzer.h"
#include "board/modules/lcd/Lcd.h"
#include "board/modules/matrix/DotMatrix.h"
#include "board/modules/motors/Motors.h"
#include "board/modules/neopixel/NeoPixel.h"
#include "board/robot/Shields.h"
#include "board/robot/SimulationBot.h"
#include "board/run/SimulationBase.h"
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
#include "course/testing/CourseTestServer.h"
#include "platform/assets/Assets.h"
#include "platform/camera/Camera.h"
#include "platform/cloud/Analytics.h"
#include "platform/core/device/Permission.h"
#include "platform/core/objects/Scene.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/world/driver/WorldDriver.h"

namespace LearningCourse {
namespace {

using Common::ApiLinker;
using Common::ChapterDTO;
using Common::ContentType;
using KIVO::FRAME_KEY;
using KIVO::testing::ProbeArgs;
using LearningCourse::testing::CourseTestServer;
using INPUT_DEVICE = KIVO::Enum::INPUT_DEVICE;
using Json = nlohmann::ordered_json;

// Chapter() gives this path as its practice link and SetPractices fills the same route, so both
// uses must stay equal for a refresh to receive the answers a test sets.
constexpr const char* PRACTICES = "/user/chapters/11/practices";
// Without any delay or LOW phase the LED stays lit once loop has run, so a test may look at it at
// any later moment.
constexpr const char* SKETCH = "#include <Arduino.h>\nvoid setup(){pinMode(13, OUTPUT);} void loop(){digitalWrite(13,HIGH);}";

// Each test starts with the step contents probe already open, a signed-in learner and a main
// camera at a known place. A test then builds its mission with Mission(), opens the page through
// Open() and acts on the returned controller directly, mostly by calling its click handlers.
// SetPractices decides what the server will say at the next refresh, while the Args handed to Open
// decide what the page shows at first.
class CodingMission : public KIVO::testing::ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    // The two neighbouring pages are probes, added before Start so that the page manager can open
    // them; they let a test read which page is up and which arguments it was given.
    for (FRAME_KEY key : {FRAME_KEY::PAGE_LEARNING_STEP_CONTENTS, FRAME_KEY::PAGE_CODING_SIMULATION})
      templates->Add(key, {.name = std::string(ToString(key))});
    ASSERT_TRUE(server.Start());
    server.SignInLearner();
    Start();
    // The mission page goes on top of this one, so back and the failure path have a page to return
    // to. Opening is asynchronous, hence the wait before anything else is set up.
    Manager().OpenPageAsync(FRAME_KEY::PAGE_LEARNING_STEP_CONTENTS, {}).Forget();
    ASSERT_TRUE(Until([] { return KIVO::testing::OpenedProbe(FRAME_KEY::PAGE_LEARNING_STEP_CONTENTS) != nullptr; }));
    auto camera = engine::GameObject::Create("Main Camera");
    // Camera::main() finds the camera by this tag.
    camera->tag = "MainCamera";
    camera->AddComponent<engine::Camera>();
    // Chosen to differ from the mission's cameraPosition, so a test can tell whether the page
    // moved the camera.
    camera->transform()->SetPosition({0, 2, -5});
  }
  void TearDown() override {
    // The run is controlled through static calls and not owned by the page, and several tests end
    // with it still going, so it is stopped before the world under it is torn down.
    StartSimulation::SimulationBase::Pause();
    ScreenWorld::TearDown();
  }

  // Builds a new mission object at each call, so a test may set flags or clear the missions
  // without touching another's data. The default device list is what makes the serial monitor
  // button appear.
  static std::shared_ptr<Common::CodingSimulation> Mission(std::vector<INPUT_DEVICE> devices = {INPUT_DEVICE::SERIAL_MONITOR}) {
    auto mission = std::make_shared<Common::CodingSimulation>();
    // The cast is unchecked; it relies on the load having been asked for exactly engine::Template.
    mission->simulationGameObject = std::static_pointer_cast<engine::Template>(
        engine::Assets::LoadSync("course/mission/boards/MissionBoard_SerialBlink", "", typeid(engine::Template)));
    // Takes effect only when shouldAdjustCamera is set as well.
    mission->cameraPosition = {1, 3, -7};
    mission->inputDevices = std::move(devices);
    // The tests expect the title, detail and sketch of the first entry. The second has other texts
    // and an empty setup, so choosing it would fail both the text checks and the LED check.
    mission->missions = {{"text_codingMission_serialBlink_title", "text_codingMission_serialBlink_detail", SKETCH},
                         {"text_learningStep_ledBlink", "text_learningStep_ledBlink", "void setup(){}"}};
    return mission;
  }
  // The video link stands before the practice link, so code that took the first link instead of
  // matching the content type would ask for the wrong path.
  static ChapterDTO Chapter() { return {.id = 11, .progress = {}, .links = {ApiLinker(ContentType::VIDEO, "/v"), ApiLinker(ContentType::PRACTICE, PRACTICES)}}; }
  // Holds the single mission 51, not complete, which is the id Open passes in MissionData and the
  // coding page later receives.
  static Common::PracticeData Practice(int id = 5) { return Common::PracticeData(id, "p", 1, std::nullopt, {{51, false, "/m"}}); }
  // Replaces the list under the "practices" key; a page that is already open sees it only at its
  // next refresh.
  void SetPractices(Json practices) { server.SetData("GET", PRACTICES, {{"practices", std::move(practices)}}); }
  // Every practice built here carries mission 51, so two of them differ by practice id alone and a
  // lookup by mission id could not tell them apart.
  static Json ServerPractice(int id, bool complete) {
    return {{"id", id}, {"difficulty", 1}, {"circuit", nullptr},
            {"missions", Json::array({{{"id", 51}, {"user", {{"complete", complete}, {"href", "/m"}}}}})}};
  }

  // Opens the page as the step contents do and runs until the overlay has gone.
  Controller_CodingMission* Open(engine::Args args) {
    Manager().OpenPageWithLoadingAsync(KIVO::Enum::LOADING_TYPE::TEK, FRAME_KEY::PAGE_CODING_MISSION, std::move(args)).Forget();
    // The page is part of the condition because the popups may still be empty before the overlay
    // has appeared. Neither wait's result is checked: if no mission page comes up, the wait runs
    // to its limit and the caller gets nullptr.
    Until([] { return PopupKeys().empty() && Page(); }, 10);
    Until([] { return PopupKeys().empty(); }, 10);
    Seconds(0.1);
    return Page();
  }
  // The page reads these arguments by position. complete sets the mark shown at first, and kit,
  // the last one, decides the toggle and the page name sent to analytics.
  Controller_CodingMission* Open(std::shared_ptr<Common::CodingSimulation> mission, bool kit = false, bool complete = false) {
    return Open(engine::Args{mission, Common::MissionData(51, complete, "/m"), Chapter(), Practice(), kit});
  }
  // Null when no page is open and also when the current page is a different one, so it doubles as
  // the test for whether the mission page is on top.
  static Controller_CodingMission* Page() {
    KIVO::Frame* page = Manager().CurrentPage();
    return page ? page->gameObject()->GetComponent<Controller_CodingMission>() : nullptr;
  }
  // Searches the whole world and not just the controller's board, so a board left over from an
  // earlier build raises the count. With no board it returns null and sets count to 0.
  static Simulation::Arduino* Boards(size_t* count) {
    std::vector<Simulation::Arduino*> boards = engine::GameObject::FindObjectsOfType<Simulation::Arduino>();
    *count = boards.size();
    return boards.empty() ? nullptr : boards[0];
  }
  // Returns the first event of that name; later ones with the same name are not looked at.
  static std::optional<engine::cloud::AnalyticsEvent> Event(const std::string& name) {
    for (const auto& event : engine::cloud::Analytics::events())
      if (event.name == name) return event;
    return std::nullopt;
  }
  // Tests the object's own flag, so a hidden parent goes unnoticed. An empty reference counts as
  // not shown.
  static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }
  // A finger's tap on the board's serial module: whether it showed the serial panel.
  static bool TapSerialModule(Controller_CodingMission* c) {
    engine::Transform* serial = c->simulationObject->transform()->Find("Serial");
    // The tap has to go through the real touch path, so the module's world position is projected
    // to the screen and cut to whole pixels for the finger script.
    const engine::Vector3 at = engine::Camera::main()->WorldToScreenPoint(serial->position());
    const std::string x = std::to_string(static_cast<int>(at.x)), y = std::to_string(static_cast<int>(at.y));
    // The press and the release each get a frame of their own, so the input handling sees two
    // separate states.
    EXPECT_TRUE(engine::ui::Fingers("down 0 " + x + " " + y + "\nframe\nup 0\nframe"));
    InputSourceContainer* panel = PanelOf(c, INPUT_DEVICE::SERIAL_MONITOR);
    const bool shown = panel && panel->gameObject()->activeSelf();
    // Hidden again so that the next call reports its own tap and not the panel left open by this
    // one.
    if (panel) panel->gameObject()->SetActive(false);
    return shown;
  }
  // The controller's panel one of whose sources feeds device.
  static InputSourceContainer* PanelOf(Controller_CodingMission* c, INPUT_DEVICE device) {
    for (const auto& panel : c->inputSourceContainers)
      for (const auto& source : panel->sources)
        if (source && source->CurrentInputDevice == device) return panel.Get();
    return nullptr;
  }

  CourseTestServer server;
};

// Opens with no kit, no camera flag and nothing completed, then checks the scene, the texts, the
// layout, analytics and the input panels in turn.
TEST_F(CodingMission, TheSetUpBuildsTheBoardRunsTheSketchAndShowsTheMission) {
  Controller_CodingMission* c = Open(Mission());
  ASSERT_TRUE(c) << ::testing::PrintToString(log.Texts());
  Page_CodingMission* page = c->page_CodingMission();
  ASSERT_TRUE(c->simulationObject);
  EXPECT_EQ(c->simulationObject->transform()->parent(), nullptr) << "at the scene root";
  // Pin mode and LED state come from the running sketch, so setup and loop need a moment before
  // they can be read.
  Seconds(0.02);
  ASSERT_TRUE(c->arduino);
  EXPECT_EQ(c->arduino->GetPinMode(13), KIVO::Enum::PIN_MODE::OUTPUT);
  auto* led = c->arduino->defaultLed.Get();
  ASSERT_TRUE(led);
  EXPECT_TRUE(led->isLedOn()) << "pin 13 HIGH";
  EXPECT_EQ(page->txt_pageTitle->text, KIVO::UtilMethod::GetLocalizedText("text_codingMission_serialBlink_title"));
  const std::string detail = KIVO::UtilMethod::GetLocalizedText("text_codingMission_serialBlink_detail");
  // If a missing text came back as its own key, the comparisons below would still agree with each
  // other; this line rules that out.
  EXPECT_NE(detail, "text_codingMission_serialBlink_detail");
  EXPECT_EQ(page->txt_learningObjectives->text, detail);
  EXPECT_EQ(page->txt_codingBubble->text, detail);
  const float textHeight = page->txt_learningObjectives->gameObject()->GetComponent<engine::RectTransform>()->rect().height;
  EXPECT_GT(textHeight, 0);
  // The area adds 50 to the text's height and the whole box another 366: a text 100 high gives 150
  // and 516.
  EXPECT_FLOAT_EQ(page->rtr_learningObjectivesTextArea->rect().height, textHeight + 50);
  EXPECT_FLOAT_EQ(page->rtr_learningObjectives->rect().height, textHeight + 50 + 366);
  EXPECT_TRUE(page->btn_serialMonitor->gameObject()->activeSelf());
  EXPECT_TRUE(Shown(page->gmo_before));
  EXPECT_FALSE(Shown(page->gmo_after));
  EXPECT_FALSE(Shown(page->gmo_toggle));
  // stepId is the chapter's id. pageName follows the kit argument, "exploring" for false here and
  // "learning" for true in the next test.
  const auto viewed = Event("viewed_learningCodingMission");
  ASSERT_TRUE(viewed);
  EXPECT_EQ(viewed->parameters, (std::vector<engine::cloud::Parameter>{{"stepId", 11}, {"pageName", "exploring"}}));
  EXPECT_EQ(engine::Camera::main()->transform()->position(), engine::Vector3(0, 2, -5)) << "no camera flag";
  EXPECT_TRUE(engine::Permission::requests().empty());
  ASSERT_EQ(c->inputSourceContainers.size(), 4u) << "tact switch, potentiometer, DHT, serial";
  EXPECT_EQ(c->modalTutorials.size(), 1u) << "the course serial panel's";
  InputSourceContainer* serial = PanelOf(c, INPUT_DEVICE::SERIAL_MONITOR);
  InputSourceContainer* dial = PanelOf(c, INPUT_DEVICE::POTENTIOMETER);
  ASSERT_TRUE(serial && dial);
  EXPECT_EQ(serial->transform()->parent(), page->Tr_modals());
  EXPECT_FALSE(serial->gameObject()->activeSelf()) << "template copies hidden";
  // Two panels are compared so that showing them all would fail: only the one with a serial source
  // may open.
  c->OnClickSerialMonitor();
  EXPECT_TRUE(serial->gameObject()->activeSelf());
  EXPECT_FALSE(dial->gameObject()->activeSelf());
}

// Turns the choices of the first test the other way in a single opening: kit and complete are
// true, the camera flag is set, and the device list has a sound sensor but no serial monitor.
TEST_F(CodingMission, TheKitFlagTheCameraFlagTheSoundSensorAndNoSerialMonitor) {
  auto mission = Mission({INPUT_DEVICE::SOUND_SENSOR});
  mission->shouldAdjustCamera = true;
  // The permission must be missing for the page to ask at all. The request is then refused too,
  // which shows that the page still opens without it.
  engine::Permission::SetAuthorized(Controller_CodingMission::RECORD_AUDIO, false);
  engine::Permission::SetGrantOnRequest(false);
  Controller_CodingMission* c = Open(mission, true, true);
  ASSERT_TRUE(c) << ::testing::PrintToString(log.Texts());
  Page_CodingMission* page = c->page_CodingMission();
  EXPECT_FALSE(page->btn_serialMonitor->gameObject()->activeSelf());
  EXPECT_TRUE(Shown(page->gmo_toggle));
  EXPECT_TRUE(Shown(page->gmo_after));
  EXPECT_EQ(Event("viewed_learningCodingMission")->parameters,
            (std::vector<engine::cloud::Parameter>{{"stepId", 11}, {"pageName", "learning"}}));
  EXPECT_EQ(engine::Camera::main()->transform()->position(), engine::Vector3(1, 3, -7));
  EXPECT_EQ(engine::Permission::requests(), std::vector<std::string>{Controller_CodingMission::RECORD_AUDIO});
}

// Three visits share one set of stored preferences, so their order matters: the sound popup first,
// then the first-time tutorial, then a visit that finds the tutorial already done.
TEST_F(CodingMission, OkLeadsToTheSoundPopupTheFirstTutorialOrTheScript) {
  auto piezo = Mission();
  piezo->hasPiezoBuzzer = true;
  Controller_CodingMission* c = Open(piezo);
  ASSERT_TRUE(c);
  Page_CodingMission* page = c->page_CodingMission();
  EXPECT_TRUE(Shown(page->gmo_learningObjectivesPopup));
  c->OnClickOk();
  EXPECT_FALSE(Shown(page->gmo_learningObjectivesPopup));
  EXPECT_TRUE(Shown(page->gmo_soundInfoPopup));
  EXPECT_FALSE(Shown(page->gmo_learningCourseFirstTutorial));
  c->OnClickCloseSoundInfoPopup();
  EXPECT_FALSE(Shown(page->gmo_soundInfoPopup));
  // The sound popup's path leaves this key unset, which is why the second visit can still show the
  // first-time tutorial.
  EXPECT_FALSE(engine::Prefs::HasKey("LearningCourseFirstTutorialDone"));
  EXPECT_EQ(c->currentTutorialStepIndex, 1) << "the empty script ran to its end";

  Manager().CloseFrame(true);
  Seconds(0.5);
  // c and page belonged to the page just closed, so both are taken anew from the one now opened.
  c = Open(Mission());
  ASSERT_TRUE(c);
  page = c->page_CodingMission();
  EXPECT_FALSE(TapSerialModule(c)) << "module taps wait for the script";
  c->OnClickOk();
  EXPECT_TRUE(Shown(page->gmo_learningCourseFirstTutorial));
  EXPECT_EQ(c->currentTutorialStepIndex, 0);
  EXPECT_FALSE(TapSerialModule(c)) << "not yet behind the first-time overlay";
  c->OnClickCloseLearningCourseFirstTutorial();
  // Closing the overlay, not showing it, is what this checks; the third visit depends on the key
  // being stored.
  EXPECT_TRUE(engine::Prefs::HasKey("LearningCourseFirstTutorialDone"));
  EXPECT_TRUE(Event("viewed_FirstCodingMission").has_value());
  EXPECT_EQ(c->currentTutorialStepIndex, 0) << "the first visit stored the practice key: the start stops";
  EXPECT_TRUE(TapSerialModule(c)) << "taps count from the script's start";

  Manager().CloseFrame(true);
  Seconds(0.5);
  c = Open(Mission());
  ASSERT_TRUE(c);
  c->OnClickOk();
  // With the key stored, OK passes over the overlay and goes straight to the script.
  EXPECT_FALSE(Shown(c->page_CodingMission()->gmo_learningCourseFirstTutorial));
  EXPECT_EQ(c->currentTutorialStepIndex, 0);
}

// Follows one page through the hand-over, the return from the editor, repeated refreshes and back.
// Each stage starts from the state the one before left, so the steps cannot be reordered.
TEST_F(CodingMission, TheCodingButtonHandsTheBoardOverOnceAndTheRefreshBuildsANewOne) {
  // The page opens as not complete, so a done mark after the refresh can only come from here.
  // Practice 4 stands first and is not done, so the refresh has to pick practice 5 by its id.
  SetPractices(Json::array({ServerPractice(4, false), ServerPractice(5, true)}));
  Controller_CodingMission* c = Open(Mission());
  ASSERT_TRUE(c);
  // Held as Ref because the hand-over and the later destruction remove some of these objects, and
  // the checks below ask the references whether their objects still exist.
  engine::Ref<engine::GameObject> board = c->simulationObject;
  engine::Ref<InputSourceContainer> serialPanel(PanelOf(c, INPUT_DEVICE::SERIAL_MONITOR));
  engine::Ref<InputSourceContainer> tactPanel(PanelOf(c, INPUT_DEVICE::TACT_SWITCH));
  ASSERT_TRUE(serialPanel && tactPanel);
  c->OnClickCoding();
  Seconds(0.5);
  // The arguments are positional: board, mission id, step id, the board's transform, input
  // devices, kit flag and practice id. The board passed is the same object, not a copy.
  const engine::Args* args = ProbeArgs(FRAME_KEY::PAGE_CODING_SIMULATION);
  ASSERT_TRUE(args);
  EXPECT_EQ(args->Get<engine::Ref<engine::GameObject>>(0)->Get(), board.Get());
  EXPECT_EQ(args->Get<int>(1), 51);
  EXPECT_EQ(args->Get<int>(2), 11);
  EXPECT_EQ(args->Get<engine::Ref<engine::Transform>>(3)->Get(), board->transform());
  EXPECT_EQ(args->Get<std::vector<INPUT_DEVICE>>(4), std::vector<INPUT_DEVICE>{INPUT_DEVICE::SERIAL_MONITOR});
  EXPECT_EQ(args->Get<bool>(5), false);
  EXPECT_EQ(args->Get<int>(6), 5);
  EXPECT_FALSE(serialPanel) << "a template panel without a tact switch source is destroyed";
  // The tact switch panel outlives the hand-over although the controller's list no longer holds
  // it, as the next check shows.
  EXPECT_TRUE(tactPanel);
  EXPECT_TRUE(c->inputSourceContainers.empty());
  EXPECT_TRUE(engine::Prefs::HasKey("CodingEditorFirstTutorialDone"));
  c->OnClickCoding();
  Seconds(0.5);
  EXPECT_EQ(Manager().PageStack().size(), 2u) << "a second press opens nothing";

  // The editor page destroys the board and closes with refresh.
  engine::Object::Destroy(board.Get());
  // true asks the page underneath to refresh, and that refresh builds the new board and fetches
  // the practices.
  Manager().CloseFrame(true);
  Seconds(1);
  size_t boards = 0;
  Boards(&boards);
  EXPECT_EQ(boards, 1u);
  EXPECT_TRUE(c->simulationObject);
  EXPECT_NE(c->simulationObject.Get(), board.Get());
  EXPECT_TRUE(Shown(c->page_CodingMission()->gmo_after)) << "the mark from the server";
  EXPECT_TRUE(Shown(c->page_CodingMission()->gmo_backButtonFirstTutorial));
  EXPECT_TRUE(StartSimulation::SimulationBase::IsRunning());

  // Two refreshes in a row: one board, one run.
  SetPractices(Json::array({ServerPractice(4, true)}));
  // The hint is still open from the first return. It is closed here so that the later check can
  // tell whether a refresh brings it back.
  c->page_CodingMission()->CloseBackButtonFirstTutorial();
  c->OnRefresh();
  // Starts before the first refresh has had time to finish, so the two overlap; the board count
  // below would be 2 if each built its own.
  c->OnRefresh();
  Seconds(1);
  Boards(&boards);
  EXPECT_EQ(boards, 1u);
  EXPECT_TRUE(Shown(c->page_CodingMission()->gmo_before)) << "a practice missing from every link: not done";
  EXPECT_FALSE(Shown(c->page_CodingMission()->gmo_backButtonFirstTutorial)) << "the hint shows once";
  Json noMissions = ServerPractice(5, true);
  noMissions["missions"] = Json::array();
  SetPractices(Json::array({noMissions}));
  // The refreshes before left the mark at not done. Setting it to done first means the check
  // passes only if this refresh really resets it.
  c->page_CodingMission()->SetMissionState(true);
  c->OnRefresh();
  Seconds(1);
  EXPECT_TRUE(Shown(c->page_CodingMission()->gmo_before)) << "a practice without missions: not done";

  // Back: the step contents refreshed, the lobby scene, the board destroyed, the run paused.
  c->OnClickBack();
  Seconds(2);
  EXPECT_EQ(KIVO::testing::OpenedProbe(FRAME_KEY::PAGE_LEARNING_STEP_CONTENTS), Manager().CurrentPage());
  Boards(&boards);
  EXPECT_EQ(boards, 0u);
  EXPECT_FALSE(StartSimulation::SimulationBase::IsRunning());
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Lobby");
}

// The practices answer would mark the mission done and is still on its way when the page closes,
// so it must neither build a board nor start a run.
TEST_F(CodingMission, ARefreshsAnswerAfterThePageIsGoneDoesNothing) {
  SetPractices(Json::array({ServerPractice(5, true)}));
  Controller_CodingMission* c = Open(Mission());
  ASSERT_TRUE(c);
  c->OnRefresh();
  // Called with no wait after OnRefresh; a pause here would let the answer arrive while the page
  // still exists and the case would no longer be tested.
  c->OnClickBack();
  Seconds(2);
  size_t boards = 0;
  Boards(&boards);
  EXPECT_EQ(boards, 0u);
  EXPECT_EQ(KIVO::testing::OpenedProbe(FRAME_KEY::PAGE_LEARNING_STEP_CONTENTS), Manager().CurrentPage());
  EXPECT_FALSE(StartSimulation::SimulationBase::IsRunning());
}

// Each case spoils one input and leaves those before it valid, so the set-up gets as far as the
// check in question.
TEST_F(CodingMission, MissingArgumentsOrMissionsEndInTheOverlaysFailurePath) {
  auto empty = Mission();
  empty->missions.clear();
  // The text is what the log must contain. An empty Box takes the place of the mission or the
  // chapter, the third list ends before the practice, and the fourth has a valid mission object
  // whose missions were cleared.
  const std::vector<std::pair<const char*, engine::Args>> cases = {
      {"mission asset", engine::Args{engine::Box(), Common::MissionData(), Chapter(), Practice(), false}},
      {"step record", engine::Args{Mission(), Common::MissionData(), engine::Box(), Practice(), false}},
      {"practice record", engine::Args{Mission(), Common::MissionData(), Chapter()}},
      {"has no mission", engine::Args{empty, Common::MissionData(), Chapter(), Practice(), false}},
  };
  for (const auto& [what, args] : cases) {
    SCOPED_TRACE(what);
    // The returned controller is not used; what counts is that the step contents page is current
    // again and that the log names the cause.
    Open(args);
    Seconds(1);
    EXPECT_EQ(KIVO::testing::OpenedProbe(FRAME_KEY::PAGE_LEARNING_STEP_CONTENTS), Manager().CurrentPage());
    EXPECT_TRUE(log.Contains(what)) << ::testing::PrintToString(log.Texts());
    EXPECT_TRUE(log.Contains(".StartLoading on"));
  }
}

}  // namespace
}  // namespace LearningCourse
