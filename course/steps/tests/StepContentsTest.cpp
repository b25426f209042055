// The step contents page from its shipped templates against the course test server, with probe
// theory, circuit-lesson and coding-mission pages: the groups and cards per step and reply, the
// completion marks on refresh, the taps' arguments, the kit shop button and the load failures.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/network/AppConfig.h"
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
#include "platform/core/device/Application.h"
#include "platform/core/objects/Scene.h"
#include "platform/testing/WorkerWait.h"

namespace LearningCourse {
namespace {

using Common::ApiLinker;
using Common::ChapterDTO;
using Common::ContentType;
using KIVO::FRAME_KEY;
using KIVO::KIVOColor;
using KIVO::testing::ProbeArgs;
using LearningCourse::testing::CourseTestServer;
using Json = nlohmann::ordered_json;

// Used for the chapter's practice link, for the server's reply and for counting requests, so the
// three always agree on the path.
constexpr const char* PRACTICES = "/user/chapters/11/practices";

// Runs the real step contents page against a local course server. Each test sets the server's
// practices, opens the page with a step asset and a chapter, and reads the result from the card
// tree, the log, the analytics events and the arguments given to the probe pages. The asset and
// the reply are built separately, so a test can make them disagree.
class StepContents : public KIVO::testing::ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    for (FRAME_KEY key : {FRAME_KEY::PAGE_LOBBY_START, FRAME_KEY::PAGE_THEORY, FRAME_KEY::PAGE_CIRCUIT_ASSEMBLE, FRAME_KEY::PAGE_CODING_MISSION})
      templates->Add(key, {.name = std::string(ToString(key))});
    ASSERT_TRUE(server.Start());
    server.SignInLearner();
    auto config = std::make_shared<KIVO::AppConfig>();
    // The purchase button builds its address from this host, so the expected address does not
    // depend on a real configuration.
    config->kitShopHost = "https://shop.kivo.invalid";
    KIVO::AppConfig::SetCurrent(config);
    Start();
    // The lobby is opened first so that the step page has a page beneath it to return to.
    Manager().OpenPageAsync(FRAME_KEY::PAGE_LOBBY_START, {}).Forget();
    ASSERT_TRUE(Until([] { return KIVO::testing::OpenedProbe(FRAME_KEY::PAGE_LOBBY_START) != nullptr; }));
  }

  // A block step: a video when withVideo, and per practice its circuit flag and simulation count.
  static std::shared_ptr<Common::LearningStep> Step(bool withVideo, std::vector<std::pair<bool, int>> practices) {
    // The id 4 comes back in the viewed event, so the two must change together.
    auto step = std::make_shared<Common::LearningStep>();
    step->id = 4;
    step->name = "text_learningStep_ledBlink";
    if (withVideo) {
      step->theoryVideo = std::make_shared<Common::TheoryVideo>();
      step->theoryVideo->title = "text_video_ledBlink";
      step->theoryVideo->difficulty = 1;
      step->theoryVideo->videoUrl = "https://video.kivo.invalid/ko/a.mp4";
    }
    for (size_t i = 0; i < practices.size(); ++i) {
      auto practice = std::make_shared<Common::Practice>();
      // The first practice and the later ones have different titles, which lets the layout checks
      // tell the groups apart by order.
      practice->title = i == 0 ? "text_practice_ledBlink" : "text_practice_ledPattern";
      // The circuit and simulation records are left empty: the tests compare their pointers, not
      // their contents.
      if (practices[i].first) practice->circuit = std::make_shared<Common::CircuitAssemble>();
      for (int j = 0; j < practices[i].second; ++j) practice->codingSimulation.push_back(std::make_shared<Common::CodingSimulation>());
      step->practices.push_back(practice);
    }
    return step;
  }
  // A server practice: its circuit id (none: null) and its missions' completion.
  static Json Practice(int id, std::optional<int> circuit, std::vector<bool> missions) {
    // Mission ids are the practice id times ten plus the index, so the first mission of practice
    // 112 is 1120. The difficulty is 2 throughout, and no title is sent, so titles on the page
    // have to come from the step asset.
    Json list = Json::array();
    for (size_t j = 0; j < missions.size(); ++j)
      list.push_back({{"id", id * 10 + static_cast<int>(j)}, {"user", {{"complete", missions[j]}, {"href", "/user/missions/" + std::to_string(j)}}}});
    return {{"id", id}, {"difficulty", 2}, {"circuit", circuit ? Json{{"id", *circuit}} : Json(nullptr)}, {"missions", list}};
  }
  // Replaces the earlier reply, so calling it between two loads changes what the next refresh
  // reads.
  void SetPractices(Json practices) { server.SetData("GET", PRACTICES, {{"practices", std::move(practices)}}); }
  static ChapterDTO Chapter(bool withPracticeLink = true) {
    // The video link stands first, so the practice load must choose its link by type and cannot
    // simply take the first one.
    ChapterDTO chapter{.id = 11, .progress = {true, false}, .links = {ApiLinker(ContentType::VIDEO, "/user/chapters/11/videos")}};
    if (withPracticeLink) chapter.links.emplace_back(ContentType::PRACTICE, PRACTICES);
    return chapter;
  }

  // Opens the page as a step card does and runs until its overlay has gone.
  Controller_LearningStepContents* Open(std::shared_ptr<Common::LearningStep> step, ChapterDTO chapter = Chapter()) {
    // The step is passed as a pointer to its base record, the type the page's arguments carry.
    std::shared_ptr<Common::LearningCourseStep> asset = step;
    Manager().OpenPageWithLoadingAsync(KIVO::Enum::LOADING_TYPE::TEK, FRAME_KEY::PAGE_LEARNING_STEP_CONTENTS, {asset, chapter}).Forget();
    engine::testing::RunUntilDelivered([] { return Page() != nullptr; }, 600);
    // Counted once the page is current, so events and failures of an earlier opening in the same
    // test cannot end the wait below. The wait ends when the page has gone, or when a new viewed
    // event or a new overlay failure is there and no popup is left.
    const size_t views = Views(), failures = OverlayFailures();
    engine::testing::RunUntilDelivered(
        [&] { return !Page() || ((Views() > views || OverlayFailures() > failures) && PopupKeys().empty()); }, 600);
    // Lets work that follows the closing of the overlay run before the test looks at the page.
    Seconds(0.1);
    return Page();
  }
  // Counts over the whole test, so callers compare two readings instead of expecting a fixed
  // number.
  static size_t Views() {
    size_t n = 0;
    for (const auto& event : engine::cloud::Analytics::events()) n += event.name == Controller_LearningStepContents::VIEWED_EVENT;
    return n;
  }
  // Recognises a failed overlay by its log text; if that wording changes, Open no longer notices
  // the failure and waits to its limit.
  size_t OverlayFailures() const {
    size_t n = 0;
    for (const std::string& text : log.Texts()) n += text.find(".StartLoading on") != std::string::npos;
    return n;
  }
  // Gives null while another page, such as a probe, is the current one.
  static Controller_LearningStepContents* Page() {
    KIVO::Frame* page = Manager().CurrentPage();
    return page ? page->gameObject()->GetComponent<Controller_LearningStepContents>() : nullptr;
  }
  static std::vector<PracticeGroupCard*> Groups(Controller_LearningStepContents* page) {
    std::vector<PracticeGroupCard*> groups;
    // Groups come in child order, which is their order on the page; children without a group card
    // are passed over.
    engine::Transform* parent = page->page_LearningStepContents()->Tr_cardGroup();
    for (int i = 0; i < parent->childCount(); ++i)
      if (auto* group = parent->GetChild(i)->gameObject()->GetComponent<PracticeGroupCard>()) groups.push_back(group);
    return groups;
  }
  static std::vector<PracticeCard*> Cards(PracticeGroupCard* group) {
    // Cards come in the order of the row, so a practice with a circuit has the circuit at index 0
    // and its first mission at index 1.
    std::vector<PracticeCard*> cards;
    for (int i = 0; i < group->tr_practiceGroupParent->childCount(); ++i)
      if (auto* card = group->tr_practiceGroupParent->GetChild(i)->gameObject()->GetComponent<PracticeCard>()) cards.push_back(card);
    return cards;
  }
  // Group titles, and per group the card kinds by title ("video", "circuit", "m").
  static std::vector<std::string> Layout(Controller_LearningStepContents* page) {
    // A group without cards gives only its title and a colon. A card with an unexpected title
    // becomes a question mark, so it shows up in the comparison instead of vanishing.
    std::vector<std::string> rows;
    for (PracticeGroupCard* group : Groups(page)) {
      std::string row = group->txt_title->text + ":";
      for (PracticeCard* card : Cards(group)) {
        const std::string& title = card->txt_title->text;
        row += title == Text("text_video_data") ? " video" : title == Text("text_3d_circuit") ? " circuit" : title == Text("text_codingMission_title") ? " m" : " ?";
      }
      rows.push_back(row);
    }
    return rows;
  }
  static std::string Text(const char* key) { return KIVO::UtilMethod::GetLocalizedText(key); }
  size_t LoadFailures() const {
    // Failed loads are counted by their log line, as a toast may have gone by the time it is
    // checked.
    size_t n = 0;
    for (const std::string& text : log.Texts()) n += text.find("Step contents: the practices of") != std::string::npos;
    return n;
  }
  // Covers all requests to the path since the server started, including those of earlier openings.
  size_t PracticeGets() const { return server.Requests(PRACTICES).size(); }
  static void Refresh(Controller_LearningStepContents* page) {
    // The refresh loads from the server asynchronously; the second that follows gives the reply
    // time to reach the marks.
    page->OnRefresh();
    Seconds(1);
  }
  static std::string ToastText() {
    // Looks at the last toast of the stack. The marker text is also given when that entry is not a
    // Popup_Toast, so no real message can be mistaken for it.
    std::vector<KIVO::Frame*> toasts = Manager().ToastStack();
    auto* toast = toasts.empty() ? nullptr : dynamic_cast<KIVO::Popup_Toast*>(toasts.back());
    return toast ? toast->txt_message->text : "<no toast>";
  }

  CourseTestServer server;
};

TEST_F(StepContents, AVideoAndTwoPracticesGiveTheirGroupsCardsAndMarksAndARefreshRecolours) {
  SetPractices({Practice(111, 7, {true, false}), Practice(112, std::nullopt, {false, false, false})});
  Controller_LearningStepContents* page = Open(Step(true, {{true, 2}, {false, 3}}));
  ASSERT_TRUE(page) << ::testing::PrintToString(log.Texts());
  EXPECT_EQ(page->page_LearningStepContents()->text_title->text, Text("text_learningStep_ledBlink"));
  EXPECT_EQ(Layout(page), (std::vector<std::string>{Text("text_video_ledBlink") + ": video",
                                                    Text("text_practice_ledBlink") + ": circuit m m",
                                                    Text("text_practice_ledPattern") + ": m m m"}));
  // Only mission cards are in the list: two of the first practice and three of the second. Indices
  // 0 and 1 therefore belong to the first practice and 2 to 4 to the second, while the video and
  // circuit cards have no index.
  ASSERT_EQ(page->missionCardList.size(), 5u);
  auto mark = [&](size_t k) { return dynamic_cast<PracticeCard*>(page->missionCardList[k].Get())->img_isComplete.Get(); };
  // The reply's first flag is true and its third, the second practice's first, is false.
  EXPECT_EQ(mark(0)->color, KIVOColor::success_500());
  EXPECT_EQ(mark(2)->color, KIVOColor::gray_200());
  std::vector<PracticeGroupCard*> groups = Groups(page);
  EXPECT_FALSE(Cards(groups[0])[0]->img_isComplete->gameObject()->activeSelf()) << "the video card shows no mark";
  EXPECT_FALSE(Cards(groups[1])[0]->img_isComplete->gameObject()->activeSelf()) << "the circuit card shows no mark";
  EXPECT_EQ(Cards(groups[0])[0]->img_content->color, engine::Color(KIVOColor::danger_600().r, KIVOColor::danger_600().g, KIVOColor::danger_600().b, 0.1f));
  // The step asset sets no practice difficulty, so the second star can only be lit by the 2 in the
  // server's reply.
  EXPECT_TRUE(groups[1]->go_stars[1]->activeSelf());
  bool viewed = false;
  for (const auto& event : engine::cloud::Analytics::events())
    if (event.name == "viewed_learningStepContents") {
      viewed = true;
      // The list is compared whole, so the order of the parameters counts as well as their values.
      EXPECT_EQ(event.parameters, (std::vector<engine::cloud::Parameter>{{"learningCourseId", 1}, {"stepId", 4}}));
    }
  EXPECT_TRUE(viewed);

  // Only the second practice's first mission changes. Its flat index is 2, after the two missions
  // of the first practice.
  SetPractices({Practice(111, 7, {true, false}), Practice(112, std::nullopt, {true, false, false})});
  Refresh(page);
  EXPECT_EQ(mark(2)->color, KIVOColor::success_500()) << "p1's first mission is card 2";
  EXPECT_EQ(mark(3)->color, KIVOColor::gray_200());
  EXPECT_EQ(Layout(page).size(), 3u) << "nothing is rebuilt";

  // More missions than cards: the marks up to the last card, the rest logged.
  SetPractices({Practice(111, 7, {false, false}), Practice(112, std::nullopt, {false, false, true, true})});
  Refresh(page);
  // The flags now run false, false, false, false, true, true against five cards. Index 4 takes the
  // fifth flag, and the sixth has no card. Index 0 goes back from green to gray, so marks are
  // recoloured in both directions.
  EXPECT_EQ(mark(4)->color, KIVOColor::success_500());
  EXPECT_EQ(mark(0)->color, KIVOColor::gray_200());
  EXPECT_TRUE(log.Contains("more missions than there are mission cards"));
}

TEST_F(StepContents, TheGroupsFollowTheStepAssetAndTheReply) {
  struct Case {
    const char* what;
    bool video;
    std::vector<std::pair<bool, int>> practices;
    Json reply;
    std::vector<std::string> layout;
  };
  const std::string p0 = Text("text_practice_ledBlink"), p1 = Text("text_practice_ledPattern"), video = Text("text_video_ledBlink");
  // The cases vary the video, the circuit and the number of practices. In the last one the server
  // lists a practice although the step has none, and the page shows just the video group.
  for (const Case& c : {Case{"no video, two practices", false, {{true, 1}, {false, 1}},
                             Json::array({Practice(1, 7, {false}), Practice(2, std::nullopt, {false})}), {p0 + ": circuit m", p1 + ": m"}},
                        Case{"a practice without circuit or missions", false, {{false, 0}},
                             Json::array({Practice(1, std::nullopt, {})}), {p0 + ":"}},
                        Case{"a step without practices", true, {}, Json::array({Practice(1, 7, {false})}), {video + ": video"}}}) {
    SCOPED_TRACE(c.what);
    SetPractices(c.reply);
    Controller_LearningStepContents* page = Open(Step(c.video, c.practices));
    ASSERT_TRUE(page) << ::testing::PrintToString(log.Texts());
    EXPECT_EQ(Layout(page), c.layout);
    // Picks out the case of one practice with neither missions nor a circuit: its group is still
    // built, but its row is empty and its count is 0.
    if (c.practices.size() == 1 && c.practices[0].second == 0) {
      EXPECT_EQ(PracticeGroupCard::CardCount(page->practiceDataList[0]), 0);
    }
    // The page is closed and given time to go, so the next case's Open waits for a new page and
    // not for this one.
    page->OnClickBack();
    Seconds(0.5);
  }
}

TEST_F(StepContents, TapsOpenTheirPagesWithTheRecordsCapturedWhenTheCardsWereBuilt) {
  SetPractices({Practice(111, 7, {true, false}), Practice(112, std::nullopt, {false, false, false})});
  auto step = Step(true, {{true, 2}, {false, 3}});
  Controller_LearningStepContents* page = Open(step);
  ASSERT_TRUE(page);
  // These pointers are used for all three taps, which works because the page stays alive under the
  // probe pages and a refresh rebuilds no card.
  std::vector<PracticeGroupCard*> groups = Groups(page);

  Cards(groups[0])[0]->btn_card->Press();
  ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::PAGE_THEORY) != nullptr; }));
  const engine::Args& theory = *ProbeArgs(FRAME_KEY::PAGE_THEORY);
  // The same pointer is expected, not an equal copy: the theory page gets the asset's own video
  // record.
  EXPECT_EQ(theory.Get<std::shared_ptr<Common::TheoryVideo>>(0).value_or(nullptr), step->theoryVideo);
  EXPECT_EQ(theory.Get<int>(1), 11) << "the chapter id";
  Manager().CloseFrame(false);
  Seconds(0.5);
  // Back on the same page object; a rebuilt page would leave the card pointers above dangling.
  ASSERT_EQ(Page(), page);

  // A refresh marks p1's first mission complete; its tap still passes the record read at building.
  SetPractices({Practice(111, 7, {true, false}), Practice(112, std::nullopt, {true, false, false})});
  Refresh(page);
  // Group 2 is the second practice, since the video takes index 0. It has no circuit, so its first
  // card is its first mission.
  Cards(groups[2])[0]->btn_card->Press();
  // This tap also loads a scene before the page opens, hence the longer limit.
  ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::PAGE_CODING_MISSION) != nullptr; }, 10));
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "CodingSimulationScene");
  const engine::Args& mission = *ProbeArgs(FRAME_KEY::PAGE_CODING_MISSION);
  // The simulation is found by position: second practice of the asset, first mission of that
  // practice.
  EXPECT_EQ(mission.Get<std::shared_ptr<Common::CodingSimulation>>(0).value_or(nullptr), step->practices[1]->codingSimulation[0]);
  ASSERT_TRUE(mission.Get<Common::MissionData>(1));
  // 112 times ten plus index 0.
  EXPECT_EQ(mission.Get<Common::MissionData>(1)->id, 1120);
  EXPECT_FALSE(mission.Get<Common::MissionData>(1)->complete) << "captured before the refresh";
  EXPECT_EQ(mission.Get<ChapterDTO>(2), Chapter());
  ASSERT_TRUE(mission.Get<Common::PracticeData>(3));
  EXPECT_EQ(mission.Get<Common::PracticeData>(3)->id, 112);
  // The record carries the asset's text key, not the translated title that the card displays.
  EXPECT_EQ(mission.Get<Common::PracticeData>(3)->title, "text_practice_ledPattern");
  EXPECT_EQ(mission.Get<bool>(4), false);
  Manager().CloseFrame(false);
  Seconds(0.5);

  // The first practice has a circuit, so its first card opens the circuit page in a scene of its
  // own.
  Cards(groups[1])[0]->btn_card->Press();
  ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::PAGE_CIRCUIT_ASSEMBLE) != nullptr; }, 10));
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "CircuitAssembleScene");
  const engine::Args& circuit = *ProbeArgs(FRAME_KEY::PAGE_CIRCUIT_ASSEMBLE);
  EXPECT_EQ(circuit.Get<std::shared_ptr<Common::CircuitAssemble>>(0).value_or(nullptr), step->practices[0]->circuit);
  EXPECT_EQ(circuit.Get<int>(1), 11);
  EXPECT_EQ(circuit.Get<bool>(2), true);
}

TEST_F(StepContents, AMissionBeyondTheAssetsSimulationsLoadsNoSceneAndToasts) {
  // The server lists three missions while the asset holds two simulations, so the third mission
  // has a card with no simulation behind it.
  SetPractices({Practice(111, 7, {false, false, false})});
  Controller_LearningStepContents* page = Open(Step(false, {{true, 2}}));
  ASSERT_TRUE(page);
  // Kept to show that the check for the simulation comes before any scene change.
  const std::string scene = engine::SceneManager::GetActiveScene()->name();
  std::vector<PracticeCard*> cards = Cards(Groups(page)[0]);
  ASSERT_EQ(cards.size(), 4u);
  // Index 0 is the circuit, so index 3 is the third mission, whose zero-based simulation index is
  // 2, as in the log line below.
  cards[3]->btn_card->Press();
  Seconds(2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), scene);
  EXPECT_EQ(ProbeArgs(FRAME_KEY::PAGE_CODING_MISSION), nullptr);
  EXPECT_EQ(Page(), page);
  EXPECT_EQ(ToastText(), Text("message_load_failed"));
  EXPECT_TRUE(log.Contains("has no coding simulation 2"));
}

TEST_F(StepContents, TheKitButtonOpensTheShopAndTheBackButtonClosesWithRefresh) {
  SetPractices(Json::array());
  Controller_LearningStepContents* page = Open(Step(true, {}));
  ASSERT_TRUE(page);
  // The press both opens the shop address and sends the purchase event; the two are checked
  // separately.
  page->page_LearningStepContents()->button_purchase->Press();
  ASSERT_FALSE(engine::Application::openedUrls().empty());
  EXPECT_EQ(engine::Application::openedUrls().back(), "https://shop.kivo.invalid/shop_view/?idx=6");
  bool sent = false;
  for (const auto& event : engine::cloud::Analytics::events())
    if (event.name == "clicked_purchaseKit") {
      sent = true;
      EXPECT_EQ(event.parameters, (std::vector<engine::cloud::Parameter>{{"pageName", "learning"}, {"kitId", 1}, {"form", "button"}}));
    }
  EXPECT_TRUE(sent);
  EXPECT_FALSE(page->page_LearningStepContents()->OnClickAndroidBackButton) << "the back key does nothing here";
  // The page's own button is the way back, and the lobby opened in SetUp must reappear.
  page->page_LearningStepContents()->button_back->Press();
  ASSERT_TRUE(Until([] { return KIVO::testing::OpenedProbe(FRAME_KEY::PAGE_LOBBY_START) != nullptr; }));
}

TEST_F(StepContents, AGuestSeedsTheCopyOnceAndFailuresToastPerLoad) {
  // SetUp signed in a learner, so the user is switched to a guest before the page first loads its
  // practices.
  KIVO::UserManager::Instance()->SetUserAnonymous();
  KIVO::UserManager::Instance()->UserToken = "anonymous";
  SetPractices({Practice(111, 7, {false})});
  Controller_LearningStepContents* page = Open(Step(false, {{true, 1}}));
  ASSERT_TRUE(page) << ::testing::PrintToString(log.Texts());
  // The first load finds no guest copy and fetches the practices once to fill it.
  EXPECT_EQ(PracticeGets(), 1u) << "one seeding GET";
  EXPECT_EQ(Layout(page).size(), 1u);
  page->OnClickBack();
  Seconds(0.5);
  page = Open(Step(false, {{true, 1}}));
  ASSERT_TRUE(page);
  Refresh(page);
  // The second opening and the refresh are two more loads, yet the total stays at one request, so
  // both were served from the guest copy.
  EXPECT_EQ(PracticeGets(), 1u) << "later loads read the copy";
  EXPECT_EQ(LoadFailures(), 0u);
}

TEST_F(StepContents, AServerErrorToastsOnEveryLoadAndKeepsTheVideoGroup) {
  // The error reply stays in place for the whole test, so the refreshes fail just as the opening
  // does.
  server.SetBody("GET", PRACTICES, R"({"success":false,"statusCode":500})", 500);
  Controller_LearningStepContents* page = Open(Step(true, {{true, 2}}));
  ASSERT_TRUE(page);
  // The video group comes from the step asset and does not need the server. The practice group is
  // absent although the asset has a practice, because no list was loaded.
  EXPECT_EQ(Layout(page), (std::vector<std::string>{Text("text_video_ledBlink") + ": video"}));
  EXPECT_EQ(LoadFailures(), 1u);
  EXPECT_EQ(ToastText(), Text("message_load_failed"));
  Refresh(page);
  Refresh(page);
  // One failure from opening and one from each of the two refreshes make three.
  EXPECT_EQ(LoadFailures(), 3u) << "one toast per load";
}

TEST_F(StepContents, NoPracticeLinkGivesNoGroupAndNoMessage) {
  // The asset holds a practice with a circuit and two simulations, but without a link no practice
  // list is loaded, so no group is built from it.
  Controller_LearningStepContents* page = Open(Step(false, {{true, 2}}), Chapter(false));
  ASSERT_TRUE(page);
  EXPECT_TRUE(Layout(page).empty());
  // With no link there is nothing to request, so an empty page here is a normal result and not a
  // failed load.
  EXPECT_EQ(PracticeGets(), 0u);
  EXPECT_EQ(LoadFailures(), 0u);
  EXPECT_EQ(ToastText(), "<no toast>");
}

TEST_F(StepContents, MoreServerPracticesThanTheAssetHoldsEndsInTheOverlaysFailure) {
  // Two practices in the reply against one in the asset: the second would have no title, circuit
  // or simulations to draw on.
  SetPractices({Practice(111, 7, {false}), Practice(112, 8, {false})});
  Controller_LearningStepContents* page = Open(Step(true, {{true, 1}}));
  // The page may or may not still be open after the failure; if it is, even the video group must
  // be absent, so the mismatch is detected before any card is created.
  if (page) {
    EXPECT_TRUE(Groups(page).empty()) << "no cards are built";
  }
  EXPECT_TRUE(PopupKeys().empty()) << "the overlay closed";
  // The viewed event belongs to a completed load, so Open ended its wait on the overlay's failure
  // instead.
  EXPECT_FALSE(Sent("viewed_learningStepContents"));
  EXPECT_TRUE(log.Contains("The server lists 2 practices, the step 1."));
}

TEST_F(StepContents, ARefreshOrASceneLoadThatEndsAfterThePageHasGoneDoesNothing) {
  SetPractices({Practice(111, 7, {false, false})});
  Controller_LearningStepContents* page = Open(Step(false, {{true, 2}}));
  ASSERT_TRUE(page);
  // The Ref turns false when the page is destroyed, so it can be tested after the back step, when
  // the raw pointer must no longer be used.
  engine::Ref<Controller_LearningStepContents> alive(page);
  std::vector<PracticeCard*> cards = Cards(Groups(page)[0]);
  ASSERT_EQ(cards.size(), 3u);
  // Index 1 is the first mission, after the circuit. The tap starts a scene load and the next line
  // a refresh, and the page is closed before either has had time to finish.
  cards[1]->btn_card->Press();
  page->OnRefresh();
  page->OnClickBack();
  // Gives both pending operations time to end with the page gone; neither may touch the page or
  // open the mission.
  Seconds(2);
  EXPECT_FALSE(alive) << "the page is not reused";
  EXPECT_EQ(ProbeArgs(FRAME_KEY::PAGE_CODING_MISSION), nullptr) << ::testing::PrintToString(log.Texts());
  EXPECT_TRUE(KIVO::testing::OpenedProbe(FRAME_KEY::PAGE_LOBBY_START) != nullptr);
}

}  // namespace
}  // namespace LearningCourse
