// The C lesson page from its shipped template, opened behind the Nilo overlay above a probe of the
// chapter page, against the course test server and the headless web view: the lesson URL and cookie,
// phone and tablet, the "ceditor" messages, a lesson index outside the list, the serial guard with a
// failed serial-monitor load, and the way back from the serial monitor, the title page and the done page.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/network/NetworkManager.h"
#include "app/network/UrlList.h"
#include "app/popups/loading/LoadingPopups.h"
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
#include "platform/cloud/Analytics.h"
#include "platform/core/device/Application.h"
#include "platform/core/device/Screen.h"
#include "platform/device/i18n/Localization.h"
#include "platform/web/WebCookies.h"
#include "platform/web/WebViewDriver.h"

namespace LearningCourse {
namespace {

using engine::web::WebCookies;
using engine::web::WebViewDriver;
using KIVO::FRAME_KEY;
using KIVO::testing::OpenedProbe;
using KIVO::testing::ProbeArgs;
using LearningCourse::testing::CourseTestServer;
using ORIENTATION = engine::ScreenOrientation;

// Has no trailing slash, while SetUp puts one on the URL list's copy, so the expected URLs also
// check that base and path are joined with a single "/".
constexpr const char* CEDITOR = "https://ceditor.kivo.invalid";
// The request the page must make for chapter 31 of course 3, Model_CodingLessonPt::COURSE_ID.
// Replies set by the tests are keyed on this path.
const std::string LESSONS_31 = "/user/courses/3/chapters/31/lessons";
// 1920 × 1080 pixels: about 6 in at 367 dpi, 10 in at 220 dpi.
constexpr float PHONE_DPI = 367;
// The diagonal is about 2203 pixels, so the two densities fall on either side of the controller's
// TABLET_INCH of 7.5.
constexpr float TABLET_DPI = 220;

// Builds the expected URL by hand instead of asking the model, so a mistake in GetRemoteURL can't
// hide. LessonUrl(42, false, "ko") ends in "/lessons/42?lang=ko&completed=false". The language is
// inserted as it is, without percent-encoding.
std::string LessonUrl(int id, bool completed, const std::string& lang = "en-US") {
  return std::string(CEDITOR) + "/lessons/" + std::to_string(id) + "?lang=" + lang + "&completed=" +
         (completed ? "true" : "false");
}

// Each test starts with a signed-in learner, a tablet screen and the chapter probe as the current
// page. The probe gives the lesson a page to fall back to, and its journal entries tell a close
// with refresh from one without.
class CodingLesson : public KIVO::testing::ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    // Probes take the place of the pages and the toast the lesson can lead to: they record their
    // opening and arguments without running the real screens. Only the first element names
    // std::pair, and the braced ones after it take its type.
    for (auto [key, name] : {std::pair{FRAME_KEY::PAGE_CHAPTER_DETAIL, "Chapter"}, {FRAME_KEY::PAGE_APP_TITLE, "Title"},
                             {FRAME_KEY::PAGE_LEARNING_COURSE_DONE_PT, "DonePhone"},
                             {FRAME_KEY::PAGE_CLANG_LESSON_DONE, "DoneTablet"}, {FRAME_KEY::POPUP_TOAST, "Toast"}})
      templates->Add(key, {.name = name});
    // A derived fixture adds its templates here, before Start and before a page is opened.
    AddProbes();
    // The server must be running before its base URL is read into the URL list below.
    ASSERT_TRUE(server.Start());
    auto urls = std::make_shared<KIVO::UrlList>();
    urls->devKivoApiUrl = server.baseUrl();
    urls->devCeditorUrl = std::string(CEDITOR) + "/";
    KIVO::NetworkManager::Instance()->Urls = urls;
    engine::Screen::SetResolution(1920, 1080);
    // Tests that set no density of their own therefore run as a tablet in landscape.
    engine::Screen::SetDpi(TABLET_DPI);
    SignIn();
    Start();
    // Waiting for the probe makes sure the lesson opens above it and not beside a page that is
    // still opening.
    Manager().OpenPageAsync(FRAME_KEY::PAGE_CHAPTER_DETAIL, {}).Forget();
    ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_CHAPTER_DETAIL) != nullptr; }));
  }
  // Orientation and density are static state of the screen and outlive the fixture. Without the
  // reset, a test ending on a phone would hand portrait to the next one.
  void TearDown() override {
    engine::Screen::SetOrientation(ORIENTATION::LANDSCAPE_LEFT);
    engine::Screen::SetDpi(160);
    ScreenWorld::TearDown();
  }
  virtual void AddProbes() {}
  // User record and token are changed together, so the two agree on who is signed in. It may also
  // be called while a lesson is open: the cookie follows only when the lesson is opened again.
  static void SignIn(bool guest = false) {
    Data::User::User user;
    user.uid = guest ? "anonymous" : "1001";
    if (guest) user.authProvider = KIVO::Enum::AUTH_PROVIDER::ANONYMOUS;
    KIVO::UserManager::Instance()->SetCurrentUser(user);
    KIVO::UserManager::Instance()->UserToken = guest ? "anonymous" : CourseTestServer::TOKEN;
  }
  // Opens the lesson as a lesson card does, and runs frames until its load has ended.
  Controller_CodingLessonPt* Open(engine::Args args = {41, std::string("Hello C"), 31, 0}) {
    // The driver's list grows through the whole test, so this lesson's load is recognised by the
    // count going up, not by the list being filled.
    const size_t loads = WebViewDriver::loads().size();
    Manager().OpenPageWithLoadingAsync(KIVO::Enum::LOADING_TYPE::NILO, FRAME_KEY::PAGE_CODING_LESSON_PT, std::move(args)).Forget();
    Until([] { return Current() != nullptr; });
    // Ends on a new load or once the page is gone, because a failed read closes the page without
    // loading anything. In that case the result is null, so callers that need the lesson assert it
    // first.
    Until([&] { return WebViewDriver::loads().size() > loads || !Current(); }, 10);
    Seconds(0.1);
    return Current();
  }
  // Null while another page is on top, which is how Open notices a lesson that has closed itself.
  static Controller_CodingLessonPt* Current() {
    KIVO::Frame* page = Manager().CurrentPage();
    return page ? page->GetComponent<Controller_CodingLessonPt>() : nullptr;
  }
  // Empty when the manager knows no key for the current page, so a failed comparison prints a
  // readable value.
  static std::string CurrentKey() {
    auto key = Manager().KeyOf(Manager().CurrentPage());
    return key ? std::string(KIVO::ToString(*key)) : std::string();
  }
  // Runs a few frames after the message, so its direct effects can be checked at once. Effects
  // that come later need a further wait in the test.
  static void Send(const std::string& path, std::map<std::string, std::string> args = {}) {
    WebViewDriver::SendMessage(path, args);
    Seconds(0.05);
  }
  // Covers all loads the driver has kept, not just those of the last lesson. Tests compare sizes
  // before and after a step, or look at the last entry.
  static std::vector<std::string> Loads() {
    std::vector<std::string> urls;
    for (const engine::web::WebLoad& load : WebViewDriver::loads()) urls.push_back(load.url);
    return urls;
  }
  // The event name is written out here and not taken from LESSON_EVENT, so the expectation doesn't
  // move along with the controller's constant.
  static std::vector<std::vector<engine::cloud::Parameter>> LessonEvents() {
    std::vector<std::vector<engine::cloud::Parameter>> found;
    for (const auto& event : engine::cloud::Analytics::events())
      if (event.name == "clicked_learningLesson") found.push_back(event.parameters);
    return found;
  }
  // Entries read "name.callback" with the name from the template, such as "Chapter.OnRefresh", and
  // must match as a whole.
  static size_t Count(const std::string& entry) {
    return static_cast<size_t>(std::count(KIVO::testing::Journal().begin(), KIVO::testing::Journal().end(), entry));
  }
  // Both halves matter: behind the serial overlay the view exists but is hidden, and after OnClose
  // there is no view at all.
  static bool ViewShown() { return !KIVO::WebViewManager::Instance()->IsWebViewNull() && WebViewDriver::visible(); }
  // Reads the first argument of the newest toast. This relies on SetUp having registered the toast
  // as a probe, since the component is used without a null check.
  static std::string TopToast() {
    std::vector<KIVO::Frame*> toasts = Manager().ToastStack();
    if (toasts.empty()) return "";
    auto* probe = toasts.back()->GetComponent<KIVO::testing::ProbeScreenController>();
    return probe->lastArgs.Get<std::string>(0).value_or("");
  }
  // The lessons of chapter 31 with the given completion flags, ids from 41.
  void ServeLessons(std::vector<bool> complete) {
    nlohmann::ordered_json lessons = nlohmann::ordered_json::array();
    // Elements of vector<bool> are proxy objects, so each flag is cast to a plain bool before it
    // goes into the JSON.
    for (size_t i = 0; i < complete.size(); ++i)
      lessons.push_back({{"id", 41 + static_cast<int>(i)}, {"type", i == 0 ? "theory" : "exercise"},
                         {"user", {{"complete", static_cast<bool>(complete[i])}, {"href", "/user/c-problems/lessons/41"}}}});
    // Replaces the server's own reply, which has three lessons, 41 to 43, with only 43 complete.
    server.SetData("GET", LESSONS_31, {{"lessons", lessons}});
  }

  CourseTestServer server;
};

TEST_F(CodingLesson, TheLessonAtItsIndexOpensWithItsFlagTheLanguageAndTheLearnersCookie) {
  struct Case {
    int id, index;
    const char* language;
    std::string url;
  };
  // Id and index name the same lesson in each case: index 2 is lesson 43, the complete one, so its
  // URL ends in "completed=true".
  for (const Case& c : {Case{41, 0, "English", LessonUrl(41, false)}, Case{43, 2, "English", LessonUrl(43, true)},
                        Case{42, 1, "Korean", LessonUrl(42, false, "ko")}}) {
    SCOPED_TRACE(c.url);
    // Set before Open, because the URL takes its language when the lesson is opened.
    ASSERT_TRUE(engine::Localization::SetCurrentLanguage(c.language));
    Controller_CodingLessonPt* lesson = Open({c.id, std::string("Hello C"), 31, c.index});
    ASSERT_TRUE(lesson) << CurrentKey() << "\n" << ::testing::PrintToString(log.Texts());
    ASSERT_FALSE(Loads().empty());
    EXPECT_EQ(Loads().back(), c.url);
    EXPECT_TRUE(ViewShown());
    EXPECT_EQ(server.Requests().back().path, LESSONS_31);
    // One cookie is expected on the second and third pass too: opening again replaces the earlier
    // cookie and adds no second one.
    const std::vector<std::string> cookies = WebCookies::GetSetTexts(c.url);
    ASSERT_EQ(cookies.size(), 1u);
    // Only the start is compared, since the expiry that follows depends on the time of the run.
    EXPECT_TRUE(cookies[0].starts_with("sorvane-dev-user-token=learner-token; Expires=")) << cookies[0];
    // The cookie store was checked above. This checks what the load itself carried, which fails if
    // the cookie is set only after the load has begun.
    EXPECT_EQ(WebViewDriver::loads().back().cookies, "sorvane-dev-user-token=learner-token");
    EXPECT_EQ(LessonEvents().back(), (std::vector<engine::cloud::Parameter>{{"lessonId", c.id}}));
    lesson->page_CodingLessonPt()->btn_back->Press();
    Seconds(0.2);
    EXPECT_EQ(CurrentKey(), "PAGE_CHAPTER_DETAIL");
    EXPECT_TRUE(KIVO::WebViewManager::Instance()->IsWebViewNull());
  }
  EXPECT_EQ(Count("Chapter.OnRefresh"), 0u) << "back closes without refresh";
  // The token must not reach the log in any of the three passes.
  EXPECT_FALSE(log.Contains(CourseTestServer::TOKEN));
}

// Lesson 41 is not complete in the server's own data, so a "true" here can only come from the
// reply served by this test.
TEST_F(CodingLesson, AServerCompleteLessonOpensWithCompletedTrue) {
  ServeLessons({true, false});
  ASSERT_TRUE(Open());
  EXPECT_EQ(Loads().back(), std::string(CEDITOR) + "/lessons/41?lang=en-US&completed=true");
}

TEST_F(CodingLesson, AGuestOpensTheLessonWithoutACookieAndEarlierCookiesAreGone) {
  SignIn(true);
  ServeLessons({false, true});
  // Plants a learner's leftover cookie for the very URL the guest will open. It must be gone from
  // the store and missing from the load.
  ASSERT_TRUE(WebCookies::SetCookie(LessonUrl(42, true), "sorvane-dev-user-token=old"));
  ASSERT_TRUE(Open({42, std::string("Loops"), 31, 1}));
  EXPECT_EQ(Loads().back(), LessonUrl(42, true));
  EXPECT_TRUE(WebCookies::GetSetTexts(LessonUrl(42, true)).empty());
  EXPECT_EQ(WebViewDriver::loads().back().cookies, "");
}

// Both passes share one landscape safe area with space cut off at the sides, so the tablet's
// full-size box shows that the area is left unused there and not that it was empty.
TEST_F(CodingLesson, APhoneTurnsToPortraitAndFitsTheSafeAreaWhileATabletStaysInLandscape) {
  for (float dpi : {PHONE_DPI, TABLET_DPI}) {
    SCOPED_TRACE(dpi);
    const bool phone = dpi == PHONE_DPI;
    // Each pass starts in landscape, so a portrait screen can only be the work of the page.
    engine::Screen::SetOrientation(ORIENTATION::LANDSCAPE_LEFT);
    engine::Screen::SetDpi(dpi);
    engine::Screen::SetSafeArea({40, 0, 1840, 1080});
    Controller_CodingLessonPt* lesson = Open();
    ASSERT_TRUE(lesson);
    EXPECT_EQ(lesson->isTablet, !phone);
    EXPECT_EQ(engine::Screen::orientation(), phone ? ORIENTATION::PORTRAIT : ORIENTATION::LANDSCAPE_LEFT);
    ASSERT_TRUE(lesson->safeArea);
    auto* box = dynamic_cast<engine::RectTransform*>(lesson->safeArea->transform());
    ASSERT_TRUE(box);
    // Read after the page has turned the screen, because the safe area follows the orientation.
    const engine::Rect area = engine::Screen::safeArea();
    if (phone) {
      EXPECT_FLOAT_EQ(box->anchorMin.y, area.y / static_cast<float>(engine::Screen::height()));
      EXPECT_FLOAT_EQ(box->anchorMax.y, area.yMax() / static_cast<float>(engine::Screen::height()));
      // The area set above starts at y 0 in landscape. An anchor other than 0 proves the box was
      // fitted after the turn: fitting it before would leave 0 here.
      EXPECT_NE(box->anchorMin.y, 0.0f);
    } else {
      EXPECT_EQ(box->anchorMin, (engine::Vector2{0, 0}));
      EXPECT_EQ(box->anchorMax, (engine::Vector2{1, 1}));
    }
    Send("ceditor", {{"action", "close"}});
    // Closing doesn't turn the screen back, so a phone stays in portrait and the page below has to
    // set its own orientation.
    EXPECT_EQ(engine::Screen::orientation(), phone ? ORIENTATION::PORTRAIT : ORIENTATION::LANDSCAPE_LEFT);
    EXPECT_EQ(CurrentKey(), "PAGE_CHAPTER_DETAIL");
    EXPECT_TRUE(KIVO::WebViewManager::Instance()->IsWebViewNull());
  }
  EXPECT_EQ(Count("Chapter.OnRefresh"), 0u) << "\"ceditor\" close closes without refresh";
}

TEST_F(CodingLesson, CeditorTargetsAdAndOthersDoNothingAndCompletePageOpensTheDonePageOfTheDevice) {
  for (float dpi : {TABLET_DPI, PHONE_DPI}) {
    SCOPED_TRACE(dpi);
    engine::Screen::SetOrientation(ORIENTATION::LANDSCAPE_LEFT);
    engine::Screen::SetDpi(dpi);
    ASSERT_TRUE(Open({43, std::string("Pointers"), 31, 2}));
    // None of these four messages may open a page or close the view: an unused target, an unknown
    // one, one without an action and one without arguments.
    Send("ceditor", {{"action", "open"}, {"target", "ad"}});
    Send("ceditor", {{"action", "open"}, {"target", "elsewhere"}});
    Send("ceditor", {{"target", "ad"}});
    Send("ceditor", {});  // neither argument: read as empty, nothing happens
    // Longer than the wait in Send, so a page opening with a delay would be noticed.
    Seconds(0.5);
    EXPECT_EQ(CurrentKey(), "PAGE_CODING_LESSON_PT");
    EXPECT_TRUE(ViewShown());
    Send("ceditor", {{"action", "open"}, {"target", "complete-page"}});
    // The done page has one key for tablets and another for phones, and both get the same id and
    // title.
    const FRAME_KEY done = dpi == TABLET_DPI ? FRAME_KEY::PAGE_CLANG_LESSON_DONE : FRAME_KEY::PAGE_LEARNING_COURSE_DONE_PT;
    ASSERT_TRUE(Until([done] { return OpenedProbe(done) != nullptr; }));
    const engine::Args* args = ProbeArgs(done);
    EXPECT_EQ(args->Get<int>(0), 43);
    EXPECT_EQ(args->Get<std::string>(1), "Pointers");
    EXPECT_TRUE(KIVO::WebViewManager::Instance()->IsWebViewNull());
    // The done page leaves by closing itself and the lesson page: the lesson does not reopen meanwhile.
    const size_t loads = Loads().size(), events = LessonEvents().size();
    // The two closes follow each other with no frame between them. The lesson's refresh waits for
    // the pages to settle and then finds the lesson no longer current, so it must not load again.
    Manager().CloseFrame(false);
    Manager().CloseFrame(false);
    // Gives a wrongly pending reopening time to show itself before loads and events are compared.
    Seconds(1);
    EXPECT_EQ(CurrentKey(), "PAGE_CHAPTER_DETAIL");
    EXPECT_EQ(Loads().size(), loads);
    EXPECT_EQ(LessonEvents().size(), events);
    EXPECT_TRUE(KIVO::WebViewManager::Instance()->IsWebViewNull());
  }
}

TEST_F(CodingLesson, ALessonIndexOutsideTheListOrAFailedReadClosesThePageWithRefresh) {
  struct Case {
    int index;
    int status;
  };
  // Index 3 is the first one past the three lessons and -1 lies before them. The last case has a
  // valid index but a failing server.
  for (const Case& c : {Case{3, 200}, Case{-1, 200}, Case{0, 500}}) {
    SCOPED_TRACE(c.index);
    // The failing reply stays in place once set, so this case has to come last.
    if (c.status != 200) server.SetData("GET", LESSONS_31, nlohmann::ordered_json::object(), c.status);
    const size_t refreshes = Count("Chapter.OnRefresh"), loads = Loads().size();
    Open({44, std::string("Missing"), 31, c.index});
    ASSERT_TRUE(Until([] { return CurrentKey() == "PAGE_CHAPTER_DETAIL"; }));
    // Exactly one refresh for each failure, whereas the back button and "close" give none.
    EXPECT_EQ(Count("Chapter.OnRefresh"), refreshes + 1);
    EXPECT_EQ(Loads().size(), loads);
  }
  EXPECT_TRUE(log.Contains("lies outside the 3 lessons of chapter 31"));
}

TEST_F(CodingLesson, AFailedSerialMonitorLoadOpensTheWayAgainAndShowsTheLessonAgain) {
  engine::Screen::SetDpi(TABLET_DPI);
  Controller_CodingLessonPt* lesson = Open();
  ASSERT_TRUE(lesson);
  // Taken before the overlay opens, to tell a view that is merely shown again from one that is
  // loaded anew.
  const size_t loads = Loads().size();
  Send("serial");
  ASSERT_EQ(TopPopupKey(), "POPUP_LOADING_NILO");
  EXPECT_EQ(lesson->callCount, 1);
  // The view is hidden and not destroyed while the overlay is up, which is what lets it come back
  // without a load.
  EXPECT_FALSE(WebViewDriver::visible());
  // The learner abandons the overlay before the serial monitor opens.
  Manager().PopupStack().back()->GetComponent<KIVO::Controller_LoadingNilo>()->OnClickBack();
  ASSERT_TRUE(Until([] { return Manager().PopupStack().empty(); }));
  Seconds(0.5);
  EXPECT_EQ(TopToast(), KIVO::UtilMethod::GetLocalizedText("message_load_failed"));
  // Back at 0, or the guard would swallow the next "serial" for as long as the lesson stays open.
  EXPECT_EQ(lesson->callCount, 0);
  EXPECT_TRUE(ViewShown());
  EXPECT_EQ(Loads().size(), loads) << "the lesson's own view comes back, not a new load";
  EXPECT_EQ(engine::Screen::orientation(), ORIENTATION::LANDSCAPE_LEFT);
  // A later "serial" is handled again.
  Send("serial");
  EXPECT_EQ(TopPopupKey(), "POPUP_LOADING_NILO");
  ASSERT_TRUE(Until([] { return CurrentKey() == "PAGE_SERIAL_MONITOR"; }));
  EXPECT_EQ(lesson->callCount, 0) << "OnClose ran when the serial monitor opened";
}

TEST_F(CodingLesson, BackFromTheSerialMonitorOrTheTitlePageReopensTheLessonInItsOrientation) {
  for (float dpi : {PHONE_DPI, TABLET_DPI}) {
    SCOPED_TRACE(dpi);
    const ORIENTATION own = dpi == PHONE_DPI ? ORIENTATION::PORTRAIT : ORIENTATION::LANDSCAPE_LEFT;
    engine::Screen::SetOrientation(ORIENTATION::LANDSCAPE_LEFT);
    engine::Screen::SetDpi(dpi);
    ASSERT_TRUE(Open({43, std::string("Pointers"), 31, 2}));
    // The flag is true for lesson 43, so a reopening that lost it and fell back to false would
    // show in the URL.
    const std::string url = LessonUrl(43, true);
    Send("serial");
    ASSERT_TRUE(Until([] { return CurrentKey() == "PAGE_SERIAL_MONITOR"; }));
    EXPECT_TRUE(KIVO::WebViewManager::Instance()->IsWebViewNull());
    const size_t loads = Loads().size();
    Manager().CurrentPage()->GetComponent<KIVO::Controller_SerialMonitor>()->OnClickBack();
    // Waits for the overlay to go as well as for the load, since the view can be shown only when
    // no popup covers it.
    ASSERT_TRUE(Until([&] { return Loads().size() > loads && Manager().PopupStack().empty(); }));
    // Long enough for a second, unwanted load to turn up: the count below allows exactly one.
    Seconds(2);
    EXPECT_EQ(CurrentKey(), "PAGE_CODING_LESSON_PT");
    EXPECT_EQ(Loads().size(), loads + 1);
    EXPECT_EQ(Loads().back(), url);
    EXPECT_TRUE(ViewShown());
    EXPECT_EQ(engine::Screen::orientation(), own);
    EXPECT_EQ(WebCookies::GetSetTexts(url).size(), 1u);

    // A guest's "signin": the title page over the lesson, then its back (with refresh).
    SignIn(true);
    Send("signin", {{"isAnonymous", "true"}});
    ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_APP_TITLE) != nullptr; }));
    EXPECT_TRUE(KIVO::WebViewManager::Instance()->IsWebViewNull());
    EXPECT_EQ(ProbeArgs(FRAME_KEY::PAGE_APP_TITLE)->GetEnum<KIVO::Enum::ANONYMOUS_CLOSE_TYPE>(0),
              KIVO::Enum::ANONYMOUS_CLOSE_TYPE::REFRESH);
    // Leaves the screen as a landscape title page would, so on a phone the portrait checked below
    // must come from the lesson's refresh.
    engine::Screen::SetOrientation(ORIENTATION::LANDSCAPE_LEFT);
    // Closing with refresh is what runs the lesson's OnRefresh, and with it the reopening.
    Manager().CloseFrame(true);
    ASSERT_TRUE(Until([&] { return Loads().size() > loads + 1; }));
    EXPECT_EQ(Loads().back(), url);
    EXPECT_TRUE(ViewShown());
    EXPECT_EQ(engine::Screen::orientation(), own);
    EXPECT_TRUE(WebCookies::GetSetTexts(url).empty()) << "still a guest";
    // Restores the learner, so the next pass again expects one cookie.
    SignIn();
    Current()->page_CodingLessonPt()->btn_back->Press();
    Seconds(0.2);
  }
}

TEST_F(CodingLesson, GoSignInOfALearnerOtherPathsAndTheViewsOwnClose) {
  Controller_CodingLessonPt* lesson = Open();
  ASSERT_TRUE(lesson);
  Send("go", {{"link", "https://kivo.invalid/help"}});
  EXPECT_EQ(engine::Application::openedUrls().back(), "https://kivo.invalid/help");
  Send("signin", {{"isAnonymous", "true"}});  // a learner: nothing
  // For a signed-in learner neither value of the argument may open the title page.
  Send("signin", {{"isAnonymous", "false"}});
  Seconds(0.5);
  EXPECT_EQ(CurrentKey(), "PAGE_CODING_LESSON_PT");
  EXPECT_TRUE(ViewShown());
  Send("close");
  Send("unknown");
  // The log text joins its words and the page name without a space, and is matched as it is
  // written.
  EXPECT_TRUE(log.Contains("no message pathPage_CodingLessonPt"));
  EXPECT_EQ(CurrentKey(), "PAGE_CODING_LESSON_PT") << "\"close\" is not one of this page's messages";
  // The page answers false to the view's own request to close, having destroyed the view through
  // the manager. The page itself stays open without a view.
  EXPECT_FALSE(WebViewDriver::RequestClose());
  EXPECT_TRUE(KIVO::WebViewManager::Instance()->IsWebViewNull());
  EXPECT_EQ(CurrentKey(), "PAGE_CODING_LESSON_PT");
}

// The serial guard against a stand-in of the loading popup, whose opens are counted.
class CodingLessonSerialGuard : public CodingLesson {
 protected:
  // A probe never goes on to the serial monitor, so OnClose doesn't run and callCount keeps its
  // value for the checks.
  void AddProbes() override { templates->Add(FRAME_KEY::POPUP_LOADING_NILO, {.name = "SerialLoading"}); }
};

TEST_F(CodingLessonSerialGuard, ASecondSerialWhileThePopupIsShownIsIgnored) {
  // The lesson comes behind the Tek overlay here: the Nilo one is the stand-in.
  Manager().OpenPageWithLoadingAsync(KIVO::Enum::LOADING_TYPE::TEK, FRAME_KEY::PAGE_CODING_LESSON_PT,
                                     {41, std::string("Hello C"), 31, 0}).Forget();
  // Open can't be used here because it goes through the Nilo overlay, so the test waits for the
  // first load itself.
  ASSERT_TRUE(Until([] { return !WebViewDriver::loads().empty(); }, 10));
  Seconds(0.1);
  Controller_CodingLessonPt* lesson = Current();
  ASSERT_TRUE(lesson);
  Send("serial");
  // Both repeats arrive while the count is 1 and are dropped before a second popup is opened.
  Send("serial");
  Send("serial");
  EXPECT_EQ(Count("SerialLoading.OnOpen"), 1u);
  EXPECT_EQ(lesson->callCount, 1);
  // Its failure action opens the way again.
  ProbeArgs(FRAME_KEY::POPUP_LOADING_NILO)->Get<engine::Box::Action>(2).value()();
  EXPECT_EQ(lesson->callCount, 0);
  Send("serial");
  EXPECT_EQ(Count("SerialLoading.OnOpen"), 2u);
}

}  // namespace
}  // namespace LearningCourse
