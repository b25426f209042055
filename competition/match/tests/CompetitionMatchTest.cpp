// The match page on its shipped template against the fake competition server, with a seeded random
// source and probes in place of the play screen (56), the ranking board (57), the certificate (59)
// and the toast; the join popup (97) is the real one.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/framework/FrameKey.h"
#include "app/network/NetworkManager.h"
#include "app/popups/twobutton/TwoButtonPopups.h"
#include "app/resources/ResourceManager.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/screens/testing/ScreenFixture.h"
#include "app/ui/palette/KIVOColor.h"
#include "app/user/UserManager.h"
#include "app/util/UtilMethod.h"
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
#include "platform/core/values/Random.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/testing/WorkerWait.h"

namespace Voltiad {
namespace {

using KIVO::FRAME_KEY;
using KIVO::testing::ProbeArgs;
using KIVO::testing::ScreenWorld;
using testing::FakeCompetitionServer;

// The default status is one that NoTryLeft does not take as done, so the attempts and chances
// decide unless a test passes another status.
VoltiadMatchData Match(int matchId, const char* type, const char* status = "inProgress") {
  VoltiadMatchData match;
  match.matchId = matchId;
  match.type = type;
  match.status = status;
  return match;
}

// The reply says complete false whatever the numbers are. A test that needs a finished match gets
// it through attempts and chances or through the match status.
std::string ProgressReply(int matchId, int attempts, int chances) {
  return "{\"success\":true,\"data\":{\"matchId\":" + std::to_string(matchId) + ",\"complete\":false,\"attempts\":" +
         std::to_string(attempts) + ",\"chances\":" + std::to_string(chances) + "}}";
}

// Holds the steps the page tests share: Asset loads the maps, Open brings up a filled page, Tap
// and Play press its cards, and LastToast or the probes' arguments show what came of it. Page and
// Controller look up the current page at each call, so they follow it when frames open and close.
class CompetitionMatch : public ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    for (auto [key, name] : {std::pair{FRAME_KEY::PAGE_VOLTIAD_SIMULATION, "Play"},
                             {FRAME_KEY::PAGE_VOLTIAD_RANKING_BOARD, "Ranking"},
                             {FRAME_KEY::PAGE_VOLTIAD_CERTIFICATE, "Certificate"}, {FRAME_KEY::POPUP_TOAST, "Toast"},
                             {FRAME_KEY::PAGE_VOLTIAD_CONTENT, "MatchList"}})
      templates->Add(key, {.name = name, .loads = key != FRAME_KEY::POPUP_TOAST && key != FRAME_KEY::PAGE_VOLTIAD_CONTENT});
    // A failed assertion here keeps the test body from running, so no test goes on without its
    // server. The base URL is read further down, once the server has started.
    ASSERT_TRUE(server.Start());
    Start();
    auto urls = std::make_shared<KIVO::UrlList>();
    urls->devKivoApiUrl = server.baseUrl();
    KIVO::NetworkManager::Instance()->Urls = urls;
    KIVO::UserManager::Instance()->UserToken = "match-test-token";
    // A fixed seed makes the map draws repeat from run to run, so a failure can be reproduced.
    engine::Random::InitState(68);
  }

  std::shared_ptr<Common::VoltiadMatch> Asset(int matchId) {
    engine::Task<std::shared_ptr<Common::VoltiadMatch>> loading =
        KIVO::ResourceManager::Instance()->LoadAssetAsync<Common::VoltiadMatch>("Voltiad/Match/asset_voltiadMatch_" +
                                                                               std::to_string(matchId));
    EXPECT_TRUE(Until([&] { return loading.IsCompleted(); }));
    return loading.Result();
  }
  // Opens the page as the match list does and waits until its load has ended.
  Page_VoltiadMatch* Open(const VoltiadMatchData& match, std::shared_ptr<Common::VoltiadMatch> asset, int competition = 1) {
    Manager()
        .OpenPageWithLoadingAsync(KIVO::Enum::LOADING_TYPE::NILO, FRAME_KEY::PAGE_VOLTIAD_MATCH, {match, asset, competition})
        .Forget();
    // The filled flag alone is not enough: the wait also needs an empty popup stack, because later
    // checks look at which popups are open. On a timeout the log lines are added to the failure.
    EXPECT_TRUE(Until([] { return Controller() && Controller()->filled && Manager().PopupStack().empty(); }, 10)) << Dump();
    Seconds(0.2);
    return Page();
  }
  // Gives null while another frame is the current page, for example after the back button, and
  // Controller then gives null as well.
  static Page_VoltiadMatch* Page() { return dynamic_cast<Page_VoltiadMatch*>(Manager().CurrentPage()); }
  static Controller_VoltiadMatch* Controller() {
    return Page() ? Page()->gameObject()->GetComponent<Controller_VoltiadMatch>() : nullptr;
  }
  static void Tap(MatchCard* card) {
    // A failed assertion in a helper only leaves the helper. The calling test runs on, with
    // nothing pressed.
    ASSERT_NE(card, nullptr);
    card->btn_card->Press();
    Seconds(0.2);
  }
  // Reads the first argument of the newest toast. The result is empty when no toast is up or its
  // first argument is not a string, so comparing it with a text fails instead of crashing.
  static std::optional<std::string> LastToast() {
    std::vector<KIVO::Frame*> toasts = Manager().ToastStack();
    if (toasts.empty()) return std::nullopt;
    auto* probe = toasts.back()->gameObject()->GetComponent<KIVO::testing::ProbeScreenController>();
    return probe ? probe->lastArgs.Get<std::string>(0) : std::nullopt;
  }
  std::string Dump() const {
    std::string text;
    for (const std::string& line : log.Texts()) text += line + "\n";
    return text;
  }
  static std::string Text(const char* key) { return KIVO::UtilMethod::GetLocalizedText(key); }
  // The play screen's arguments after a tap (and the join popup's second button for a match).
  static std::optional<engine::Args> Play(bool join) {
    // Pass join as true for a match, where the popup comes between the tap and the play screen,
    // and false for training. The result is empty when the popup or the play screen does not
    // appear in time.
    Tap(Page()->playCard.Get());
    if (join) {
      if (!Until([] { return TopPopupKey() == "POPUP_TWO_BTN_DEFAULT"; }, 2)) return std::nullopt;
      dynamic_cast<KIVO::Popup_TwoBtnDefault*>(Manager().PopupStack().back())->btn_secondBtn->Press();
    }
    if (!Until([] { return ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_SIMULATION) != nullptr; }, 3)) return std::nullopt;
    // Copied because the arguments belong to the probe, whose frame is closed on the next line.
    // Closing it brings the match page back, ready for another tap.
    engine::Args args = *ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_SIMULATION);
    Manager().CloseFrame(false);
    Seconds(0.3);
    return args;
  }
  // The tests read the play arguments by position: 1 is the drawn map, 2 this store, 3 the survey
  // flag and 4 the progress. The store is null when argument 2 is missing or has another type.
  static std::shared_ptr<VoltiadRandomNumberByLevel> StoreOf(const engine::Args& args) {
    return args.Get<std::shared_ptr<VoltiadRandomNumberByLevel>>(2).value_or(nullptr);
  }

  FakeCompetitionServer server;
};

TEST(VoltiadRandomNumberStore, JsonIsCompactInOrderAndMissingMembersReadEmpty) {
  VoltiadRandomNumberByLevel store;
  store.primaryNumberList.training = {0, 3};
  const std::string lists = R"({"training":[],"school":[],"qualifying":[],"state":[],"final":[]})";
  EXPECT_EQ(store.ToJson(), R"({"primaryNumberList":{"training":[0,3],"school":[],"qualifying":[],"state":[],"final":[]},)"
                            R"("secondaryNumberList":)" + lists + R"(,"onlineNumberList":)" + lists + "}");
  EXPECT_EQ(VoltiadRandomNumberByLevel::FromJson(store.ToJson()), store);
  // Only one list is given, and with a repeated number. The repeat has to survive, since the draw
  // counts entries and not distinct numbers.
  VoltiadRandomNumberByLevel partial = VoltiadRandomNumberByLevel::FromJson(R"({"onlineNumberList":{"final":[4,4]}})");
  EXPECT_EQ(partial.onlineNumberList.final, (std::vector<int>{4, 4}));
  EXPECT_TRUE(partial.primaryNumberList.training.empty());
  // The first text does not parse, the next two parse but are not objects, and the last is an
  // object whose school member is a string. All of them must end as an empty store.
  for (const char* bad : {"{x", "[1,2]", "null", R"({"primaryNumberList":{"school":"3"}})"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(VoltiadRandomNumberByLevel::FromJson(bad), VoltiadRandomNumberByLevel{});
  }
  EXPECT_EQ(store.GetMatchRandomNumberList(4), nullptr);
  EXPECT_EQ(store.GetMatchRandomNumberList(3), &store.onlineNumberList);
  std::vector<int>& other = store.primaryNumberList.GetNumberList("friendly");
  other.push_back(1);
  EXPECT_EQ(store.ToJson(), VoltiadRandomNumberByLevel::FromJson(store.ToJson()).ToJson()) << "not part of the store";
  // Asking again for an unlisted type clears the spare list, so the 1 pushed above is gone.
  EXPECT_TRUE(store.primaryNumberList.GetNumberList("friendly").empty());
}

TEST(VoltiadRandomNumberDraw, AvoidsPlayedNumbersWhileSomeAreLeft) {
  engine::Random::InitState(7);
  struct Case {
    std::vector<int> played;
    int maps;
    std::set<int> allowed;
  };
  // Two cases turn on the map count: {0} of 3 leaves 1 and 2, while {0, 1, 2} of 3 is used up and
  // allows all three again. Over five free numbers, the chance that 200 draws miss a given one is
  // 0.8 to the power 200, about 4e-20, so the drawn set can be compared exactly.
  for (const Case& c : {Case{{0, 1, 2, 3}, 5, {4}}, Case{{}, 5, {0, 1, 2, 3, 4}}, Case{{4, 4, 1}, 5, {0, 2, 3}},
                        Case{{0, 1, 2, 3, 4}, 5, {0, 1, 2, 3, 4}}, Case{{0}, 3, {1, 2}}, Case{{0, 1, 2}, 3, {0, 1, 2}}}) {
    std::set<int> drawn;
    for (int i = 0; i < 200; ++i) drawn.insert(GetRandomNumber(c.played, c.maps));
    EXPECT_EQ(drawn, c.allowed) << c.played.size() << " played of " << c.maps;
  }
}

TEST_F(CompetitionMatch, TrainingHidesTheCertificateAndShowsNoLives) {
  Page_VoltiadMatch* page = Open(Match(1, "training"), Asset(1));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->txt_title->text, Text("text_training_match"));
  EXPECT_FALSE(page->certificationCard->gameObject()->activeSelf());
  // Icon 1 belongs to a card that can still be played; the test of a done match expects icon 0.
  EXPECT_TRUE(page->playCard->iconGroup[1]->activeSelf());
  EXPECT_FALSE(page->playCard->iconGroup[0]->activeSelf());
  EXPECT_FALSE(page->playCard->gmo_completeIcon->activeSelf());
  EXPECT_FALSE(page->playCard->lifeContainer->gameObject()->activeSelf()) << "chances -1";
}

TEST_F(CompetitionMatch, NoTryLeftFollowsTheGrantedChances) {
  struct Case {
    int attempts, chances;
    const char* status;
    bool done;
  };
  // Three used of five is not done, which a fixed limit of 3 would get wrong. Chances of -1 count
  // as 3, four used of three is past the limit, and the done status wins over two tries left.
  for (const Case& c : {Case{3, 3, "inProgress", true}, Case{2, 3, "inProgress", false}, Case{3, 5, "inProgress", false},
                        Case{5, 5, "inProgress", true}, Case{3, -1, "inProgress", true}, Case{4, 3, "inProgress", true},
                        Case{1, 3, "done", true}}) {
    SCOPED_TRACE(std::to_string(c.attempts) + " of " + std::to_string(c.chances) + " " + c.status);
    EXPECT_EQ(NoTryLeft(Match(2, "school", c.status), {2, false, c.attempts, c.chances}), c.done);
  }
}

TEST_F(CompetitionMatch, ADoneMatchGreysTheCardAndOnlyToasts) {
  // Two ways to be done: all three tries used while the match is in progress, and the status done
  // with only one try used.
  for (auto [reply, status] : {std::pair{ProgressReply(2, 3, 3), "inProgress"}, {ProgressReply(2, 1, 3), "done"}}) {
    SCOPED_TRACE(status);
    server.server().OverrideBody("GET", FakeCompetitionServer::PROGRESS, reply);
    Page_VoltiadMatch* page = Open(Match(2, "school", status), Asset(2));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->txt_cardTitle->color, KIVO::KIVOColor::gray_200());
    EXPECT_TRUE(page->playCard->gmo_completeIcon->activeSelf());
    EXPECT_TRUE(page->playCard->iconGroup[0]->activeSelf());
    Tap(page->playCard.Get());
    EXPECT_EQ(LastToast(), Text("text_voltiad_match_done"));
    EXPECT_TRUE(PopupKeys().empty());
    // With no try left the certificate card gives the failure text. With tries left, the
    // five-chance test expects the notice text instead.
    Tap(page->certificationCard.Get());
    EXPECT_EQ(LastToast(), Text("text_voltiad_match_failure_certificate"));
    Manager().CloseFrame(false);
    Seconds(0.3);
  }
}

TEST_F(CompetitionMatch, FiveChancesWithThreeUsedStillPlayWithTheLivesGreyed) {
  server.server().OverrideBody("GET", FakeCompetitionServer::PROGRESS, ProgressReply(2, 3, 5));
  Page_VoltiadMatch* page = Open(Match(2, "school"), Asset(2));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->txt_cardTitle->color, KIVO::KIVOColor::gray_800());
  std::vector<VoltiadLife*> lives = page->playCard->lifeContainer->Lives();
  // The container shows three lives although five chances are granted. With three tries used even
  // the last life is grey, yet the title keeps its playable colour and the card still opens the
  // play screen.
  ASSERT_EQ(lives.size(), 3u);
  EXPECT_EQ(lives[2]->img_life->color, KIVO::KIVOColor::gray_200());
  Tap(page->certificationCard.Get());
  EXPECT_EQ(LastToast(), Text("text_voltiad_match_notice_certificate"));
  std::optional<engine::Args> args = Play(true);
  ASSERT_TRUE(args);
  EXPECT_EQ(args->Get<VoltiadMatchProgress>(4)->chances, 5);
}

// Four of five numbers are stored for this competition and type, so 4 is the one free number and
// each fill must draw it. The other two lists are decoys: reading either of them would leave 0 to
// 3 free and never give 4.
TEST_F(CompetitionMatch, TheDrawAvoidsTheStoredNumbersOfThisCompetitionAndType) {
  std::shared_ptr<Common::VoltiadMatch> asset = Asset(2);
  VoltiadRandomNumberByLevel stored;
  stored.primaryNumberList.school = {0, 1, 2, 3};
  stored.secondaryNumberList.school = {4};
  stored.primaryNumberList.training = {4, 4, 4, 4};
  engine::Prefs::SetString(RANDOM_NUMBER_PREF, stored.ToJson());
  Page_VoltiadMatch* page = Open(Match(2, "school"), asset);
  ASSERT_NE(page, nullptr);
  for (int i = 0; i < 200; ++i) {
    Controller()->FillPage();
    ASSERT_EQ(Controller()->randomMapNumber, 4);
  }
  std::optional<engine::Args> args = Play(true);
  ASSERT_TRUE(args);
  EXPECT_EQ(args->Get<std::shared_ptr<Common::VoltiadTaskGroup>>(1).value_or(nullptr), asset->TaskGroups[4]);
  // One 4 was added after more than 200 fills, so the draws do not pile up in the list that is
  // handed on.
  EXPECT_EQ(StoreOf(*args)->primaryNumberList.school, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(engine::Prefs::GetString(RANDOM_NUMBER_PREF), stored.ToJson()) << "the play screen writes it";
  // Five stored entries allow any number.
  stored.primaryNumberList.school = {0, 1, 2, 3, 4};
  engine::Prefs::SetString(RANDOM_NUMBER_PREF, stored.ToJson());
  std::set<int> drawn;
  for (int i = 0; i < 200; ++i) {
    Controller()->FillPage();
    drawn.insert(Controller()->randomMapNumber);
  }
  EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST_F(CompetitionMatch, TrainingPlaysTheFirstMapAndOffersTheSurveyEveryFourthRun) {
  std::shared_ptr<Common::VoltiadMatch> asset = Asset(1);
  Page_VoltiadMatch* page = Open(Match(1, "training"), asset);
  ASSERT_NE(page, nullptr);
  // Collects the number drawn for each run. Training opens the first map whatever was drawn, but
  // the drawn numbers are still added to the training list, and its length grows by one per run.
  std::vector<int> runs;
  for (int run = 1; run <= 5; ++run) {
    SCOPED_TRACE(run);
    Controller()->FillPage();
    runs.push_back(Controller()->randomMapNumber);
    std::optional<engine::Args> args = Play(false);
    ASSERT_TRUE(args);
    EXPECT_EQ(args->Get<std::shared_ptr<Common::VoltiadTaskGroup>>(1).value_or(nullptr), asset->TaskGroups[0]);
    // The flag is set on the fourth run and clear on runs 1, 2, 3 and 5.
    EXPECT_EQ(args->Get<bool>(3), run == 4);
    EXPECT_EQ(StoreOf(*args)->primaryNumberList.training, runs);
    // As the play screen does when it opens.
    StoreOf(*args)->Save();
    EXPECT_EQ(engine::Prefs::GetString(RANDOM_NUMBER_PREF), StoreOf(*args)->ToJson());
  }
  EXPECT_NE(engine::Prefs::GetString(RANDOM_NUMBER_PREF).find(R"({"primaryNumberList":{"training":[)"), std::string::npos);
}

TEST_F(CompetitionMatch, ACorruptedStoreStillFills) {
  engine::Prefs::SetString(RANDOM_NUMBER_PREF, "{x");
  Page_VoltiadMatch* page = Open(Match(2, "school"), Asset(2));
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(Controller()->filled);
  EXPECT_EQ(page->txt_title->text, Text("text_school_match"));
  EXPECT_TRUE(log.Contains("unreadable"));
  std::optional<engine::Args> args = Play(true);
  ASSERT_TRUE(args);
  // The unreadable store counts as empty, so the list handed on holds just the number drawn for
  // this play.
  EXPECT_EQ(StoreOf(*args)->primaryNumberList.school.size(), 1u);
}

TEST_F(CompetitionMatch, AProgressHeldPastSevenSecondsLeavesThePageUnfilled) {
  server.server().Hold("GET", FakeCompetitionServer::PROGRESS);
  Manager()
      .OpenPageWithLoadingAsync(KIVO::Enum::LOADING_TYPE::NILO, FRAME_KEY::PAGE_VOLTIAD_MATCH, {Match(2, "school"), Asset(2), 1})
      .Forget();
  ASSERT_TRUE(Until([] { return Controller() != nullptr; }));
  // The condition is never true, so this runs the full 8 * 60 frames of 1/60 second, 8 seconds of
  // frame time against the 7000 ms limit. The reply is released only after that, to show that a
  // late answer does not fill the page.
  engine::testing::RunUntilDelivered([] { return false; }, 8 * 60, 1.0 / 60, 0);
  server.server().Release("GET", FakeCompetitionServer::PROGRESS);
  Seconds(1);
  Controller_VoltiadMatch* controller = Controller();
  // The page may already be gone after the timeout. If it is still there, it must be unfilled and
  // a tap must not open the play screen.
  if (controller) {
    EXPECT_FALSE(controller->filled);
    EXPECT_EQ(Page()->txt_title->text, "");
    Tap(Page()->playCard.Get());
    EXPECT_EQ(ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_SIMULATION), nullptr);
  }
  // The record is not requested either, so the load ended at the progress step.
  EXPECT_TRUE(server.Requests("/user/matches/2/record").empty());
}

TEST_F(CompetitionMatch, AThreeMapMatchDrawsOnlyAmongItsMaps) {
  std::shared_ptr<Common::VoltiadMatch> full = Asset(2);
  auto three = std::make_shared<Common::VoltiadMatch>();
  three->TaskGroups = {full->TaskGroups[0], full->TaskGroups[1], full->TaskGroups[2]};
  Open(Match(2, "school"), three);
  ASSERT_NE(Controller(), nullptr);
  // With nothing stored all three numbers are free, and with {0, 1, 2} stored repeats are allowed,
  // so both give 0 to 2. Counting five maps would bring in 3 and 4, for which this match has no
  // task group.
  for (const std::vector<int>& stored : {std::vector<int>{}, std::vector<int>{0, 1, 2}}) {
    VoltiadRandomNumberByLevel store;
    store.primaryNumberList.school = stored;
    engine::Prefs::SetString(RANDOM_NUMBER_PREF, store.ToJson());
    std::set<int> drawn;
    for (int i = 0; i < 200; ++i) {
      Controller()->FillPage();
      drawn.insert(Controller()->randomMapNumber);
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2})) << stored.size() << " stored";
  }
  std::optional<engine::Args> args = Play(true);
  ASSERT_TRUE(args);
}

TEST_F(CompetitionMatch, AMatchWithoutMapsShowsTheLoadFailure) {
  // Open waits for the filled flag, so the page fills even with a null asset. The failure shows
  // only when the play card is tapped, before any join popup.
  Page_VoltiadMatch* page = Open(Match(2, "school"), nullptr);
  ASSERT_NE(page, nullptr);
  Tap(page->playCard.Get());
  EXPECT_EQ(LastToast(), Text("message_load_failed"));
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_EQ(ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_SIMULATION), nullptr);
}

TEST_F(CompetitionMatch, ARefreshReloadsAndDrawsAgainOnlyForAMatch) {
  Open(Match(1, "training"), Asset(1));
  ASSERT_NE(Controller(), nullptr);
  // Counted after the page has loaded, so a higher number later can only come from the refresh.
  // For training it must stay the same.
  size_t before = server.Requests("/user/matches/1/progress").size();
  Controller()->OnRefresh();
  Seconds(1);
  EXPECT_EQ(server.Requests("/user/matches/1/progress").size(), before);
  Manager().CloseFrame(false);
  Seconds(0.3);

  Open(Match(2, "school"), Asset(2));
  before = server.Requests("/user/matches/2/progress").size();
  // Set after the page has opened, so the two used tries can reach the lives only through the
  // refresh.
  server.server().OverrideBody("GET", FakeCompetitionServer::PROGRESS, ProgressReply(2, 2, 3));
  Controller()->OnRefresh();
  // The first record request came from opening the page and the second comes from the refresh.
  ASSERT_TRUE(Until([&] { return server.Requests("/user/matches/2/record").size() >= 2; }));
  Seconds(0.5);
  EXPECT_EQ(server.Requests("/user/matches/2/progress").size(), before + 1);
  EXPECT_EQ(Page()->playCard->lifeContainer->Lives()[1]->img_life->color, KIVO::KIVOColor::gray_200());
}

TEST_F(CompetitionMatch, RankingCertificateAndBack) {
  // The match list is opened first so that the back button has a page to return to.
  Manager().OpenPageAsync(FRAME_KEY::PAGE_VOLTIAD_CONTENT, {}).Forget();
  ASSERT_TRUE(Until([] { return KIVO::testing::OpenedProbe(FRAME_KEY::PAGE_VOLTIAD_CONTENT) != nullptr; }));
  Page_VoltiadMatch* page = Open(Match(2, "school"), Asset(2));
  ASSERT_NE(page, nullptr);
  Tap(page->rankingCard.Get());
  ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_RANKING_BOARD) != nullptr; }));
  EXPECT_EQ(ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_RANKING_BOARD)->Get<VoltiadMatchData>(0)->matchId, 2);
  Manager().CloseFrame(false);
  Seconds(0.3);
  // Set directly on the controller, so the certificate opens without a record from the server.
  Controller()->hasRecord = true;
  Tap(page->certificationCard.Get());
  ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_CERTIFICATE) != nullptr; }));
  Manager().CloseFrame(false);
  Seconds(0.3);
  // Emptied just before the back button is pressed, so the MatchList.OnRefresh looked for below
  // must come from this return and not from an earlier step.
  KIVO::testing::Journal().clear();
  page->btn_back->Press();
  Seconds(0.5);
  EXPECT_EQ(Page(), nullptr);
  EXPECT_NE(KIVO::testing::OpenedProbe(FRAME_KEY::PAGE_VOLTIAD_CONTENT), nullptr);
  EXPECT_NE(std::find(KIVO::testing::Journal().begin(), KIVO::testing::Journal().end(), "MatchList.OnRefresh"),
            KIVO::testing::Journal().end());
}

}  // namespace
}  // namespace Voltiad
