// The ranking board on its shipped template with the hamburger game's row template and medal atlas,
// against the fake competition server's ranks and own-record routes (their replies set per test), with
// a probe for the match page beneath.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/framework/FrameKey.h"
#include "app/network/NetworkManager.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/screens/testing/ScreenFixture.h"
#include "app/user/UserManager.h"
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
#include "games/hamburger/HamburgerRecord.h"
#include "platform/core/objects/GameObject.h"
#include "platform/ui/text/TextMetrics.h"

namespace Voltiad {
namespace {

using KIVO::FRAME_KEY;
using KIVO::HamburgerRecord;
using KIVO::testing::OpenedProbe;
using KIVO::testing::ScreenWorld;
using testing::FakeCompetitionServer;
using Json = nlohmann::ordered_json;

// The same value as the userId 4242 in Ranks. The board highlights a row when its uid equals the
// current user's, so the two must stay equal.
constexpr const char* OWN_UID = "4242";

// count rows "player i" (uid 1000 + i, 20 + i / 2 s); the learner's row replaces rank ownRank.
std::string Ranks(int count, int ownRank = 0, const std::string& ownName = "learner") {
  // Ranks start at 1, so the default ownRank of 0 matches no row and leaves the learner out of the
  // list.
  Json data = Json::array();
  for (int i = 1; i <= count; ++i) {
    if (i == ownRank) data.push_back({{"name", ownName}, {"record", 20.0 + i * 0.5}, {"userId", 4242}});
    else data.push_back({{"name", "player " + std::to_string(i)}, {"record", 20.0 + i * 0.5}, {"userId", 1000 + i}});
  }
  return Json{{"success", true}, {"data", data}}.dump();
}

std::string Own(int rank, double record, double percentRank, const std::string& name = "learner") {
  // Rank 0 stands for a learner without a record, so its record id is null; any other rank gets
  // the id 7.
  return Json{{"success", true},
              {"data", {{"matchRecordId", rank ? Json(7) : Json(nullptr)}, {"record", record}, {"userName", name},
                        {"rank", rank}, {"percentRank", percentRank}}}}
      .dump();
}

// Gives the text as drawn, with its tags removed, and a visible marker if the component is
// missing, so that a failure stays readable.
std::string Shown(const engine::Ref<engine::Text>& text) { return text ? text->renderedText() : "<none>"; }
// Asks about the whole chain of parents, as a text can be switched on inside a hidden object.
bool Active(const engine::Ref<engine::Text>& text) { return text && text->gameObject()->activeInHierarchy(); }
bool HasMedal(HamburgerRecord* row) { return row->img_medal && row->img_medal->gameObject()->activeSelf(); }

// Fixture for the board. A test first sets both replies with Reply and then calls Open, because
// the board asks for them as soon as it opens.
class Ranking : public ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    templates->Add(FRAME_KEY::PAGE_VOLTIAD_MATCH, {.name = "Match"});
    ASSERT_TRUE(server.Start());
    Start();
    auto urls = std::make_shared<KIVO::UrlList>();
    urls->devKivoApiUrl = server.baseUrl();
    KIVO::NetworkManager::Instance()->Urls = urls;
    KIVO::UserManager::Instance()->UserToken = "ranking-test-token";
    ::Data::User::User user;
    // The uid has to be set before a board opens, as it is read while the rows are built.
    user.uid = OWN_UID;
    KIVO::UserManager::Instance()->SetCurrentUser(user);
    // The match probe lies beneath the board. It is the page that shows again when a load fails
    // and the board closes.
    Manager().OpenPageAsync(FRAME_KEY::PAGE_VOLTIAD_MATCH, {}).Forget();
    ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_VOLTIAD_MATCH) != nullptr; }));
  }
  void Reply(const std::string& ranks, const std::string& own) {
    // Only the bodies are replaced; the requests are still logged, and Open waits for them.
    server.server().OverrideBody("GET", FakeCompetitionServer::RANKS, ranks);
    server.server().OverrideBody("GET", FakeCompetitionServer::RECORD, own);
  }
  // Opens the board as the match page does and waits until the overlay has gone.
  Page_VoltiadRankingBoard* Open(int matchId = 2) {
    VoltiadMatchData match;
    match.matchId = matchId;
    match.type = "school";
    Manager().OpenPageWithLoadingAsync(KIVO::Enum::LOADING_TYPE::TEK, FRAME_KEY::PAGE_VOLTIAD_RANKING_BOARD, {match}).Forget();
    // The own record is asked for after the ranks, so its request shows that the first load is
    // over. The path is fixed to match 2, the default id. An empty popup stack then means the
    // overlay has closed.
    EXPECT_TRUE(Until([this] { return Board() && !server.Requests("/user/matches/2/record").empty() && Manager().PopupStack().empty(); }, 10));
    Seconds(0.5);
    return Board();
  }
  // Null while another page is current, which the tests below use as the sign that the board has
  // closed.
  static Page_VoltiadRankingBoard* Board() { return dynamic_cast<Page_VoltiadRankingBoard*>(Manager().CurrentPage()); }
  static std::vector<HamburgerRecord*> Rows() {
    std::vector<HamburgerRecord*> rows;
    Page_VoltiadRankingBoard* board = Board();
    if (!board) return rows;
    // Children without a record component are skipped, so only real rows are counted.
    for (int i = 0; i < board->tr_rankingBoard->childCount(); ++i)
      if (auto* row = board->tr_rankingBoard->GetChild(i)->GetComponent<HamburgerRecord>()) rows.push_back(row);
    return rows;
  }
  static std::shared_ptr<engine::Sprite> Medal(int index) {
    // Reads the sprite from the open board's own model, so it can be called only while a board is
    // showing.
    return Board()->gameObject()->GetComponent<Controller_VoltiadRankingBoard>()->model_VoltiadRankingBoard()->GetMedalSprite(index);
  }

  FakeCompetitionServer server;
};

TEST_F(Ranking, AHundredRowsAtMostWithMedalsOnTheFirstThreeAndTheOwnRowBelow) {
  // The learner is 150th of 150 and so falls outside the hundred rows. The own row must still show
  // the rank, and 0.1234 is cut to 12%.
  Reply(Ranks(150), Own(150, 83.25, 0.1234));
  ASSERT_TRUE(Open());
  std::vector<HamburgerRecord*> rows = Rows();
  ASSERT_EQ(rows.size(), 100u);
  for (int i = 0; i < 100; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Shown(rows[i]->txt_ranking), std::to_string(i + 1));
    EXPECT_EQ(Shown(rows[i]->txt_nickname), "player " + std::to_string(i + 1)) << "the server's order";
    // Rows 0 to 2 carry a medal and all later ones must have none.
    EXPECT_EQ(HasMedal(rows[i]), i < 3);
    if (i < 3) {
      EXPECT_EQ(rows[i]->img_medal->sprite, Medal(i));
    }
    EXPECT_FALSE(Active(rows[i]->txt_nicknameHighlighted)) << "the learner is not among the hundred";
  }
  // Equal sprites would also pass the loop if both were null, so the medals are checked to exist
  // and to differ.
  for (int i = 0; i < 3; ++i) ASSERT_NE(Medal(i), nullptr);
  EXPECT_NE(Medal(0), Medal(1));
  // The second row's time is 20 + 2 * 0.5 = 21 seconds.
  EXPECT_EQ(Shown(rows[1]->txt_score), "00:00:21.00");

  HamburgerRecord* own = Board()->MyRecord();
  EXPECT_TRUE(own->gameObject()->activeSelf());
  EXPECT_EQ(Shown(own->txt_ranking), "150");
  EXPECT_TRUE(Active(own->txt_nicknameHighlighted));
  EXPECT_EQ(Shown(own->txt_nicknameHighlighted), "learner(TOP 12%)");
  // The drawn text has lost its tags, so the raw text is searched to show that the percentage is
  // coloured.
  EXPECT_NE(own->txt_nicknameHighlighted->text.find("<color=#7E7CFF>(TOP 12%)</color>"), std::string::npos);
  EXPECT_EQ(Shown(own->txt_scoreHighlighted), "00:01:23.25");
  EXPECT_FALSE(HasMedal(own));
}

TEST_F(Ranking, TheSecondPlaceShowsSilverOnTheOwnRowAndOnRowTwo) {
  // The learner appears twice, as the second list row and as the own row. Both must take the
  // sprite with index 1, since rank 2 minus 1 is 1.
  Reply(Ranks(5, 2), Own(2, 21, 0.4));
  ASSERT_TRUE(Open());
  std::vector<HamburgerRecord*> rows = Rows();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_TRUE(Active(rows[1]->txt_nicknameHighlighted)) << "the own uid is highlighted in the list";
  EXPECT_EQ(Shown(rows[1]->txt_nicknameHighlighted), "learner");
  EXPECT_FALSE(Active(rows[0]->txt_nicknameHighlighted));
  EXPECT_EQ(rows[1]->img_medal->sprite, Medal(1));
  HamburgerRecord* own = Board()->MyRecord();
  ASSERT_TRUE(HasMedal(own));
  EXPECT_EQ(own->img_medal->sprite, Medal(1));
  EXPECT_EQ(Shown(own->txt_ranking), "2");
  EXPECT_EQ(Shown(own->txt_nicknameHighlighted), "learner(TOP 40%)");
}

TEST_F(Ranking, NoRecordYetShowsAQuestionMarkAndZeroTimeHighlightedWithoutMedal) {
  // Rank 0 takes the branch without a record. The list itself still gets its three rows.
  Reply(Ranks(3), Own(0, 0, 0));
  ASSERT_TRUE(Open());
  HamburgerRecord* own = Board()->MyRecord();
  EXPECT_EQ(Shown(own->txt_ranking), "?");
  EXPECT_TRUE(Active(own->txt_nicknameHighlighted));
  EXPECT_EQ(Shown(own->txt_nicknameHighlighted), "learner");
  EXPECT_EQ(Shown(own->txt_scoreHighlighted), "00:00:00.00");
  EXPECT_FALSE(HasMedal(own));
  EXPECT_EQ(Rows().size(), 3u);
}

// The conversion is static and needs no screen, so this is a plain test without the fixture.
TEST(RankingTime, HoursMinutesSecondsAndCutHundredths) {
  struct Case {
    float seconds;
    const char* text;
  };
  // The fractions .25, .5 and .75 are exact in a float, so no rounding blurs the hundredths.
  // 36000.75 is ten hours and 75 hundredths.
  for (const Case& c : {Case{83.25f, "00:01:23.25"}, Case{3723.5f, "01:02:03.50"}, Case{0, "00:00:00.00"},
                        Case{59.5f, "00:00:59.50"}, Case{36000.75f, "10:00:00.75"}}) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(Controller_VoltiadRankingBoard::ConvertScoreToTime(c.seconds), c.text);
  }
}

TEST_F(Ranking, NamesShowAsTypedTagsAndAll) {
  const std::string name = "<size=99>x";
  // 0.01 times 100, worked out in float, rounds to exactly 1, so the cut leaves 1% and not 0%.
  Reply(Ranks(3, 1, name), Own(1, 20.5, 0.01, name));
  ASSERT_TRUE(Open());
  std::vector<HamburgerRecord*> rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(Shown(rows[0]->txt_nicknameHighlighted), name);
  HamburgerRecord* own = Board()->MyRecord();
  EXPECT_EQ(Shown(own->txt_nicknameHighlighted), name + "(TOP 1%)");
  // These names contain the closing tag of the escape itself, once whole and once without its last
  // character. After escaping and parsing, every typed character must come back.
  for (const std::string& closing : {std::string("</noparse><b>bold"), std::string("a</noparse")}) {
    SCOPED_TRACE(closing);
    EXPECT_EQ(engine::text::Parse(engine::text::EscapeRichText(closing)).chars,
              std::u32string(closing.begin(), closing.end()));
  }
}

TEST_F(Ranking, AReplyWithoutDataFailsTheLoadWithNoRows) {
  // Each route fails once while the other answers normally, so a failure in the first load and one
  // in the second are both covered.
  for (const char* route : {FakeCompetitionServer::RANKS, FakeCompetitionServer::RECORD}) {
    SCOPED_TRACE(route);
    Reply(Ranks(5), Own(3, 21, 0.5));
    server.server().OverrideBody("GET", route, R"({"success":false})");
    VoltiadMatchData match;
    match.matchId = 2;
    // The load has begun once the server has its request; only then can the overlay's end be awaited.
    const size_t asked = server.Requests("/user/matches/2/").size();
    Manager().OpenPageWithLoadingAsync(KIVO::Enum::LOADING_TYPE::TEK, FRAME_KEY::PAGE_VOLTIAD_RANKING_BOARD, {match}).Forget();
    EXPECT_TRUE(Until([&] {
      return server.Requests("/user/matches/2/").size() > asked && OpenedProbe(FRAME_KEY::PAGE_VOLTIAD_MATCH) != nullptr &&
             Manager().PopupStack().empty() && Board() == nullptr;
    }, 10)) << "the failed load closes the board";
    Seconds(0.3);
    EXPECT_EQ(Board(), nullptr);
    // The own row is a HamburgerRecord too, so finding none shows that the board itself was
    // destroyed and not merely left without list rows.
    EXPECT_TRUE(engine::GameObject::FindObjectsOfType<HamburgerRecord>(true).empty());
    server.server().ClearFaults();
  }
}

TEST_F(Ranking, ABoardClosedDuringTheLoadBuildsNothing) {
  Reply(Ranks(5), Own(3, 21, 0.5));
  // Holding back the ranks reply keeps LoadData in its first wait, so the board is certain to be
  // destroyed in the middle of the load.
  server.server().Hold("GET", FakeCompetitionServer::RANKS);
  VoltiadMatchData match;
  match.matchId = 2;
  Manager().OpenPageWithLoadingAsync(KIVO::Enum::LOADING_TYPE::TEK, FRAME_KEY::PAGE_VOLTIAD_RANKING_BOARD, {match}).Forget();
  ASSERT_TRUE(Until([this] { return !server.Requests("/user/matches/2/ranks").empty(); }));
  ASSERT_TRUE(Until([] { return Board() != nullptr; }));
  Manager().DestroyFrame(FRAME_KEY::PAGE_VOLTIAD_RANKING_BOARD);
  Seconds(0.2);
  // The reply now arrives for a board that is gone. The load resumes, finds its references empty
  // and ends without building rows.
  server.server().Release("GET", FakeCompetitionServer::RANKS);
  // Two seconds give a wrongly continued load time to create rows before they are looked for.
  Seconds(2);
  EXPECT_TRUE(engine::GameObject::FindObjectsOfType<HamburgerRecord>(true).empty());
  EXPECT_EQ(Board(), nullptr);
}

}  // namespace
}  // namespace Voltiad
