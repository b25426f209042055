/*
 * Loads the level list and answers questions about each record's stored progress. The lookups turn
 * a list index into the record's level number for the preference key, and give 0 or false outside
 * the list.
 */
#include "games/tintabel/Model_TintabelLevel.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "app/resources/ResourceManager.h"
#include "platform/assets/AssetTypes.h"
#include "platform/device/prefs/Prefs.h"

namespace KIVO {
namespace {

bool InList(const std::vector<TintabelMapData>& records, int index) {
  return index >= 0 && static_cast<size_t>(index) < records.size();
}

}  // namespace

engine::Task<> Model_TintabelLevel::LoadTintabelMapData() {
  // A named task: g++ 12 mishandles temporaries inside co_await expressions.
  engine::Task<std::shared_ptr<engine::TextAsset>> loading =
      ResourceManager::Instance()->LoadAssetAsync<engine::TextAsset>(MAP_DATA_ADDRESS, true);
  std::shared_ptr<engine::TextAsset> asset = co_await loading;
  if (!asset) throw std::runtime_error(std::string("no level data at ") + MAP_DATA_ADDRESS);
  // Parsing fills a local wrapper and the member is assigned last, so an exception before that
  // leaves the old list in place.
  Wrapper<TintabelMapData> wrapper{ParseTintabelMapDatas(asset->text)};
  TintabelMapDatas = std::move(wrapper.TintabelMapData);
}

int Model_TintabelLevel::GetStarScore(int index) const {
  if (!InList(TintabelMapDatas, index)) return 0;
  return engine::Prefs::GetInt(StarScoreKey(TintabelMapDatas[static_cast<size_t>(index)].level), 0);
}

bool Model_TintabelLevel::GetClearState(int index) const {
  if (!InList(TintabelMapDatas, index)) return false;
  return engine::Prefs::GetInt(ClearStateKey(TintabelMapDatas[static_cast<size_t>(index)].level), 0) == 1;
}

// If record 0 is ordinary and 1 and 2 are free drawing, index 3 steps back past both and returns
// the clear state of record 0. With nothing but free drawing before it, a record is playable.
bool Model_TintabelLevel::IsPlayable(int index) const {
  if (!InList(TintabelMapDatas, index)) return false;
  // Walks back over free-drawing predecessors: each is playable exactly when the one before it is.
  while (index > 0) {
    if (TintabelMapDatas[static_cast<size_t>(index - 1)].chapter != TINTABEL_FREE_DRAWING) return GetClearState(index - 1);
    --index;
  }
  return true;
}

}  // namespace KIVO
