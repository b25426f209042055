// The done pages from their shipped templates against the course test server and the headless web
// view. The mission done page sits above probes of the coding mission and coding simulation pages with
// the simulation page's web view alive; the C lesson done page above probes of the chapter and lesson
// pages. Popups and toasts the pages open are probes too.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/network/AppConfig.h"
#include "app/network/NetworkManager.h"
#include "app/network/UrlList.h"
#include "app/network/api/KivoApiRequest.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/screens/testing/ScreenFixture.h"
#include "app/user/UserManager.h"
#include "app/util/UtilMethod.h"
#include "app/webview/WebViewManager.h"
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
#include "course/editor/done/ClanguageAds.h"
#include "course/testing/CourseTestServer.h"
#include "platform/cloud/Analytics.h"
#include "platform/core/device/Screen.h"
#include "platform/ui/driver/UiDriver.h"
#include "platform/web/WebViewDriver.h"

namespace LearningCourse {
namespace {

using engine::web::WebViewDriver;
using KIVO::FRAME_KEY;
using KIVO::testing::OpenedProbe;
using KIVO::testing::ProbeArgs;
using LearningCourse::testing::CourseTestServer;

// The default arguments {7, 3, false} of OpenMissionDone lead to this path: 3 is the practice and
// 7 the mission. The user id travels in the query, which the tests check apart from the path.
const std::string COMPLETE_7 = "/user/practices/3/arduino-basic-missions/7/complete";
// The 5 is the lesson id that OpenLessonDone passes, so both have to change together.
const std::string LESSON_5 = "/user/c-problems/lessons/5/progress";

// Shared fixture of both done pages. A test opens the done page above probes, presses a button and
// then looks at the server's requests, the current page, the toasts, the probes' journal and the
// analytics events. Requests add up within a test, so tests with several passes wait for a running
// total, not for a count that starts again at zero.
class DonePages : public KIVO::testing::ScreenWorld {
 protected:
  // The probes stand in for the screens around the done pages, and the names given here reappear
  // in the journal: "Simulation" yields the "Simulation.OnRefresh" that Count looks for. The done
  // pages are not in the list, since their shipped templates are under test. The server has to be
  // running before its base URL goes into Urls, and the user is signed in before Start.
  void SetUp() override {
    ScreenWorld::SetUp();
    for (auto [key, name] : {std::pair{FRAME_KEY::PAGE_CODING_MISSION, "Mission"}, {FRAME_KEY::PAGE_CODING_SIMULATION, "Simulation"},
                             {FRAME_KEY::PAGE_CHAPTER_DETAIL, "Chapter"}, {FRAME_KEY::PAGE_CODING_LESSON_PT, "Lesson"},
                             {FRAME_KEY::PAGE_APP_TITLE, "Title"}, {FRAME_KEY::PAGE_SERIAL_MONITOR, "SerialMonitor"},
                             {FRAME_KEY::POPUP_TWO_BTN_DEFAULT, "SignInPopup"}, {FRAME_KEY::POPUP_TOAST, "Toast"}})
      templates->Add(key, {.name = name});
    ASSERT_TRUE(server.Start());
    auto urls = std::make_shared<KIVO::UrlList>();
    urls->devKivoApiUrl = server.baseUrl();
    KIVO::NetworkManager::Instance()->Urls = urls;
    SignIn("u1");
    Start();
  }
  // Replaces user and token together, so a test can call it again to change the user midway. A
  // member gets the test server's token; a guest is marked by the ANONYMOUS provider and carries
  // the token "anonymous".
  static void SignIn(const std::string& uid, bool guest = false) {
    Data::User::User user;
    user.uid = uid;
    if (guest) user.authProvider = KIVO::Enum::AUTH_PROVIDER::ANONYMOUS;
    KIVO::UserManager::Instance()->SetCurrentUser(user);
    KIVO::UserManager::Instance()->UserToken = guest ? "anonymous" : CourseTestServer::TOKEN;
  }
  // Returns void because ASSERT_TRUE requires it; a failure ends this helper, not the calling
  // test. The page opens asynchronously, so without the wait the next page could be opened before
  // this one is in place.
  static void OpenProbe(FRAME_KEY key) {
    Manager().OpenPageAsync(key, {}).Forget();
    ASSERT_TRUE(Until([key] { return OpenedProbe(key) != nullptr; }));
  }
  // The mission road: the mission page, the simulation page with its hidden editor, then the done page.
  Controller_LearningCourseDone* OpenMissionDone(engine::Args args = {7, 3, false}) {
    // The order builds the stack the tests rely on: Back has to end on the simulation page, Done
    // one page further down on the mission page.
    OpenProbe(FRAME_KEY::PAGE_CODING_MISSION);
    OpenProbe(FRAME_KEY::PAGE_CODING_SIMULATION);
    // The handler records the messages that still reach the simulation page's side. The save test
    // expects this list to stay empty, because by then the done page receives them.
    KIVO::WebViewManager::Instance()->OpenWebView("http://127.0.0.1:8081/?isStep=true", nullptr,
                                                  [this](engine::web::WebView*, const engine::web::Message& m) {
                                                    simulationMessages.push_back(m.Path);
                                                  });
    KIVO::WebViewManager::Instance()->HideWebView();
    Manager().OpenPageAsync(FRAME_KEY::PAGE_LEARNING_COURSE_DONE, std::move(args)).Forget();
    // The outcome of the wait is not asserted here. If the page did not open, Current returns null
    // and the caller's ASSERT_TRUE(done) stops the test.
    Until([] { return Current<Controller_LearningCourseDone>() != nullptr; });
    Seconds(0.1);
    return Current<Controller_LearningCourseDone>();
  }
  // Unlike the mission road this opens no web view; a test that wants to see one destroyed opens
  // it itself. The phone and the tablet template carry the same controller type, so the wait is
  // the same for either key.
  Controller_LearningCourseDonePt* OpenLessonDone(FRAME_KEY key = FRAME_KEY::PAGE_LEARNING_COURSE_DONE_PT) {
    OpenProbe(FRAME_KEY::PAGE_CHAPTER_DETAIL);
    OpenProbe(FRAME_KEY::PAGE_CODING_LESSON_PT);
    Manager().OpenPageAsync(key, {5, std::string("Pointers")}).Forget();
    Until([] { return Current<Controller_LearningCourseDonePt>() != nullptr; });
    Seconds(0.1);
    return Current<Controller_LearningCourseDonePt>();
  }
  // Gives null without a page and also when the current page has a different controller. That
  // makes it usable as a wait condition while the new page is still on its way.
  template <class C>
  static C* Current() {
    KIVO::Frame* page = Manager().CurrentPage();
    return page ? page->GetComponent<C>() : nullptr;
  }
  // Empty when the manager has no key for the current page. Comparing names instead of pointers
  // lets a failed check print which page was found.
  static std::string CurrentKey() {
    auto key = Manager().KeyOf(Manager().CurrentPage());
    return key ? std::string(KIVO::ToString(*key)) : std::string();
  }
  // Leaves out the GET requests of the screens, so that the size counts attempts to record
  // progress. The order of arrival is kept, and back() is the newest attempt.
  std::vector<engine::testing::ReceivedRequest> Posts() const {
    std::vector<engine::testing::ReceivedRequest> posts;
    for (auto& request : server.Requests())
      if (request.method == "POST") posts.push_back(request);
    return posts;
  }
  // Presses and runs frames until the request has been answered and the page has handled the reply
  // (the server sees the request before the reply reaches the page).
  template <class C>
  void PressAndSettle(C* done, DesignSystem::CustomButton* button, size_t posts = 1) {
    // A reply can close and destroy the page, so it is watched through a Ref. Once the page is
    // gone the Ref is empty, and the wait ends without touching the old pointer.
    engine::Ref<C> page(done);
    button->Press();
    // posts is the total since the test began, not the number of new requests: after two earlier
    // ones the caller passes 3. The count keeps the wait from ending before this press has reached
    // the server.
    Until([&] { return Posts().size() >= posts && (!page || !page->isRequesting()); });
    Seconds(0.3);
  }
  // The top toast's text and code, or "" and none.
  static std::pair<std::string, std::optional<KIVO::TOAST_CODE>> Toast() {
    // The probe keeps the arguments the toast was opened with: the text at 0, the code at 1.
    // Because the newest toast is read, loops close the old one between cases; otherwise it could
    // pass for the toast of the next case.
    std::vector<KIVO::Frame*> toasts = Manager().ToastStack();
    if (toasts.empty()) return {"", std::nullopt};
    auto* probe = toasts.back()->GetComponent<KIVO::testing::ProbeScreenController>();
    return {probe->lastArgs.Get<std::string>(0).value_or(""), probe->lastArgs.GetEnum<KIVO::TOAST_CODE>(1)};
  }
  // Expected texts go through the app's own lookup, so the checks do not depend on the language
  // the test runs in.
  static std::string Text(const char* key) { return KIVO::UtilMethod::GetLocalizedText(key); }
  // One parameter list per event, in the order of sending. The tests with refused requests expect
  // an empty result, since the event belongs to a recorded completion.
  static std::vector<std::vector<engine::cloud::Parameter>> DoneEvents() {
    std::vector<std::vector<engine::cloud::Parameter>> found;
    for (const auto& event : engine::cloud::Analytics::events())
      if (event.name == "viewed_learningDone") found.push_back(event.parameters);
    return found;
  }
  // The whole entry has to match. The journal can already hold the same entry, so the tests take
  // the count before the action and expect one more afterwards.
  static size_t Count(const std::string& entry) {
    return static_cast<size_t>(std::count(KIVO::testing::Journal().begin(), KIVO::testing::Journal().end(), entry));
  }

  CourseTestServer server;
  std::vector<std::string> simulationMessages;
};

// ---- the mission done page ----

TEST_F(DonePages, AGuestsSaveOrDoneOpensOnlyTheSignInPopup) {
  SignIn("anonymous", true);
  Controller_LearningCourseDone* done = OpenMissionDone();
  ASSERT_TRUE(done);
  // Counts requests of every method, not just POSTs, so a read sent on behalf of the guest would
  // show up too.
  const size_t requests = server.Requests().size();
  for (DesignSystem::CustomButton* button :
       {done->page_LearningCourseDone()->btn_save.Get(), done->page_LearningCourseDone()->btn_done.Get()}) {
    button->Press();
    ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::POPUP_TWO_BTN_DEFAULT) != nullptr; }));
    // The popup's arguments by position: 0 to 3 are the texts, 4 and 5 the actions of the cancel
    // and sign-in buttons, 6 the mascot picture.
    const engine::Args& args = *ProbeArgs(FRAME_KEY::POPUP_TWO_BTN_DEFAULT);
    EXPECT_EQ(args.Get<std::string>(0), Text("message_signInNeed"));
    EXPECT_EQ(args.Get<std::string>(1), Text("message_signInRecommend"));
    EXPECT_EQ(args.Get<std::string>(2), Text("button_cancel"));
    EXPECT_EQ(args.Get<std::string>(3), Text("text_GoToSignIn"));
    EXPECT_EQ(args.GetEnum<KIVO::Enum::POPUP_NILOTEK_IMAGE_TYPE>(6), KIVO::Enum::POPUP_NILOTEK_IMAGE_TYPE::SUPRISED_TEK);
    args.Get<engine::Box::Action>(4).value()();  // cancel closes the popup
    Seconds(0.5);
    EXPECT_TRUE(PopupKeys().empty());
  }
  EXPECT_EQ(server.Requests().size(), requests);
  // Save would have run a script in the hidden editor, so an empty list shows that the guest was
  // stopped before that.
  EXPECT_TRUE(WebViewDriver::scripts().empty());
  done->page_LearningCourseDone()->btn_done->Press();
  ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::POPUP_TWO_BTN_DEFAULT) != nullptr; }));
  // Action 5 is the sign-in button, which has to lead to the title page, opened without arguments.
  ProbeArgs(FRAME_KEY::POPUP_TWO_BTN_DEFAULT)->Get<engine::Box::Action>(5).value()();
  ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_APP_TITLE) != nullptr; }));
  EXPECT_EQ(ProbeArgs(FRAME_KEY::PAGE_APP_TITLE)->Size(), 0);
}

TEST_F(DonePages, DoneWith201RecordsTheMissionAndReturnsToTheMissionPage) {
  // The third argument changes the logged course, not the request: false logs learningCourseId 1,
  // true logs 3, both with lessonId 7. The two passes share one server, so the second waits for a
  // total of 2 posts.
  for (bool exploring : {false, true}) {
    SCOPED_TRACE(exploring);
    Controller_LearningCourseDone* done = OpenMissionDone({7, 3, exploring});
    ASSERT_TRUE(done);
    PressAndSettle(done, done->page_LearningCourseDone()->btn_done.Get(), exploring ? 2 : 1);
    EXPECT_EQ(Posts().back().path, COMPLETE_7);
    EXPECT_EQ(Posts().back().query, "userId=u1");
    EXPECT_EQ(CurrentKey(), "PAGE_CODING_MISSION");
    EXPECT_TRUE(KIVO::WebViewManager::Instance()->IsWebViewNull());
    // The mission probe is what Done leaves behind. Closing it lets the second pass build its
    // stack anew instead of finding the probe of the first.
    Manager().CloseFrame(false);
    Seconds(0.5);
  }
  EXPECT_EQ(DoneEvents(), (std::vector<std::vector<engine::cloud::Parameter>>{
                              {{"learningCourseId", 1}, {"lessonId", 7}}, {{"learningCourseId", 3}, {"lessonId", 7}}}));
  EXPECT_TRUE(server.IsMissionComplete(7));
}

TEST_F(DonePages, ACompletedMissionReadsAsCompleteAfterwards) {
  // Mission 1112 of practice 111 is read back below as the second mission (index 1) of the first
  // practice in chapter 11. This checks the effect on a later read, not just that a request went
  // out.
  Controller_LearningCourseDone* done = OpenMissionDone({1112, 111, false});
  ASSERT_TRUE(done);
  PressAndSettle(done, done->page_LearningCourseDone()->btn_done.Get());
  KIVO::KivoApiRequest request;
  request.SetToken(CourseTestServer::TOKEN);
  engine::Task<KIVO::KivoApiRequest::Json> reading = request.GetAsync("/user/chapters/11/practices");
  // Until runs frames while the request is under way; Result is taken after the task has
  // completed.
  ASSERT_TRUE(Until([&] { return reading.IsCompleted(); }));
  const auto reply = reading.Result();
  EXPECT_EQ(reply["data"]["practices"][0]["missions"][1]["user"]["complete"], true) << reply.dump();
}

TEST_F(DonePages, AnEscapedUidAndARefusedCompletionKeepThePage) {
  // A raw "&" would end the parameter and leave userId=a, a different user. Escaped, the id has to
  // arrive as a%26b.
  SignIn("a&b");
  Controller_LearningCourseDone* done = OpenMissionDone();
  ASSERT_TRUE(done);
  struct Case {
    int status;
    bool toast;
    const char* log;
  };
  // The three refusals differ in what they show: 401 gives a toast and a log line, 404 a log line
  // alone, and 500 neither is expected to toast nor has its log checked. The same page instance
  // goes through the three cases, so each pass also proves that Done can be pressed again after a
  // refusal.
  for (const Case& c : {Case{401, true, "인증되지 않은 유저입니다"}, Case{404, false, "코딩 학습을 찾을 수 없습니다"}, Case{500, false, nullptr}}) {
    SCOPED_TRACE(c.status);
    server.SetBody("POST", COMPLETE_7, R"({"success":false})", c.status);
    Manager().CloseToast();
    PressAndSettle(done, done->page_LearningCourseDone()->btn_done.Get(), Posts().size() + 1);
    EXPECT_EQ(Posts().back().query, "userId=a%26b");
    EXPECT_EQ(CurrentKey(), "PAGE_LEARNING_COURSE_DONE");
    EXPECT_EQ(Toast().first, c.toast ? Text("text_check_logged") : "");
    if (c.toast) {
      EXPECT_EQ(Toast().second, KIVO::TOAST_CODE::WARNING);
    }
    if (c.log) {
      EXPECT_TRUE(log.Contains(c.log));
    }
  }
  // Staying on the page also means that the hidden editor is kept, as Back and Save still need it.
  EXPECT_FALSE(KIVO::WebViewManager::Instance()->IsWebViewNull());
  EXPECT_TRUE(DoneEvents().empty());
}

TEST_F(DonePages, ACompletionWithoutAReplyKeepsTheMissionDonePageSilently) {
  Controller_LearningCourseDone* done = OpenMissionDone();
  ASSERT_TRUE(done);
  // With the connection dropped there is no HTTP status at all. This page then stays open without
  // a toast, whereas the C lesson done page shows one and leaves.
  server.server().DropConnection("POST", CourseTestServer::MISSION_COMPLETE);
  PressAndSettle(done, done->page_LearningCourseDone()->btn_done.Get());
  Seconds(0.5);
  EXPECT_EQ(CurrentKey(), "PAGE_LEARNING_COURSE_DONE");
  EXPECT_TRUE(Manager().ToastStack().empty());
}

TEST_F(DonePages, ASecondDonePressWhileTheRequestRunsSendsNothingAndTwoScreensClose) {
  Controller_LearningCourseDone* done = OpenMissionDone();
  ASSERT_TRUE(done);
  // Holding the reply keeps the request running for as long as the test needs. Waiting for
  // heldCount 1 makes sure that the second Done and the Save fall between the request and its
  // reply.
  server.server().Hold("POST", CourseTestServer::MISSION_COMPLETE);
  done->page_LearningCourseDone()->btn_done->Press();
  ASSERT_TRUE(Until([&] { return server.server().heldCount() == 1; }));
  done->page_LearningCourseDone()->btn_done->Press();
  done->page_LearningCourseDone()->btn_save->Press();
  EXPECT_TRUE(done->isRequesting());
  server.server().Release("POST", CourseTestServer::MISSION_COMPLETE);
  // The released reply arrives on the real clock: wait for the page to handle it, then a second more.
  Until([] { return CurrentKey() == "PAGE_CODING_MISSION"; });
  Seconds(1);
  EXPECT_EQ(Posts().size(), 1u);
  EXPECT_TRUE(WebViewDriver::scripts().empty());
  EXPECT_EQ(CurrentKey(), "PAGE_CODING_MISSION");
  // With the mission page current, an empty stack means that nothing is left beneath it: the done
  // and simulation pages closed, and the ignored presses did not close a third page.
  EXPECT_EQ(Manager().PageStack().size(), 0u);
}

TEST_F(DonePages, SaveClicksTheEditorsButtonAndTheLectureAnswerToasts) {
  Controller_LearningCourseDone* done = OpenMissionDone();
  ASSERT_TRUE(done);
  Page_LearningCourseDone* page = done->page_LearningCourseDone();
  page->btn_save->Press();
  Seconds(0.1);
  ASSERT_EQ(WebViewDriver::scripts().size(), 1u);
  EXPECT_EQ(WebViewDriver::scripts()[0].script, "document.getElementById(\"complete-button\").click();");
  // The editor reports the result of the save in a "lecture" message, with complete as text and
  // not as a boolean. After "false" the button stays usable for another try; after "true" it is
  // disabled.
  WebViewDriver::SendMessage("lecture", {{"complete", "false"}});
  Seconds(0.05);
  EXPECT_EQ(Toast(), std::make_pair(Text("text_save_to_my_project_error"), std::optional(KIVO::TOAST_CODE::ERROR)));
  EXPECT_TRUE(page->btn_save->interactable());
  WebViewDriver::SendMessage("lecture", {{"complete", "true"}});
  Seconds(0.05);
  EXPECT_EQ(Toast(), std::make_pair(Text("text_save_to_my_project_done"), std::optional(KIVO::TOAST_CODE::SUCCESS)));
  EXPECT_FALSE(page->btn_save->interactable());
  // A path this page does not handle ends in its log. It must not fall through to the simulation
  // page's handler either, which the empty list below confirms.
  WebViewDriver::SendMessage("language", {{"key", "en"}});
  Seconds(0.05);
  EXPECT_TRUE(log.Contains("no message pathPage_LearningCourseDone"));
  EXPECT_TRUE(simulationMessages.empty()) << "the done page's handler has the messages";
}

TEST_F(DonePages, CloseFromTheEditorDropsTheSerialMonitorAndClosesWithRefresh) {
  Controller_LearningCourseDone* done = OpenMissionDone();
  ASSERT_TRUE(done);
  done->page_LearningCourseDone()->btn_save->Press();
  // A serial monitor still loaded, as a popup over the done page.
  Manager().OpenPopupAsync(FRAME_KEY::PAGE_SERIAL_MONITOR, {}).Forget();
  ASSERT_TRUE(Until([] { return Manager().FirstInstanceOf(FRAME_KEY::PAGE_SERIAL_MONITOR) != nullptr; }));
  const size_t refreshes = Count("Simulation.OnRefresh");
  WebViewDriver::SendMessage("close", {});
  ASSERT_TRUE(Until([] { return CurrentKey() == "PAGE_CODING_SIMULATION"; }));
  // The monitor was opened above the done page, so it has to be removed along with it, or it would
  // cover the simulation page.
  EXPECT_EQ(Manager().FirstInstanceOf(FRAME_KEY::PAGE_SERIAL_MONITOR), nullptr);
  EXPECT_EQ(Count("Simulation.OnRefresh"), refreshes + 1);
}

TEST_F(DonePages, BackShowsTheEditorAndRefreshesTheSimulationPage) {
  Controller_LearningCourseDone* done = OpenMissionDone();
  ASSERT_TRUE(done);
  const size_t refreshes = Count("Simulation.OnRefresh");
  done->page_LearningCourseDone()->btn_back->Press();
  ASSERT_TRUE(Until([] { return CurrentKey() == "PAGE_CODING_SIMULATION"; }));
  EXPECT_TRUE(WebViewDriver::visible());
  EXPECT_EQ(Count("Simulation.OnRefresh"), refreshes + 1);
  // Still one load in total: Back makes the hidden view visible again and does not load the editor
  // a second time.
  EXPECT_EQ(WebViewDriver::loads().size(), 1u);
}

// ---- the C lesson done page ----

TEST_F(DonePages, TheLessonDonePageShowsTekTheTitleAndNoSaveAndSizesItsButtonsFrom7Inches) {
  // At 100 dpi the diagonal in pixels divided by 100 gives inches. 432 x 576 has a diagonal of
  // 720, so 7.2 inches and a tablet; 390 x 520 has 650, so 6.5 inches, below the limit of 7.
  engine::Screen::SetDpi(100);
  struct Case {
    int width, height;  // 3:4 of the diagonal at 100 dpi
    bool tablet;
    FRAME_KEY key;
  };
  for (const Case& c : {Case{432, 576, true, FRAME_KEY::PAGE_CLANG_LESSON_DONE}, Case{390, 520, false, FRAME_KEY::PAGE_LEARNING_COURSE_DONE_PT}}) {
    SCOPED_TRACE(c.width);
    engine::Screen::SetResolution(c.width, c.height);
    Controller_LearningCourseDonePt* done = OpenLessonDone(c.key);
    ASSERT_TRUE(done);
    Page_LearningCourseDonePt* page = done->page_LearningCourseDonePt();
    EXPECT_EQ(done->lessonId, 5);
    EXPECT_EQ(done->lessonTitle, "Pointers");
    EXPECT_TRUE(page->gmo_tek->activeSelf());
    EXPECT_FALSE(page->gmo_nilo->activeSelf());
    EXPECT_EQ(page->txt_title->text, Text("text_lesson_complete"));
    EXPECT_FALSE(page->btn_save->gameObject()->activeSelf());
    const engine::Vector2 size = page->rtr_done->sizeDelta;
    // The result of the comparison is itself compared with c.tablet, so the phone case requires
    // that the button does not have the tablet size.
    EXPECT_EQ(size.x == 1272 && size.y == 132, c.tablet) << size.x << " x " << size.y;
    EXPECT_EQ(page->rtr_save->sizeDelta.x == 1272, c.tablet);
    Manager().CloseAllFrames();
    Seconds(0.5);
  }
  // Two different ids show that the ads read the current config and that neither takes the id of
  // the other.
  auto config = std::make_shared<KIVO::AppConfig>();
  config->clanguageContinueAdId = "unit-continue";
  config->clanguageSeeAnswerAdId = "unit-see-answer";
  KIVO::AppConfig::SetCurrent(config);
  EXPECT_EQ(ClanguageContinueAd().GetAdId(), "unit-continue");
  EXPECT_EQ(ClanguageSeeAnswerAd().GetAdId(), "unit-see-answer");
}

TEST_F(DonePages, LessonDoneWith201PostsTheProgressAndLeavesTheLesson) {
  Controller_LearningCourseDonePt* done = OpenLessonDone();
  ASSERT_TRUE(done);
  // OpenLessonDone leaves no web view, so one is opened here; otherwise the IsWebViewNull check
  // below would pass without anything having been destroyed.
  KIVO::WebViewManager::Instance()->OpenWebView("http://127.0.0.1:8081/c", nullptr, nullptr);
  PressAndSettle(done, done->page_LearningCourseDonePt()->btn_done.Get());
  ASSERT_EQ(Posts().size(), 1u);
  EXPECT_EQ(Posts()[0].path, LESSON_5);
  EXPECT_EQ(nlohmann::json::parse(Posts()[0].body), nlohmann::json({{"complete", true}}));
  // C lessons are logged under learningCourseId 2, next to the 1 and 3 of the mission done page.
  EXPECT_EQ(DoneEvents(), (std::vector<std::vector<engine::cloud::Parameter>>{{{"learningCourseId", 2}, {"lessonId", 5}}}));
  EXPECT_TRUE(KIVO::WebViewManager::Instance()->IsWebViewNull());
  EXPECT_EQ(CurrentKey(), "PAGE_CHAPTER_DETAIL");
  EXPECT_TRUE(server.IsLessonComplete(5));
}

TEST_F(DonePages, LessonDoneStaysOn400401And404WithAToastAndTheBackKeyLeaves) {
  struct Case {
    int status;
    const char* text;
    KIVO::TOAST_CODE code;
    const char* log;
  };
  // 400 and 404 share the toast and differ in the log line, which is why both are checked. 401 has
  // its own text and the code WARNING.
  for (const Case& c : {Case{400, "message_load_failed", KIVO::TOAST_CODE::ERROR, "잘못된 요청입니다"},
                        Case{401, "text_check_logged", KIVO::TOAST_CODE::WARNING, "인증되지 않은 유저입니다"},
                        Case{404, "message_load_failed", KIVO::TOAST_CODE::ERROR, "레슨을 찾을 수 없습니다"}}) {
    SCOPED_TRACE(c.status);
    server.SetBody("POST", LESSON_5, R"({"success":false})", c.status);
    // The back key closes the page at the end of a case, so the next case needs a new one.
    Controller_LearningCourseDonePt* done = OpenLessonDone();
    ASSERT_TRUE(done);
    PressAndSettle(done, done->page_LearningCourseDonePt()->btn_done.Get(), Posts().size() + 1);
    EXPECT_EQ(CurrentKey(), "PAGE_LEARNING_COURSE_DONE_PT");
    EXPECT_EQ(Toast(), std::make_pair(Text(c.text), std::optional(c.code)));
    EXPECT_TRUE(log.Contains(c.log));
    // One back key closes two pages: the chapter page has to be current afterwards, not the lesson
    // page that lies between.
    engine::ui::Back();
    Seconds(0.5);
    EXPECT_EQ(CurrentKey(), "PAGE_CHAPTER_DETAIL");
    Manager().CloseAllFrames();
    Manager().CloseToast();
    Seconds(0.5);
  }
  EXPECT_TRUE(DoneEvents().empty());
}

TEST_F(DonePages, LessonDoneLeavesWithAToastOn500AndWithoutAReply) {
  // An error status and a missing reply have to end alike: the toast appears, and the page still
  // leaves, unlike after 400, 401 and 404.
  for (bool dropped : {false, true}) {
    SCOPED_TRACE(dropped);
    if (dropped) server.server().DropConnection("POST", CourseTestServer::LESSON_PROGRESS);
    else server.SetBody("POST", LESSON_5, R"({"success":false})", 500);
    Controller_LearningCourseDonePt* done = OpenLessonDone();
    ASSERT_TRUE(done);
    PressAndSettle(done, done->page_LearningCourseDonePt()->btn_done.Get(), Posts().size() + 1);
    Seconds(0.3);
    EXPECT_EQ(CurrentKey(), "PAGE_CHAPTER_DETAIL");
    EXPECT_EQ(Toast(), std::make_pair(Text("message_load_failed"), std::optional(KIVO::TOAST_CODE::ERROR)));
    Manager().CloseAllFrames();
    Manager().CloseToast();
    Seconds(0.5);
  }
  EXPECT_TRUE(DoneEvents().empty());
}

TEST_F(DonePages, AGuestLeavesTheLessonWithoutARequestAndADoublePressPostsOnce) {
  SignIn("anonymous", true);
  Controller_LearningCourseDonePt* done = OpenLessonDone();
  ASSERT_TRUE(done);
  done->page_LearningCourseDonePt()->btn_done->Press();
  Seconds(0.5);
  EXPECT_TRUE(Posts().empty());
  EXPECT_EQ(CurrentKey(), "PAGE_CHAPTER_DETAIL");
  Manager().CloseAllFrames();
  Seconds(0.5);

  // The second half starts from an empty stack with a new page, whose request and leave flags are
  // false again.
  SignIn("u1");
  done = OpenLessonDone();
  ASSERT_TRUE(done);
  server.server().Hold("POST", CourseTestServer::LESSON_PROGRESS);
  done->page_LearningCourseDonePt()->btn_done->Press();
  // The second press has to come after the first request has arrived and before its reply, so the
  // test waits until the server holds the request.
  ASSERT_TRUE(Until([&] { return server.server().heldCount() == 1; }));
  done->page_LearningCourseDonePt()->btn_done->Press();
  server.server().Release("POST", CourseTestServer::LESSON_PROGRESS);
  Until([] { return CurrentKey() == "PAGE_CHAPTER_DETAIL"; });
  Seconds(1);
  EXPECT_EQ(Posts().size(), 1u);
  EXPECT_EQ(CurrentKey(), "PAGE_CHAPTER_DETAIL");
}

}  // namespace
}  // namespace LearningCourse
