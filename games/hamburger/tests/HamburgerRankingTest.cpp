/*
 * Starts the whole app against the cloud database and checks the hamburger ranking board, its
 * single rows and the saving of the player's own best score. The base fixture prepares the assets,
 * starts the app, waits for a page and the database, loads the English texts and signs a user in.
 * Tests write records to the database first and open the board afterwards, because the page
 * queries them while it loads. Derived fixtures change one stage each: one serves the medal images
 * slowly, one builds a lone row, and one works on the game model and reads the stored record back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/cloud/FirebaseManager.h"
#include "app/framework/UIManager.h"
#include "app/startup/TitleScene.h"
#include "app/user/UserManager.h"
#include "games/hamburger/Controller_HamburgerRankingBoard.h"
#include "games/hamburger/HamburgerRecord.h"
#include "games/hamburger/Model_HamburgerGame.h"
#include "platform/assets/Assets.h"
#include "platform/assets/ContentSource.h"
#include "platform/cloud/Cloud.h"
#include "platform/cloud/DocumentDatabase.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/values/Random.h"
#include "platform/device/i18n/Localization.h"
#include "platform/templates/Instantiate.h"
#include "platform/templates/Template.h"

namespace KIVO {
namespace {

namespace cloud = engine::cloud;
// More records than the 50 rows of the board, and an own position beyond them, so the player's
// standing can't come from a visible row.
constexpr int RECORDS = 73;
constexpr int OWN_POSITION = 60;

// A missing text gives a marker instead of a crash, so a comparison fails with a readable message.
std::string TextOf(const engine::Ref<engine::Text>& text) { return text ? text->text : "<none>"; }
// Looks at the text's own active flag; a hidden parent doesn't count.
bool Shown(const engine::Ref<engine::Text>& text) { return text && text->gameObject()->activeSelf(); }

class HamburgerRanking : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleEnabled(false);
    engine::Loop::Reset();
    // Runs before the app starts so that a derived fixture can redirect the asset root before
    // anything is loaded from it.
    PrepareAssets();
    Core::StartApp();
    // Doc() goes straight through the database pointer, so the tests can't go on until it is set.
    ASSERT_TRUE(engine::Loop::RunUntil(
        [] { return UIManager::Instance()->CurrentPage() && FirebaseManager::Instance().FirestoreDatabase; }, 60));
    auto pack = engine::Assets::LoadAssetAsync<engine::TextAsset>("Data/Common/LanguagePack");
    ASSERT_TRUE(engine::Loop::RunUntil([&] { return pack.IsDone(); }, 10));
    // The expected texts, such as "Top 82.19 %", are English, so the language is fixed here
    // instead of being left to the machine.
    engine::Localization::ImportCsv(pack.Result()->text);
    engine::Localization::SetCurrentLanguage("English");
    // The uid is the one that WriteRecords gives to the own record and that the save tests use as
    // document id.
    SignIn("1001", "Nick");
  }
  void TearDown() override { engine::Loop::Reset(); }
  virtual void PrepareAssets() {}

  static void SignIn(const std::string& uid, const std::string& name) {
    Data::User::User user;
    user.uid = uid;
    user.name = name;
    UserManager::Instance()->SetCurrentUser(user);
  }
  static cloud::DocumentReference Doc(const std::string& id) {
    return FirebaseManager::Instance().FirestoreDatabase->Collection("hamburgerRecords").Document(id);
  }
  // Waits until the write is done, so records are stored in the order of the calls and are there
  // when a page or model reads them. The ASSERT leaves this helper, not the test that called it.
  static void Write(const std::string& id, cloud::ValueMap fields) {
    engine::Task<> write = Doc(id).SetAsync(std::move(fields));
    ASSERT_TRUE(engine::Loop::RunUntil([&] { return write.IsCompleted(); }, 10));
  }
  // 73 records with distinct scores, written in a shuffled order; the own one ranks 60th.
  static void WriteRecords() {
    std::vector<int> positions;
    for (int p = 1; p <= RECORDS; ++p) positions.push_back(p);
    // A seeded shuffle, the same on each run. Since the records aren't written in ranking order, a
    // board that just kept the order of writing would fail.
    engine::Random::InitState(24);
    for (size_t i = positions.size() - 1; i > 0; --i)
      std::swap(positions[i], positions[engine::Random::Range(0, static_cast<int>(i) + 1)]);
    for (int p : positions) {
      const std::string uid = p == OWN_POSITION ? "1001" : "u" + std::to_string(p);
      const std::string name = p == OWN_POSITION ? "Nick" : "Player" + std::to_string(p);
      // The score falls by 100 per position: position 1 gets 7300, the own position 60 gets 1400
      // and position 73 gets 100.
      Write(uid, {{"nickname", name}, {"score", (RECORDS + 1 - p) * 100.0}, {"uid", uid},
                  {"createDate", cloud::Timestamp{1700000000 + p, 0}}});
    }
  }
  // Opens the board and ticks until its loader is hidden, which marks the end of loading whether
  // it worked or not. The result is null if another page is still current when the wait ends, so
  // callers check it first.
  static Page_HamburgerRankingBoard* OpenBoard() {
    UIManager::Instance()->OpenPageAsync(FRAME_KEY::PAGE_HAMBURGER_RANKING_BOARD, {}).Forget();
    Page_HamburgerRankingBoard* page = nullptr;
    engine::Loop::RunUntil(
        [&] {
          page = dynamic_cast<Page_HamburgerRankingBoard*>(UIManager::Instance()->CurrentPage());
          return page && !page->go_loader->activeSelf();
        },
        120);
    return page;
  }
  // Collects the visible rows in child order, which is their order on the board. Children without
  // a record component and inactive ones are passed over.
  static std::vector<HamburgerRecord*> Rows(Page_HamburgerRankingBoard* page) {
    std::vector<HamburgerRecord*> rows;
    for (int i = 0; i < page->tf_rankingBoard->childCount(); ++i)
      if (auto* row = page->tf_rankingBoard->GetChild(i)->gameObject()->GetComponent<HamburgerRecord>())
        if (row->gameObject()->activeSelf()) rows.push_back(row);
    return rows;
  }
  // As a member it exists before SetUp runs, so messages from the app's start are captured as
  // well.
  engine::LogCapture log;
};

TEST_F(HamburgerRanking, ShowsTheTopFiftyBestFirstWithMedalsOnTheFirstThreeAndTheOwnStanding) {
  WriteRecords();
  Page_HamburgerRankingBoard* page = OpenBoard();
  ASSERT_NE(page, nullptr);
  std::vector<HamburgerRecord*> rows = Rows(page);
  ASSERT_EQ(rows.size(), 50u);
  const char* medals[] = {"hamburger_medalGold", "hamburger_medalSilver", "hamburger_medalBronze"};
  for (int rank = 1; rank <= 50; ++rank) {
    SCOPED_TRACE(rank);
    HamburgerRecord* row = rows[rank - 1];
    EXPECT_EQ(TextOf(row->txt_ranking), std::to_string(rank));
    // Rank 1 expects 7300 and rank 50 expects 2400. The scores are stored as doubles but must be
    // shown without decimals.
    EXPECT_EQ(TextOf(row->txt_score), std::to_string((RECORDS + 1 - rank) * 100));
    EXPECT_EQ(TextOf(row->txt_nickname), "Player" + std::to_string(rank));
    const bool medal = row->img_medal->gameObject()->activeSelf();
    EXPECT_EQ(medal, rank <= 3);
    if (medal) {
      ASSERT_TRUE(row->img_medal->sprite);
      EXPECT_EQ(row->img_medal->sprite->name, medals[rank - 1]);
    }
  }
  HamburgerRecord* own = page->myRecord.Get();
  ASSERT_TRUE(own && own->gameObject()->activeSelf());
  EXPECT_EQ(TextOf(own->txt_ranking), "60");
  // Position 60 of 73 is 82.19 percent, so the share is taken over all records and not over the 50
  // shown.
  EXPECT_EQ(TextOf(own->txt_nicknameHighlighted), "Nick(Top 82.19 %)");
  EXPECT_EQ(TextOf(own->txt_scoreHighlighted), "1400");
  EXPECT_TRUE(Shown(own->txt_nicknameHighlighted));
  EXPECT_FALSE(Shown(own->txt_nickname));
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u) << ::testing::PrintToString(log.Texts());

  // Not reused: the next opening starts with no records and no rows.
  page->btn_back->Press();
  // Closing takes effect over the next frames; the current page is compared after that.
  engine::Loop::RunFrames(3);
  EXPECT_EQ(UIManager::Instance()->KeyOf(UIManager::Instance()->CurrentPage()), FRAME_KEY::PAGE_APP_START);
  page = OpenBoard();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Rows(page).size(), 50u);
  auto* model = page->GetComponent<Model_HamburgerRankingBoard>();
  // The model holds all 73 records although 50 rows are built. Records left over from the first
  // opening would make it 146.
  EXPECT_EQ(model->recordDatas().size(), static_cast<size_t>(RECORDS));
}

TEST_F(HamburgerRanking, TheOwnRowIsHighlightedInTheListAndHiddenForAGuest) {
  WriteRecords();
  // Signs in as the holder of position 2, so the own record is now both the second row and the
  // separate standing. The row is found by the user's uid.
  SignIn("u2", "Player2");
  Page_HamburgerRankingBoard* page = OpenBoard();
  ASSERT_NE(page, nullptr);
  HamburgerRecord* second = Rows(page)[1];
  EXPECT_TRUE(Shown(second->txt_nicknameHighlighted));
  EXPECT_FALSE(Shown(Rows(page)[0]->txt_nicknameHighlighted));
  EXPECT_TRUE(page->myRecord->gameObject()->activeSelf());
  UIManager::Instance()->CloseFrame(false);
  engine::Loop::RunFrames(3);

  // A guess-free check for a guest: the list stays complete and just the own standing disappears.
  UserManager::Instance()->SetUserAnonymous();
  page = OpenBoard();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Rows(page).size(), 50u);
  EXPECT_FALSE(page->myRecord->gameObject()->activeSelf());
}

TEST_F(HamburgerRanking, AFailedQueryGivesNoRowsAndAHiddenLoader) {
  WriteRecords();
  // Injected after the writes and before the page opens, so the records exist and it is the
  // reading that fails.
  cloud::Cloud::InjectFailure(cloud::CloudOperation::QUERY_GET, "*", cloud::CloudError(14, "unavailable"));
  Page_HamburgerRankingBoard* page = OpenBoard();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->go_loader->activeSelf());
  EXPECT_TRUE(Rows(page).empty());
  EXPECT_FALSE(page->myRecord->gameObject()->activeSelf());
}

// The score of the middle document is a string, so it can't be read as a record. The other two
// also show that a whole number and a double are both accepted as scores.
TEST_F(HamburgerRanking, ADocumentThatIsNoRecordIsSkippedAndTheRestIsShown) {
  Write("a", {{"nickname", "A"}, {"score", 300}, {"uid", "a"}});
  Write("broken", {{"nickname", "B"}, {"score", "lots"}, {"uid", "broken"}});
  Write("c", {{"nickname", "C"}, {"score", 200.0}, {"uid", "c"}});
  Page_HamburgerRankingBoard* page = OpenBoard();
  ASSERT_NE(page, nullptr);
  std::vector<HamburgerRecord*> rows = Rows(page);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(TextOf(rows[0]->txt_nickname), "A");
  EXPECT_EQ(TextOf(rows[1]->txt_nickname), "C");
  EXPECT_TRUE(log.Contains("A hamburger record is skipped"));
}

// Three equal scores must stay in the order in which the query gave them. The lower k0 would come
// first by name, so its last place shows that the score decides before anything else.
TEST_F(HamburgerRanking, EqualScoresKeepTheQueryOrder) {
  for (const char* id : {"k1", "k2", "k3"}) Write(id, {{"nickname", id}, {"score", 100.0}, {"uid", id}});
  Write("k0", {{"nickname", "k0"}, {"score", 50.0}, {"uid", "k0"}});
  Page_HamburgerRankingBoard* page = OpenBoard();
  ASSERT_NE(page, nullptr);
  std::vector<std::string> names;
  for (HamburgerRecord* row : Rows(page)) names.push_back(TextOf(row->txt_nickname));
  EXPECT_EQ(names, (std::vector<std::string>{"k1", "k2", "k3", "k0"}));
}

// The shipped assets with the medal atlas served from a slow content source, so that the records
// arrive long before the medals.
class HamburgerRankingSlowAtlas : public HamburgerRanking {
 protected:
  void PrepareAssets() override {
    namespace fs = std::filesystem;
    dir = fs::path(::testing::TempDir()) / "kivo_hamburger_slow_atlas";
    // Leftovers of an interrupted run would get in the way of the copy. The work is done on a copy
    // because the catalogue and the atlas are changed below.
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(fs::path(KIVO_SOURCE_DIR) / "assets", dir / "assets", fs::copy_options::recursive);
    fs::create_directories(dir / "remote/Images");
    fs::rename(dir / "assets/Images/Hamburger.json", dir / "remote/Images/Hamburger.json");
    const fs::path catalogue = dir / "assets/catalogue.json";
    std::ifstream in(catalogue);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The same path is truncated and written again below, so the reading stream lets go of it
    // first.
    in.close();
    // The closing brace is part of the search text, so the replacement can put the remote fields
    // inside the same entry.
    const std::string local = R"("file": "Images/Hamburger.json"})";
    ASSERT_NE(text.find(local), std::string::npos);
    text.replace(text.find(local), local.size(),
                 R"("file": "Images/Hamburger.json", "remote": true, "size": 300, "labels": ["Hamburger"]})");
    std::ofstream(catalogue, std::ios::trunc) << text;
    engine::Assets::SetRoot(dir / "assets");
    // The cache lies inside the directory that is emptied for each run, so the atlas can't come
    // from an earlier download and arrive at once.
    engine::Assets::SetCacheDirectory(dir / "cache");
    engine::Assets::SetContentSource(std::make_shared<engine::DirectoryContentSource>(dir / "remote", 10));
  }
  void TearDown() override {
    // The base resets the loop first, so loading has stopped before the directory it reads from is
    // deleted.
    HamburgerRanking::TearDown();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
};

TEST_F(HamburgerRankingSlowAtlas, BuildsTheRowsOnceTheMedalsHaveArrivedSoTheFirstThreeHaveThem) {
  WriteRecords();
  // OpenBoard isn't used here because it returns when the loader is hidden, and the state before
  // that is what this test looks at.
  UIManager::Instance()->OpenPageAsync(FRAME_KEY::PAGE_HAMBURGER_RANKING_BOARD, {}).Forget();
  Page_HamburgerRankingBoard* page = nullptr;
  ASSERT_TRUE(engine::Loop::RunUntil(
      [&] { return (page = dynamic_cast<Page_HamburgerRankingBoard*>(UIManager::Instance()->CurrentPage())); }, 30));
  auto* model = page->GetComponent<Model_HamburgerRankingBoard>();
  // All the records are in but the medals aren't: the board must still show its loader and no
  // rows. Rows built at this point would have no medal to show.
  ASSERT_TRUE(engine::Loop::RunUntil([&] { return model->recordDatas().size() == RECORDS; }, 30));
  EXPECT_TRUE(model->medalSprites.empty()) << "the atlas should still be on its way";
  EXPECT_TRUE(Rows(page).empty());
  EXPECT_TRUE(page->go_loader->activeSelf());
  ASSERT_TRUE(engine::Loop::RunUntil([&] { return !page->go_loader->activeSelf(); }, 120));
  std::vector<HamburgerRecord*> rows = Rows(page);
  ASSERT_EQ(rows.size(), 50u);
  // Goes one past the medals, so rank 4 shows that a row without a medal has neither a visible
  // image nor a sprite.
  for (int rank = 1; rank <= 4; ++rank) {
    SCOPED_TRACE(rank);
    EXPECT_EQ(rows[rank - 1]->img_medal->gameObject()->activeSelf(), rank <= 3);
    EXPECT_EQ(rows[rank - 1]->img_medal->sprite != nullptr, rank <= 3);
  }
}

class HamburgerRecordRow : public HamburgerRanking {
 protected:
  HamburgerRecord* MakeRow() {
    auto handle = engine::Assets::LoadAssetAsync<engine::Template>("Prefabs/Hamburger/HamburgerRecord");
    // EXPECT is used because a GoogleTest ASSERT returns without a value and so can't stand in a
    // function that returns one.
    EXPECT_TRUE(engine::Loop::RunUntil([&] { return handle.IsDone(); }, 10));
    return engine::Instantiate(*handle.Result())->GetComponent<HamburgerRecord>();
  }
};

TEST_F(HamburgerRecordRow, RanksNicknameWidthsAndHighlightedCopies) {
  HamburgerRecord* row = MakeRow();
  ASSERT_NE(row, nullptr);
  // A negative rank is shown as a question mark, while 0 is still printed as a number.
  row->SetRanking(-1);
  EXPECT_EQ(TextOf(row->txt_ranking), "?");
  row->SetRanking(0);
  EXPECT_EQ(TextOf(row->txt_ranking), "0");

  row->SetNickname("Nick");
  EXPECT_FLOAT_EQ(row->layoutElement_nickname->preferredWidth, 800);
  EXPECT_FALSE(row->txt_nicknameOverFlowed->activeSelf());
  const std::string wide(45, 'W');  // 45 × 18 units = 810
  row->SetNickname(wide);
  // The switch lies at 800 units: 45 letters are 810 wide, so the field is cut to 760 and the
  // overflow mark appears, while 44 letters are 792 and fit. The shorter name comes after the wide
  // one to show that both settings are put back.
  ASSERT_GE(row->GetNicknameWidth(), 800);
  EXPECT_FLOAT_EQ(row->layoutElement_nickname->preferredWidth, 760);
  EXPECT_TRUE(row->txt_nicknameOverFlowed->activeSelf());
  row->SetNickname(std::string(44, 'W'));  // 792 units
  EXPECT_FLOAT_EQ(row->layoutElement_nickname->preferredWidth, 800);
  EXPECT_FALSE(row->txt_nicknameOverFlowed->activeSelf());

  row->SetNickname("Nick");
  row->SetScore("500");
  // Highlight copies the texts as they are at the call and hides the plain ones. The setters
  // called afterwards change just the hidden originals, so nickname and score must be set before
  // it.
  row->Highlight();
  row->SetNickname("Later");
  row->SetScore("600");
  EXPECT_EQ(TextOf(row->txt_nicknameHighlighted), "Nick");
  EXPECT_EQ(TextOf(row->txt_scoreHighlighted), "500");
  EXPECT_EQ(TextOf(row->txt_nickname), "Later");
  EXPECT_FALSE(Shown(row->txt_nickname));
  EXPECT_FALSE(Shown(row->txt_score));
}

class HamburgerOwnRecord : public HamburgerRanking {
 protected:
  // Initialize starts loading the stored best. The wait ends when that load has finished, with
  // success or failure, so a test can go on with either state.
  Model_HamburgerGame* MakeModel() {
    auto* model = engine::GameObject::Create("Model_HamburgerGame")->AddComponent<Model_HamburgerGame>();
    model->Initialize();
    engine::Task<> load = model->scoreLoad;
    EXPECT_TRUE(engine::Loop::RunUntil([&] { return load.IsCompleted(); }, 20));
    return model;
  }
  void Save(Model_HamburgerGame* model, int score) {
    engine::Task<> save = model->SaveScoreToServer(score);
    ASSERT_TRUE(engine::Loop::RunUntil([&] { return save.IsCompleted(); }, 20));
  }
  // Reads the document straight from the database, so the checks see what was stored and not what
  // the model remembers.
  static cloud::DocumentSnapshot Stored() {
    engine::Task<cloud::DocumentSnapshot> read = Doc("1001").GetSnapshotAsync();
    EXPECT_TRUE(engine::Loop::RunUntil([&] { return read.IsCompleted(); }, 10));
    return read.Result();
  }
  static double StoredScore() { return Stored().GetValue<double>("score"); }
  static cloud::Timestamp StoredDate() { return Stored().GetValue<cloud::Timestamp>("createDate"); }
};

// The stored date serves as a mark: it stays at {1, 0} as long as nothing is written. A score of
// 400 leaves it alone, while 500 equals the best and is written again, which shows in the date and
// not in the score.
TEST_F(HamburgerOwnRecord, WritesOnlyANewOrEqualBestWithANewDate) {
  Write("1001", {{"nickname", "Nick"}, {"score", 500.0}, {"uid", "1001"}, {"createDate", cloud::Timestamp{1, 0}}});
  Model_HamburgerGame* model = MakeModel();
  EXPECT_EQ(model->userScore, 500);
  EXPECT_TRUE(log.Contains("HamburgerRecordData"));
  Save(model, 400);
  EXPECT_EQ(StoredScore(), 500);
  EXPECT_EQ(StoredDate(), (cloud::Timestamp{1, 0}));
  Save(model, 500);
  EXPECT_EQ(StoredScore(), 500);
  EXPECT_NE(StoredDate(), (cloud::Timestamp{1, 0}));
  Save(model, 600);
  EXPECT_EQ(StoredScore(), 600);
  EXPECT_EQ(model->userScore, 600);
  EXPECT_EQ(Stored().GetValue<std::string>("nickname"), "Nick");
  EXPECT_EQ(Stored().GetValue<std::string>("uid"), "1001");
  // 550 beats the 500 that was loaded at the start but not the 600 saved since, so the model must
  // compare with its updated best.
  Save(model, 550);  // a later lower score in the same visit
  EXPECT_EQ(StoredScore(), 600);
}

// A failed load leaves userScore at 0, and against that any score would look like a new best. The
// save must therefore read the stored 500 before it decides, and write nothing while that read
// fails too.
TEST_F(HamburgerOwnRecord, AfterAFailedLoadTheBestIsReadAgainBeforeAnyWrite) {
  Write("1001", {{"nickname", "Nick"}, {"score", 500.0}, {"uid", "1001"}});
  cloud::Cloud::InjectFailure(cloud::CloudOperation::DOCUMENT_GET, "hamburgerRecords/1001", cloud::CloudError(14, "unavailable"));
  Model_HamburgerGame* model = MakeModel();
  EXPECT_FALSE(model->IsScoreLoaded());
  EXPECT_EQ(model->userScore, 0);
  Save(model, 100);  // the second read fails too: nothing is written
  EXPECT_TRUE(log.Contains("the stored best cannot be read"));
  // Has to come before StoredScore, which reads the same document and would run into the injected
  // failure itself.
  cloud::Cloud::ClearInjections();
  EXPECT_EQ(StoredScore(), 500);
  Save(model, 100);  // now the read succeeds and 100 is below the best
  EXPECT_TRUE(log.Contains("The stored hamburger best was read before the save"));
  EXPECT_EQ(StoredScore(), 500);
  EXPECT_EQ(model->userScore, 500);
  Save(model, 700);
  EXPECT_EQ(StoredScore(), 700);
}

// No record is written here, so the repeated read succeeds and finds nothing. That must count as
// having no best yet, unlike a read that fails, and 100 is stored.
TEST_F(HamburgerOwnRecord, AMissingRecordAllowsTheFirstWrite) {
  cloud::Cloud::InjectFailure(cloud::CloudOperation::DOCUMENT_GET, "hamburgerRecords/1001", cloud::CloudError(14, "unavailable"));
  Model_HamburgerGame* model = MakeModel();
  cloud::Cloud::ClearInjections();
  Save(model, 100);
  EXPECT_EQ(StoredScore(), 100);
}

}  // namespace
}  // namespace KIVO
