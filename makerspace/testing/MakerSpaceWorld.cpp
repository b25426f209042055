/*
 * Helpers for tests that edit the asset files on disk and query what was logged or sent. The
 * editing methods read a whole JSON file, change it in memory and write it back, so they must run
 * before the code under test loads that file.
 */
#include "makerspace/testing/MakerSpaceWorld.h"

#include <fstream>
#include <variant>

#include <nlohmann/json.hpp>

namespace KIVO::testing {
namespace {

using nlohmann::json;

// A missing or malformed file makes the parse throw, which stops the test at its source.
json Read(const std::filesystem::path& file) { return json::parse(std::ifstream(file)); }

void Write(const std::filesystem::path& file, const std::string& content) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

}  // namespace

void MakerSpaceWorld::UseStandInKeys() {
  const std::filesystem::path file = assets.dir() / "assets" / "Common" / "asset_frameList.json";
  json list = Read(file);
  const std::pair<FRAME_KEY, const char*> standIns[] = {
      {ASSEMBLING_COMPLETE_KEY, "makerspace/making/Popup_AssemblingComplete"},
      {ALERT_MAKER_SPACE_KEY, "makerspace/making/Popup_AlertMakerSpace"}};
  // The first pair of a key wins.
  for (const auto& [key, address] : standIns) {
    // Keys and addresses are matched by position, so both lists must grow at the same end.
    list["keyList"].insert(list["keyList"].begin(), std::string(ToString(key)));
    list["frameList"].insert(list["frameList"].begin(), address);
  }
  Write(file, list.dump());
}

void MakerSpaceWorld::RemoteSprite(const std::string& address, const std::string& name, int64_t bytes) {
  const std::filesystem::path file = assets.dir() / "assets" / "catalogue.json";
  json catalogue = Read(file);
  const std::string remoteFile = "remote_sprites/" + name + ".json";
  json entry = {{"address", address}, {"type", "Sprite"}, {"file", remoteFile}, {"remote", true}, {"size", bytes}};
  bool replaced = false;
  for (json& shipped : catalogue["assets"])
    if (shipped.value("address", "") == address) shipped = entry, replaced = true;
  // An address already listed is replaced where it stands; only an unknown one is appended.
  if (!replaced) catalogue["assets"].push_back(entry);
  Write(file, catalogue.dump());
  std::string sprite = json({{"name", name}, {"rect", {0, 0, 64, 64}}}).dump();
  // Trailing spaces keep the JSON valid while bringing the file to the requested size. The larger
  // of the two lengths is used, so a small request does not cut the text.
  sprite.resize(static_cast<size_t>(std::max<int64_t>(bytes, static_cast<int64_t>(sprite.size()))), ' ');
  Write(assets.dir() / "remote" / remoteFile, sprite);
}

int MakerSpaceWorld::LogLines(const std::string& fragment) const {
  int n = 0;
  // A line counts once, however often it holds the fragment.
  for (const std::string& line : log.Texts()) n += line.find(fragment) != std::string::npos;
  return n;
}

std::optional<engine::cloud::AnalyticsEvent> MakerSpaceWorld::LastEvent(const std::string& name) {
  std::optional<engine::cloud::AnalyticsEvent> found;
  // The scan runs to the end, so the latest match wins; with no match the result stays empty.
  for (const engine::cloud::AnalyticsEvent& sent : engine::cloud::Analytics::events())
    if (sent.name == name) found = sent;
  return found;
}

// Returns -1 for a missing event, a missing parameter or one of another type, so a real value of
// -1 looks the same.
int64_t MakerSpaceWorld::IntParameter(const std::optional<engine::cloud::AnalyticsEvent>& event, const std::string& name) {
  if (!event) return -1;
  for (const auto& p : event->parameters)
    if (p.name == name && std::holds_alternative<int64_t>(p.value)) return std::get<int64_t>(p.value);
  return -1;
}

}  // namespace KIVO::testing
