/*
 * Holds the fixed chapter table, builds the progress keys and turns the level asset's JSON into
 * records. Chapter lookups search the one shared table, while each parse returns a new list owned
 * by the caller.
 */
#include "games/tintabel/TintabelMapData.h"

#include <nlohmann/json.hpp>

#include "platform/core/text/JsonDepth.h"

namespace KIVO {

const std::vector<TintabelChapter>& TintabelChapters() {
  using Kind = Enum::TINTABEL_BLOCK_BOX_TYPE;
  static const std::vector<TintabelChapter> chapters = {
      {"sequence", "tintabel_game_chapter_title_sequence", Kind::COLOR, true},
      {"iteration", "tintabel_game_chapter_title_iteration", Kind::LOOP, true},
      {"condition", "tintabel_game_chapter_title_condition", Kind::CONDITION, true},
      {TINTABEL_FREE_DRAWING, "tintabel_game_chapter_title_free_drawing", std::nullopt, false},
  };
  return chapters;
}

const TintabelChapter* FindTintabelChapter(std::string_view chapter) {
  // The pointer handed out refers to an element of the static table, which is not changed after it
  // is built, so it stays valid and must not be deleted.
  for (const TintabelChapter& c : TintabelChapters())
    if (c.name == chapter) return &c;
  return nullptr;
}

std::string StarScoreKey(int32_t level) { return "StarScore" + std::to_string(level); }
std::string ClearStateKey(int32_t level) { return "ClearState" + std::to_string(level); }
std::string ClearStateKey(std::string_view chapter) { return "ClearState" + std::string(chapter); }

std::vector<TintabelMapData> ParseTintabelMapDatas(std::string_view text) {
  nlohmann::json doc = engine::ParseJson<nlohmann::json>(text);
  std::vector<TintabelMapData> records;
  // A missing key makes at() throw, so one incomplete record fails the whole parse and no partial
  // list is returned. An empty array gives an empty list.
  for (const nlohmann::json& entry : doc.at("TintabelMapData")) {
    TintabelMapData record;
    entry.at("chapter").get_to(record.chapter);
    entry.at("level").get_to(record.level);
    entry.at("map").get_to(record.map);
    entry.at("blockCount").get_to(record.blockCount);
    entry.at("blockType").get_to(record.blockType);
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace KIVO
