/*
 * Turns the played map numbers into JSON text and back, and picks the next map number. Two tables
 * of member pointers pair each JSON name with its list, so writing and reading walk the same names
 * in the same order. Load hands the preference text to FromJson, and Save stores what ToJson
 * gives. The draw takes a plain list and touches neither the store nor the preference.
 */
#include "competition/match/VoltiadRandomNumber.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "competition/common/CompetitionIds.h"
#include "platform/core/log/Log.h"
#include "platform/core/text/JsonDepth.h"
#include "platform/core/values/Random.h"
#include "platform/device/prefs/Prefs.h"

namespace Voltiad {
namespace {

using Json = nlohmann::ordered_json;

constexpr int MAX_MAPS = 5;

using ListMember = std::vector<int> VoltiadRandomNumberByMatch::*;
// The string is both the match type that GetNumberList compares and the member name in the saved
// JSON. Changing one makes lists saved under the old name read back empty.
constexpr std::pair<const char*, ListMember> TYPE_LISTS[] = {
    {Common::TYPE_TRAINING, &VoltiadRandomNumberByMatch::training},
    {Common::TYPE_SCHOOL, &VoltiadRandomNumberByMatch::school},
    {Common::TYPE_QUALIFYING, &VoltiadRandomNumberByMatch::qualifying},
    {Common::TYPE_STATE, &VoltiadRandomNumberByMatch::state},
    {Common::TYPE_FINAL, &VoltiadRandomNumberByMatch::final}};

using MatchMember = VoltiadRandomNumberByMatch VoltiadRandomNumberByLevel::*;
constexpr std::pair<const char*, MatchMember> COMPETITION_LISTS[] = {
    {"primaryNumberList", &VoltiadRandomNumberByLevel::primaryNumberList},
    {"secondaryNumberList", &VoltiadRandomNumberByLevel::secondaryNumberList},
    {"onlineNumberList", &VoltiadRandomNumberByLevel::onlineNumberList}};

// Entries that are not whole numbers are skipped and the rest kept, so [1,"2",3] gives {1, 3}. An
// object that is not a JSON object gives an empty list.
std::vector<int> ReadList(const Json& object, const char* member) {
  std::vector<int> list;
  if (!object.is_object() || !object.contains(member) || !object[member].is_array()) return list;
  for (const Json& item : object[member])
    if (item.is_number_integer()) list.push_back(item.get<int>());
  return list;
}

}  // namespace

std::vector<int>& VoltiadRandomNumberByMatch::GetNumberList(const std::string& matchType) {
  for (const auto& [type, member] : TYPE_LISTS)
    if (matchType == type) return this->*member;
  // Drops what an earlier caller pushed for an unlisted type. A reference still held from that
  // call sees the list emptied too.
  unlisted_.clear();
  return unlisted_;
}

VoltiadRandomNumberByMatch* VoltiadRandomNumberByLevel::GetMatchRandomNumberList(int competitionId) {
  if (competitionId == Common::CompetitionId::primary) return &primaryNumberList;
  if (competitionId == Common::CompetitionId::secondary) return &secondaryNumberList;
  if (competitionId == Common::CompetitionId::online) return &onlineNumberList;
  return nullptr;
}

std::string VoltiadRandomNumberByLevel::ToJson() const {
  Json store = Json::object();
  for (const auto& [name, match] : COMPETITION_LISTS) {
    Json lists = Json::object();
    for (const auto& [type, list] : TYPE_LISTS) lists[type] = (this->*match).*list;
    store[name] = std::move(lists);
  }
  return store.dump();
}

VoltiadRandomNumberByLevel VoltiadRandomNumberByLevel::FromJson(const std::string& text) {
  VoltiadRandomNumberByLevel store;
  Json parsed = engine::ParseJson<Json>(text, false);
  // Text such as [1,2] or null parses, yet is not an object, so it is turned away here as well.
  if (parsed.is_discarded() || !parsed.is_object()) {
    engine::Log::Warning("The stored map numbers are unreadable; they start again empty");
    return store;
  }
  for (const auto& [name, match] : COMPETITION_LISTS) {
    const Json lists = parsed.contains(name) ? parsed[name] : Json::object();
    for (const auto& [type, list] : TYPE_LISTS) (store.*match).*list = ReadList(lists, type);
  }
  return store;
}

VoltiadRandomNumberByLevel VoltiadRandomNumberByLevel::Load() {
  const std::string text = engine::Prefs::GetString(RANDOM_NUMBER_PREF);
  return text.empty() ? VoltiadRandomNumberByLevel{} : FromJson(text);
}

void VoltiadRandomNumberByLevel::Save() const { engine::Prefs::SetString(RANDOM_NUMBER_PREF, ToJson()); }

// The length of played decides, duplicates included. With {4, 4, 1} of 5, three entries do not
// exceed 4, so the draw is among 0, 2 and 3; five entries allow any number, even {4, 4, 4, 4, 4}.
// A mapCount below 1 counts as 1 and gives 0.
int GetRandomNumber(const std::vector<int>& played, int mapCount) {
  const int count = std::clamp(mapCount, 1, MAX_MAPS);
  std::vector<int> free;
  for (int n = 0; n < count; ++n)
    if (std::find(played.begin(), played.end(), n) == played.end()) free.push_back(n);
  // Played more than count - 1 times: repeats are allowed.
  if (static_cast<int>(played.size()) > count - 1 || free.empty()) return engine::Random::Range(0, count);
  // Uniform among the free numbers, as drawing again until a free one comes.
  return free[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
}

}  // namespace Voltiad
