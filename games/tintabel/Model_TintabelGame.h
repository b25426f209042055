// The model of the paint-by-code game page: the whole level list handed over by the level page, the
// position of the current level, and the writes of its progress.
#pragma once

#include <cstdint>
#include <vector>

#include "app/framework/Model.h"
#include "games/tintabel/TintabelMapData.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace KIVO {

class Model_TintabelGame : public Model {
 public:
  std::vector<TintabelMapData> TintabelMapDatas;
  int32_t CurrentIndex = 0;

  void Initialize() override {}

  // A copy of the current record; an empty record (logged) when the position is outside the list.
  TintabelMapData GetCurrentLevelMapData() const;
  // Stores score under "StarScore" + the current level; the caller stores only a better score.
  void SetStarScore(int score);
  // The evaluation's store: score goes under "StarScore" + the current level only when it exceeds
  // the stored best (absent counts as 0), so a weaker clear keeps the best. Whether it was stored.
  bool RecordStarScore(int score);
  // Stores 1 or 0 under "ClearState" + the current level.
  void SetClearState(bool isCleared);

 private:
  bool HasCurrent() const;
};

}  // namespace KIVO
