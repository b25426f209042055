// The model of the hamburger ranking board: the records of "hamburgerRecords", best first, and the
// medal sprites of the atlas "Images/Hamburger" for ranks 1 to 3. The board starts each opening from
// an empty list. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "app/framework/Model.h"
#include "games/hamburger/HamburgerRecordData.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"

namespace KIVO {

class Model_HamburgerRankingBoard : public Model {
 public:
  enum class MEDAL_TYPE { GOLD = 0, SILVER = 1, BRONZE = 2 };
  static constexpr const char* MEDAL_ATLAS = "Images/Hamburger";

  std::vector<HamburgerRecordData>& recordDatas() { return recordDatas_; }
  std::map<MEDAL_TYPE, std::shared_ptr<engine::Sprite>> medalSprites;

  void Initialize() override {}
  // Drops the records and medals of an earlier opening.
  void Clear();

  // Queries the whole collection (polled once per frame), appends every readable record and sorts
  // best first, keeping the query's order between equal scores. A failed query leaves the list as it
  // was; a document that is not a record is skipped with a log line.
  engine::Task<> LoadRecords();
  engine::Task<> LoadMedalSprite();
  // The medal of rank 1, 2 or 3; none for any other rank or before the atlas has loaded.
  std::shared_ptr<engine::Sprite> GetMedalSprite(int rank) const;

 private:
  std::vector<HamburgerRecordData> recordDatas_;
};

}  // namespace KIVO
