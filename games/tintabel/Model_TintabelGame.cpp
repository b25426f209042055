/*
 * Guards access to the current level's record and writes its progress to the device preferences
 * under keys built from the record's level number, not from its list position.
 */
#include "games/tintabel/Model_TintabelGame.h"

#include <string>

#include "platform/core/log/Log.h"
#include "platform/device/prefs/Prefs.h"

namespace KIVO {

// An empty list fails for any index, so the initial CurrentIndex 0 is out of range until the list
// is filled.
bool Model_TintabelGame::HasCurrent() const {
  return CurrentIndex >= 0 && static_cast<size_t>(CurrentIndex) < TintabelMapDatas.size();
}

TintabelMapData Model_TintabelGame::GetCurrentLevelMapData() const {
  if (!HasCurrent()) {
    engine::Log::Error("Tintabel level position " + std::to_string(CurrentIndex) + " is outside the list of " +
                       std::to_string(TintabelMapDatas.size()));
    return {};
  }
  return TintabelMapDatas[static_cast<size_t>(CurrentIndex)];
}

// Outside the list nothing is stored: an empty record's level 0 would be another level's key.
void Model_TintabelGame::SetStarScore(int score) {
  if (!HasCurrent()) return;
  engine::Prefs::SetInt(StarScoreKey(GetCurrentLevelMapData().level), score);
}

// The comparison is strict: with 2 stored, a 2 or a 1 is refused and a 3 is written.
bool Model_TintabelGame::RecordStarScore(int score) {
  if (!HasCurrent() || engine::Prefs::GetInt(StarScoreKey(GetCurrentLevelMapData().level), 0) >= score) return false;
  SetStarScore(score);
  return true;
}

void Model_TintabelGame::SetClearState(bool isCleared) {
  if (!HasCurrent()) return;
  engine::Prefs::SetInt(ClearStateKey(GetCurrentLevelMapData().level), isCleared ? 1 : 0);
}

}  // namespace KIVO
