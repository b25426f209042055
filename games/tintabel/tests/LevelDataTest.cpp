/*
 * Loads level lists from JSON through the asset system and checks which levels are playable, how
 * stars and clear states are stored and what the chapter table says. Tests on the fixture write a
 * list into a temporary asset folder, load it into Model_TintabelLevel and read or set progress in
 * Prefs. Progress is stored under a record's level number, while the model is asked by position in
 * the list, so the two must not be mixed up. The last test reads the shipped list instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "games/tintabel/Model_TintabelGame.h"
#include "games/tintabel/Model_TintabelLevel.h"
#include "platform/assets/AssetTypes.h"
#include "platform/assets/Assets.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/GameObject.h"
#include "platform/device/prefs/Prefs.h"

namespace KIVO {
namespace {

// Sequence x 2, iteration, free drawing x 2, condition: the order of a level list.
constexpr const char* FIXTURE = R"({"TintabelMapData": [
  {"chapter": "sequence", "level": 7, "map": [1, 1, 1], "blockCount": 3, "blockType": "color"},
  {"chapter": "sequence", "level": 2, "map": [1, 2, 0, 3], "blockCount": 4, "blockType": "color"},
  {"chapter": "iteration", "level": 3, "map": [2, 2, 2, 2], "blockCount": 2, "blockType": "loop"},
  {"chapter": "free_drawing", "level": 4, "map": [], "blockCount": 0, "blockType": "free"},
  {"chapter": "free_drawing", "level": 5, "map": [], "blockCount": 0, "blockType": "free"},
  {"chapter": "condition", "level": 6, "map": [9, 9], "blockCount": 5, "blockType": "condition"}]})";

// A level model on an asset folder of its own, whose level data the test writes.
class LevelData : public ::testing::Test {
 protected:
  // The process id in the folder name keeps test processes that run side by side apart. The
  // catalogue lists the map data, but the file itself is not created here, so a test that skips
  // WriteData meets a missing asset.
  void SetUp() override {
    engine::Loop::Reset();
    engine::Log::SetConsoleEnabled(false);
    root = std::filesystem::temp_directory_path() / ("tintabel_levels_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "JsonFiles");
    std::ofstream(root / "catalogue.json") << R"({"assets": [{"address": "JsonFiles/TintabelMapData",
        "type": "TextAsset", "file": "JsonFiles/TintabelMapData.json"}]})";
    engine::Assets::SetRoot(root);
    model = engine::GameObject::Create("Page_TintabelLevel")->AddComponent<Model_TintabelLevel>();
  }
  void TearDown() override {
    engine::Loop::Reset();
    std::filesystem::remove_all(root);
  }
  // The stream is a temporary: it replaces the old content and is closed at the end of the
  // statement, so the text is written out before a Load that follows.
  void WriteData(const std::string& text) { std::ofstream(root / "JsonFiles/TintabelMapData.json") << text; }
  // Whether the load completed without failure.
  bool Load() {
    // A load that hangs also returns false, but the expectation on RunUntil then fails the test by
    // itself. EXPECT_FALSE(Load()) therefore holds without complaint just for a load that ended in
    // a fault within 60 frames.
    engine::Task<> loading = model->LoadTintabelMapData();
    EXPECT_TRUE(engine::Loop::RunUntil([&] { return loading.IsCompleted(); }, 60));
    return loading.IsCompleted() && !loading.IsFaulted();
  }

  std::filesystem::path root;
  Model_TintabelLevel* model = nullptr;
};

// The fixture's level numbers are out of order, 7 before 2, so a list sorted by level would not
// match.
TEST_F(LevelData, LoadsTheRecordsInArrayOrder) {
  WriteData(FIXTURE);
  ASSERT_TRUE(Load());
  ASSERT_EQ(model->TintabelMapDatas.size(), 6u);
  const TintabelMapData& first = model->TintabelMapDatas[0];
  EXPECT_EQ(first.chapter, "sequence");
  EXPECT_EQ(first.level, 7);
  EXPECT_EQ(first.map, (std::vector<int32_t>{1, 1, 1}));
  EXPECT_EQ(first.blockCount, 3);
  EXPECT_EQ(first.blockType, "color");
  std::vector<int32_t> levels;
  for (const TintabelMapData& record : model->TintabelMapDatas) levels.push_back(record.level);
  EXPECT_EQ(levels, (std::vector<int32_t>{7, 2, 3, 4, 5, 6}));
}

// The good load comes first to show that the set-up works, so the failures after it stem from the
// content: text that is no JSON, a level of the wrong type, and an object without the list.
TEST_F(LevelData, AFailingLoadKeepsThePreviousList) {
  WriteData(FIXTURE);
  ASSERT_TRUE(Load());
  for (const char* bad : {"not json", R"({"TintabelMapData": [{"chapter": "sequence", "level": "one"}]})", "{}"}) {
    SCOPED_TRACE(bad);
    engine::Loop::Reset();  // a fresh asset cache, so the broken file is read
    engine::Assets::SetRoot(root);
    model = engine::GameObject::Create("Page_TintabelLevel")->AddComponent<Model_TintabelLevel>();
    // Seeded by hand so that a failed load has something to keep. Level 1 does not occur in the
    // fixture, so finding it afterwards shows that the seed survived.
    model->TintabelMapDatas = {TintabelMapData{"sequence", 1, {1}, 1, "color"}};
    WriteData(bad);
    EXPECT_FALSE(Load());
    ASSERT_EQ(model->TintabelMapDatas.size(), 1u);
    EXPECT_EQ(model->TintabelMapDatas[0].level, 1);
  }
}

// No data is written, so the catalogue points to a file that does not exist. The load has to end
// as faulted, not stall.
TEST_F(LevelData, AMissingAssetFailsTheLoadAndKeepsTheEmptyList) {
  EXPECT_FALSE(Load());
  EXPECT_TRUE(model->TintabelMapDatas.empty());
}

// Positions outside the list get an answer instead of an error: 6, one past the end, is not
// playable, and -1 has zero stars.
TEST_F(LevelData, ProgressKeysAreConcatenatedAndOnlyTheFirstLevelIsPlayableOnAFreshDevice) {
  EXPECT_EQ(StarScoreKey(7), "StarScore7");
  EXPECT_EQ(ClearStateKey(7), "ClearState7");
  EXPECT_EQ(ClearStateKey("sequence"), "ClearStatesequence");
  WriteData(FIXTURE);
  ASSERT_TRUE(Load());
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(model->GetStarScore(i), 0);
    EXPECT_FALSE(model->GetClearState(i));
    EXPECT_EQ(model->IsPlayable(i), i == 0);
  }
  EXPECT_FALSE(model->IsPlayable(6));
  EXPECT_EQ(model->GetStarScore(-1), 0);
}

// The two models meet in Prefs: game writes under 7, the level number of record 0, and model reads
// the same keys. RecordStarScore tells whether the score became the new best: 3 on an empty store
// does, 2 after it does not, and the stored 3 stays.
TEST_F(LevelData, AWeakerClearKeepsTheBestStarsAndTheClearState) {
  WriteData(FIXTURE);
  ASSERT_TRUE(Load());
  auto* game = model->gameObject()->AddComponent<Model_TintabelGame>();
  game->TintabelMapDatas = model->TintabelMapDatas;
  game->CurrentIndex = 0;
  EXPECT_TRUE(game->RecordStarScore(3));
  game->SetClearState(true);
  EXPECT_FALSE(game->RecordStarScore(2));
  EXPECT_EQ(engine::Prefs::GetInt("StarScore7"), 3);
  EXPECT_EQ(engine::Prefs::GetInt("ClearState7"), 1);
  EXPECT_EQ(model->GetStarScore(0), 3);
  EXPECT_TRUE(model->GetClearState(0));
  EXPECT_TRUE(model->IsPlayable(1));
  EXPECT_EQ(game->GetCurrentLevelMapData().map, (std::vector<int32_t>{1, 1, 1}));
}

// IsPlayable takes a position, the keys a level number. Position 2 (level 3) opens once position 1
// (level 2) is cleared. For positions 3, 4 and 5 the nearest judged record before them counts,
// which is level 3 each time, so ClearState3 opens all three at once.
TEST_F(LevelData, ClearingTheLevelBeforeFreeDrawingOpensBothFreeLevelsAndTheOneAfterThem) {
  WriteData(FIXTURE);
  ASSERT_TRUE(Load());
  engine::Prefs::SetInt("ClearState7", 1);
  engine::Prefs::SetInt("ClearState2", 1);
  EXPECT_TRUE(model->IsPlayable(2));
  EXPECT_FALSE(model->IsPlayable(3)) << "the iteration level is not cleared yet";
  EXPECT_FALSE(model->IsPlayable(5));
  engine::Prefs::SetInt("ClearState3", 1);
  EXPECT_TRUE(model->IsPlayable(3));
  EXPECT_TRUE(model->IsPlayable(4));
  EXPECT_TRUE(model->IsPlayable(5)) << "free drawing is never cleared, so it must not lock what follows";
  EXPECT_FALSE(engine::Prefs::HasKey("ClearState4")) << "nothing is stored for free drawing";
}

// Positions 0 and 1 both have level 1 and so read StarScore1 and ClearState1. Two stars leave
// position 1 locked, because the clear state of the record before it decides. Setting ClearState1
// marks both records as cleared, which opens position 2.
TEST_F(LevelData, RecordsWithTheSameLevelShareTheirProgressAndStarsNeverUnlock) {
  WriteData(R"({"TintabelMapData": [
    {"chapter": "sequence", "level": 1, "map": [1], "blockCount": 1, "blockType": "color"},
    {"chapter": "sequence", "level": 1, "map": [2], "blockCount": 1, "blockType": "color"},
    {"chapter": "sequence", "level": 9, "map": [3], "blockCount": 1, "blockType": "color"}]})");
  ASSERT_TRUE(Load());
  engine::Prefs::SetInt("StarScore1", 2);
  EXPECT_EQ(model->GetStarScore(1), 2);
  EXPECT_FALSE(model->IsPlayable(1)) << "stars alone do not unlock";
  engine::Prefs::SetInt("ClearState1", 1);
  EXPECT_TRUE(model->IsPlayable(2)) << "the second record shares the first's clear state";
}

// Free drawing has no signature block and is not judged, in line with the unlock rule that passes
// over it. An unknown chapter gives null, so a caller has to test the result before using it.
TEST_F(LevelData, TheChapterTableNamesTitlesSignatureBlocksAndJudging) {
  using Kind = Enum::TINTABEL_BLOCK_BOX_TYPE;
  struct Row {
    const char* chapter;
    const char* titleKey;
    std::optional<Kind> signature;
    bool judged;
  };
  for (const Row& row : {Row{"sequence", "tintabel_game_chapter_title_sequence", Kind::COLOR, true},
                         Row{"iteration", "tintabel_game_chapter_title_iteration", Kind::LOOP, true},
                         Row{"condition", "tintabel_game_chapter_title_condition", Kind::CONDITION, true},
                         Row{"free_drawing", "tintabel_game_chapter_title_free_drawing", std::nullopt, false}}) {
    SCOPED_TRACE(row.chapter);
    const TintabelChapter* chapter = FindTintabelChapter(row.chapter);
    ASSERT_NE(chapter, nullptr);
    EXPECT_EQ(chapter->titleKey, row.titleKey);
    EXPECT_EQ(chapter->signatureBlock, row.signature);
    EXPECT_EQ(chapter->isJudged, row.judged);
  }
  EXPECT_EQ(FindTintabelChapter("painting"), nullptr);
}

// Loads the shipped asset by its address and parses the text directly, without a level model. The
// check that levels run from 1 to 8 matters for progress: keys are built from the level number, so
// a repeated number would make two levels share their stars and clear state.
TEST(TintabelMapDataAsset, TheShippedListHoldsEveryChapterInPlayOrder) {
  engine::Loop::Reset();
  auto asset = std::static_pointer_cast<engine::TextAsset>(
      engine::Assets::LoadSync(Model_TintabelLevel::MAP_DATA_ADDRESS, "", typeid(engine::TextAsset)));
  std::vector<TintabelMapData> records = ParseTintabelMapDatas(asset->text);
  std::vector<std::string> chapters;
  for (const TintabelMapData& record : records) chapters.push_back(record.chapter);
  EXPECT_EQ(chapters, (std::vector<std::string>{"sequence", "sequence", "sequence", "iteration", "iteration",
                                                "condition", "free_drawing", "free_drawing"}));
  // Ends the test here if the list is empty, before records[0] is read.
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records[0].map, (std::vector<int32_t>{1, 1, 1}));
  EXPECT_EQ(records[0].blockCount, 3);
  for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i].level, static_cast<int32_t>(i + 1));
  engine::Loop::Reset();
}

}  // namespace
}  // namespace KIVO
