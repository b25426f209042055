// The model of the paint-by-code level page: the level list loaded from "JsonFiles/TintabelMapData",
// the stored progress of each record, and the lock rule that the level cards apply.
#pragma once

#include <vector>

#include "app/framework/Model.h"
#include "games/tintabel/TintabelMapData.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"

namespace KIVO {

class Model_TintabelLevel : public Model {
 public:
  static constexpr const char* MAP_DATA_ADDRESS = "JsonFiles/TintabelMapData";

  // The shape of the data asset: one array field named after the records.
  template <class T>
  struct Wrapper {
    std::vector<T> TintabelMapData;
  };

  std::vector<TintabelMapData> TintabelMapDatas;

  void Initialize() override {}

  // Loads the asset with caching and replaces the list with its records in array order. A load or
  // parse failure fails the task and keeps the list as it was.
  engine::Task<> LoadTintabelMapData();

  // The stored best stars of the record at index (0 when absent or out of the list).
  int GetStarScore(int index) const;
  // Whether the record at index has been cleared (its stored clear state is 1).
  bool GetClearState(int index) const;
  // The lock rule: the first record is always playable, any other once the record before it is
  // cleared. Free drawing is never judged and never cleared, so a record after a free-drawing record
  // is playable when that record is.
  bool IsPlayable(int index) const;
};

}  // namespace KIVO
