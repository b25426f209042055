// The C chapter pages from their shipped templates against the course test server, opened over a
// probe page as the C step card opens them, with a probe lesson page under PAGE_CODING_LESSON_PT: the
// lessons request and the view event, the cards paired by index, the phone's placeholder, the marks
// on refresh, the failures of the load, the lesson tap's arguments, the kit buttons and the
// orientations each page sets (the phone's closing popup only when the page itself leaves).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/framework/FrameKey.h"
#include "app/network/AppConfig.h"
#include "app/network/api/KivoApiRequest.h"
#include "app/popups/loading/LoadingPopups.h"
#include "app/popups/toast/Toast.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/screens/testing/ScreenFixture.h"
#include "app/util/UtilMethod.h"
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
#include "platform/cloud/Analytics.h"
#include "platform/core/device/Application.h"
#include "platform/core/device/Screen.h"
#include "platform/net/Http.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/testing/WorkerWait.h"

namespace engine {
// Lets gtest print orientations by name in failure messages. It finds this function by
// argument-dependent lookup, so it has to live in the enum's own namespace; a value other than
// PORTRAIT prints as landscape.
void PrintTo(ScreenOrientation orientation, std::ostream* out) {
  *out << (orientation == ScreenOrientation::PORTRAIT ? "portrait" : "landscape");
}
}  // namespace engine

namespace LearningCourse {
namespace {

using CLanguage::LessonCard;
using KIVO::FRAME_KEY;
using KIVO::testing::Journal;
using KIVO::testing::OpenedProbe;
using KIVO::testing::ProbeArgs;
using LearningCourse::testing::CourseTestServer;
using Json = nlohmann::ordered_json;
using engine::ScreenOrientation;
using Orientations = std::vector<ScreenOrientation>;

constexpr ScreenOrientation PORTRAIT = ScreenOrientation::PORTRAIT;
// Landscape in these tests means LANDSCAPE_LEFT exactly, so a page that turned the other way would
// fail the comparisons.
constexpr ScreenOrientation LANDSCAPE = ScreenOrientation::LANDSCAPE_LEFT;
// Course 3 is the server's number for the C course; the view event reports the same course as 2.
// The 12 is the default id in Step, so a page opened with Step(n) asks for this path.
constexpr const char* LESSONS_12 = "/user/courses/3/chapters/12/lessons";

// A test sets the server's answer with SetLessons, builds the matching chapter asset with Step and
// calls Open, which returns once the load has ended in either way. It then compares the cards
// through Marks, and the side effects through the orientation history, the journal, the analytics
// events and the log. These records keep growing during a test, so several checks take a count
// first and compare the difference.
class ChapterPages : public KIVO::testing::ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    // The name is the prefix of this probe's journal entries, which the tests count as
    // "map.OnRefresh".
    templates->Add(FRAME_KEY::PAGE_LOBBY_START, {.name = "map"});
    // The lesson page's stand-in: it hands a task to the overlay as the lesson page does.
    templates->Add(FRAME_KEY::PAGE_CODING_LESSON_PT, {.name = "lesson", .loads = true});
    ASSERT_TRUE(server.Start());
    // Requests carry the learner's token from here on; the first test checks that it reaches the
    // server.
    server.SignInLearner();
    auto config = std::make_shared<KIVO::AppConfig>();
    // The kit buttons build their address from this host, and the ending "invalid" is reserved, so
    // it can never lead to a real site.
    config->kitShopHost = "https://shop.kivo.invalid";
    KIVO::AppConfig::SetCurrent(config);
    Start();
    Manager().OpenPageAsync(FRAME_KEY::PAGE_LOBBY_START, {}).Forget();
    ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_LOBBY_START) != nullptr; }));
    // The start and the first page may leave orientations and journal entries behind. Clearing
    // both lets a test compare the full history, even with an empty one.
    engine::Screen::ClearOrientationHistory();
    Journal().clear();
  }

  // Chapter 12 with the given number of asset lessons: "text_clangLesson_…" keys, the first a theory
  // lesson, the third inactive and pro, every fourth a raw title.
  static std::shared_ptr<Common::CLanguageStep> Step(int lessons, int id = 12) {
    static const char* keys[] = {"text_clangLesson_whatIsAVariable", "text_clangLesson_declareAVariable",
                                 "text_clangLesson_printAVariable", "Raw title", "text_clangLesson_ifAndElse",
                                 "text_clangLesson_compareValues"};
    auto step = std::make_shared<Common::CLanguageStep>();
    step->id = id;
    step->name = "text_clangChapter_variables";
    // Step(4) gives a theory lesson, an active exercise, an inactive pro lesson and the raw title.
    for (int i = 0; i < lessons; ++i) {
      Common::CLanguageLesson lesson;
      lesson.title = keys[i % 6];
      // Index 3 is the place of "Raw title" in keys, so the flag and the text stay matched when
      // the six keys repeat.
      lesson.shouldLocalizedTitle = i % 6 != 3;
      lesson.isTheory = i == 0;
      lesson.isActive = i != 2;
      lesson.isPro = i == 2;
      step->lessons.push_back(lesson);
    }
    return step;
  }
  // A server lesson: its id, type and completion.
  static Json Lesson(int id, const char* type, bool complete) {
    // Completion sits inside the "user" object of the reply, not beside the id.
    return {{"id", id}, {"type", type}, {"user", {{"complete", complete}, {"href", "/user/c-problems/lessons/" + std::to_string(id)}}}};
  }
  // Lessons 41, 42, … with the given completions, the first a theory lesson.
  static Json Lessons(std::vector<bool> complete) {
    // The first entry is a theory lesson because lesson 0 of Step is one too, so asset and server
    // agree unless a test makes them differ on purpose.
    Json list = Json::array();
    for (size_t i = 0; i < complete.size(); ++i) list.push_back(Lesson(41 + static_cast<int>(i), i == 0 ? "theory" : "exercise", complete[i]));
    return list;
  }
  // Calling this again replaces the answer for the path, which is how a test changes the server
  // between opening and refresh.
  void SetLessons(Json lessons, const char* path = LESSONS_12) { server.SetData("GET", path, {{"lessons", std::move(lessons)}}); }

  // Opens the page as the C step card does and runs until its overlay has gone.
  Controller_ChapterDetail* Open(FRAME_KEY key, std::shared_ptr<Common::CLanguageStep> step) {
    // The chapter travels as a pointer to the general step type. A null step still fills the
    // argument with a null pointer, which the failure test uses.
    std::shared_ptr<Common::LearningCourseStep> asset = step;
    // Events and log lines from earlier openings are still there, so both counts are taken before
    // this one starts.
    const size_t views = Views(), failures = OverlayFailures();
    Manager().OpenPageWithLoadingAsync(KIVO::Enum::LOADING_TYPE::NILO, key, {asset}).Forget();
    // A successful load ends with the view event and a failed one with the overlay's log line.
    // Waiting for whichever comes first keeps a failing load from using up the whole limit.
    engine::testing::RunUntilDelivered([&] { return Views() > views || OverlayFailures() > failures; }, 600);
    // The load can be over while the overlay is still closing, and a popup left on the stack would
    // disturb the checks that follow.
    engine::testing::RunUntilDelivered([] { return PopupKeys().empty(); }, 600);
    Seconds(0.1);
    // After a failure the page may already have been closed, and the result is then null.
    return Page();
  }
  static size_t Views() {
    size_t n = 0;
    // Adds 1 for each event with the page's own event name and 0 for the others.
    for (const auto& event : engine::cloud::Analytics::events()) n += event.name == Controller_ChapterDetail::VIEWED_EVENT;
    return n;
  }
  size_t OverlayFailures() const {
    size_t n = 0;
    // The overlay logs this phrase when a load fails. Clearing the log also sets this count back,
    // so clear it between two openings and not during one.
    for (const std::string& text : log.Texts()) n += text.find(".StartLoading on") != std::string::npos;
    return n;
  }
  static Controller_ChapterDetail* Page() {
    KIVO::Frame* page = Manager().CurrentPage();
    // The phone's controller derives from this one and is found here as well, so tests can use one
    // pointer for both pages. Without a current page, or with a probe on top, the result is null.
    return page ? page->gameObject()->GetComponent<Controller_ChapterDetail>() : nullptr;
  }
  static std::vector<LessonCard*> Cards(Controller_ChapterDetail* page) {
    std::vector<LessonCard*> cards;
    // The factory's list keeps the order of the lessons, so a position here equals the index that
    // a tap passes on.
    for (const auto& card : page->model_ChapterDetail()->lessonCardFactory->ChapterCards) cards.push_back(dynamic_cast<LessonCard*>(card.Get()));
    return cards;
  }
  // Per card "title:complete" in card order.
  static std::vector<std::string> Marks(Controller_ChapterDetail* page) {
    // ":done" needs the complete picture on and the uncomplete one off. A card that showed both
    // would read as ":open" and fail where completion is expected.
    std::vector<std::string> marks;
    for (LessonCard* card : Cards(page))
      marks.push_back(card->Title() + (card->gmo_complete->activeSelf() && !card->gmo_uncomplete->activeSelf() ? ":done" : ":open"));
    return marks;
  }
  // Expected texts go through the same lookup as the page, so a change of wording in the language
  // table does not break the tests.
  static std::string Text(const char* key) { return KIVO::UtilMethod::GetLocalizedText(key); }
  static const Orientations& History() { return engine::Screen::orientationHistory(); }
  static std::string ToastText() {
    std::vector<KIVO::Frame*> toasts = Manager().ToastStack();
    auto* toast = toasts.empty() ? nullptr : dynamic_cast<KIVO::Popup_Toast*>(toasts.back());
    // The placeholder text makes a failed comparison say plainly that no toast was up.
    return toast ? toast->txt_message->text : "<no toast>";
  }
  static size_t Count(const std::string& entry) { return static_cast<size_t>(std::count(Journal().begin(), Journal().end(), entry)); }

  CourseTestServer server;
};

TEST_F(ChapterPages, TheTabletPageReadsItsChaptersLessonsAndPairsTheCardsByIndex) {
  // Three server lessons meet four asset lessons. The type "quiz" is neither of the usual two and
  // must count as not being a theory lesson.
  SetLessons(Json::array({Lesson(41, "theory", false), Lesson(42, "exercise", true), Lesson(43, "quiz", false)}));
  Controller_ChapterDetail* page = Open(FRAME_KEY::PAGE_CHAPTER_DETAIL, Step(4));
  ASSERT_TRUE(page) << ::testing::PrintToString(log.Texts());
  EXPECT_EQ(Manager().KeyOf(page->GetFrame()), FRAME_KEY::PAGE_CHAPTER_DETAIL);
  EXPECT_EQ(page->page_ChapterDetail()->txt_title->text, Text("text_clangChapter_variables"));

  const auto requests = server.Requests(LESSONS_12);
  // Exactly one request: a second read during opening would fail here. It is an assertion because
  // the next lines index the list.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  // The test server keeps this header as a hash, so the expected value is hashed in the same way
  // before comparing.
  EXPECT_EQ(engine::net::FindHeader(requests[0].headers, "Authorization"), engine::testing::LoopbackServer::HashSecret("Bearer learner-token"));
  // The comparison sits inside a loop and would pass without any event at all; the flag makes a
  // missing event fail.
  bool viewed = false;
  for (const auto& event : engine::cloud::Analytics::events())
    if (event.name == "viewed_learningStepContents") {
      viewed = true;
      EXPECT_EQ(event.parameters, (std::vector<engine::cloud::Parameter>{{"learningCourseId", 2}, {"stepId", 12}}))
          << "the course id of the event is the app's C course, not the server's";
    }
  EXPECT_TRUE(viewed);

  // One card per server lesson, the fourth asset lesson unused.
  EXPECT_EQ(Marks(page), (std::vector<std::string>{Text("text_clangLesson_whatIsAVariable") + ":open",
                                                   Text("text_clangLesson_declareAVariable") + ":done",
                                                   Text("text_clangLesson_printAVariable") + ":open"}));
  std::vector<bool> theory;
  for (const Common::LessonDTO& lesson : page->model_ChapterDetail()->LessonDto()) theory.push_back(lesson.isTheory);
  EXPECT_EQ(theory, (std::vector<bool>{true, false, false})) << "only \"theory\" is a theory lesson";
  std::vector<LessonCard*> cards = Cards(page);
  EXPECT_TRUE(cards[0]->IsTheory());
  // The card at index 2 takes its inactive and pro state from the asset, since the server's record
  // carries neither.
  EXPECT_FALSE(cards[2]->IsActive());
  EXPECT_TRUE(cards[2]->gmo_pro->activeSelf());
  for (LessonCard* card : cards) EXPECT_EQ(card->transform()->parent(), page->model_ChapterDetail()->lessonCardFactory->transform());
  EXPECT_TRUE(History().empty()) << "the tablet page sets no orientation while it loads";
}

TEST_F(ChapterPages, ThePhonePagePutsThePlaceholderAfterAnOddNumberOfLessonsAndHidesItAfterAnEvenOne) {
  // Two odd counts and one even one. With 5 or 1 lessons the placeholder makes the number of tiles
  // even; with 4 it is not needed.
  for (int count : {5, 4, 1}) {
    SCOPED_TRACE(count);
    std::vector<bool> complete(static_cast<size_t>(count), false);
    SetLessons(Lessons(complete));
    // On the 1920 by 1080 landscape screen this leaves a band of 60 free at both edges, as 60 +
    // 960 = 1020 and 1080 - 1020 = 60. It is set before the page opens so that the page lays
    // itself out with it.
    engine::Screen::SetSafeArea({0, 60, 1920, 960});
    Controller_ChapterDetail* page = Open(FRAME_KEY::PAGE_CHAPTER_DETAIL_PT, Step(6));
    ASSERT_TRUE(page) << ::testing::PrintToString(log.Texts());
    auto* phone = dynamic_cast<Controller_ChapterDetailPt*>(page);
    ASSERT_TRUE(phone);
    ASSERT_EQ(Cards(page).size(), static_cast<size_t>(count));
    // The placeholder belongs to the page's template and the lesson cards join it in the same
    // grid, so its place has to be settled after the cards are built.
    engine::GameObject* placeholder = phone->page_ChapterDetailPt()->gmo_emptyCard.Get();
    engine::Transform* grid = placeholder->transform()->parent();
    EXPECT_EQ(grid, page->model_ChapterDetail()->lessonCardFactory->transform()) << "the placeholder sits in the lesson grid";
    if (count % 2 == 1) {
      EXPECT_TRUE(placeholder->activeSelf());
      EXPECT_EQ(placeholder->transform()->GetSiblingIndex(), grid->childCount() - 1) << "after the last lesson card";
    } else {
      EXPECT_FALSE(placeholder->activeSelf());
    }
    EXPECT_EQ(engine::Screen::orientation(), PORTRAIT);
    // The safe area of the portrait screen: the landscape notch band turned with the screen.
    EXPECT_EQ(phone->safeArea->maxAnchor, engine::Vector2(1020.0f / 1080.0f, 1.0f));
    phone->OnClickBack();
    Seconds(2);
    // The next round opens its page over this one, so the chapter page and its closing popup must
    // have gone.
    ASSERT_TRUE(OpenedProbe(FRAME_KEY::PAGE_LOBBY_START)) << ::testing::PrintToString(log.Texts());
  }
}

TEST_F(ChapterPages, ARefreshChangesOnlyTheMarks) {
  SetLessons(Lessons({false, false, true}));
  Controller_ChapterDetail* page = Open(FRAME_KEY::PAGE_CHAPTER_DETAIL, Step(3));
  ASSERT_TRUE(page);
  // The card pointers are kept so that the test can tell updated cards from newly built ones with
  // the same titles.
  const std::vector<LessonCard*> cards = Cards(page);
  const std::string first = Text("text_clangLesson_whatIsAVariable"), second = Text("text_clangLesson_declareAVariable"),
                    third = Text("text_clangLesson_printAVariable");

  // The server now lists four lessons and other titles: the cards keep their set and titles.
  server.SetData("GET", LESSONS_12,
                 {{"lessons", Json::array({Lesson(41, "exercise", true), Lesson(42, "theory", false), Lesson(43, "exercise", false),
                                           Lesson(44, "exercise", true)})}});
  // Called directly, as if the learner had come back. Completion goes from open, open, done to
  // done, open, open, so one mark is set and another taken away; the fourth record has no card and
  // is passed over.
  page->OnRefresh();
  Seconds(1);
  EXPECT_EQ(Marks(page), (std::vector<std::string>{first + ":done", second + ":open", third + ":open"}));
  EXPECT_EQ(Cards(page), cards);
  // The server now calls lesson 41 an exercise and 42 a theory lesson, yet the card's kind does
  // not move.
  EXPECT_TRUE(Cards(page)[0]->IsTheory()) << "the asset decides the card's kind";
  EXPECT_EQ(page->model_ChapterDetail()->LessonDto().size(), 3u) << "the lessons read at opening stay";
  // A refresh fills a list of its own and leaves the one from opening alone, so the two can differ
  // in length, here 3 and 4.
  EXPECT_EQ(page->model_ChapterDetail()->AfterLessonDto().size(), 4u);
  EXPECT_EQ(Views(), 1u) << "no second view event";

  // Fewer lessons: the marks up to the last, the rest of the pass dropped and logged.
  SetLessons(Json::array({Lesson(41, "theory", false)}));
  page->OnRefresh();
  Seconds(1);
  // The first card was done and the single record sets it back to open. The other two have no
  // record and keep the mark they had, which was open.
  EXPECT_EQ(Marks(page), (std::vector<std::string>{first + ":open", second + ":open", third + ":open"}));
  EXPECT_TRUE(log.Contains("lists 1 lessons on refresh for 3 cards"));

  // A failed read logs and keeps every mark.
  SetLessons(Lessons({true, true, true}));
  // This puts all three cards to done first, so that a failed read that wiped the marks would be
  // noticed.
  page->OnRefresh();
  Seconds(1);
  server.SetBody("GET", LESSONS_12, R"({"success":false,"statusCode":500})", 500);
  page->OnRefresh();
  Seconds(1);
  EXPECT_EQ(Marks(page), (std::vector<std::string>{first + ":done", second + ":done", third + ":done"}));
  EXPECT_TRUE(log.Contains("did not load on refresh"));
  EXPECT_EQ(Cards(page).size(), 3u);
  // The overlay closes the page when the first load fails; a refresh runs without it, and the same
  // page has to stay current.
  EXPECT_EQ(Page(), page) << "a failed refresh closes nothing";
}

TEST_F(ChapterPages, ALessonCompletedAtTheServerShowsCompleteWhenTheLearnerComesBack) {
  // Chapter 31 gets no SetLessons, so the answer comes from the test server's own data, which
  // takes account of progress posted to it.
  Controller_ChapterDetail* page = Open(FRAME_KEY::PAGE_CHAPTER_DETAIL, Step(3, 31));
  ASSERT_TRUE(page);
  EXPECT_EQ(Marks(page)[0], Text("text_clangLesson_whatIsAVariable") + ":open");
  // Reports the lesson as done straight to the server, behind the page's back. The page can learn
  // of it only by reading the lessons again.
  KIVO::KivoApiRequest post;
  post.SetToken(CourseTestServer::TOKEN);
  engine::Task<nlohmann::ordered_json> posting = post.PostAsync("/user/c-problems/lessons/41/progress");
  ASSERT_TRUE(Until([&] { return posting.IsCompleted(); }));
  ASSERT_TRUE(server.IsLessonComplete(41));
  Cards(page)[0]->btn_card->Press();
  ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::PAGE_CODING_LESSON_PT) != nullptr; }));
  // The lesson page has to finish opening before it is closed again.
  Seconds(1.5);
  Manager().CloseFrame(true);  // the done page's way back
  // Closing with true refreshes the page beneath, and that read takes time, so the test waits for
  // the mark to change.
  ASSERT_TRUE(Until([&] { return Marks(page)[0] == Text("text_clangLesson_whatIsAVariable") + ":done"; }));
  EXPECT_EQ(Marks(page)[2], Text("text_clangLesson_printAVariable") + ":done") << "the fixture's lesson 43";
}

TEST_F(ChapterPages, AFailedLoadRunsTheOverlaysFailurePathWithoutCards) {
  struct Case {
    const char* what;
    std::function<void(CourseTestServer&)> arrange;
    std::shared_ptr<Common::CLanguageStep> step;
    const char* logged;
  };
  // The texts in logged tell two kinds of failure apart: a wrong count and a missing chapter have
  // messages of their own, while a server error and a reply without lessons are recognised by the
  // overlay's general line.
  const std::vector<Case> cases = {
      {"more server lessons than lesson assets", [](CourseTestServer& s) {
         s.SetData("GET", LESSONS_12, {{"lessons", Lessons({false, false, false, false})}});
       }, Step(3), "Chapter 12: the server lists 4 lessons, the chapter asset 3."},
      {"a server error", [](CourseTestServer& s) { s.SetBody("GET", LESSONS_12, R"({"success":false,"statusCode":500})", 500); }, Step(3),
       ".StartLoading on"},
      {"a reply without lessons", [](CourseTestServer& s) { s.SetData("GET", LESSONS_12, Json::object()); }, Step(3), ".StartLoading on"},
      {"no chapter argument", [](CourseTestServer&) {}, nullptr, "opened without a C chapter"},
  };
  for (FRAME_KEY key : {FRAME_KEY::PAGE_CHAPTER_DETAIL, FRAME_KEY::PAGE_CHAPTER_DETAIL_PT})
    for (const Case& c : cases) {
      // Four cases run on both pages, eight rounds in one world. The trace names page and case,
      // since the line number alone would not.
      SCOPED_TRACE(std::string(ToString(key)) + ": " + c.what);
      c.arrange(server);
      const size_t views = Views();
      Controller_ChapterDetail* page = Open(key, c.step);
      Seconds(2);
      EXPECT_TRUE(log.Contains(c.logged)) << ::testing::PrintToString(log.Texts());
      // The overlay may have removed the page by now, so its cards are looked at only while it is
      // still current.
      if (page) {
        EXPECT_TRUE(Cards(page).empty()) << "no card is built";
      }
      EXPECT_EQ(Views(), views);
      EXPECT_TRUE(OpenedProbe(FRAME_KEY::PAGE_LOBBY_START)) << "the overlay closed the page";
      EXPECT_TRUE(PopupKeys().empty()) << ::testing::PrintToString(PopupKeys());
      // This matters most for the phone page, which turns to portrait at load: a failed load has
      // to bring landscape back.
      EXPECT_EQ(engine::Screen::orientation(), LANDSCAPE);
      // Two cases wait for the same phrase, and without clearing, the second would pass on the
      // first one's line.
      log.Clear();
    }
}

TEST_F(ChapterPages, ATapOpensTheLessonPageWithItsFourValuesWhateverTheCardsState) {
  // The ids start at 141 so that the record's id, the chapter id 12 and the card's index 2 cannot
  // be mistaken for one another in the arguments.
  SetLessons(Json::array({Lesson(141, "theory", true), Lesson(142, "exercise", false), Lesson(143, "exercise", false)}));
  for (FRAME_KEY key : {FRAME_KEY::PAGE_CHAPTER_DETAIL, FRAME_KEY::PAGE_CHAPTER_DETAIL_PT}) {
    SCOPED_TRACE(ToString(key));
    Controller_ChapterDetail* page = Open(key, Step(3));
    ASSERT_TRUE(page);
    // The third card is inactive and pro in Step, and a tap must open it nonetheless.
    LessonCard* inactive = Cards(page)[2];
    ASSERT_FALSE(inactive->IsActive());
    inactive->btn_card->Press();
    ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::PAGE_CODING_LESSON_PT) != nullptr; }));
    const engine::Args& args = *ProbeArgs(FRAME_KEY::PAGE_CODING_LESSON_PT);
    // The size is checked too, since an extra argument would not show in the four reads below.
    EXPECT_EQ(args.size(), 4u);
    EXPECT_EQ(args.Get<int>(0), 143) << "the record's id";
    EXPECT_EQ(args.Get<std::string>(1), "text_clangLesson_printAVariable") << "the asset's title as it is";
    EXPECT_EQ(args.Get<int>(2), 12) << "the chapter id";
    EXPECT_EQ(args.Get<int>(3), 2) << "the card's index";
    Seconds(1.5);
    // Closing with false brings the page back without a refresh, and it must be the same instance.
    Manager().CloseFrame(false);
    Seconds(0.5);
    ASSERT_EQ(Page(), page);
    // The first card differs in each respect: a theory lesson, active and already complete. Its id
    // 141 and index 0 also show that these are the arguments of the second opening.
    Cards(page)[0]->btn_card->Press();
    ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::PAGE_CODING_LESSON_PT) != nullptr; }));
    EXPECT_EQ(ProbeArgs(FRAME_KEY::PAGE_CODING_LESSON_PT)->Get<int>(0), 141);
    EXPECT_EQ(ProbeArgs(FRAME_KEY::PAGE_CODING_LESSON_PT)->Get<int>(3), 0);
    Seconds(1.5);
    Manager().CloseFrame(false);
    Seconds(0.5);
    // Leaves the chapter page so that the next key opens over the probe page again.
    page->OnClickBack();
    Seconds(2);
  }
}

TEST_F(ChapterPages, ThePhonePageIsPortraitWhileShownAndTurnsLandscapeUnderTheLoadingPopupOnlyWhenItLeaves) {
  SetLessons(Lessons({false, false}));
  Controller_ChapterDetail* page = Open(FRAME_KEY::PAGE_CHAPTER_DETAIL_PT, Step(3));
  ASSERT_TRUE(page);
  // One entry means that the page turned the screen once during the load and not again when its
  // cards were ready.
  EXPECT_EQ(History(), (Orientations{PORTRAIT})) << "portrait at load";

  // The lesson page opens over it: no popup, no turn; coming back refreshes in portrait.
  Cards(page)[0]->btn_card->Press();
  ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::PAGE_CODING_LESSON_PT) != nullptr; }));
  bool popupOverLesson = false;
  // Ninety steps of 1/60 s make 1.5 s. The stack is looked at after each step, because a popup
  // that opened and closed again in between would escape a single check at the end.
  for (int i = 0; i < 90; ++i) {
    Seconds(1.0 / 60);
    for (KIVO::Frame* popup : Manager().PopupStack()) popupOverLesson |= Manager().KeyOf(popup) == FRAME_KEY::POPUP_LOADING_NILO;
  }
  EXPECT_FALSE(popupOverLesson) << "the closing popup stays away while the lesson page opens";
  EXPECT_EQ(History(), (Orientations{PORTRAIT}));
  EXPECT_TRUE(OpenedProbe(FRAME_KEY::PAGE_CODING_LESSON_PT)) << "the lesson page stays current";
  Manager().CloseFrame(true);
  Seconds(1);
  ASSERT_EQ(Page(), page);
  // The history records each call, even one that changes nothing, so the refresh adds a second
  // portrait entry.
  EXPECT_EQ(History(), (Orientations{PORTRAIT, PORTRAIT})) << "portrait at refresh";

  // Back: the page closes with a refresh beneath, then landscape under the Nilo popup, which closes
  // without refreshing the page beneath again.
  const size_t refreshes = Count("map.OnRefresh");
  page->page_ChapterDetail()->btn_back->Press();
  // Checked right after the press, before the clock moves: the turn must wait until the popup
  // covers the screen.
  EXPECT_EQ(History().size(), 2u) << "nothing turns before the popup";
  Seconds(3);
  // The closed popup can still be found as an instance although it has left the stack, which lets
  // the test look at the actions it was given.
  KIVO::Frame* nilo = Manager().FirstInstanceOf(FRAME_KEY::POPUP_LOADING_NILO);
  ASSERT_TRUE(nilo);
  auto* closing = nilo->GetComponent<KIVO::LoadingPopupController>();
  EXPECT_TRUE(closing->OnLoadingComplete && closing->OnLoadingFailed) << "the popup ran the turn with both actions";
  EXPECT_TRUE(PopupKeys().empty()) << "the popup closed itself";
  EXPECT_EQ(History(), (Orientations{PORTRAIT, PORTRAIT, LANDSCAPE}));
  EXPECT_TRUE(OpenedProbe(FRAME_KEY::PAGE_LOBBY_START)) << "the page beneath stays";
  // The count grows by one. A second refresh would mean that the closing popup had refreshed the
  // page beneath as well.
  EXPECT_EQ(Count("map.OnRefresh"), refreshes + 1) << "the back button's refresh only";
}

TEST_F(ChapterPages, AFailedClosingPopupToastsAndStillEndsInLandscape) {
  SetLessons(Lessons({false}));
  Controller_ChapterDetail* page = Open(FRAME_KEY::PAGE_CHAPTER_DETAIL_PT, Step(3));
  ASSERT_TRUE(page);
  page->OnClickBack();
  // Waits until the popup is on top, as the steps below act on it while its work is still running.
  ASSERT_TRUE(Until([] { return TopPopupKey() == "POPUP_LOADING_NILO"; }));
  // The learner abandons the wait on the popup's own back button.
  auto* overlay = Manager().PopupStack().back()->GetComponent<KIVO::LoadingPopupController>();
  ASSERT_TRUE(overlay);
  // The turn may already have happened by now. Going back to portrait makes sure that the
  // landscape checked below comes from the failure path.
  engine::Screen::SetOrientation(PORTRAIT);  // as though the turn had not come through
  overlay->OnClickBack();
  Seconds(1);
  EXPECT_EQ(ToastText(), Text("message_load_failed"));
  EXPECT_EQ(engine::Screen::orientation(), LANDSCAPE);
  // The history is checked as well as the current value, so the last call made must have been the
  // one to landscape.
  EXPECT_EQ(History().back(), LANDSCAPE);
  EXPECT_TRUE(OpenedProbe(FRAME_KEY::PAGE_LOBBY_START));
}

TEST_F(ChapterPages, TheTabletPageIsLandscapeAtRefreshAndBack) {
  SetLessons(Lessons({false}));
  Controller_ChapterDetail* page = Open(FRAME_KEY::PAGE_CHAPTER_DETAIL, Step(3));
  ASSERT_TRUE(page);
  Cards(page)[0]->btn_card->Press();
  ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::PAGE_CODING_LESSON_PT) != nullptr; }));
  Seconds(1.5);
  Manager().CloseFrame(true);
  Seconds(1);
  // The load left the history empty on the tablet, so this single entry belongs to the refresh.
  EXPECT_EQ(History(), (Orientations{LANDSCAPE})) << "landscape at refresh";
  const size_t refreshes = Count("map.OnRefresh");
  page->page_ChapterDetail()->btn_back->Press();
  Seconds(2);
  // The back button adds a second landscape entry although the screen already lies that way; the
  // page sets it without asking for the current orientation.
  EXPECT_EQ(History(), (Orientations{LANDSCAPE, LANDSCAPE})) << "landscape before it closes";
  EXPECT_TRUE(OpenedProbe(FRAME_KEY::PAGE_LOBBY_START));
  EXPECT_EQ(Count("map.OnRefresh"), refreshes + 1) << "closed with a refresh beneath";
  EXPECT_TRUE(PopupKeys().empty()) << "no closing popup on the tablet";
}

TEST_F(ChapterPages, BothKitButtonsOpenTheShopWithoutAnEventAndTheBackKeyDoesNothing) {
  SetLessons(Lessons({false}));
  for (FRAME_KEY key : {FRAME_KEY::PAGE_CHAPTER_DETAIL, FRAME_KEY::PAGE_CHAPTER_DETAIL_PT}) {
    SCOPED_TRACE(ToString(key));
    Controller_ChapterDetail* page = Open(key, Step(3));
    ASSERT_TRUE(page);
    // Opening the page has already sent its view event, and the second round finds the addresses
    // of the first, so both counts are taken just before the presses.
    const size_t events = engine::cloud::Analytics::events().size();
    const size_t opened = engine::Application::openedUrls().size();
    page->page_ChapterDetail()->btn_kitPurchase->Press();
    page->page_ChapterDetail()->btn_ad->Press();
    // An assertion, because the next two lines index the list at opened and opened + 1.
    ASSERT_EQ(engine::Application::openedUrls().size(), opened + 2);
    // The configured host is followed by the shop path, and both buttons lead to the same product
    // page.
    EXPECT_EQ(engine::Application::openedUrls()[opened], "https://shop.kivo.invalid/shop_view/?idx=6");
    EXPECT_EQ(engine::Application::openedUrls()[opened + 1], "https://shop.kivo.invalid/shop_view/?idx=6");
    EXPECT_EQ(engine::cloud::Analytics::events().size(), events);
    // The action is empty, so the system's back key has nothing to run on this page.
    EXPECT_FALSE(page->page_ChapterDetail()->OnClickAndroidBackButton);
    // The page asks for the refresh itself, so completion marks are read again even when the page
    // above closes without passing true.
    EXPECT_TRUE(page->page_ChapterDetail()->IsRefresh()) << "the done page returns without a refresh flag";
    page->OnClickBack();
    Seconds(2);
  }
}

}  // namespace
}  // namespace LearningCourse
