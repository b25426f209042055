// The course map from its shipped template and course assets against the course test server, with
// probe step and certificate pages: the cards paired with the chapters, the header, the refresh
// animations, the completion and the failures that end the loading overlay.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/network/NetworkManager.h"
#include "app/network/UrlList.h"
#include "app/popups/toast/Toast.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/screens/testing/ScreenFixture.h"
#include "app/ui/palette/KIVOColor.h"
#include "app/user/UserManager.h"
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
#include "platform/core/device/Vibration.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/testing/WorkerWait.h"

namespace LearningCourse {
namespace {

using Common::LearningCourseEnum;
using KIVO::FRAME_KEY;
using KIVO::testing::ProbeArgs;
using LearningCourse::testing::CourseTestServer;
using Json = nlohmann::ordered_json;

// SetUp() prepares the server, the user and the probe pages but does not start the world. A test
// can therefore first change the course file, the server's answers or the shipped assets, and then
// call Begin(). Begin() opens the lobby beneath everything, and Open() loads the map over it.
class CourseMap : public KIVO::testing::ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    // The course map is missing from this list on purpose for these tests: it opens from its
    // shipped template, and only the pages around it are probes.
    for (FRAME_KEY key : {FRAME_KEY::PAGE_LOBBY_START, FRAME_KEY::PAGE_LEARNING_STEP_CONTENTS, FRAME_KEY::PAGE_CERTIFICATION})
      templates->Add(key, {.name = std::string(ToString(key))});
    ASSERT_TRUE(server.Start());
    auto urls = std::make_shared<KIVO::UrlList>();
    urls->devKivoApiUrl = server.baseUrl();
    // The server is started before its base URL is read, and the URL is in place before a page can
    // send a request.
    KIVO::NetworkManager::Instance()->Urls = urls;
    Data::User::User learner;
    learner.uid = "1001";
    KIVO::UserManager::Instance()->SetCurrentUser(learner);
    KIVO::UserManager::Instance()->UserToken = CourseTestServer::TOKEN;
  }
  // Call this once per test, after the course file and assets are in their final state. Server
  // answers may still be changed later.
  void Begin() {
    Start();
    Manager().OpenPageAsync(FRAME_KEY::PAGE_LOBBY_START, {}).Forget();
    ASSERT_TRUE(Until([] { return KIVO::testing::OpenedProbe(FRAME_KEY::PAGE_LOBBY_START) != nullptr; }));
  }
  // Opens the map as the lobby does and runs until its overlay has gone (or the page closed).
  Controller_LearningCourse* Open(engine::Args args) {
    // Viewed events add up over a test that opens the map more than once, so a finished load shows
    // as a count above this one and not merely as a count above zero.
    const size_t before = Views();
    Manager().OpenPageWithLoadingAsync(KIVO::Enum::LOADING_TYPE::NILO, FRAME_KEY::PAGE_LEARNING_COURSE, std::move(args)).Forget();
    // The first wait has to see the map appear, because the second one also ends when there is no
    // map and would otherwise stop at once. Both waits are bounded, so callers have to check the
    // returned pointer, which is null if the page has closed.
    engine::testing::RunUntilDelivered([] { return Map() != nullptr; }, 600);
    engine::testing::RunUntilDelivered([&] { return !Map() || (Views() > before && PopupKeys().empty()); }, 600);
    Seconds(0.1);
    return Map();
  }
  // Looks only at the current page and gives null when that is the lobby or another page.
  static Controller_LearningCourse* Map() {
    KIVO::Frame* page = Manager().CurrentPage();
    return page ? page->gameObject()->GetComponent<Controller_LearningCourse>() : nullptr;
  }
  // True once any load in the test has sent its viewed event. It says nothing about the map that
  // is open now, so it suits tests in which no load may finish.
  static bool Loaded() { return Views() > 0; }
  static size_t Views() {
    size_t n = 0;
    for (const auto& event : engine::cloud::Analytics::events()) n += event.name == Controller_LearningCourse::VIEWED_EVENT;
    return n;
  }
  // Step ids per card under tr_stepContents in sibling order, "more" for the view-more button.
  static std::vector<std::string> Row(Controller_LearningCourse* map) {
    // Children that are neither a step card nor the button are left out. The active state is not
    // looked at, so a hidden button still gives "more".
    std::vector<std::string> row;
    engine::Transform* parent = map->page_LearningCourse()->tr_StepContents();
    for (int i = 0; i < parent->childCount(); ++i) {
      engine::GameObject* child = parent->GetChild(i)->gameObject();
      if (child == map->page_LearningCourse()->button_viewMore->gameObject())
        row.push_back("more");
      else if (auto* card = child->GetComponent<LearningCourseStepCard>())
        row.push_back(card->titleLocalizationKey);
    }
    return row;
  }
  // Only the last toast on the stack is read. The marker text stands for an empty stack as well as
  // for a last toast of another type, so a failed comparison prints something readable.
  static std::string ToastText() {
    std::vector<KIVO::Frame*> toasts = Manager().ToastStack();
    auto* toast = toasts.empty() ? nullptr : dynamic_cast<KIVO::Popup_Toast*>(toasts.back());
    return toast ? toast->txt_message->text : "<no toast>";
  }
  // Builds one chapter as the server lists it. The card's progress is the share of true flags, so
  // {true, false} gives 0.5.
  static Json Chapter(int id, std::vector<bool> progress) {
    return {{"id", id}, {"links", {{"practices", {{"href", "/user/chapters/" + std::to_string(id) + "/practices"}}}}}, {"userProgress", progress}};
  }
  void SetChapters(Json chapters, Json certificates = Json::array()) {
    // Replaces the answer for later requests only. A map that is already open keeps its values
    // until OnRefresh() asks again, which is how the refresh tests create a gain.
    server.SetData("GET", CourseTestServer::CHAPTERS_1, {{"chapters", std::move(chapters)}, {"certificates", std::move(certificates)}});
  }
  // A block course of count steps (the last a certificate when certificateLast), keys "step_<i>".
  void WriteCourse(int count, bool certificateLast = false) {
    Json steps = Json::array();
    for (int i = 0; i < count; ++i) {
      const bool certificate = certificateLast && i == count - 1;
      // Ids count from 1 and names from 0, so the first step has id 1 and the name "step_0".
      steps.push_back({{"$type", certificate ? "Certification" : "LearningStep"},
                       {"id", i + 1},
                       {"name", "step_" + std::to_string(i)},
                       {"stepState", certificate ? 2 : 0},
                       {"stepCard", {{"asset", certificate ? "LearningCourse/Common/CertificationCard" : "LearningCourse/Common/LearningStepCard"}}}});
    }
    // The map reads the block course from this file, so these steps replace the fixture's own. The
    // tests write it before Begin().
    assets.Write("course/map/courses/LearningCourseArduino.json", Json{{"learningCourseSteps", steps}}.dump());
  }
  // A failed overlay is recognised by the text it logs, so a change to that wording needs the same
  // change here.
  static size_t OverlayFailures(const engine::LogCapture& log) {
    size_t n = 0;
    for (const std::string& text : log.Texts())
      if (text.find(".StartLoading on") != std::string::npos) ++n;
    return n;
  }

  CourseTestServer server;
};

TEST_F(CourseMap, TheFixtureBlockCourseShowsItsStepAndEarnedCertificateWithTheHeader) {
  Begin();
  int closedPrevious = 0;
  engine::Box::Action closePrev = [&] { ++closedPrevious; };
  Controller_LearningCourse* map = Open({LearningCourseEnum::BLOCK_CODING, closePrev});
  ASSERT_TRUE(map) << ::testing::PrintToString(log.Texts());
  // The button closes the row although it is inactive in this course, as the check on
  // button_viewMore below shows, because Row() does not look at the active state.
  EXPECT_EQ(Row(map), (std::vector<std::string>{"text_learningStep_ledBlink", "text_certificate_basic", "more"}));
  Page_LearningCourse* page = map->page_LearningCourse();
  EXPECT_EQ(page->txt_courseLevel->text, KIVO::UtilMethod::GetLocalizedText("text_basic"));
  EXPECT_EQ(page->txt_courseLevel->color, KIVO::KIVOColor::warning_700());
  EXPECT_EQ(page->img_courseLevel->color, KIVO::KIVOColor::warning_100());
  EXPECT_TRUE(page->gmo_courseReleased->activeSelf());
  EXPECT_FALSE(page->button_viewMore->gameObject()->activeSelf());
  ASSERT_EQ(map->learningCourseStepCards.size(), 2u);
  EXPECT_FLOAT_EQ(map->learningCourseStepCards[0]->progress, 0.5f);
  EXPECT_FLOAT_EQ(map->learningCourseStepCards[1]->progress, 1);
  EXPECT_EQ(map->learningCourseStepCards[0]->grayMaterial, map->model_LearningCourse()->mat_gray);
  EXPECT_TRUE(map->learningCourseStepCards[0]->img_thumbnail->sprite);

  // The completion: the action, the mute, the event with the enum value.
  EXPECT_EQ(closedPrevious, 1);
  // The empty default tells a value that was never stored apart from a stored "True".
  EXPECT_EQ(engine::Prefs::GetString("BgmMute", ""), "True");
  bool found = false;
  for (const auto& event : engine::cloud::Analytics::events())
    if (event.name == "viewed_learningCourse") {
      found = true;
      EXPECT_EQ(event.parameters, (std::vector<engine::cloud::Parameter>{{"learningCourseId", 1}}));
    }
  EXPECT_TRUE(found);

  // The certificate's progress is 1, so a tap on it opens the text input popup.
  map->learningCourseStepCards[1]->btn_card->Press();
  EXPECT_TRUE(Until([] { return TopPopupKey() == "POPUP_TWO_BTN_TEXT_INPUT"; })) << TopPopupKey();
}

TEST_F(CourseMap, CardsPairStepsWithChaptersUpToTheShorterListAndViewMoreEndsTheRow) {
  struct Case {
    int chapters;
    size_t cards;
  };
  // The course file has 10 steps. With 8 chapters the last two steps get no card, and with 12
  // chapters the last two chapters get none, so the row holds min(10, chapters) cards.
  for (const Case& c : {Case{8, 8}, Case{12, 10}}) {
    SCOPED_TRACE(c.chapters);
    // The course is written and the world started in the first round only; the second round
    // changes nothing but the server's answer.
    if (!started) {
      WriteCourse(10);
      Begin();
    }
    Json chapters = Json::array();
    for (int i = 0; i < c.chapters; ++i) chapters.push_back(Chapter(100 + i, {true, false}));
    SetChapters(chapters);
    Controller_LearningCourse* map = Open({LearningCourseEnum::BLOCK_CODING, nullptr});
    ASSERT_TRUE(map) << ::testing::PrintToString(log.Texts());
    const std::vector<std::string> row = Row(map);
    // The extra entry is the view-more button, which is part of the row but not of
    // learningCourseStepCards.
    ASSERT_EQ(row.size(), c.cards + 1) << ::testing::PrintToString(log.Texts());
    EXPECT_EQ(row.front(), "step_0");
    EXPECT_EQ(row.back(), "more");
    EXPECT_EQ(map->learningCourseStepCards.size(), c.cards);
    // The map is closed before the next round, since the first wait in Open() would otherwise be
    // satisfied by the old one.
    Manager().CloseFrame(false);
    Seconds(1);
  }
}

TEST_F(CourseMap, NoArgumentOpensTheCCourseWithItsHeaderAndAnAdditionStillToastsAfterARefresh) {
  Begin();
  // Without an argument the selected id stays NONE_SELECTED, while the model still loads course 3,
  // the C course.
  Controller_LearningCourse* map = Open({});
  ASSERT_TRUE(map) << ::testing::PrintToString(log.Texts());
  EXPECT_EQ(map->currentSelectedId, LearningCourseEnum::NONE_SELECTED);
  EXPECT_EQ(map->model_LearningCourse()->COURSE_ID, 3);
  Page_LearningCourse* page = map->page_LearningCourse();
  EXPECT_EQ(page->txt_courseLevel->text, KIVO::UtilMethod::GetLocalizedText("text_advanced"));
  EXPECT_EQ(page->txt_courseTitle->text, KIVO::UtilMethod::GetLocalizedText("text_learning_arduino_with_C"));
  EXPECT_FALSE(page->gmo_courseReleased->activeSelf());
  EXPECT_TRUE(page->button_viewMore->gameObject()->activeSelf());
  EXPECT_EQ(Row(map), (std::vector<std::string>{"text_clangChapter_variables", "text_clangChapter_conditions", "text_clang_master", "more"}));
  map->OnRefresh();
  // The condition never holds, so this runs to its limit of 30 and gives the refresh time to have
  // its answer delivered.
  engine::testing::RunUntilDelivered([] { return false; }, 30);
  // The tap comes after the refresh, so the toast shows that updating the cards left this one
  // locked.
  map->learningCourseStepCards[1]->btn_card->Press();
  Seconds(0.5);
  EXPECT_EQ(ToastText(), KIVO::UtilMethod::GetLocalizedText("message_chapter_locked"));

  // The feedback popup: each first-button press posts one survey and the popup stays.
  page->button_viewMore->Press();
  ASSERT_TRUE(Until([] { return TopPopupKey() == "POPUP_TWO_BTN_DEFAULT"; }));
  auto* popup = dynamic_cast<KIVO::Popup_TwoBtnDefault*>(Manager().PopupStack().back());
  ASSERT_TRUE(popup);
  for (int i = 0; i < 2; ++i) popup->btn_firstIconBtn->Press();
  // The posts reach the server some time after the presses, so the test waits for them before it
  // counts.
  engine::testing::RunUntilDelivered([&] { return server.Requests(CourseTestServer::SURVEYS).size() >= 2; }, 300);
  EXPECT_EQ(server.Requests(CourseTestServer::SURVEYS).size(), 2u);
  EXPECT_EQ(TopPopupKey(), "POPUP_TWO_BTN_DEFAULT");
}

TEST_F(CourseMap, ProgressShowsAtOnceAndARefreshAnimatesTheGainWithOneVibration) {
  WriteCourse(2, true);
  // The step starts at 3/4. The second card is paired with chapter 12, whose flags stay at one
  // half throughout, so the certificate's later rise to 1 can come only from the certificates
  // list.
  SetChapters(Json::array({Chapter(11, {true, true, false, true}), Chapter(12, {true, false})}),
              Json::array({{{"id", 101}, {"chapterOrder", 1}, {"userProgress", {true, false}}}}));
  Begin();
  Controller_LearningCourse* map = Open({LearningCourseEnum::BLOCK_CODING, nullptr});
  ASSERT_TRUE(map) << ::testing::PrintToString(log.Texts());
  ASSERT_EQ(map->learningCourseStepCards.size(), 2u);
  LearningCourseStepCard* step = map->learningCourseStepCards[0].Get();
  auto* certificate = dynamic_cast<CertificationCard*>(map->learningCourseStepCards[1].Get());
  ASSERT_TRUE(certificate);
  // Opening the map sets the ring to its value directly; only a refresh animates it.
  EXPECT_FLOAT_EQ(step->img_hexagonLineProgress->fillAmount(), 0.75f);

  // A failed refresh animates nothing.
  const size_t vibrations = engine::Vibration::requests().size();
  server.SetBody("GET", CourseTestServer::CHAPTERS_1, R"({"success":false,"statusCode":500})", 500);
  map->OnRefresh();
  // The wait runs to its limit, so that a late animation after the failed answer would still be
  // caught by the vibration count.
  engine::testing::RunUntilDelivered([] { return false; }, 90);
  EXPECT_EQ(engine::Vibration::requests().size(), vibrations);

  // 3/4 stays, the certificate reaches 1: its ring tweens over 1 s and its tap opens the name entry.
  SetChapters(Json::array({Chapter(11, {true, true, true, true}), Chapter(12, {true, false})}),
              Json::array({{{"id", 101}, {"chapterOrder", 1}, {"userProgress", {true, true}}}}));
  map->OnRefresh();
  // The time until the answer arrives is not fixed, so the clock for the ring starts at its first
  // movement above the old 0.5 and not at OnRefresh().
  engine::testing::RunUntilDelivered([&] { return certificate->img_hexagonLineProgress->fillAmount() > 0.5f; }, 300);
  Seconds(0.4);
  EXPECT_LT(certificate->img_hexagonLineProgress->fillAmount(), 1);
  // At 0.4 s the ring must still be on its way, and at 1.1 s it must have arrived, so the two
  // checks enclose the one-second tween.
  Seconds(0.7);
  EXPECT_FLOAT_EQ(certificate->img_hexagonLineProgress->fillAmount(), 1);
  EXPECT_FLOAT_EQ(step->img_hexagonLineProgress->fillAmount(), 1);
  // Both cards gain in this refresh, the step from 0.75 to 1 and the certificate from 0.5 to 1,
  // and each adds one vibration.
  EXPECT_EQ(engine::Vibration::requests().size(), vibrations + 2);
  certificate->btn_card->Press();
  EXPECT_TRUE(Until([] { return TopPopupKey() == "POPUP_TWO_BTN_TEXT_INPUT"; })) << TopPopupKey();
}

TEST_F(CourseMap, ARefreshFromHalfToThreeQuartersReachesItAtHalfASecond) {
  WriteCourse(1);
  // Two of four flags give 0.5, and the refresh below turns on a third for 0.75, so the animation
  // ends short of a full ring.
  SetChapters(Json::array({Chapter(11, {true, true, false, false})}));
  Begin();
  Controller_LearningCourse* map = Open({LearningCourseEnum::BLOCK_CODING, nullptr});
  ASSERT_TRUE(map) << ::testing::PrintToString(log.Texts());
  LearningCourseStepCard* step = map->learningCourseStepCards.at(0).Get();
  EXPECT_FLOAT_EQ(step->img_hexagonLineProgress->fillAmount(), 0.5f);
  SetChapters(Json::array({Chapter(11, {true, true, true, false})}));
  const size_t vibrations = engine::Vibration::requests().size();
  map->OnRefresh();
  engine::testing::RunUntilDelivered([&] { return step->img_hexagonLineProgress->fillAmount() > 0.5f; }, 300);
  // Measured from the first visible movement; 0.55 s is just past the half second that this gain
  // of 0.25 may take.
  Seconds(0.55);
  EXPECT_FLOAT_EQ(step->img_hexagonLineProgress->fillAmount(), 0.75f);
  ASSERT_EQ(engine::Vibration::requests().size(), vibrations + 1);
  EXPECT_EQ(engine::Vibration::requests().back(), 40);
  // The refresh also has to reach the model, not only the ring: the stored flags are the new ones.
  EXPECT_EQ(map->model_LearningCourse()->chapterApiDataList[0].progress, (std::vector<bool>{true, true, true, false}));
}

TEST_F(CourseMap, AFailedFirstChapterLoadToastsAndBuildsNoCard) {
  server.SetBody("GET", CourseTestServer::CHAPTERS_1, R"({"success":false,"statusCode":500})", 500);
  Begin();
  // The map is opened here without Open(), which waits for a viewed event that a failed load does
  // not send.
  Manager().OpenPageWithLoadingAsync(KIVO::Enum::LOADING_TYPE::NILO, FRAME_KEY::PAGE_LEARNING_COURSE,
                                     {LearningCourseEnum::BLOCK_CODING, nullptr}).Forget();
  engine::testing::RunUntilDelivered([&] { return OverlayFailures(log) > 0; }, 300);
  EXPECT_EQ(OverlayFailures(log), 1u);
  // The result of the wait is not used: if no toast comes, the comparison below fails with "<no
  // toast>" and prints the log.
  Until([] { return ToastText() != "<no toast>"; }, 1);
  EXPECT_EQ(ToastText(), KIVO::UtilMethod::GetLocalizedText("message_load_failed")) << ::testing::PrintToString(log.Texts());
  // The failure has to come before any card is built, so that no half-filled row is left behind.
  EXPECT_TRUE(engine::GameObject::FindObjectsOfType<LearningCourseStepCard>(true).empty());
  EXPECT_FALSE(Loaded());
}

// A shipped file removed before the world starts: the overlay ends in its failure path once, well
// inside its 15 s, and nothing after it waits on.
class CourseMapMissing : public CourseMap, public ::testing::WithParamInterface<const char*> {};

TEST_P(CourseMapMissing, EndsTheOverlayInItsFailurePathOnceWithoutTheTimeout) {
  // The file goes after SetUp() has prepared the assets and before the world starts. remove() does
  // not report a missing path as an error, so a parameter with a wrong path shows up as a load
  // that fails to fail.
  std::filesystem::remove(assets.dir() / "assets" / GetParam());
  Begin();
  Manager().OpenPageWithLoadingAsync(KIVO::Enum::LOADING_TYPE::NILO, FRAME_KEY::PAGE_LEARNING_COURSE,
                                     {LearningCourseEnum::BLOCK_CODING, nullptr}).Forget();
  engine::testing::RunUntilDelivered([&] { return OverlayFailures(log) > 0; }, 300);
  EXPECT_EQ(OverlayFailures(log), 1u) << ::testing::PrintToString(log.Texts());
  // 16 s is longer than the overlay's own 15 s limit. If its timeout were still running after the
  // failure, it would log a second one and the count would become 2.
  Seconds(16);
  EXPECT_EQ(OverlayFailures(log), 1u);
  EXPECT_FALSE(Loaded());
  EXPECT_TRUE(engine::GameObject::FindObjectsOfType<LearningCourseStepCard>(true).empty());
}

// A course, a card template and a material: the map needs each of them before it builds its cards,
// so the loss of any one has to end in the same single failure.
INSTANTIATE_TEST_SUITE_P(Assets, CourseMapMissing,
                         ::testing::Values("course/map/courses/LearningCourseArduino.json", "course/map/cards/LearningStepCard.json",
                                           "circuits/lesson/mat_grayScale.json"));

TEST_F(CourseMap, APageClosedDuringItsLoadIsNeverTouchedAfterwards) {
  Begin();
  Manager().OpenPageWithLoadingAsync(KIVO::Enum::LOADING_TYPE::NILO, FRAME_KEY::PAGE_LEARNING_COURSE,
                                     {LearningCourseEnum::BLOCK_CODING, nullptr}).Forget();
  // Waits only until the page exists and not until it has loaded, so that the destruction below
  // falls in the middle of the load.
  ASSERT_TRUE(Until([] { return Map() != nullptr; }));
  engine::Object::Destroy(Map()->gameObject());
  // First the outstanding answers get time to be delivered, then 16 s carry the clock past the
  // overlay's limit. Anything that still acted for the destroyed page would leave a card or a
  // viewed event behind.
  engine::testing::RunUntilDelivered([] { return false; }, 120);
  Seconds(16);
  EXPECT_TRUE(engine::GameObject::FindObjectsOfType<LearningCourseStepCard>(true).empty());
  EXPECT_FALSE(Loaded());
}

// GetStepProgressValue() is static and needs no world, so this is a plain TEST without the
// fixture. An empty list has no share to compute, as 0/0 is undefined, and is defined as 1; three
// true flags of four give 0.75.
TEST(CourseMapProgress, AnEmptyListIsCompleteAndOthersAreTheShareOfTrue) {
  EXPECT_FLOAT_EQ(Controller_LearningCourse::GetStepProgressValue({}), 1);
  EXPECT_FLOAT_EQ(Controller_LearningCourse::GetStepProgressValue({true, true, false, true}), 0.75f);
  EXPECT_FLOAT_EQ(Controller_LearningCourse::GetStepProgressValue({false}), 0);
}

}  // namespace
}  // namespace LearningCourse
