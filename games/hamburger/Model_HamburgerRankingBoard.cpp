/*
 * Reads the hamburger ranking and the medal sprites for the board. LoadRecords fetches the whole
 * collection, keeps the entries that can be converted and sorts them by falling score, while
 * LoadMedalSprite fills the map in which GetMedalSprite looks up a rank. The two loads do not
 * depend on each other, and Clear empties what both have filled.
 */
#include "games/hamburger/Model_HamburgerRankingBoard.h"

#include <algorithm>

#include "app/cloud/FirebaseManager.h"
#include "app/resources/ResourceManager.h"
#include "platform/cloud/DocumentDatabase.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Waits.h"

namespace KIVO {
namespace {

struct MedalName {
  Model_HamburgerRankingBoard::MEDAL_TYPE type;
  const char* sprite;
};
// The names are looked up in the atlas at MEDAL_ATLAS and must match its sprites.
constexpr MedalName MEDALS[] = {
    {Model_HamburgerRankingBoard::MEDAL_TYPE::GOLD, "hamburger_medalGold"},
    {Model_HamburgerRankingBoard::MEDAL_TYPE::SILVER, "hamburger_medalSilver"},
    {Model_HamburgerRankingBoard::MEDAL_TYPE::BRONZE, "hamburger_medalBronze"},
};

}  // namespace

void Model_HamburgerRankingBoard::Clear() {
  recordDatas_.clear();
  medalSprites.clear();
}

// Appends to the list already held, so a reload needs a Clear first or the entries appear twice.
engine::Task<> Model_HamburgerRankingBoard::LoadRecords() {
  engine::Ref<Model_HamburgerRankingBoard> self(this);
  engine::cloud::DocumentDatabase* db = FirebaseManager::Instance().FirestoreDatabase;
  if (!db) {
    engine::Log::Warning("The hamburger ranking was not read: the cloud database is not ready");
    co_return;
  }
  engine::Task<engine::cloud::QuerySnapshot> query = db->Collection(HamburgerRecordData::COLLECTION).GetSnapshotAsync();
  // Waits for completion only; a failure of the query comes out of Result() below, inside the try.
  engine::Task<> queried = engine::WaitUntil([query] { return query.IsCompleted(); });
  co_await queried;
  if (!self) co_return;
  engine::cloud::QuerySnapshot snapshot;
  try {
    snapshot = query.Result();
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("The hamburger ranking was not read: ") + e.what());
    co_return;
  }
  for (const engine::cloud::DocumentSnapshot& document : snapshot.documents) {
    try {
      recordDatas_.push_back(document.ConvertTo<HamburgerRecordData>());
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("A hamburger record is skipped: ") + e.what());
    }
  }
  // Stable, so entries with equal scores keep the order in which the query returned them.
  std::stable_sort(recordDatas_.begin(), recordDatas_.end(),
                   [](const HamburgerRecordData& a, const HamburgerRecordData& b) { return a.score > b.score; });
}

engine::Task<> Model_HamburgerRankingBoard::LoadMedalSprite() {
  engine::Ref<Model_HamburgerRankingBoard> self(this);
  engine::Task<std::shared_ptr<engine::SpriteAtlas>> load =
      ResourceManager::Instance()->LoadAssetAsync<engine::SpriteAtlas>(MEDAL_ATLAS);
  std::shared_ptr<engine::SpriteAtlas> atlas = co_await load;
  if (!self || !atlas) co_return;
  for (const MedalName& medal : MEDALS) medalSprites[medal.type] = atlas->GetSprite(medal.sprite);
}

// Ranks start at 1, and the cast needs enum values that start at 0 in the same order: rank 1 looks
// up value 0. Ranks outside 1 to 3 give null, and so does a medal asked for before the atlas has
// loaded.
std::shared_ptr<engine::Sprite> Model_HamburgerRankingBoard::GetMedalSprite(int rank) const {
  if (rank < 1 || rank > 3) return nullptr;
  auto it = medalSprites.find(static_cast<MEDAL_TYPE>(rank - 1));
  return it == medalSprites.end() ? nullptr : it->second;
}

}  // namespace KIVO
