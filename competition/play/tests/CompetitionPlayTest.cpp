// The play screen and its help page on their shipped templates and the competition scene, with the
// web-view driver as the editor, the fake competition server (with the compiled-file folder and the
// release route), the robot's virtual board running the test sketches, the real popups 61, 97 and
// 109, and probes in place of the match page (beneath), the ranking board, the survey and the toast.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/common/Constants.h"
#include "app/framework/FrameKey.h"
#include "app/network/NetworkManager.h"
#include "app/popups/PopupCommon.h"
#include "app/popups/twobutton/TwoButtonPopups.h"
#include "app/resources/ResourceManager.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/screens/testing/ScreenFixture.h"
#include "app/user/UserManager.h"
#include "app/util/UtilMethod.h"
#include "app/webview/WebViewManager.h"
#include "board/run/SimulationBase.h"
#include "competition/api/CompetitionModels.h"
#include "competition/certificate/VoltiadCertification.h"
#include "competition/hub/VoltiadHub.h"
#include "competition/hub/VoltiadMatchCard.h"
#include "competition/map/FC1Map.h"
#include "competition/map/TaskCard.h"
#include "competition/map/VoltiadControllers.h"
#include "competition/map/VoltiadMatchAssets.h"
#include "competition/map/VoltiadTaskBase.h"
#include "competition/match/VoltiadMatchPage.h"
#include "competition/play/VoltiadSimulation.h"
#include "competition/play/VoltiadSimulationHelp.h"
#include "competition/ranking/VoltiadRankingBoard.h"
#include "competition/registration/VoltiadUserInfo.h"
#include "competition/widgets/VoltiadWidgets.h"
#include "competition/testing/FakeCompetitionServer.h"
#include "platform/core/objects/Scene.h"
#include "platform/device/i18n/Localization.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/testing/WorkerWait.h"
#include "platform/web/WebViewDriver.h"

namespace Voltiad {
namespace {

namespace fs = std::filesystem;
using engine::testing::ReceivedRequest;
using engine::testing::Reply;
using engine::web::WebViewDriver;
using KIVO::FRAME_KEY;
using KIVO::testing::Journal;
using KIVO::testing::OpenedProbe;
using KIVO::testing::ProbeArgs;
using KIVO::testing::ScreenWorld;
using testing::FakeCompetitionServer;

// The address ends without a slash, so the address test can try both forms by adding one. Nothing
// is served there: the driver only notes which address it was told to load.
constexpr const char* EDITOR = "https://editor.kivo.test";

// Fields not set here keep their defaults. The type also decides what Open passes as the last
// number of the progress: -1 for "training", 3 for every other type.
VoltiadMatchData Match(int matchId, const char* type) {
  VoltiadMatchData match;
  match.matchId = matchId;
  match.type = type;
  match.status = "inProgress";
  return match;
}

// Fixture shared by the play tests. Open puts the play page over a match probe, StartRun opens the
// run record, Simulate plays the editor's part, and the remaining helpers read back requests,
// toasts, popups and cards. A test has to call Open before it uses Page() or Controller(), which
// are null until the play page is the current one.
class CompetitionPlay : public ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    // The first element names std::pair so that the list has a type to deduce, and the braces
    // after it convert to that type. Only the ranking board's probe gets loads = true; the other
    // three get false.
    for (auto [key, name] : {std::pair{FRAME_KEY::PAGE_VOLTIAD_MATCH, "Match"}, {FRAME_KEY::PAGE_VOLTIAD_RANKING_BOARD, "Ranking"},
                             {FRAME_KEY::POPUP_SURVEY, "Survey"}, {FRAME_KEY::POPUP_TOAST, "Toast"}})
      templates->Add(key, {.name = name, .loads = key == FRAME_KEY::PAGE_VOLTIAD_RANKING_BOARD});
    // A sketch name thus maps to a file in the fixtures folder: "fc1_forward.ino" is fetched as
    // /arduino/fc1_forward.ino, and a name with no file there makes the fetch fail.
    server.server().ServeDirectory("/arduino", fs::path(KIVO_SOURCE_DIR) / "competition/play/tests/fixtures");
    // The route accepts any release without looking at its body. Tests check the body in the
    // server's request log instead.
    server.server().Route("DELETE", "/compile/arduino", [](const ReceivedRequest&) {
      return Reply{200, R"({"success":true})", "application/json", {}};
    });
    ASSERT_TRUE(server.Start());
    Start();
    // The base address is a static setting that outlives the test, so the old value is kept here
    // and put back in TearDown.
    previousBase = KIVO::Path::ServerBaseUrl();
    KIVO::Path::SetServerBaseUrl(server.baseUrl());
    // API calls and sketch releases go to the same fake server, under different paths. A new list
    // is made for each test, so a test may change an address in it without affecting the next one.
    auto urls = std::make_shared<KIVO::UrlList>();
    urls->devKivoApiUrl = server.baseUrl();
    urls->devCompileUrl = server.baseUrl() + "/compile";
    urls->devBlockEditorUrl = EDITOR;
    KIVO::NetworkManager::Instance()->Urls = urls;
    KIVO::UserManager::Instance()->UserToken = "play-test-token";
  }
  void TearDown() override {
    // The sketch run is static state as well. A test may end with the robot still driving, so the
    // run is stopped before the objects it moves are torn down.
    StartSimulation::SimulationBase::Pause();
    KIVO::Path::SetServerBaseUrl(previousBase);
    ScreenWorld::TearDown();
  }

  std::shared_ptr<Common::VoltiadTaskGroup> Map(int matchId, size_t index = 0) {
    // The shipped asset is picked by id, so match 1 loads "Voltiad/Match/asset_voltiadMatch_1".
    engine::Task<std::shared_ptr<Common::VoltiadMatch>> loading =
        KIVO::ResourceManager::Instance()->LoadAssetAsync<Common::VoltiadMatch>("Voltiad/Match/asset_voltiadMatch_" +
                                                                               std::to_string(matchId));
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns one. The wait also runs the frames in which the load completes.
    EXPECT_TRUE(Until([&] { return loading.IsCompleted(); }));
    // at() throws if the match has no group with that index, rather than reading past the end.
    return loading.Result()->TaskGroups.at(index);
  }
  // Opens the play screen over the match page as the match page does; the editor reports ready
  // unless told not to, and the map is then built.
  void Open(const VoltiadMatchData& match, int attempts = 0, bool survey = false, bool ready = true,
            std::shared_ptr<VoltiadRandomNumberByLevel> store = nullptr) {
    // The match probe must be in place first: it is the page that play returns to, and the leaving
    // test looks for its OnRefresh in the journal.
    Manager().OpenPageAsync(FRAME_KEY::PAGE_VOLTIAD_MATCH, {}).Forget();
    ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_VOLTIAD_MATCH) != nullptr; }));
    // Match(1, "training") with no attempts gives {1, false, 0, -1}; Match(2, "school") with one
    // attempt gives {2, false, 1, 3}. The attempt count decides whether Start leads into the
    // tutorial.
    VoltiadMatchProgress progress{match.matchId, false, attempts, match.type == std::string("training") ? -1 : 3};
    Manager()
        .OpenPageWithLoadingAsync(KIVO::Enum::LOADING_TYPE::NILO, FRAME_KEY::PAGE_VOLTIAD_SIMULATION,
                                  {match, Map(match.matchId), store, survey, progress})
        .Forget();
    // Both are awaited because the ready message below needs a page to receive it and a view that
    // has been told to load.
    ASSERT_TRUE(Until([] { return Controller() && !WebViewDriver::loads().empty(); }));
    if (!ready) return;
    Seconds(0.5);
    WebViewDriver::SendMessageUrl("kivo://meditor?target=loading");
    // The map controller is set only after the ready message, and the empty popup stack shows that
    // the loading overlay has gone. On failure the collected log is printed.
    ASSERT_TRUE(Until([] { return Controller() && Controller()->mapController && Manager().PopupStack().empty(); }, 5)) << Dump();
    Seconds(0.1);
  }
  // The cast gives null while another page is current. Tests rely on this both to wait for the
  // play page and to show that it has been left.
  static Page_VoltiadSimulation* Page() { return dynamic_cast<Page_VoltiadSimulation*>(Manager().CurrentPage()); }
  static Controller_VoltiadSimulation* Controller() {
    // Checking the page first lets wait conditions poll this before the page exists.
    return Page() ? Page()->gameObject()->GetComponent<Controller_VoltiadSimulation>() : nullptr;
  }
  static void Press(::DesignSystem::CustomButton* button) {
    // A failed ASSERT in a helper ends only the helper, so the calling test goes on with the
    // failure recorded.
    ASSERT_NE(button, nullptr);
    button->Press();
  }
  // Presses and runs until the server's replies have come back.
  void PressAndWait(::DesignSystem::CustomButton* button) {
    Press(button);
    // The condition is never met, so Until runs its full half second. Its false result is expected
    // and dropped. The same form is used below wherever a test must show that nothing more
    // happens.
    Until([] { return false; }, 0.5);
  }
  // Start, or the tutorial to its third window's button, so that the run record is open.
  void StartRun() {
    // With a try already used, this one press opens the run. On a first training play it opens the
    // tutorial instead, and the branch below walks through its three windows. The second window's
    // button also opens the help page, which is closed before the third button is pressed.
    PressAndWait(Page()->btn_matchStart.Get());
    if (!Controller()->isRunOpen) {
      Press(Page()->btn_tutorialDone_001.Get());
      Press(Page()->btn_tutorialDone_002.Get());
      Seconds(0.3);
      CloseHelpByTutorial();
      PressAndWait(Page()->btn_tutorialDone_003.Get());
    }
    ASSERT_TRUE(Controller()->isRunOpen);
  }
  static void CloseHelpByTutorial() {
    // The empty stack is checked first because back() on an empty vector is undefined. If the top
    // popup is something other than the help page, the cast gives null and nothing is pressed.
    if (auto* help = dynamic_cast<Page_VoltiadSimulationHelp*>(Manager().PopupStack().empty() ? nullptr : Manager().PopupStack().back())) {
      help->btn_tutorialDone->Press();
      Seconds(0.3);
    }
  }
  static void Simulate(const std::string& file) {
    // The "code" field carries the name of the sketch file, not its source. The controller fetches
    // the file from the server under that name.
    WebViewDriver::SendMessage("simulate", {{"code", file}});
    Seconds(0.05);
  }
  std::vector<ReceivedRequest> Requests(const std::string& method, const std::string& prefix) const {
    // The server filters by path prefix and the loop by method. "/user/matches/1/fc-missions"
    // therefore also matches "/user/matches/1/fc-missions/101/records/100", while POST and PATCH
    // are still counted apart.
    std::vector<ReceivedRequest> found;
    for (const ReceivedRequest& request : server.Requests(prefix))
      if (request.method == method) found.push_back(request);
    return found;
  }
  static int CompletedCards() {
    // Cards are asked one by one by index, from 0 up to the count, which is 3 for match 1.
    int count = 0;
    for (int id = 0; id < Controller()->taskController->GetTaskCardsCount(); ++id)
      count += Controller()->taskController->GetTaskCardIsComplete(id) ? 1 : 0;
    return count;
  }
  static std::vector<std::string> Toasts() {
    // The text is the first argument that the toast's probe was opened with. A toast opened
    // without one counts as an empty string, and a frame without a probe is passed over.
    std::vector<std::string> texts;
    for (KIVO::Frame* toast : Manager().ToastStack())
      if (auto* probe = toast->gameObject()->GetComponent<KIVO::testing::ProbeScreenController>())
        texts.push_back(probe->lastArgs.Get<std::string>(0).value_or(""));
    return texts;
  }
  static bool Toasted(const char* key) {
    // The key is looked up now, in the current language, so the match holds only if the language
    // has not changed since the toast was opened.
    std::vector<std::string> texts = Toasts();
    return std::find(texts.begin(), texts.end(), Text(key)) != texts.end();
  }
  static KIVO::Popup_TwoBtnTimerRecord* ResultPopup() {
    // The whole stack is searched, not just its top, so the result is found even with another
    // popup above it.
    for (KIVO::Frame* popup : Manager().PopupStack())
      if (auto* result = dynamic_cast<KIVO::Popup_TwoBtnTimerRecord*>(popup)) return result;
    return nullptr;
  }
  // Drives the shipped route sketch until the result popup opens (at most 40 s).
  void RunTheRoute() {
    // This needs an open run: before StartRun the cards do not complete, and the wait would use up
    // its 40 seconds.
    Simulate("fc1_forward.ino");
    ASSERT_TRUE(Until([] { return ResultPopup() != nullptr; }, 40)) << CompletedCards() << " cards\n" << Dump();
  }
  static std::string Text(const char* key) { return KIVO::UtilMethod::GetLocalizedText(key); }
  std::string Dump() const {
    std::string text;
    for (const std::string& line : log.Texts()) text += line + "\n";
    return text;
  }

  // A member of the fixture is destroyed after TearDown has finished, so the server can still
  // answer while the screens are closing.
  FakeCompetitionServer server;
  std::string previousBase;
};

// The editor address puts one "/" before its query whatever the configured base ends with.
TEST_F(CompetitionPlay, TheEditorAddressJoinsABaseWithOrWithoutItsSlash) {
  engine::Localization::SetCurrentLanguage("Korean");
  // Appending "/?" to both forms would turn the second into "//?lang=ko", so the slash has to be
  // added only where it is missing.
  for (const std::string& base : {std::string(EDITOR), std::string(EDITOR) + "/"}) {
    SCOPED_TRACE(base);
    // The address function is static and reads the shared list on each call, so no page has to be
    // opened here.
    KIVO::NetworkManager::Instance()->Urls->devBlockEditorUrl = base;
    EXPECT_EQ(Controller_VoltiadSimulation::GetRemoteURL(), std::string(EDITOR) + "/?lang=ko&competition=fc1");
  }
}

TEST_F(CompetitionPlay, TheEditorLoadsInTheLanguageAndTheOverlayWaitsForIt) {
  engine::Localization::SetCurrentLanguage("Korean");
  // The last argument holds back the ready message, which leaves the page waiting under its
  // overlay.
  Open(Match(1, "training"), 0, false, false);
  EXPECT_EQ(WebViewDriver::loads().back().url, std::string(EDITOR) + "/?lang=ko&competition=fc1");
  // Two seconds let the scene arrive. Its map controller can then be found by name, yet the page's
  // own reference stays null: a loaded scene alone does not end the wait.
  Seconds(2);
  EXPECT_EQ(Controller()->mapController.Get(), nullptr) << "the scene is in, the editor is not ready";
  EXPECT_NE(engine::GameObject::Find("VoltiadMapController"), nullptr);
  // This message has the right path but the wrong target, so it must not count as ready.
  WebViewDriver::SendMessageUrl("kivo://meditor?target=other");
  Seconds(0.5);
  EXPECT_EQ(Controller()->mapController.Get(), nullptr);
  WebViewDriver::SendMessageUrl("kivo://meditor?target=loading");
  ASSERT_TRUE(Until([] { return Controller()->mapController && Manager().PopupStack().empty(); }));
  EXPECT_EQ(Controller()->taskController->GetTaskCardsCount(), 3);
  EXPECT_TRUE(Page()->gmo_startWindow->activeSelf());
  // The editor is loaded by now but stays hidden behind the start window until a run opens.
  EXPECT_FALSE(WebViewDriver::visible());
  EXPECT_EQ(Page()->txt_title->text, Text("text_training_match"));
  // This mission id becomes part of the run record's path, as in
  // /user/matches/1/fc-missions/101/records.
  EXPECT_EQ(Controller()->missionId, 101);
  EXPECT_TRUE(Sent("viewed_practiceMatchMap"));
  // The page is already open, so this checks that it renews its title when the language changes
  // and does not just read it once.
  engine::Localization::SetCurrentLanguage("English");
  EXPECT_EQ(Page()->txt_title->text, "Training match");
}

TEST_F(CompetitionPlay, TheStoreIsWrittenWhenThePageOpens) {
  auto store = std::make_shared<VoltiadRandomNumberByLevel>();
  store->primaryNumberList.training = {0, 3};
  // The store must be in the preferences by the time Open returns, with no run started, and its
  // text must equal the store's own JSON.
  Open(Match(1, "training"), 0, false, true, store);
  EXPECT_EQ(engine::Prefs::GetString(RANDOM_NUMBER_PREF), store->ToJson());
}

// No attempt is used yet, so Start leads into the tutorial. The run record and the timer both have
// to wait for the third window's button, or the time spent reading would count towards the run.
TEST_F(CompetitionPlay, AFirstTrainingPlayRunsTheTutorialAndPostsOnlyFromItsThirdWindow) {
  Open(Match(1, "training"));
  PressAndWait(Page()->btn_matchStart.Get());
  EXPECT_FALSE(Page()->gmo_startWindow->activeSelf());
  EXPECT_TRUE(Page()->gmo_tutorialWindow_001[0]->activeSelf());
  EXPECT_TRUE(Page()->tr_tutorialUpperTabBackground->gameObject()->activeSelf());
  // The prefix covers every mission of the match, so no record of any kind has been opened yet.
  EXPECT_TRUE(Requests("POST", "/user/matches/1/fc-missions").empty());
  Press(Page()->btn_tutorialDone_001.Get());
  EXPECT_TRUE(Page()->gmo_tutorialWindow_002[0]->activeSelf());
  // For the second window the help button is moved under the tutorial's own tab bar. The third
  // window has to hand it back to the normal bar, which is checked below.
  EXPECT_EQ(Page()->btn_help->transform()->parent(), Page()->tr_tutorialUpperTabBackground.Get());
  Press(Page()->btn_tutorialDone_002.Get());
  ASSERT_TRUE(Until([] { return TopPopupKey() == "PAGE_VOLTIAD_SIMULATION_HELP"; }));
  EXPECT_TRUE(Page()->gmo_tutorialWindow_003[0]->activeSelf());
  EXPECT_EQ(Page()->btn_help->transform()->parent(), Page()->tr_upperTab.Get());
  auto* help = dynamic_cast<Page_VoltiadSimulationHelp*>(Manager().PopupStack().back());
  auto* helpController = help->gameObject()->GetComponent<Controller_VoltiadSimulationHelp>();
  EXPECT_TRUE(help->gmo_tutorialWindow[0]->activeSelf());
  // The help page remembers where it was opened from. From the tutorial isCoding is false, so
  // closing it does not bring up the editor as it does from the coding tab.
  EXPECT_FALSE(helpController->isCoding);
  CloseHelpByTutorial();
  EXPECT_TRUE(Manager().PopupStack().empty());
  EXPECT_FALSE(WebViewDriver::visible()) << "the tutorial button leaves the editor hidden";
  EXPECT_FALSE(Controller()->timer->IsActive());
  PressAndWait(Page()->btn_tutorialDone_003.Get());
  // Exactly one record is opened, and the timer starts with it.
  EXPECT_EQ(Requests("POST", "/user/matches/1/fc-missions/101/records").size(), 1u);
  EXPECT_TRUE(Controller()->timer->IsActive());
  EXPECT_FALSE(Page()->gmo_tutorialWindow_003[0]->activeSelf());
  EXPECT_FALSE(Page()->tr_tutorialUpperTabBackground->gameObject()->activeSelf());
  // A run begins on the coding tab: the editor is shown and the simulation is not yet selected.
  EXPECT_TRUE(Page()->IsCoding());
  EXPECT_FALSE(Controller()->isSimulate);
  EXPECT_TRUE(WebViewDriver::visible());
}

// One used attempt skips the tutorial, so the first press posts directly. A refused post must
// leave the start window open and the timer still, so that the learner can press again.
TEST_F(CompetitionPlay, AMatchWithATryUsedPostsAtOnceAndARefusedPostKeepsTheWindow) {
  Open(Match(2, "school"), 1);
  server.server().OverrideBody("POST", FakeCompetitionServer::RUN_RECORDS, R"({"success":false})");
  PressAndWait(Page()->btn_matchStart.Get());
  EXPECT_TRUE(Page()->gmo_startWindow->activeSelf());
  EXPECT_TRUE(Toasted("message_signIn_network_unstable"));
  EXPECT_FALSE(Controller()->timer->IsActive());
  // This lifts the override, so the next post gets the server's normal reply.
  server.server().ClearFaults();
  // The refused post is in the log too, so the next count is compared with this number and not
  // with zero.
  const size_t before = Requests("POST", "/user/matches/2/fc-missions").size();
  // Two quick presses open one record.
  Press(Page()->btn_matchStart.Get());
  // No frame is run between the two presses, so the second one comes while the first post is still
  // unanswered.
  Press(Page()->btn_matchStart.Get());
  Until([] { return false; }, 0.5);
  EXPECT_EQ(Requests("POST", "/user/matches/2/fc-missions").size(), before + 1);
  EXPECT_FALSE(Page()->gmo_startWindow->activeSelf());
  EXPECT_TRUE(Controller()->timer->IsActive());
  EXPECT_FALSE(Page()->gmo_tutorialWindow_001[0]->activeSelf());
}

// Follows one complete run: the sketch is fetched, its compiled file is released, the robot
// completes the three cards, the timer stops, and one PATCH carries the time. The same time is
// then looked for in the request, on the server and in the popup.
TEST_F(CompetitionPlay, TheRouteSketchIsFetchedReleasedRunAndTheEndIsRecordedOnce) {
  Open(Match(1, "training"));
  StartRun();
  Simulate("fc1_forward.ino");
  // The simulate message itself switches the view. The editor is hidden and the stop button
  // enabled before the robot has got anywhere.
  EXPECT_FALSE(WebViewDriver::visible()) << Dump();
  EXPECT_TRUE(Page()->btn_stop->interactable());
  EXPECT_TRUE(Controller()->isSimulate);
  ASSERT_TRUE(Until([] { return ResultPopup() != nullptr; }, 40)) << CompletedCards() << " cards\n" << Dump();
  ASSERT_EQ(Requests("GET", "/arduino/").size(), 1u);
  EXPECT_EQ(Requests("GET", "/arduino/")[0].path, "/arduino/fc1_forward.ino");
  std::vector<ReceivedRequest> releases = Requests("DELETE", "/compile/arduino");
  ASSERT_EQ(releases.size(), 1u);
  // The release names the file in its JSON body, not in its path, so the body is parsed and
  // compared.
  EXPECT_EQ(nlohmann::json::parse(releases[0].body), nlohmann::json({{"mainFile", "fc1_forward.ino"}}));
  EXPECT_EQ(engine::net::FindHeader(releases[0].headers, "Accept"), "application/json");
  EXPECT_EQ(engine::net::FindHeader(releases[0].headers, "Content-Type"), "application/json");
  EXPECT_EQ(CompletedCards(), 3);
  // The timer has stopped by now, so this value no longer changes and can be compared with what
  // was sent.
  const float seconds = Controller()->timer->TimeRemaining();
  std::vector<ReceivedRequest> patches = Requests("PATCH", "/user/matches/1/fc-missions/101/records/");
  ASSERT_EQ(patches.size(), 1u);
  // The record closed must be the one StartRun opened, here number 100.
  EXPECT_EQ(patches[0].path, "/user/matches/1/fc-missions/101/records/100");
  // The time is a float that travels as JSON text and is read back as a double, so it is compared
  // within a thousandth.
  EXPECT_NEAR(nlohmann::json::parse(patches[0].body).at("record").get<double>(), seconds, 1e-3);
  ASSERT_TRUE(server.BestRecord(1));
  EXPECT_NEAR(*server.BestRecord(1), seconds, 1e-3);
  const std::vector<std::string> fields = VoltiadTimer::FormatTime(seconds);
  KIVO::Popup_TwoBtnTimerRecord* result = ResultPopup();
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(result->txt_timer[i]->text, fields[i]);
  EXPECT_TRUE(Controller()->isAllFinished);
  EXPECT_FALSE(Controller()->timer->IsActive());
  EXPECT_FALSE(Toasted("message_signIn_network_unstable"));
  // The last card again sends nothing more.
  Controller()->OnTaskComplete(2);
  Until([] { return false; }, 0.5);
  // Card ids count from 0, so id 2 in the call above is the last of three. With the run already
  // finished, the call adds neither a second PATCH nor a second result popup.
  EXPECT_EQ(Requests("PATCH", "/user/matches/1/fc-missions").size(), 1u);
  EXPECT_EQ(Manager().PopupStack().size(), 1u);
}

TEST_F(CompetitionPlay, SketchNamesPreviewsAndFailedFetches) {
  Open(Match(1, "training"));
  StartRun();
  // A preview sketch is fetched and run like any other, but no release is sent for it.
  Simulate("x-mission-preview.ino");
  Until([] { return false; }, 0.5);
  EXPECT_EQ(Requests("GET", "/arduino/x-mission-preview.ino").size(), 1u);
  EXPECT_TRUE(Requests("DELETE", "/compile").empty());
  EXPECT_TRUE(StartSimulation::SimulationBase::IsRunning());
  // Stopping here makes the later checks meaningful: IsRunning would otherwise still be true from
  // the preview.
  StartSimulation::SimulationBase::Pause();
  // This counts requests of every kind, so an unchanged number means neither a fetch nor a release
  // was sent.
  const size_t fetched = server.Requests().size();
  // Two names contain a slash and one is empty. All are refused before a request is made, and the
  // run stays stopped.
  for (const char* bad : {"../x.ino", "a/b.ino", ""}) {
    SCOPED_TRACE(bad);
    Simulate(bad);
    Until([] { return false; }, 0.3);
    EXPECT_EQ(server.Requests().size(), fetched);
    EXPECT_FALSE(StartSimulation::SimulationBase::IsRunning());
  }
  EXPECT_TRUE(log.Contains("not a plain file name"));
  // This name passes the check but has no file, so the failure comes from the fetch. The release
  // is still sent and the stop button stays enabled, although no sketch is running.
  Simulate("missing.ino");
  Until([] { return false; }, 0.5);
  EXPECT_TRUE(Toasted("message_load_failed"));
  EXPECT_EQ(Requests("DELETE", "/compile/arduino").size(), 1u) << "the release stays";
  EXPECT_TRUE(Page()->btn_stop->interactable());
  EXPECT_FALSE(StartSimulation::SimulationBase::IsRunning());
}

TEST_F(CompetitionPlay, ASketchRunBeforeTheStartCompletesNoCard) {
  Open(Match(1, "training"));
  Simulate("fc1_forward.ino");
  // Twelve seconds give the sketch time to drive. Completed cards count only once a run record is
  // open, so none may be marked and no time sent.
  Seconds(12);
  EXPECT_EQ(CompletedCards(), 0);
  EXPECT_TRUE(Requests("PATCH", "/user").empty());
  // The direct call shows that the controller itself ignores the card, whether or not the robot
  // reached one.
  Controller()->OnTaskComplete(0);
  EXPECT_EQ(CompletedCards(), 0);
}

TEST_F(CompetitionPlay, AFailedPatchStillOpensTheResultWithTheWarning) {
  Open(Match(2, "school"), 1);
  StartRun();
  // The override covers only PATCH, and the run record is already open. Just the closing of the
  // run is refused, and the run must still end as finished.
  server.server().OverrideBody("PATCH", FakeCompetitionServer::RUN_RECORD, R"({"success":false})");
  RunTheRoute();
  EXPECT_TRUE(Toasted("message_signIn_network_unstable"));
  EXPECT_TRUE(Controller()->isAllFinished);
}

// There are two ways to break off a drive, the stop button and the switch to the coding tab. Both
// must end the sketch and put the robot back on the starting point.
TEST_F(CompetitionPlay, StopAndTheCodingTabSendTheRobotBack) {
  Open(Match(1, "training"));
  StartRun();
  Page()->NotifyToggle(false);
  Simulate("fc1_forward.ino");
  // The sketch is fetched first, so the run begins some frames after the message. The driving time
  // is measured only from there.
  ASSERT_TRUE(Until([] { return StartSimulation::SimulationBase::IsRunning(); }));
  Seconds(0.4);
  SimulationBot* bot = Controller()->mapController->modelController->simulationBot.Get();
  // The position is copied as a value and the same robot object is used throughout, so both checks
  // measure from one fixed point.
  const engine::Vector3 start = Controller()->mapController->fc1Map->StartingPoint()->position();
  // More than 10 units away proves that the robot has left. Without this, the check for less than
  // 1 unit after the stop would also pass for a robot that never moved.
  EXPECT_GT((bot->transform()->position() - start).magnitude(), 10.0f) << "driving";
  Press(Page()->btn_stop.Get());
  EXPECT_FALSE(Page()->btn_stop->interactable());
  EXPECT_FALSE(StartSimulation::SimulationBase::IsRunning());
  EXPECT_LT((bot->transform()->position() - start).magnitude(), 1.0f);
  // Again, then the coding tab while driving.
  Simulate("fc1_forward.ino");
  ASSERT_TRUE(Until([] { return StartSimulation::SimulationBase::IsRunning(); }));
  Seconds(0.4);
  Page()->NotifyToggle(true);
  EXPECT_FALSE(StartSimulation::SimulationBase::IsRunning());
  EXPECT_LT((bot->transform()->position() - start).magnitude(), 1.0f);
  EXPECT_TRUE(WebViewDriver::visible());
  // A trap respawns and leaves the stop button as it was.
  Page()->NotifyToggle(false);
  Page()->SetStopButton(true);
  // An id of -1 stands for no card: the controller is told of a trap, not of a completed task.
  Controller()->OnTaskComplete(-1);
  EXPECT_TRUE(Page()->btn_stop->interactable());
}

// With the survey flag set, the result popup's first button opens the survey instead of the
// ranking board. The survey is handed a function as its third argument, and the ranking follows
// when that is called.
TEST_F(CompetitionPlay, AfterTheEndTheSurveyComesBeforeTheRankingAndLeaving) {
  Open(Match(1, "training"), 0, true);
  StartRun();
  RunTheRoute();
  ResultPopup()->btn_first->Press();
  ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::POPUP_SURVEY) != nullptr; }));
  engine::Args survey = *ProbeArgs(FRAME_KEY::POPUP_SURVEY);
  EXPECT_EQ(survey.Get<int>(0), 2);
  EXPECT_EQ(survey.Get<std::string>(1), Text("text_fc1_survey_title"));
  // A missing argument becomes an empty function, which the next line reports as a failure instead
  // of the test throwing when it calls it.
  std::function<void()> afterSubmit = survey.Get<std::function<void()>>(2).value_or(nullptr);
  ASSERT_TRUE(afterSubmit);
  // The survey is only a probe and never submits anything, so the test calls the function in its
  // place.
  afterSubmit();
  ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_RANKING_BOARD) != nullptr; }));
  EXPECT_EQ(ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_RANKING_BOARD)->Get<VoltiadMatchData>(0)->matchId, 1);
  // The board's own loading overlay may still be up. No other popup may be on top, so the survey
  // and the result must no longer be in front.
  EXPECT_TRUE(PopupKeys().empty() || TopPopupKey() == "POPUP_LOADING_TEK");
}

TEST_F(CompetitionPlay, WithoutTheSurveyRankingAndLeaveGoStraightOn) {
  Open(Match(1, "training"));
  StartRun();
  RunTheRoute();
  ResultPopup()->btn_first->Press();
  ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_RANKING_BOARD) != nullptr; }));
  EXPECT_EQ(ProbeArgs(FRAME_KEY::POPUP_SURVEY), nullptr);
  // Closing the board must bring back the same play page, with its run still marked as finished.
  Manager().CloseFrame(false);
  Seconds(0.5);
  ASSERT_NE(Page(), nullptr);
  // Back after the end leaves without asking.
  Journal().clear();
  // The journal was emptied just before this press, so the match page's OnRefresh found below can
  // only come from this leaving.
  Press(Page()->btn_back.Get());
  Seconds(0.5);
  EXPECT_EQ(Page(), nullptr);
  EXPECT_TRUE(KIVO::WebViewManager::Instance()->IsWebViewNull());
  EXPECT_NE(std::find(Journal().begin(), Journal().end(), "Match.OnRefresh"), Journal().end());
  // The competition scene is replaced some time after the page has closed, so the lobby scene is
  // awaited.
  ASSERT_TRUE(Until([] { return engine::SceneManager::GetActiveScene()->name() == "Lobby"; }));
  engine::Localization::SetCurrentLanguage("Korean");  // the closed page is not touched
  engine::Localization::SetCurrentLanguage("English");
}

TEST_F(CompetitionPlay, BackBeforeTheEndAsksAndShouldCloseDestroysTheView) {
  Open(Match(1, "training"));
  Press(Page()->btn_back.Get());
  ASSERT_TRUE(Until([] { return TopPopupKey() == "POPUP_TWO_BTN_DEFAULT"; }));
  auto* popup = dynamic_cast<KIVO::Popup_TwoBtnDefault*>(Manager().PopupStack().back());
  EXPECT_EQ(popup->txt_title->text, Text("text_really_going_out"));
  EXPECT_FALSE(WebViewDriver::visible());
  // The first button means staying: the page and its web view must both still be there. The second
  // button, pressed further down, means leaving.
  popup->btn_firstBtn->Press();
  Seconds(0.3);
  ASSERT_NE(Page(), nullptr);
  EXPECT_FALSE(KIVO::WebViewManager::Instance()->IsWebViewNull());
  // The view may not close by itself, so the request returns false. The page then destroys the
  // view in its own way shortly after, while the page itself stays open.
  EXPECT_FALSE(WebViewDriver::RequestClose()) << "the view's own closing is refused";
  Seconds(0.1);
  EXPECT_TRUE(KIVO::WebViewManager::Instance()->IsWebViewNull());
  // The view is already gone here, and going back must still ask and then leave.
  Press(Page()->btn_back.Get());
  ASSERT_TRUE(Until([] { return TopPopupKey() == "POPUP_TWO_BTN_DEFAULT"; }));
  dynamic_cast<KIVO::Popup_TwoBtnDefault*>(Manager().PopupStack().back())->btn_secondBtn->Press();
  Seconds(0.5);
  EXPECT_EQ(Page(), nullptr);
}

// Help opened from the coding tab has to hide the editor while it is up and show it again on
// closing. The loop also checks that the pictures follow the language set before each opening.
TEST_F(CompetitionPlay, HelpFromTheCodingTabShowsTheEditorAgainWithPicturesByLanguage) {
  Open(Match(1, "training"));
  Page()->NotifyToggle(true);
  EXPECT_TRUE(WebViewDriver::visible());
  for (const char* language : {"Korean", "English"}) {
    SCOPED_TRACE(language);
    engine::Localization::SetCurrentLanguage(language);
    Press(Page()->btn_help.Get());
    ASSERT_TRUE(Until([] { return TopPopupKey() == "PAGE_VOLTIAD_SIMULATION_HELP"; }));
    EXPECT_FALSE(WebViewDriver::visible());
    auto* help = dynamic_cast<Page_VoltiadSimulationHelp*>(Manager().PopupStack().back());
    const bool korean = std::string(language) == "Korean";
    EXPECT_EQ(help->gmo_images_kor[0]->activeSelf(), korean);
    EXPECT_EQ(help->gmo_images_eng[0]->activeSelf(), !korean);
    // Opened by its own button and not from the tutorial, the help page shows no tutorial window.
    EXPECT_FALSE(help->gmo_tutorialWindow[0]->activeSelf());
    EXPECT_EQ(help->txt_title->text, Text("text_voltiad_help_title"));
    help->btn_back->Press();
    Seconds(0.3);
    EXPECT_TRUE(Manager().PopupStack().empty());
    EXPECT_TRUE(WebViewDriver::visible());
  }
}

TEST_F(CompetitionPlay, UnknownEditorMessagesOnlyLog) {
  Open(Match(1, "training"));
  // The path is one the page has no handler for. It may leave a line in the log but must not stop
  // the page.
  WebViewDriver::SendMessageUrl("kivo://somewhere?x=1");
  Seconds(0.1);
  EXPECT_TRUE(log.Contains("no message path"));
}

}  // namespace
}  // namespace Voltiad
