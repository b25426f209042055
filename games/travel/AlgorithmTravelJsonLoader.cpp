/*
 * Turns two JSON text assets into typed rounds and tutorial steps. Each public load fetches its
 * array through LoadArray on first use, keeps it, and converts its entries again on every call.
 * The small helpers read one member with a strict or a lenient rule, and Fail ends the load by
 * logging and throwing. Tutorials are keyed by zero-based round index, while the files count
 * rounds from 1.
 */
#include "games/travel/AlgorithmTravelJsonLoader.h"

#include <algorithm>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/resources/ResourceManager.h"
#include "app/util/Util_Convert.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/log/Log.h"
#include "platform/core/text/JsonDepth.h"

namespace KIVO {
namespace {

using Json = nlohmann::json;

// Never returns, which lets callers use a value straight after their check without another branch.
[[noreturn]] void Fail(const std::string& reason) {
  const std::string message = "Algorithm travel data: " + reason;
  engine::Log::Error(message);
  throw AlgorithmTravelDataError(message);
}

// Anything that is not a JSON object is also reported as a missing member. The result refers into
// the given object and must not outlive it.
const Json& Member(const Json& object, const char* key, const std::string& where) {
  if (!object.is_object() || !object.contains(key)) Fail(where + "\"" + key + "\" is missing");
  return object[key];
}

// The value as a 32-bit integer, when its JSON text is one: 1.5 or 3000000000 is not.
std::optional<int32_t> AsInt32(const Json& value) {
  // The JSON library stores parsed non-negative integers as unsigned and negative ones as signed,
  // and its integer test accepts both, so unsigned comes first. 3000000000 lands here, exceeds
  // 2147483647 and gives no value.
  if (value.is_number_unsigned()) {
    const uint64_t v = value.get<uint64_t>();
    if (v <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return static_cast<int32_t>(v);
  } else if (value.is_number_integer()) {
    const int64_t v = value.get<int64_t>();
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) return static_cast<int32_t>(v);
  }
  return std::nullopt;
}

// For values the game cannot do without: a fraction, a text or a number out of range ends the
// load, and the message quotes the value.
int32_t StrictInt(const Json& object, const char* key, const std::string& where) {
  const Json& value = Member(object, key, where);
  std::optional<int32_t> number = AsInt32(value);
  if (!number) Fail(where + "\"" + key + "\" is not a 32-bit integer: " + value.dump());
  return *number;
}

std::string Text(const Json& object, const char* key, const std::string& where) {
  const Json& value = Member(object, key, where);
  if (!value.is_string()) Fail(where + "\"" + key + "\" is not a text: " + value.dump());
  return value.get<std::string>();
}

// Text that is not an integer gives 0.
int32_t LenientInt(const Json& value) {
  // Accepts the number 7 as well as the text "7"; 1.5 is neither and gives 0.
  if (value.is_string()) return Util_Convert::StringToInt(value.get<std::string>(), 0);
  return AsInt32(value).value_or(0);
}

std::string PositionText(Position2D p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

void Validate(const AlgorithmTravelMapData& data, const std::string& where) {
  // Comes first because the checks below and Width() read row 0.
  if (data.map.empty() || data.map[0].empty()) Fail(where + "the map is empty");
  for (const std::string& row : data.map) {
    // Width() is taken from row 0, so equal row lengths make it hold for the whole map.
    if (row.size() != data.map[0].size()) Fail(where + "the rows of the map differ in length");
    for (char c : row)
      if (c < '0' || c > '9') Fail(where + "the map cell '" + std::string(1, c) + "' is not a height from 0 to 9");
  }
  // Valid coordinates run from 0 to size minus 1: on a map 5 wide, x = 4 is inside and x = 5 is
  // not.
  auto inside = [&](Position2D p) { return p.x >= 0 && p.y >= 0 && p.x < data.Width() && p.y < data.Rows(); };
  if (!inside(data.playerPosition)) Fail(where + "the start " + PositionText(data.playerPosition) + " is outside the map");
  for (Position2D item : data.itemPositions)
    if (!inside(item)) Fail(where + "the item " + PositionText(item) + " is outside the map");
}

}  // namespace

AlgorithmTravelJsonLoader::AlgorithmTravelJsonLoader() = default;
AlgorithmTravelJsonLoader::~AlgorithmTravelJsonLoader() = default;

// The address and key are taken by value because the coroutine keeps using them after the caller's
// temporaries are gone.
engine::Task<std::shared_ptr<Json>> AlgorithmTravelJsonLoader::LoadArray(std::string address, std::string key) {
  engine::Task<std::shared_ptr<engine::TextAsset>> loading =
      ResourceManager::Instance()->LoadAssetAsync<engine::TextAsset>(address, true);
  std::shared_ptr<engine::TextAsset> asset = co_await loading;
  if (!asset) Fail("\"" + address + "\" could not be loaded");
  Json doc = engine::ParseJson<Json>(asset->text, false);
  // A discarded document is how the JSON library marks text it could not parse.
  if (doc.is_discarded() || !doc.is_object()) Fail("\"" + address + "\" is not a JSON object");
  if (!doc.contains(key) || !doc[key].is_array()) Fail("\"" + address + "\" has no array \"" + key + "\"");
  // Moves the array out of the document, so the rest of the file's content is freed.
  co_return std::make_shared<Json>(std::move(doc[key]));
}

engine::Task<std::vector<AlgorithmTravelMapData>> AlgorithmTravelJsonLoader::LoadAlgorithmTravelGameMapData() {
  if (!allMapDataByRound) {
    engine::Task<std::shared_ptr<Json>> loading = LoadArray(MAP_ADDRESS, "Rounds");
    // A failed load throws before this assignment, so the cache stays empty and the next call
    // tries again.
    allMapDataByRound = co_await loading;
  }
  std::vector<AlgorithmTravelMapData> rounds;
  int index = 0;
  // One bad round throws out of the loop, so the caller gets all the rounds or none.
  for (const Json& round : *allMapDataByRound) rounds.push_back(ConvertMapData(round, index++));
  co_return rounds;
}

engine::Task<std::map<int32_t, std::vector<AlgorithmTravelTutorial>>>
AlgorithmTravelJsonLoader::LoadAlgorithmTravelGameTutorialData() {
  if (!allTutorialDataByRound) {
    engine::Task<std::shared_ptr<Json>> loading = LoadArray(TUTORIAL_ADDRESS, "Tutorials");
    allTutorialDataByRound = co_await loading;
  }
  std::map<int32_t, std::vector<AlgorithmTravelTutorial>> tutorials;
  for (const Json& entry : *allTutorialDataByRound) {
    int32_t round = -1;
    std::vector<AlgorithmTravelTutorial> steps;
    ConvertTutorialData(entry, round, steps);
    // emplace refuses a key that is already there. Two entries with "round" 1 both map to index 0,
    // and the second one fails the load.
    if (!tutorials.emplace(round, std::move(steps)).second)
      Fail("two tutorial entries are for the round index " + std::to_string(round));
  }
  co_return tutorials;
}

AlgorithmTravelMapData AlgorithmTravelJsonLoader::ConvertMapData(const Json& round, int index) {
  // Messages count from 1, so index 0 is reported as "round 1: ".
  const std::string where = "round " + std::to_string(index + 1) + ": ";
  if (!round.is_object()) Fail(where + "not a JSON object");
  AlgorithmTravelMapData data;
  data.chapter_key = Text(round, "chapter_key", where);
  data.round = Member(round, "round", where).dump();
  const Json& map = Member(round, "map", where);
  if (!map.is_array()) Fail(where + "\"map\" is not a list of rows");
  // Checked before the conversion, which would quietly turn a numeric row such as 110 into the
  // text "110".
  for (const Json& row : map)
    if (!row.is_string()) Fail(where + "a row of \"map\" is not a text: " + row.dump());
  data.map = JsonArrayToStringArray(map);
  data.playerDirection = Text(round, "playerDirection", where);
  data.playerPosition = JsonPositionToPosition(Member(round, "player", where));
  const Json& items = Member(round, "items", where);
  if (!items.is_array()) Fail(where + "\"items\" is not a list");
  for (const Json& item : items) data.itemPositions.push_back(JsonPositionToPosition(item));
  const Json& limits = Member(round, "blockLimit", where);
  // A limit outside the range is corrected and not rejected: 20 becomes 12 and -1 becomes 0.
  data.mainBlockLimit = std::clamp(StrictInt(limits, "main", where), 0, MAX_BLOCK_LIMIT);
  data.functionBlockLimit = std::clamp(StrictInt(limits, "function", where), 0, MAX_BLOCK_LIMIT);
  data.activeCode = GetActiveCodeList(Member(round, "activeCode", where));
  // The one optional member of a round; a missing or unreadable value counts as 0.
  data.minimumBlockCount = round.contains("minimumBlockCount") ? LenientInt(round["minimumBlockCount"]) : 0;
  // Runs last because the position checks need the complete map.
  Validate(data, where);
  return data;
}

std::vector<std::string> AlgorithmTravelJsonLoader::JsonArrayToStringArray(const Json& array) {
  std::vector<std::string> texts;
  if (!array.is_array()) return texts;
  // An entry that is not a text is kept as its JSON text, so 5 becomes "5".
  for (const Json& entry : array) texts.push_back(entry.is_string() ? entry.get<std::string>() : entry.dump());
  return texts;
}

Position2D AlgorithmTravelJsonLoader::JsonPositionToPosition(const Json& position) {
  return Position2D(StrictInt(position, "x", ""), StrictInt(position, "y", ""));
}

std::vector<GameEnum::CODE> AlgorithmTravelJsonLoader::GetActiveCodeList(const Json& activeCode) {
  using CODE = GameEnum::CODE;
  static constexpr std::pair<const char*, CODE> ORDER[] = {{"forward", CODE::FORWARD}, {"left", CODE::LEFT},
                                                           {"right", CODE::RIGHT},     {"jump", CODE::JUMP},
                                                           {"interaction", CODE::INTERACTION},
                                                           {"function", CODE::FUNCTION}};
  std::vector<CODE> codes;
  // The table decides the order, not the file: with "jump" and "forward" both true the list is
  // FORWARD, JUMP. Every key must be present, and a value other than true leaves its code out.
  for (const auto& [key, code] : ORDER) {
    const Json& value = Member(activeCode, key, "\"activeCode\": ");
    if (value.is_boolean() && value.get<bool>()) codes.push_back(code);
  }
  return codes;
}

void AlgorithmTravelJsonLoader::ConvertTutorialData(const Json& entry, int32_t& round,
                                                    std::vector<AlgorithmTravelTutorial>& steps) {
  const std::string where = "tutorial: ";
  // Text that is not an integer counts as round 0, index -1, which matches no round.
  round = LenientInt(Member(entry, "round", where)) - 1;
  const Json& flows = Member(entry, "flows", where);
  if (!flows.is_array()) Fail(where + "\"flows\" is not a list");
  // The caller's list is emptied so that it ends up holding this entry's steps alone.
  steps.clear();
  for (const Json& flow : flows) {
    AlgorithmTravelTutorial step;
    step.type = Text(flow, "type", where);
    const Json& contents = Member(flow, "contents", where);
    if (!contents.is_array()) Fail(where + "\"contents\" is not a list");
    step.contents = JsonArrayToStringArray(contents);
    steps.push_back(std::move(step));
  }
}

}  // namespace KIVO
