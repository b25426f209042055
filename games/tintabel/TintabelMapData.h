// The paint-by-code game's level record, its chapters and the preference keys of the learner's
// progress. The level list comes from the data asset "JsonFiles/TintabelMapData"; progress lives in
// stored preferences under keys built by plain concatenation ("StarScore7", "ClearStatesequence").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "games/GamesEnum.h"

namespace KIVO {

struct TintabelMapData {
  std::string chapter;        // "sequence", "iteration", "condition" or "free_drawing"
  int32_t level = 0;          // the key of the level's progress; shown as "Stage " + level
  std::vector<int32_t> map;   // the target picture as painting steps: 1..12 a colour, 0 a new line
  int32_t blockCount = 0;     // the recommended number of blocks (the second star)
  std::string blockType;      // carried with the record; no rule reads it
};

// One chapter: its game-page title key, the block kind whose use earns the third star (none for free
// drawing) and whether a run is judged.
struct TintabelChapter {
  std::string_view name;
  std::string_view titleKey;
  std::optional<Enum::TINTABEL_BLOCK_BOX_TYPE> signatureBlock;
  bool isJudged;
};

inline constexpr std::string_view TINTABEL_FREE_DRAWING = "free_drawing";

// The chapter of that name; none for a name the game does not know.
const TintabelChapter* FindTintabelChapter(std::string_view chapter);
const std::vector<TintabelChapter>& TintabelChapters();

// "StarScore" + level, "ClearState" + level and "ClearState" + chapter.
std::string StarScoreKey(int32_t level);
std::string ClearStateKey(int32_t level);
std::string ClearStateKey(std::string_view chapter);

// The records of the asset text: an object whose "TintabelMapData" array holds the records in play
// order. Throws on text that is no such object or a record with a field of the wrong type.
std::vector<TintabelMapData> ParseTintabelMapDatas(std::string_view text);

}  // namespace KIVO
