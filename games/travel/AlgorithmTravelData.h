// The algorithm travel game's records: one round of the round file, one tutorial step, and the
// learner's progress record with its compact JSON form (the stored preference and the cloud "data"
// text share it, keys in a fixed order).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/util/GameEnum.h"
#include "app/util/Position2D.h"

namespace KIVO {

struct AlgorithmTravelMapData {
  std::string chapter_key;
  std::string round;  // the JSON text of the round's "round" value (a string keeps its quotes)
  std::vector<std::string> map;  // row index is y, character index x
  std::string playerDirection;
  Position2D playerPosition;
  std::vector<Position2D> itemPositions;
  int32_t mainBlockLimit = 0;
  int32_t functionBlockLimit = 0;
  std::vector<GameEnum::CODE> activeCode;  // FORWARD, LEFT, RIGHT, JUMP, INTERACTION, FUNCTION order
  int32_t minimumBlockCount = 0;

  int32_t Width() const { return map.empty() ? 0 : static_cast<int32_t>(map[0].size()); }
  int32_t Rows() const { return static_cast<int32_t>(map.size()); }
  // The height character of a cell; '0' (water) outside the map.
  char CellAt(Position2D cell) const;
};

struct AlgorithmTravelTutorial {
  std::string type;  // "text": a message step; anything else points at page controls
  std::vector<std::string> contents;
};

class AlgorithmTravelUserData {
 public:
  static constexpr const char* PREFERENCE_KEY = "AlgorithmTravelUserData";

  std::string userId;
  int32_t ClearRound = -1;
  int32_t TotalBlocks = 0;
  std::vector<int32_t> RoundItems;
  std::vector<int32_t> RoundBlocks;

  // Compact JSON: "userId", "ClearRound", "TotalBlocks", "RoundItems", "RoundBlocks" in this order.
  std::string ToJson() const;
  // None (with the reason in error) when the text is not a record of this shape.
  static std::optional<AlgorithmTravelUserData> FromJson(const std::string& text, std::string* error = nullptr);
  // The list entry of a round; a missing entry reads as 0.
  static int32_t EntryOf(const std::vector<int32_t>& list, int32_t round);

  friend bool operator==(const AlgorithmTravelUserData&, const AlgorithmTravelUserData&) = default;
};

}  // namespace KIVO
