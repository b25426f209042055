/*
 * Looks up map cells and converts the progress record to and from JSON. Reading is strict about
 * types but tolerant of absent keys: one value of the wrong kind rejects the whole record, while a
 * missing one keeps its default. The small readers below do the range and type checks for
 * FromJson.
 */
#include "games/travel/AlgorithmTravelData.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/text/JsonDepth.h"

namespace KIVO {
namespace {

// Floating-point numbers such as 3.0 are refused, and out is left untouched on failure. Unsigned
// values are handled apart because one above the int64 range would wrap if read as signed:
// 2147483648 fails in the first branch, -2147483649 in the second.
bool ReadInt(const nlohmann::json& value, int32_t& out) {
  if (!value.is_number_integer()) return false;
  if (value.is_number_unsigned()) {
    const uint64_t v = value.get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
    out = static_cast<int32_t>(v);
    return true;
  }
  const int64_t v = value.get<int64_t>();
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
  out = static_cast<int32_t>(v);
  return true;
}

// On failure out may hold the entries read so far; FromJson then drops the whole record, so its
// callers never see them.
bool ReadIntList(const nlohmann::json& value, std::vector<int32_t>& out) {
  if (!value.is_array()) return false;
  out.clear();
  for (const nlohmann::json& entry : value) {
    int32_t v = 0;
    if (!ReadInt(entry, v)) return false;
    out.push_back(v);
  }
  return true;
}

}  // namespace

// Cells outside the map read as '0'. The width is checked against the row itself, so rows may
// differ in length.
char AlgorithmTravelMapData::CellAt(Position2D cell) const {
  if (cell.y < 0 || cell.y >= Rows()) return '0';
  const std::string& row = map[static_cast<size_t>(cell.y)];
  if (cell.x < 0 || cell.x >= static_cast<int32_t>(row.size())) return '0';
  return row[static_cast<size_t>(cell.x)];
}

// ordered_json keeps the keys in the order written here. The dump throws if userId is not valid
// UTF-8.
std::string AlgorithmTravelUserData::ToJson() const {
  nlohmann::ordered_json j;
  j["userId"] = userId;
  j["ClearRound"] = ClearRound;
  j["TotalBlocks"] = TotalBlocks;
  j["RoundItems"] = RoundItems;
  j["RoundBlocks"] = RoundBlocks;
  return j.dump();
}

// The error text is written only on failure and may be null; unknown keys are ignored.
std::optional<AlgorithmTravelUserData> AlgorithmTravelUserData::FromJson(const std::string& text, std::string* error) {
  auto fail = [error](const std::string& why) -> std::optional<AlgorithmTravelUserData> {
    if (error) *error = why;
    return std::nullopt;
  };
  const nlohmann::json j = engine::ParseJson<nlohmann::json>(text, false);
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  AlgorithmTravelUserData record;
  if (j.contains("userId")) {
    if (!j["userId"].is_string()) return fail("\"userId\" is not a text");
    record.userId = j["userId"].get<std::string>();
  }
  if (j.contains("ClearRound") && !ReadInt(j["ClearRound"], record.ClearRound)) return fail("\"ClearRound\" is not an integer");
  if (j.contains("TotalBlocks") && !ReadInt(j["TotalBlocks"], record.TotalBlocks))
    return fail("\"TotalBlocks\" is not an integer");
  if (j.contains("RoundItems") && !ReadIntList(j["RoundItems"], record.RoundItems))
    return fail("\"RoundItems\" is not a list of integers");
  if (j.contains("RoundBlocks") && !ReadIntList(j["RoundBlocks"], record.RoundBlocks))
    return fail("\"RoundBlocks\" is not a list of integers");
  return record;
}

// Rounds beyond the list give 0, the same value as a round without a record, so callers need not
// grow the list before reading.
int32_t AlgorithmTravelUserData::EntryOf(const std::vector<int32_t>& list, int32_t round) {
  if (round < 0 || round >= static_cast<int32_t>(list.size())) return 0;
  return list[static_cast<size_t>(round)];
}

}  // namespace KIVO
