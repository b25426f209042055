// The coding simulation page from its shipped template, opened above a probe of the coding mission page
// with the test board handed over as the mission page hands it, against the course test server (the
// compiled-file server and compile service too) and the headless web view: the editor URLs, the board
// set-up, "simulate" with its fetch, release and run, the other messages, back, and the board gone.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/common/Constants.h"
#include "app/network/NetworkManager.h"
#include "app/network/UrlList.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/screens/testing/ScreenFixture.h"
#include "app/user/UserManager.h"
#include "app/webview/WebViewManager.h"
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
#include "board/inputs/setup/InputModuleSetup.h"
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
#include "device/serial/SerialMonitor.h"
#include "device/serial/SerialMonitorPlugin.h"
#include "device/upload/ArduinoSketchUploader.h"
#include "device/upload/CodeUploader.h"
#include "device/upload/popups/CompileMonitor.h"
#include "device/upload/popups/ScanPopups.h"
#include "device/upload/popups/SelectSketchUploaderBoard.h"
#include "device/bluetooth/Bluetooth.h"
#include "device/bluetooth/le/BluetoothVersion4.h"
#include "device/bluetooth/remote/RemoteController.h"
#include "platform/assets/Assets.h"
#include "platform/cloud/Analytics.h"
#include "platform/core/device/Application.h"
#include "platform/core/device/Screen.h"
#include "platform/device/i18n/Localization.h"
#include "platform/templates/Instantiate.h"
#include "platform/templates/Template.h"
#include "platform/web/WebViewDriver.h"

namespace LearningCourse {
namespace {

using engine::web::WebViewDriver;
using KIVO::FRAME_KEY;
using KIVO::testing::OpenedProbe;
using KIVO::testing::ProbeArgs;
using LearningCourse::testing::CourseTestServer;
using INPUT_DEVICE = KIVO::Enum::INPUT_DEVICE;

// Has no trailing slash: SetUp adds one for the deployed form, and the expected URLs continue with
// "/?".
constexpr const char* EDITOR = "http://127.0.0.1:8081";
// Prints once in setup and then only delays, so the terminal stays empty until the sketch has run
// and holds a single line afterwards, however long the loop goes on.
const std::string BLINK = "#include <Arduino.h>\nvoid setup() { Serial.begin(9600); Serial.println(\"m1 ready\"); }\nvoid loop() { delay(100); }\n";

// Leaves a test with the learner "u1" signed in and a probe of the mission page open. A test then
// usually calls OpenWithBoard, sends editor messages with Send, and reads the outcome from the
// server's requests, the web view driver, the terminal or the log.
class CodingSimulation : public KIVO::testing::ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    // Probes for the pages that this one opens or returns to. The name given here is the prefix of
    // a probe's journal entries, as in "Mission.OnRefresh".
    templates->Add(FRAME_KEY::PAGE_CODING_MISSION, {.name = "Mission"});
    templates->Add(FRAME_KEY::PAGE_SERIAL_MONITOR, {.name = "SerialMonitor"});
    templates->Add(FRAME_KEY::PAGE_APP_TITLE, {.name = "Title"});
    templates->Add(FRAME_KEY::PAGE_LEARNING_COURSE_DONE, {.name = "Done"});
    ASSERT_TRUE(server.Start());
    auto urls = std::make_shared<KIVO::UrlList>();
    // The same server takes several roles, so the fetch and the release of one run land in one
    // request list and their order can be checked.
    urls->devKivoApiUrl = server.baseUrl();
    urls->devCompileUrl = server.baseUrl();
    urls->devBlockEditorUrl = EDITOR;
    KIVO::NetworkManager::Instance()->Urls = urls;
    // Unlike the UrlList entries above, both of these addresses end in a slash.
    KIVO::Path::SetDeployedUrls(std::string(EDITOR) + "/", server.baseUrl() + "/");
    SignIn("u1");
    Start();
    Manager().OpenPageAsync(FRAME_KEY::PAGE_CODING_MISSION, {}).Forget();
    // The mission probe must be open before the simulation page goes on top of it, since closing
    // that page returns to it.
    ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_CODING_MISSION) != nullptr; }));
  }
  void TearDown() override {
    // A sketch may still be looping when a test ends, as BLINK never stops by itself, so the run
    // is paused before the world is taken down.
    StartSimulation::SimulationBase::Pause();
    KIVO::Path::SetDeployedUrls("", "");
    ScreenWorld::TearDown();
  }
  static void SignIn(const std::string& uid, bool guest = false) {
    Data::User::User user;
    user.uid = uid;
    if (guest) user.authProvider = KIVO::Enum::AUTH_PROVIDER::ANONYMOUS;
    KIVO::UserManager::Instance()->SetCurrentUser(user);
    // The token goes with the kind of user: the test server's own for a learner, a fixed word for
    // a guest. A test may sign in again to change the user midway.
    KIVO::UserManager::Instance()->UserToken = guest ? "anonymous" : CourseTestServer::TOKEN;
  }
  // The test board and the start pose, as the coding mission page builds them.
  void MakeBoard() {
    // The static cast checks nothing itself; it relies on LoadSync having been asked for exactly
    // the Template type.
    auto model = std::static_pointer_cast<engine::Template>(
        engine::Assets::LoadSync("Prefabs/Boards/TestBoard", "", typeid(engine::Template)));
    ASSERT_TRUE(model);
    board = engine::Instantiate(*model);
    touched = board->AddComponent<Common::TouchedInputModule>();
    start = engine::GameObject::Create("StartPose");
    // Position, turn and scale all differ from an identity pose, so a pose that was not carried
    // over to the board shows up in the test.
    start->transform()->SetPosition({1, 2, 3});
    start->transform()->SetEulerAngles({0, 90, 0});
    start->transform()->SetLocalScale({2, 2, 2});
  }
  // The order of this list is what OnOpen reads by position, with the mission id before the step
  // id. MakeBoard must have run, because start is dereferenced here. The default ids 7, 5 and 3
  // differ, so a swap of two of them is noticed.
  engine::Args Handover(int mission = 7, int step = 5, bool exploring = false, int practice = 3,
                        std::vector<INPUT_DEVICE> devices = {INPUT_DEVICE::SERIAL_MONITOR}) {
    return {engine::Ref<engine::GameObject>(board), mission, step, engine::Ref<engine::Transform>(start->transform()),
            devices, exploring, practice};
  }
  // The result of the wait is not checked, so the return value is null if the page did not open in
  // time; tests assert it before use. The short extra wait runs the frames that follow the
  // opening.
  Controller_CodingSimulation* Open(engine::Args args) {
    Manager().OpenPageAsync(FRAME_KEY::PAGE_CODING_SIMULATION, std::move(args)).Forget();
    Until([] { return Current() != nullptr; });
    Seconds(0.1);
    return Current();
  }
  // A second call in one test builds a new board and pose, and board, start and touched then point
  // to the new ones.
  Controller_CodingSimulation* OpenWithBoard(int mission = 7, int step = 5, bool exploring = false, int practice = 3,
                                             std::vector<INPUT_DEVICE> devices = {INPUT_DEVICE::SERIAL_MONITOR}) {
    MakeBoard();
    return Open(Handover(mission, step, exploring, practice, std::move(devices)));
  }
  // Looks at the current page only, so it is null while another page covers this one, even though
  // the controller below still exists.
  static Controller_CodingSimulation* Current() {
    KIVO::Frame* page = Manager().CurrentPage();
    return page ? page->GetComponent<Controller_CodingSimulation>() : nullptr;
  }
  // The frames run after the message cover what the handler does at once. The fetch and release
  // run on a worker and may take longer, so tests wait for those with UntilRequests or Until.
  static void Send(const std::string& path, std::map<std::string, std::string> args = {}) {
    WebViewDriver::SendMessage(path, args);
    Seconds(0.05);
  }
  static std::vector<std::string> Loads() {
    std::vector<std::string> urls;
    for (const engine::web::WebLoad& load : WebViewDriver::loads()) urls.push_back(load.url);
    return urls;
  }
  // Gives one parameter list per recorded event, in order, so the size counts the events and the
  // content checks what they carried.
  static std::vector<std::vector<engine::cloud::Parameter>> EventsOf(const std::string& name) {
    std::vector<std::vector<engine::cloud::Parameter>> found;
    for (const auto& event : engine::cloud::Analytics::events())
      if (event.name == name) found.push_back(event.parameters);
    return found;
  }
  static std::vector<engine::cloud::Parameter> StepAndMission(int step, int mission) {
    // These lists are compared as vectors, so stepId before missionId is part of what is checked.
    return {{"stepId", step}, {"missionId", mission}};
  }
  // "METHOD path" of the requests so far, without the sign-in's.
  std::vector<std::string> Requests() const {
    std::vector<std::string> lines;
    for (const auto& request : server.Requests()) lines.push_back(request.method + " " + request.path);
    return lines;
  }
  // Runs frames until the requests reach count (fetch and release are on the worker).
  bool UntilRequests(size_t count, double seconds = 5) const {
    // Passes at count or more, so it cannot show that nothing further follows. Tests that need
    // this wait a little longer and then look at the last request or the exact number.
    return Until([&] { return server.Requests().size() >= count; }, seconds);
  }
  std::vector<std::string> TerminalLines() const {
    // Goes from the board to its Arduino, to the module on digital pin -1 and to that module's
    // source, which keeps the shown lines. A missing link, a null board included, gives an empty
    // list, so an empty result does not tell a silent sketch from one that never ran.
    auto* arduino = board ? board->GetComponent<Simulation::Arduino>() : nullptr;
    auto* pin = arduino ? dynamic_cast<Simulation::DigitalPin*>(arduino->GetDigitalModule(-1)) : nullptr;
    auto* serial = pin ? dynamic_cast<Simulation::Bluetooth*>(pin->module()) : nullptr;
    return serial && serial->source() ? serial->source()->ShownLines() : std::vector<std::string>{};
  }
  static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }

  CourseTestServer server;
  // A plain pointer that does not notice when the page destroys the board; a test that goes on
  // after that sets it to null.
  engine::GameObject* board = nullptr;
  engine::GameObject* start = nullptr;
  Common::TouchedInputModule* touched = nullptr;
};

TEST_F(CodingSimulation, TheEditorLoadsInThePracticeOrTheExploringFormWithEscapedValues) {
  struct Case {
    bool exploring;
    std::string uid, url;
  };
  // The second case still hands over practice 3 but expects no practiceId, so the exploring flag
  // alone picks the form. In the third, "a&b" has to become "a%26b", because a bare "&" would end
  // the userId value and begin another parameter.
  for (const Case& c : {Case{false, "u1", std::string(EDITOR) + "/?isStep=true&projectId=7&practiceId=3&userId=u1&lang=en-US"},
                        Case{true, "u1", std::string(EDITOR) + "/?isStep=true&projectId=7&userId=u1&lang=en-US"},
                        Case{false, "a&b", std::string(EDITOR) + "/?isStep=true&projectId=7&practiceId=3&userId=a%26b&lang=en-US"}}) {
    SCOPED_TRACE(c.url);
    // Comes before the page opens, because the URL is built with the user signed in at that time.
    SignIn(c.uid);
    Controller_CodingSimulation* page = OpenWithBoard(7, 5, c.exploring, 3);
    ASSERT_TRUE(page);
    ASSERT_FALSE(Loads().empty());
    EXPECT_EQ(Loads().back(), c.url);
    EXPECT_TRUE(WebViewDriver::visible());
    EXPECT_EQ(page->isExploring, c.exploring);
    // A view that still exists is shown again without a new load, so it is destroyed here to make
    // the next case load its own URL.
    KIVO::WebViewManager::Instance()->DestroyWebView();
    Manager().CloseFrame(false);
    Seconds(0.2);
  }
  // One event for each of the three openings, the exploring one included.
  EXPECT_EQ(EventsOf(Controller_CodingSimulation::CODE_EDITOR_EVENT).size(), 3u);
}

TEST_F(CodingSimulation, AbsentOrMistypedArgumentsReadAsZeroAndFalse) {
  MakeBoard();
  // The mission id arrives as the text "7" and the five arguments after it are absent. The text is
  // not converted: it reads as 0, just as the absent ids do.
  Controller_CodingSimulation* page = Open({engine::Ref<engine::GameObject>(board), std::string("7")});
  ASSERT_TRUE(page);
  EXPECT_EQ(page->codingMissionId, 0);
  EXPECT_EQ(page->stepId, 0);
  EXPECT_EQ(page->practiceId, 0);
  EXPECT_FALSE(page->isExploring);
  EXPECT_TRUE(page->inputDevices.empty());
  // Follows from the empty device list: without SERIAL_MONITOR in it, the button is hidden.
  EXPECT_FALSE(Shown(engine::Ref<engine::GameObject>(page->page_CodingSimulation()->btn_serialMonitor->gameObject())));
}

TEST_F(CodingSimulation, TheBoardTakesTheStartPoseItsPanelsAndTheTouchedModulesBeforeTheEditorLoads) {
  Controller_CodingSimulation* page = OpenWithBoard();
  ASSERT_TRUE(page);
  const engine::Vector3 position = board->transform()->position();
  EXPECT_NEAR(position.x, 1, 1e-4);
  EXPECT_NEAR(position.y, 2, 1e-4);
  EXPECT_NEAR(position.z, 3, 1e-4);
  EXPECT_NEAR(board->transform()->eulerAngles().y, 90, 1e-3);
  EXPECT_NEAR(board->transform()->localScale().x, 2, 1e-5);
  // SimulationBase is reached through static calls, so opening the page has to make this board the
  // current one before a sketch can run on it.
  EXPECT_EQ(StartSimulation::SimulationBase::arduino(), board->GetComponent<Simulation::Arduino>());
  // One panel per input module, the copies hidden under the page.
  ASSERT_EQ(page->inputSourceContainers.size(), board->GetComponent<Simulation::Arduino>()->InputModuleObjects.size());
  for (const auto& panel : page->inputSourceContainers) {
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->transform()->IsChildOf(page->transform()));
    EXPECT_FALSE(panel->gameObject()->activeSelf());
  }
  // The single entry is the component that MakeBoard adds, and it must have received as many
  // panels as the page holds.
  ASSERT_EQ(page->touchedInputModules.size(), 1u);
  EXPECT_EQ(touched->inputSourceContainers.size(), page->inputSourceContainers.size());
  EXPECT_EQ(WebViewDriver::loads().size(), 1u);
}

TEST_F(CodingSimulation, TheSerialButtonShowsOnlyWithTheSerialMonitorAndOpensTheTerminalPanel) {
  Controller_CodingSimulation* page = OpenWithBoard(7, 5, false, 3, {INPUT_DEVICE::IR_SENSOR});
  ASSERT_TRUE(page);
  EXPECT_FALSE(page->page_CodingSimulation()->btn_serialMonitor->gameObject()->activeSelf());
  KIVO::WebViewManager::Instance()->DestroyWebView();
  Manager().CloseFrame(false);
  Seconds(0.2);
  page = OpenWithBoard();
  ASSERT_TRUE(page);
  Page_CodingSimulation* view = page->page_CodingSimulation();
  // The button sits under the simulation view, which is not shown yet; activeSelf reads the
  // button's own flag, so the check works already here.
  EXPECT_TRUE(view->btn_serialMonitor->gameObject()->activeSelf());
  Send("simulate", {{"code", "blink.ino"}});
  ASSERT_TRUE(view->simulationUi->activeSelf());
  view->btn_serialMonitor->Press();
  // The count and the next check belong together: one panel is active, and it is the serial
  // monitor's. Opening a different panel, or a second one, would fail.
  int shown = 0;
  for (const auto& panel : page->inputSourceContainers) shown += panel->gameObject()->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(Simulation::FindSerialMonitor(page->inputSourceContainers)->gameObject()->activeSelf(), true);
}

TEST_F(CodingSimulation, SimulateFetchesReleasesAndRunsTheSketchOnTheBoard) {
  server.SetBody("GET", "/arduino/m1.ino", BLINK);
  Controller_CodingSimulation* page = OpenWithBoard();
  ASSERT_TRUE(page);
  // Taken after the opening, so that only requests caused by the message are counted from here.
  const size_t before = server.Requests().size();
  Send("simulate", {{"code", "m1.ino"}});
  EXPECT_FALSE(WebViewDriver::visible());
  EXPECT_TRUE(page->page_CodingSimulation()->simulationUi->activeSelf());
  EXPECT_FALSE(page->page_CodingSimulation()->codingUi->activeSelf());
  // The run comes after the fetch and the release, so once the terminal has a line both requests
  // are in and the list can be checked for exactly two.
  ASSERT_TRUE(Until([&] { return !TerminalLines().empty(); })) << ::testing::PrintToString(log.Texts());
  const std::vector<engine::testing::ReceivedRequest> requests = server.Requests();
  ASSERT_EQ(requests.size(), before + 2);
  EXPECT_EQ(requests[before].method + " " + requests[before].path, "GET /arduino/m1.ino");
  const engine::testing::ReceivedRequest& release = requests[before + 1];
  EXPECT_EQ(release.method + " " + release.path, "DELETE /arduino");
  // The path of the release is the same for every sketch; the file is named in the body only.
  EXPECT_EQ(nlohmann::json::parse(release.body), nlohmann::json({{"mainFile", "m1.ino"}}));
  EXPECT_EQ(engine::net::FindHeader(release.headers, "Accept"), "application/json");
  EXPECT_EQ(engine::net::FindHeader(release.headers, "Content-Type"), "application/json");
  // The newline comes from println, which ends the printed text with it.
  EXPECT_EQ(TerminalLines(), std::vector<std::string>{"m1 ready\n"});
  EXPECT_EQ(EventsOf(Controller_CodingSimulation::SIMULATION_EVENT),
            (std::vector<std::vector<engine::cloud::Parameter>>{StepAndMission(5, 7)}));
}

TEST_F(CodingSimulation, APreviewRunsWithoutARelease) {
  // The name holds MISSION_PREVIEW, which is what exempts a sketch from the release.
  server.SetBody("GET", "/arduino/mission-preview-1.ino", BLINK);
  ASSERT_TRUE(OpenWithBoard());
  const size_t before = server.Requests().size();
  Send("simulate", {{"code", "mission-preview-1.ino"}});
  ASSERT_TRUE(Until([&] { return !TerminalLines().empty(); }));
  // Leaves time for a late DELETE to arrive, so the count of one request means that none was sent.
  Seconds(0.3);
  EXPECT_EQ(Requests().size(), before + 1);
  EXPECT_EQ(Requests().back(), "GET /arduino/mission-preview-1.ino");
}

TEST_F(CodingSimulation, AFailedOrHeldFetchRunsNothingAndStillReleases) {
  Controller_CodingSimulation* page = OpenWithBoard();
  ASSERT_TRUE(page);
  size_t before = server.Requests().size();
  // No body is set for this name. The wait below is for two requests, the failed GET and the
  // DELETE that follows it regardless.
  Send("simulate", {{"code", "missing.ino"}});  // 404
  ASSERT_TRUE(UntilRequests(before + 2));
  // The run would come after the release, so it gets time to show before the checks that nothing
  // ran.
  Seconds(0.3);
  EXPECT_EQ(Requests().back(), "DELETE /arduino");
  EXPECT_TRUE(TerminalLines().empty());
  EXPECT_FALSE(StartSimulation::SimulationBase::IsRunning());
  EXPECT_TRUE(log.Contains("The sketch was not fetched"));

  // Checks the shipped limit before the page's own field is lowered, which keeps the held fetch
  // from taking ten seconds.
  EXPECT_EQ(Controller_CodingSimulation::FETCH_TIMEOUT_SECONDS, 10);
  page->fetchTimeoutSeconds = 0.3;
  // The server leaves the GET unanswered, so only the time-out can end the fetch.
  server.server().Hold("GET", CourseTestServer::SKETCHES);
  // The first message hid the web view; back shows the editor again, so the second attempt starts
  // from the coding view.
  page->page_CodingSimulation()->btn_back->Press();
  before = server.Requests().size();
  Send("simulate", {{"code", "blink.ino"}});
  // The held GET counts as received, so the second new request is the release, sent although no
  // answer came.
  ASSERT_TRUE(UntilRequests(before + 2, 10)) << "the release follows the fetch's time-out";
  // The answer is let go only after the fetch has given up, and it must not start a run belatedly.
  server.server().Release("GET", CourseTestServer::SKETCHES);
  Seconds(0.3);
  EXPECT_EQ(Requests().back(), "DELETE /arduino");
  EXPECT_TRUE(TerminalLines().empty());
  EXPECT_FALSE(StartSimulation::SimulationBase::IsRunning());
}

TEST_F(CodingSimulation, ANameThatIsNotOnePlainFileNameSendsNothing) {
  ASSERT_TRUE(OpenWithBoard());
  const size_t before = server.Requests().size();
  // Two names with a slash, one of them climbing out of its folder, and an empty name.
  for (const char* name : {"../x.ino", "a/b.ino", ""}) {
    SCOPED_TRACE(name);
    Send("simulate", {{"code", name}});
    Seconds(0.3);
  }
  // Neither a fetch nor a release: the name is refused before the first request, unlike a fetch
  // that fails.
  EXPECT_EQ(server.Requests().size(), before);
  EXPECT_TRUE(log.Contains("Refused a sketch name"));
  EXPECT_FALSE(StartSimulation::SimulationBase::IsRunning());
}

TEST_F(CodingSimulation, AfterACoveringPageTheBoardIsGoneAndSimulateShowsTheEditorAndRunsNothing) {
  Controller_CodingSimulation* page = OpenWithBoard();
  ASSERT_TRUE(page);
  // The Ref turns false when its object is destroyed, which the plain pointer cannot show, so it
  // is taken while the board still exists.
  engine::Ref<engine::GameObject> handed(board);
  Send("frame");
  ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_LEARNING_COURSE_DONE) != nullptr; }));
  Seconds(0.1);
  EXPECT_FALSE(handed) << "OnClose destroyed the board";
  // The object is gone, and TerminalLines would follow this pointer.
  board = nullptr;
  EXPECT_FALSE(WebViewDriver::visible());
  Manager().CloseFrame(true);  // the done page's back
  ASSERT_TRUE(Until([] { return Current() != nullptr; }));
  // Shows the view whether or not the return has done so, so the state before the message is
  // known.
  KIVO::WebViewManager::Instance()->ShowWebView();
  Seconds(0.1);
  const size_t before = server.Requests().size();
  Send("simulate", {{"code", "blink.ino"}});
  // Without a board only the run is left out: the sketch is still fetched and released, which
  // makes two requests.
  ASSERT_TRUE(UntilRequests(before + 2));
  Seconds(0.3);
  EXPECT_TRUE(page->page_CodingSimulation()->codingUi->activeSelf());
  EXPECT_FALSE(page->page_CodingSimulation()->simulationUi->activeSelf());
  EXPECT_TRUE(WebViewDriver::visible());
  EXPECT_FALSE(StartSimulation::SimulationBase::IsRunning());
  EXPECT_TRUE(log.Contains("\"simulate\" without a board"));
}

TEST_F(CodingSimulation, ARefreshReattachesTheHandlerWithoutASecondLoad) {
  Controller_CodingSimulation* page = OpenWithBoard();
  ASSERT_TRUE(page);
  // Puts the view in a state that another page could leave behind: a foreign handler attached and
  // the view hidden. The refresh has to undo both.
  KIVO::WebViewManager::Instance()->SetOnMessageReceived([](engine::web::WebView*, const engine::web::Message&) {});
  KIVO::WebViewManager::Instance()->HideWebView();
  page->OnRefresh();
  EXPECT_EQ(WebViewDriver::loads().size(), 1u);
  EXPECT_TRUE(WebViewDriver::visible());
  // The opening and the refresh each count as a viewing of the editor, although the URL was loaded
  // once.
  EXPECT_EQ(EventsOf(Controller_CodingSimulation::CODE_EDITOR_EVENT),
            (std::vector<std::vector<engine::cloud::Parameter>>{StepAndMission(5, 7), StepAndMission(5, 7)}));
  Send("frame");
  EXPECT_TRUE(OpenedProbe(FRAME_KEY::PAGE_LEARNING_COURSE_DONE)) << "the page's handler has the messages again";
}

TEST_F(CodingSimulation, SignInSendsOnlyAGuestToTheTitlePage) {
  ASSERT_TRUE(OpenWithBoard());
  Send("signin", {{"isAnonymous", "true"}});
  EXPECT_TRUE(Current()) << "a signed-in learner stays";
  EXPECT_TRUE(WebViewDriver::visible());
  SignIn("anonymous", true);
  // Two conditions must hold, a guest user and the value "true". The first message lacks the
  // guest, this one lacks the value, and only the third has both.
  Send("signin", {{"isAnonymous", "false"}});
  EXPECT_TRUE(Current());
  Send("signin", {{"isAnonymous", "true"}});
  ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_APP_TITLE) != nullptr; }));
  EXPECT_FALSE(WebViewDriver::visible());
  const engine::Args* args = ProbeArgs(FRAME_KEY::PAGE_APP_TITLE);
  ASSERT_TRUE(args);
  EXPECT_EQ(args->GetEnum<KIVO::Enum::ANONYMOUS_CLOSE_TYPE>(0), KIVO::Enum::ANONYMOUS_CLOSE_TYPE::REFRESH);
}

TEST_F(CodingSimulation, SerialMonitorTargetsOpenTheSerialMonitorInPortrait) {
  ASSERT_TRUE(OpenWithBoard());
  Send("meditor", {{"target", "ad"}});
  Send("meditor", {{"target", "other"}});
  // Shows an absence, so it waits far longer than Send does before checking that no page or popup
  // came.
  Seconds(1);
  EXPECT_TRUE(Current()) << "nothing happens";
  EXPECT_TRUE(PopupKeys().empty());
  Send("meditor", {{"target", "serialMonitor"}});
  // The loading popup is up within Send's short wait, so it is checked before waiting for the
  // serial monitor page.
  EXPECT_EQ(TopPopupKey(), "POPUP_LOADING_NILO");
  ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_SERIAL_MONITOR) != nullptr; }));
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::PORTRAIT);
  EXPECT_FALSE(WebViewDriver::visible());
}

TEST_F(CodingSimulation, CloseDropsTheSerialMonitorAndRefreshesTheMissionPage) {
  ASSERT_TRUE(OpenWithBoard());
  // A serial monitor still loaded, as a popup over the page.
  Manager().OpenPopupAsync(FRAME_KEY::PAGE_SERIAL_MONITOR, {}).Forget();
  ASSERT_TRUE(Until([] { return Manager().FirstInstanceOf(FRAME_KEY::PAGE_SERIAL_MONITOR) != nullptr; }));
  // Counts journal entries instead of looking for one, because the probe may have been refreshed
  // earlier; the difference of one shows that closing refreshed it once.
  auto refreshes = [] {
    return std::count(KIVO::testing::Journal().begin(), KIVO::testing::Journal().end(), "Mission.OnRefresh");
  };
  const auto before = refreshes();
  Send("close");
  ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_CODING_MISSION) != nullptr; }));
  EXPECT_EQ(Manager().FirstInstanceOf(FRAME_KEY::PAGE_SERIAL_MONITOR), nullptr);
  EXPECT_EQ(refreshes(), before + 1);
}

TEST_F(CodingSimulation, FrameOpensTheDonePageAboveWithTheViewKeptHidden) {
  ASSERT_TRUE(OpenWithBoard(7, 5, false, 3));
  Send("frame");
  ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_LEARNING_COURSE_DONE) != nullptr; }));
  const engine::Args* args = ProbeArgs(FRAME_KEY::PAGE_LEARNING_COURSE_DONE);
  ASSERT_TRUE(args);
  // The done page gets the mission id, the practice id and the exploring flag, in this order. Step
  // 5 differs from both ids, so passing it by mistake would be seen.
  EXPECT_EQ(args->Get<int>(0), 7);
  EXPECT_EQ(args->Get<int>(1), 3);
  EXPECT_EQ(args->Get<bool>(2), false);
  // The view is hidden but kept.
  EXPECT_FALSE(KIVO::WebViewManager::Instance()->IsWebViewNull());
  EXPECT_FALSE(WebViewDriver::visible());
}

TEST_F(CodingSimulation, GoOpensTheLinkAndOtherPathsAreLogged) {
  ASSERT_TRUE(OpenWithBoard());
  Send("go", {{"link", "https://kivo.invalid/help"}});
  EXPECT_EQ(engine::Application::openedUrls().back(), "https://kivo.invalid/help");
  Send("language", {{"key", "en"}});
  Send("unknown");
  // Neither "language" nor "unknown" has a handler on this page, so exactly two log entries are
  // expected; "go" adds none.
  size_t logged = 0;
  for (const std::string& text : log.Texts()) logged += text.find("no message path") != std::string::npos ? 1 : 0;
  EXPECT_EQ(logged, 2u);
  // The page's name follows the text directly, without a space, and the check matches that form.
  EXPECT_TRUE(log.Contains("no message pathPage_CodingSimulation"));
}

TEST_F(CodingSimulation, BackPausesTheRunAndShowsTheEditorAgainAlsoBeforeAnyRun) {
  Controller_CodingSimulation* page = OpenWithBoard();
  ASSERT_TRUE(page);
  Page_CodingSimulation* view = page->page_CodingSimulation();
  // Switches the view without a message, so back is pressed when no sketch has been started and
  // its pause finds nothing running.
  view->ShowSimulationUi();
  view->btn_back->Press();
  EXPECT_TRUE(view->codingUi->activeSelf());
  EXPECT_TRUE(WebViewDriver::visible());
  Send("simulate", {{"code", "blink.ino"}});
  // The run starts only after the fetch and release, so pressing back earlier would not test the
  // pausing of a running sketch.
  ASSERT_TRUE(Until([] { return StartSimulation::SimulationBase::IsRunning(); }));
  view->btn_back->Press();
  EXPECT_FALSE(StartSimulation::SimulationBase::IsRunning());
  EXPECT_TRUE(view->codingUi->activeSelf());
  EXPECT_FALSE(view->simulationUi->activeSelf());
  EXPECT_TRUE(WebViewDriver::visible());
  EXPECT_TRUE(Current()) << "back never closes the page";
}

TEST_F(CodingSimulation, TheViewsOwnCloseIsRefusedAndDestroysItAndThePageDestroysItToo) {
  ASSERT_TRUE(OpenWithBoard());
  // False means that the view must not close itself; the page's handler has destroyed it by then,
  // as the next check shows.
  EXPECT_FALSE(WebViewDriver::RequestClose());
  EXPECT_TRUE(KIVO::WebViewManager::Instance()->IsWebViewNull());
  Current()->OnRefresh();
  EXPECT_FALSE(KIVO::WebViewManager::Instance()->IsWebViewNull());
  // With the old view gone the refresh builds a new one and loads again, in contrast to a refresh
  // over a live view, which keeps the count at one.
  EXPECT_EQ(WebViewDriver::loads().size(), 2u);
  // The other way for the view to go: closing the page destroys the one that the refresh has just
  // built.
  Manager().CloseFrame(false);
  Seconds(0.5);
  EXPECT_TRUE(KIVO::WebViewManager::Instance()->IsWebViewNull());
}

}  // namespace
}  // namespace LearningCourse
