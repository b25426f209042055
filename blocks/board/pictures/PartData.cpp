// Reading the part data file.
#include "blocks/board/pictures/PartData.h"

#include <nlohmann/json.hpp>

#include "platform/core/log/Log.h"
#include "platform/core/text/JsonDepth.h"

namespace KIVO {

namespace {
// Turns the part data text into records, passing each member through TextMember so that a missing
// or non-text one becomes empty instead of failing the whole read.
std::string TextMember(const nlohmann::json& record, const char* key) {
  auto it = record.find(key);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

std::vector<PartData> ParsePartDatas(std::string_view json) {
  const nlohmann::json doc = engine::ParseJson<nlohmann::json>(json, false);
  // The key is tested before it is indexed because indexing a const JSON object needs the key to
  // exist.
  if (!doc.is_object() || !doc.contains("partDatas") || !doc["partDatas"].is_array()) {
    engine::Log::Error("Part data is not an object with a \"partDatas\" list");
    return {};
  }
  std::vector<PartData> records;
  for (const auto& record : doc["partDatas"]) {
    // Entries that are not objects are dropped, so a record's index may differ from its place in
    // the file.
    if (!record.is_object()) continue;
    records.push_back({TextMember(record, "name"), TextMember(record, "imageName"), TextMember(record, "localizeKey"),
                       TextMember(record, "highlightMaterial")});
  }
  return records;
}

}  // namespace KIVO
