// The curriculum's web-editor hosts over a local document database and the headless web view: the
// block-coding page (its document, URL, messages, leaving and coming back, the tutorial), and the
// Arduino project editor. Screens the hosts open are probes; uploads go to a loopback server.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/common/Constants.h"
#include "app/network/NetworkManager.h"
#include "app/resources/ResourceManager.h"
#include "app/util/UtilMethod.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/user/UserManager.h"
#include "app/webview/WebViewManager.h"
#include "course/mission/BlockCodingMissionTutorial.h"
#include "curriculum/pages/blockcoding/BlockCodingTemplateTutorial.h"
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
#include "curriculum/hosts/ArduinoEditor.h"
#include "curriculum/hosts/BlockCodingTemplate.h"
#include "curriculum/hosts/EditorUrls.h"
#include "curriculum/player/testing/PageHost.h"
#include "platform/cloud/Cloud.h"
#include "platform/cloud/DocumentDatabase.h"
#include "platform/core/device/Screen.h"
#include "platform/device/i18n/Localization.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/templates/Instantiate.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/web/WebViewDriver.h"

namespace Curriculum {
namespace {

namespace cloud = engine::cloud;
namespace fs = std::filesystem;
using engine::web::WebViewDriver;
using KIVO::FRAME_KEY;
using KIVO::testing::ProbeArgs;

constexpr const char* EDITOR = "http://127.0.0.1:8081";

// Gives the tests a store, a signed-in user, a loopback server and URL settings on top of
// PageHost. Prepare is called by each test itself rather than from SetUp, because the base URL and
// the user id vary between tests.
class EditorHost : public testing::PageHost {
 protected:
  void TearDown() override {
    server.Stop();
    // The deployed URLs are static state, so they are emptied again for the tests that follow.
    KIVO::Path::SetDeployedUrls("", "");
    testing::PageHost::TearDown();
    // The error_code overload keeps a failed removal from throwing during teardown.
    std::error_code error;
    fs::remove_all(dir, error);
  }
  // Called by the tests before the first open.
  void Prepare(const std::string& base = std::string(EDITOR) + "/", const std::string& uid = "learner1") {
    // These templates stand in for the screens that the hosts open. The tests look up the
    // arguments each one received instead of running the real screens.
    templates->Add(FRAME_KEY::POPUP_CURRICULUM_UNIT_TUTORIAL, {.name = "Tutorial"});
    templates->Add(FRAME_KEY::PAGE_SERIAL_MONITOR, {.name = "SerialMonitor"});
    templates->Add(FRAME_KEY::POPUP_TOAST, {.name = "Toast"});
    // The process id in the name keeps test processes that run at the same time out of each
    // other's store. A directory left under that name is removed first, so the database starts
    // empty.
    dir = fs::temp_directory_path() / ("kivo-hosts-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    ASSERT_TRUE(cloud::Cloud::OpenStore(dir / "cloud.db"));
    auto check = cloud::Cloud::CheckAndFixDependenciesAsync();
    // The dependency check runs asynchronously, so frames are run until it completes before any
    // document is used.
    ASSERT_TRUE(Until([&] { return check.IsCompleted(); }));
    Data::User::User user;
    user.uid = uid;
    user.name = "Ada";
    KIVO::UserManager::Instance()->SetCurrentUser(user);
    server.ServeDirectory("/arduino", dir / "files");
    fs::create_directories(dir / "files");
    std::ofstream(dir / "files" / "blink.hex") << ":00000001FF\n";
    server.Route("DELETE", "/compile/ARDUINO", [](const engine::testing::ReceivedRequest&) {
      return engine::testing::Reply{200, "{}", "application/json", {}};
    });
    ASSERT_TRUE(server.Start());
    KIVO::Path::SetDeployedUrls(base, server.baseUrl() + "/");
    auto urls = std::make_shared<KIVO::UrlList>();
    urls->devCompileUrl = server.baseUrl() + "/compile";
    // The Arduino editor takes its base from this list, while the block-coding page takes it from
    // KIVO::Path; both are given the same base.
    urls->devBlockEditorUrl = base;
    KIVO::NetworkManager::Instance()->Urls = urls;
  }
  // Stores the completed flag, so that the first refresh goes straight to the document query.
  static void NoTutorialDue() { engine::Prefs::SetString(Model_BlockCodingTemplate::TUTORIAL_KEY, "true"); }

  SubPage_BlockCodingTemplate* OpenBlockCoding(const std::string& toolbox = "basic_led",
                                               const std::string& projectKey = "blink") {
    nlohmann::json page = {{"template_key", "block_coding"}, {"toolbox", toolbox},
                           {"circuit_path", "first_steps_led"}, {"project_key", projectKey}};
    std::shared_ptr<CurriculumTemplateData> record = Record(page.dump());
    // The curriculum and unit keys are not in the page's JSON. They are set by hand, and the unit
    // key has to match the one used in Seed or the query would not find the seeded documents.
    record->curriculumKey = "first_steps";
    record->unitKey = "first_steps_u02";
    auto* view = dynamic_cast<SubPage_BlockCodingTemplate*>(OpenKind("block_coding", record));
    EXPECT_TRUE(view);
    return view;
  }
  Controller_BlockCodingTemplate* Controller() const { return page->GetComponent<Controller_BlockCodingTemplate>(); }
  static std::vector<cloud::StoredDocument> Projects() {
    std::vector<cloud::StoredDocument> found;
    // Filters the whole store by collection, so the counts in the tests are not affected by other
    // documents.
    for (const cloud::StoredDocument& d : cloud::Cloud::documents())
      if (d.collection == "curriculumProjects") found.push_back(d);
    return found;
  }
  static std::vector<std::string> Loads() {
    std::vector<std::string> urls;
    for (const engine::web::WebLoad& load : WebViewDriver::loads()) urls.push_back(load.url);
    return urls;
  }
  static std::vector<std::string> Scripts() {
    std::vector<std::string> scripts;
    for (const engine::web::WebScript& s : WebViewDriver::scripts()) scripts.push_back(s.script);
    return scripts;
  }
  // The id and toolbox are inserted as given, so a test with special characters has to pass them
  // already encoded.
  static std::string UrlFor(const std::string& id, const std::string& toolbox = "basic_led",
                            const std::string& lang = "en") {
    return std::string(EDITOR) + "/?lang=" + lang + "&id=" + id +
           "&ownerId=learner1&currentUser=learner1&isLearn=True&isCurriculum=True&toolbox=" + toolbox;
  }
  // The message of the toast on top, or "".
  static std::string ToastText() {
    std::vector<KIVO::Frame*> toasts = Manager().ToastStack();
    // With no toast, or a top toast without a probe controller, the text is empty, and a
    // comparison with an expected message then fails instead of crashing.
    if (toasts.empty()) return "";
    auto* probe = toasts.back()->GetComponent<KIVO::testing::ProbeScreenController>();
    if (!probe) return "";
    return probe->lastArgs.Get<std::string>(0).value_or("");
  }
  static std::string Text(const char* key) { return KIVO::UtilMethod::GetLocalizedText(key); }
  void Seed(const std::string& id, const std::string& projectKey = "blink") {
    CurriculumUnitProject project;
    project.id = id;
    project.uid = "learner1";
    project.curriculumUnitId = "first_steps_u02";
    project.projectKey = projectKey;
    auto write = cloud::DocumentDatabase::DefaultInstance()->Collection("curriculumProjects").Document(id).SetAsync(project);
    // Waits for the write to finish, so the document is in the store before the page queries it.
    ASSERT_TRUE(Until([&] { return write.IsCompleted(); }));
  }
  // Shows the page and runs frames until the query and any write are done.
  void ShowAndSettle() {
    Show();
    // Half a second of frames covers the query, a possible write and the opening of the editor
    // when no delay is injected.
    Seconds(0.5);
  }
  static void Send(const std::string& path, std::map<std::string, std::string> args = {}) {
    // Plays the part of the web page: the message travels through the view's handler to the
    // controller that opened it or last took it over.
    WebViewDriver::SendMessage(path, args);
    Seconds(0.05);
  }

  fs::path dir;
  engine::testing::LoopbackServer server;
};

TEST_F(EditorHost, ANewLearnerGetsOneDocumentAndOneEditorLoadForABaseWithAndWithoutItsSlash) {
  Prepare();
  NoTutorialDue();
  // The second key differs so that the second round also starts without a document and has to
  // create one.
  const std::pair<const char*, const char*> cases[] = {{"http://127.0.0.1:8081/", "blink"}, {"http://127.0.0.1:8081", "blink2"}};
  size_t seen = 0;
  for (auto [base, key] : cases) {
    SCOPED_TRACE(base);
    KIVO::Path::SetDeployedUrls(base, server.baseUrl() + "/");
    // The first round has no page to leave. Later rounds leave the earlier one, so its callbacks
    // are cleared next and do not count towards the new page.
    if (page) Leave();
    callbacks.clear();
    ASSERT_TRUE(OpenBlockCoding("basic_led", key));
    ShowAndSettle();
    std::vector<cloud::StoredDocument> projects;
    // The store keeps the documents of both rounds, so only those with this round's key are
    // compared.
    for (const cloud::StoredDocument& d : Projects())
      if (d.fields.at("projectKey").As<std::string>() == key) projects.push_back(d);
    ASSERT_EQ(projects.size(), 1u);
    const cloud::ValueMap& fields = projects[0].fields;
    // The id inside the record has to equal the document's own id, because the editor URL is built
    // from the record.
    EXPECT_EQ(fields.at("id").As<std::string>(), projects[0].id);
    EXPECT_EQ(projects[0].id.size(), 20u);
    EXPECT_EQ(fields.at("uid").As<std::string>(), "learner1");
    EXPECT_EQ(fields.at("userName").As<std::string>(), "Ada");
    EXPECT_EQ(fields.at("curriculumUnitId").As<std::string>(), "first_steps_u02");
    EXPECT_FALSE(fields.at("isShared").As<bool>());
    EXPECT_EQ(fields.at("code").As<std::string>(), "");
    EXPECT_EQ(fields.at("xml").As<std::string>(), "");
    EXPECT_EQ(fields.at("createDate").type(), cloud::Value::Type::TIMESTAMP);
    std::vector<std::string> loads = Loads();
    // Loads accumulate over the rounds. Skipping the first seen entries leaves those of this
    // round, and exactly one is expected, with the same URL for both forms of the base.
    EXPECT_EQ(std::vector<std::string>(loads.begin() + static_cast<long>(seen), loads.end()),
              std::vector<std::string>{UrlFor(projects[0].id)});
    seen = loads.size();
    // No load message has been sent yet, so the view stays hidden and the loader stays on;
    // completion has been reported all the same.
    EXPECT_FALSE(WebViewDriver::visible());
    EXPECT_TRUE(ViewAs<SubPage_BlockCodingTemplate>()->loader->activeSelf());
    EXPECT_EQ(callbacks, std::vector<bool>{true});
  }
  // One document for each key: the second round neither reused nor duplicated the first.
  EXPECT_EQ(Projects().size(), 2u);
}

TEST_F(EditorHost, QueryValuesArePercentEncodedAndKoreanGivesKo) {
  Prepare();
  NoTutorialDue();
  Seed("p1", "blink");
  ASSERT_TRUE(engine::Localization::SetCurrentLanguage("Korean"));
  ASSERT_TRUE(OpenBlockCoding("led&pin=13"));
  ShowAndSettle();
  // The "&" and "=" inside the toolbox arrive as %26 and %3D, so "pin" does not become a parameter
  // of its own.
  EXPECT_EQ(Loads(), std::vector<std::string>{UrlFor("p1", "led%26pin%3D13", "ko")});
  // Checks the builder directly with a space, "#" and "=" in the ids: "a b#c" becomes a%20b%23c
  // and "u=1" becomes u%3D1.
  EXPECT_EQ(EditorUrls::BlockCodingUrl("http://e/", "a b#c", "u=1", "t"),
            "http://e/?lang=ko&id=a%20b%23c&ownerId=u%3D1&currentUser=u%3D1&isLearn=True&isCurriculum=True&toolbox=t");
  // The language is shared state, so English is restored for later tests.
  engine::Localization::SetCurrentLanguage("English");
}

TEST_F(EditorHost, OfTwoMatchingDocumentsTheLaterInIdOrderIsOpenedAndNothingIsWritten) {
  Prepare();
  NoTutorialDue();
  Seed("a1");
  Seed("b2");
  // This document has the same user and unit but another project key. It sorts last, so it would
  // be the one opened if the query did not filter on the key.
  Seed("c3", "other");
  ASSERT_TRUE(OpenBlockCoding());
  ShowAndSettle();
  // Still the three seeded documents: when a match exists, none is created.
  EXPECT_EQ(Projects().size(), 3u);
  EXPECT_EQ(Loads(), std::vector<std::string>{UrlFor("b2")});
  // The loop over the results overwrites its value each time, so "b2", coming after "a1", is the
  // one kept.
  EXPECT_EQ(Controller()->model->UnitProject->id, "b2");
}

TEST_F(EditorHost, AFailedQueryOrCreationShowsItsToastOpensNoEditorAndCallsNothing) {
  Prepare();
  NoTutorialDue();
  // The failure hits the query itself, so the page cannot know whether a document exists and must
  // not create one.
  cloud::Cloud::InjectFailure(cloud::CloudOperation::QUERY_GET, "curriculumProjects*", cloud::CloudError(14, "unavailable"));
  ASSERT_TRUE(OpenBlockCoding());
  ShowAndSettle();
  EXPECT_EQ(ToastText(), Text("message_popup_load_curriculum_unit_error"));
  EXPECT_TRUE(Loads().empty());
  EXPECT_TRUE(callbacks.empty());

  // With the query working again, it finds no documents and the page goes on to create one, which
  // is where the second failure is placed.
  cloud::Cloud::ClearInjections();
  cloud::Cloud::InjectFailure(cloud::CloudOperation::DOCUMENT_SET, "curriculumProjects*", cloud::CloudError(7, "denied"));
  // The same page is left and shown again, as a new refresh is what starts the next query.
  Leave();
  Show();
  Seconds(0.5);
  // The text differs from the load error, which shows that the second attempt got past the query
  // and failed at the write.
  EXPECT_EQ(ToastText(), Text("message_popup_upload_curriculum_unit_error"));
  EXPECT_TRUE(Projects().empty());
  EXPECT_TRUE(Loads().empty());
  // OnCompleted is called only from OpenEditor, which neither failure reaches.
  EXPECT_TRUE(callbacks.empty());
}

TEST_F(EditorHost, WithoutASignedInLearnerThePageShowsTheLoadErrorAndCreatesNothing) {
  // The empty user id stands for nobody being signed in. CheckProjectAtServer stops on it before
  // it sends a query.
  Prepare(std::string(EDITOR) + "/", "");
  NoTutorialDue();
  ASSERT_TRUE(OpenBlockCoding());
  ShowAndSettle();
  EXPECT_EQ(ToastText(), Text("message_popup_load_curriculum_unit_error"));
  EXPECT_TRUE(Projects().empty());
  EXPECT_TRUE(Loads().empty());
  EXPECT_TRUE(callbacks.empty());
}

TEST_F(EditorHost, PageMessagesReachTheOverlayTheUploaderAndTheSerialMonitor) {
  Prepare();
  NoTutorialDue();
  Seed("p1");
  SubPage_BlockCodingTemplate* view = OpenBlockCoding();
  ASSERT_TRUE(view);
  ShowAndSettle();
  ASSERT_EQ(Loads().size(), 1u);

  Send("onload");
  // The load message does two things: it removes the overlay and shows the view.
  EXPECT_FALSE(view->loader->activeSelf());
  EXPECT_TRUE(WebViewDriver::visible());

  Send("arduino", {{"mainFile", "blink.hex"}, {"arduinoBoardType", "arduinoUno"}});
  // The upload is asynchronous, so the test waits until the loopback server has seen the request
  // for the compiled file named in the message.
  ASSERT_TRUE(Until([&] {
    for (const auto& r : server.requests())
      if (r.method == "GET" && r.path == "/arduino/blink.hex") return true;
    return false;
  }));
  Seconds(0.5);

  // Clears the log so that the count below covers only the next two messages.
  log.Clear();
  Send("language", {{"key", "en"}});
  Send("frame");
  // The logged text ends with the name of the page's object, which tells the hosts apart.
  EXPECT_TRUE(log.Contains("no message pathSubPage_BlockCodingTemplate")) << ::testing::PrintToString(log.Texts());
  int unhandled = 0;
  // The comparison adds 1 for each matching line and 0 otherwise. Two are expected, one for
  // "language" and one for "frame".
  for (const std::string& line : log.Texts()) unhandled += line.find("no message path") != std::string::npos;
  EXPECT_EQ(unhandled, 2);

  // The screen starts in landscape so that the portrait check below proves a change made by the
  // message.
  engine::Screen::SetOrientation(engine::ScreenOrientation::LANDSCAPE_LEFT);
  Send("serial");
  EXPECT_EQ(TopPopupKey(), "POPUP_LOADING_NILO");
  Seconds(0.2);
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::PORTRAIT);
  // The view has to be hidden, or it would stay in front of the serial monitor.
  EXPECT_FALSE(WebViewDriver::visible());
  ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::PAGE_SERIAL_MONITOR) != nullptr; }));
  // The serial monitor is opened without arguments.
  EXPECT_EQ(ProbeArgs(FRAME_KEY::PAGE_SERIAL_MONITOR)->Size(), 0);
}

TEST_F(EditorHost, OnloadShowsTheViewOnlyWhileThePageIsActive) {
  Prepare();
  NoTutorialDue();
  Seed("p1");
  SubPage_BlockCodingTemplate* view = OpenBlockCoding();
  ShowAndSettle();
  // Deactivates the page directly rather than by leaving it, so the editor has been opened but its
  // load message arrives while the page is inactive.
  view->gameObject()->SetActive(false);
  Send("onload");
  // The loader is cleared even so; only showing the view depends on the page being active.
  EXPECT_FALSE(view->loader->activeSelf());
  EXPECT_FALSE(WebViewDriver::visible());
}

TEST_F(EditorHost, LeavingSavesAndHidesTheViewAndComingBackMakesNoNewLoad) {
  Prepare();
  NoTutorialDue();
  ASSERT_TRUE(OpenBlockCoding());
  ShowAndSettle();
  Send("onload");
  // Remembers the view itself, so that the checks below can tell a kept view from one created
  // again at the same URL.
  engine::web::WebView* web = WebViewDriver::current();
  ASSERT_TRUE(web);
  Leave();
  Seconds(0.1);
  // Exactly one script is expected: the save click sent on leaving.
  EXPECT_EQ(Scripts(), std::vector<std::string>{"document.getElementById('save-only').click()"});
  EXPECT_EQ(WebViewDriver::current(), web);
  // The view is hidden but still the same object, which is what makes the quick return possible.
  EXPECT_FALSE(WebViewDriver::visible());
  EXPECT_FALSE(page->gameObject()->activeSelf());

  ShowAndSettle();
  // The second refresh finds the document created in the first, builds the same URL and therefore
  // reuses the view.
  EXPECT_EQ(Loads().size(), 1u);
  EXPECT_EQ(WebViewDriver::current(), web);
  // No load message is sent this time. The view becomes visible because OpenEditor shows it
  // directly when the URL is the same.
  EXPECT_TRUE(WebViewDriver::visible());
  EXPECT_EQ(Projects().size(), 1u);
  // Completion is reported once for each visit.
  EXPECT_EQ(callbacks, (std::vector<bool>{true, true}));
}

TEST_F(EditorHost, TheFirstRefreshShowsTheTutorialOnceThenTheEditorOpens) {
  Prepare();
  // NoTutorialDue is not called here, so the missing flag makes the tutorial due.
  ASSERT_TRUE(OpenBlockCoding());
  Show();
  Seconds(0.5);
  const engine::Args* tutorial = ProbeArgs(FRAME_KEY::POPUP_CURRICULUM_UNIT_TUTORIAL);
  ASSERT_TRUE(tutorial);
  EXPECT_EQ(tutorial->GetEnum<KIVO::Enum::CURRICULUM_TEMPLATE_TUTORIAL>(0),
            KIVO::Enum::CURRICULUM_TEMPLATE_TUTORIAL::BLOCK_CODING);
  // The flag is already stored while the tutorial is still open.
  EXPECT_EQ(engine::Prefs::GetString(Model_BlockCodingTemplate::TUTORIAL_KEY, ""), "true");
  // The first refresh ends with the tutorial, so there is no document, load or completion yet.
  EXPECT_TRUE(Projects().empty());
  EXPECT_TRUE(Loads().empty());
  EXPECT_TRUE(callbacks.empty());

  // Closing with false does not request a refresh, so the second refresh comes from the Show that
  // follows.
  Manager().CloseFrame(false);
  Show();
  Seconds(0.5);
  EXPECT_EQ(Loads().size(), 1u);
  EXPECT_EQ(callbacks, std::vector<bool>{true});
}

TEST_F(EditorHost, APageLeftBeforeTheQueryEndsOpensNothingAndCallsNothing) {
  Prepare();
  NoTutorialDue();
  // Holds the query result back for 30 frames, which leaves time to leave the page while the query
  // is pending.
  cloud::Cloud::InjectDelayFrames(cloud::CloudOperation::QUERY_GET, 30);
  ASSERT_TRUE(OpenBlockCoding());
  Show();
  Seconds(0.05);
  Leave();
  // Runs on well past the delay, so the query has ended and OpenEditor has had its chance to act
  // on the inactive page.
  Seconds(1);
  // Leaving does not cancel the query, and a document may still be created afterwards. The test
  // therefore checks only that no editor was loaded and no completion was reported.
  EXPECT_TRUE(Loads().empty());
  EXPECT_TRUE(callbacks.empty());
}

TEST_F(EditorHost, APageDestroyedBeforeTheQueryEndsLeavesNothingBehind) {
  Prepare();
  NoTutorialDue();
  cloud::Cloud::InjectDelayFrames(cloud::CloudOperation::QUERY_GET, 30);
  ASSERT_TRUE(OpenBlockCoding());
  Show();
  Seconds(0.05);
  // Destroys the controller during the await. The test of self after it has to end the coroutine
  // before the model is used.
  engine::Object::Destroy(page->gameObject());
  Seconds(1);
  EXPECT_TRUE(Loads().empty());
  // Unlike a page that was only left, a destroyed one stops before the creation step, so the store
  // stays empty.
  EXPECT_TRUE(Projects().empty());
}

// Adds a way to open the Arduino editor. It has no screen key, so it is loaded by its template
// path and placed under the canvas by hand.
class ArduinoEditorPage : public EditorHost {
 protected:
  Page_ArduinoEditor* OpenEditor() {
    Prepare();
    engine::Task<std::shared_ptr<engine::Template>> load =
        KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::Template>("Prefabs/Curriculum/Page_ArduinoEditor", true);
    // The load's result is read only after it completes; a missing template makes the helper
    // return null, which the tests check with ASSERT_TRUE.
    Until([&] { return load.IsCompleted(); });
    EXPECT_TRUE(load.Result());
    if (!load.Result()) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*load.Result(), engine::GameObject::Find("MainCanvas")->transform());
    auto* view = copy->GetComponent<Page_ArduinoEditor>();
    // Initializes the frame before OnOpen, since the message and back callbacks are set up during
    // initialization.
    Manager().InitializeFrame(view);
    CustomProject project;
    // The space in the id shows the encoding in the expected URL, where it becomes %20.
    project.id = "proj 7";
    project.uid = "learner1";
    view->OnOpen({project});
    Seconds(0.05);
    editor = engine::Ref<Page_ArduinoEditor>(view);
    return view;
  }
  int closes = 0;
  engine::Ref<Page_ArduinoEditor> editor;
};

TEST_F(ArduinoEditorPage, LoadsItsUrlAndItsOwnCloseIsRefusedAndDestroysTheView) {
  Page_ArduinoEditor* view = OpenEditor();
  ASSERT_TRUE(view);
  EXPECT_EQ(Loads(), std::vector<std::string>{std::string(EDITOR) + "/?projectId=proj%207&userId=learner1&lang=en-US"});
  // Unlike the block-coding page, this one shows its view at once, without waiting for a load
  // message.
  EXPECT_TRUE(WebViewDriver::visible());
  auto* controller = view->GetComponent<Controller_ArduinoEditor>();
  // The project's uid and the signed-in user are both "learner1".
  EXPECT_TRUE(controller->IsMyProject());
  // False means the view's own close was refused; the handler destroys the view instead, as the
  // check below shows.
  EXPECT_FALSE(WebViewDriver::RequestClose());
  Seconds(0.05);
  EXPECT_TRUE(KIVO::WebViewManager::Instance()->IsWebViewNull());
  // A refresh opens it again.
  view->OnRefresh();
  Seconds(0.05);
  // A second load proves that the refresh found no view and opened a new one.
  EXPECT_EQ(Loads().size(), 2u);
}

TEST_F(ArduinoEditorPage, CloseMessageAndBackCloseTheFrameWithRefreshAndDestructionDestroysTheView) {
  Page_ArduinoEditor* view = OpenEditor();
  ASSERT_TRUE(view);
  // The editor stands on top of a probe page that records its refresh.
  Manager().OpenPopupAsync(FRAME_KEY::POPUP_CURRICULUM_UNIT_TUTORIAL, {}).Forget();
  Seconds(0.2);
  ASSERT_EQ(TopPopupKey(), "POPUP_CURRICULUM_UNIT_TUTORIAL");
  // The page's message reaches the same OnClickBack as the button. It closes the frame on top,
  // here the popup, so an empty popup list shows that the call was made.
  Send("close");
  EXPECT_TRUE(PopupKeys().empty());
  Manager().OpenPopupAsync(FRAME_KEY::POPUP_CURRICULUM_UNIT_TUTORIAL, {}).Forget();
  Seconds(0.2);
  // Opens the popup again and repeats the check through the back button.
  view->button_back->onClick.Invoke();
  EXPECT_TRUE(PopupKeys().empty());
  log.Clear();
  Send("onload");
  // This controller sets no load callback, so the message is logged as one without a path and
  // changes nothing.
  EXPECT_TRUE(log.Contains("no message pathPage_ArduinoEditor"));
  // Closing frames has left the view alone; it goes only when the editor's object is destroyed
  // below.
  EXPECT_FALSE(KIVO::WebViewManager::Instance()->IsWebViewNull());
  engine::Object::Destroy(view->gameObject());
  Seconds(0.05);
  EXPECT_TRUE(KIVO::WebViewManager::Instance()->IsWebViewNull());
}

}  // namespace
}  // namespace Curriculum
