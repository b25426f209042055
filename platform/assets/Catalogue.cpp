/*
 * Turns catalogue JSON into a list of entries and answers lookups by address and by label. Parse
 * builds the list through Add, and both lookups scan it in file order. They return pointers into
 * that list, which a later Add may invalidate.
 */
#include "platform/assets/Catalogue.h"

#include <nlohmann/json.hpp>

#include "platform/core/log/Log.h"
#include "platform/core/text/JsonDepth.h"

namespace engine {

std::string_view StripAddressExtension(std::string_view address) {
  // At most one extension comes off, so "a.asset.prefab" becomes "a.asset"; an address that is
  // nothing but an extension stays whole.
  for (std::string_view ext : {".prefab", ".asset", ".spriteatlas"})
    if (address.size() > ext.size() && address.ends_with(ext)) return address.substr(0, address.size() - ext.size());
  return address;
}

std::optional<Catalogue> Catalogue::Parse(std::string_view text) {
  nlohmann::json doc = engine::ParseJson<nlohmann::json>(text, false);
  // Text that does not parse arrives as a discarded value and is refused here with the wrong
  // shapes.
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("assets") || !doc["assets"].is_array()) return std::nullopt;
  Catalogue catalogue;
  if (doc.contains("contentUrl")) {
    if (doc["contentUrl"].is_string())
      catalogue.SetContentUrl(doc["contentUrl"].get<std::string>());
    else
      Log::Error("Catalogue contentUrl is not a text: " + doc["contentUrl"].dump());
  }
  for (const auto& j : doc["assets"]) {
    if (!j.is_object() || !j.contains("address") || !j.contains("type") || !j.contains("file") ||
        !j["address"].is_string() || !j["type"].is_string() || !j["file"].is_string()) {
      Log::Error("Catalogue entry without address, type or file: " + j.dump());
      continue;
    }
    CatalogueEntry e;
    e.address = j["address"].get<std::string>();
    e.type = j["type"].get<std::string>();
    e.file = j["file"].get<std::string>();
    e.remote = j.value("remote", false);
    // A size that is absent, negative or not an integer counts as 0.
    e.size = j.contains("size") && j["size"].is_number_integer() ? std::max<int64_t>(0, j["size"].get<int64_t>()) : 0;
    for (const auto& label : j.value("labels", nlohmann::json::array()))
      if (label.is_string()) e.labels.push_back(label.get<std::string>());
    catalogue.Add(std::move(e));
  }
  return catalogue;
}

void Catalogue::Add(CatalogueEntry entry) { entries_.push_back(std::move(entry)); }

const CatalogueEntry* Catalogue::Find(std::string_view address) const {
  for (const auto& e : entries_)
    if (e.address == address) return &e;
  // Extensions are dropped on both sides, so "A.prefab" also finds "A.asset" when no address
  // matches exactly; the earliest entry wins.
  std::string_view bare = StripAddressExtension(address);
  for (const auto& e : entries_)
    if (StripAddressExtension(e.address) == bare) return &e;
  return nullptr;
}

std::vector<const CatalogueEntry*> Catalogue::WithLabel(std::string_view label) const {
  std::vector<const CatalogueEntry*> out;
  for (const auto& e : entries_)
    for (const auto& l : e.labels)
      if (l == label) {
        out.push_back(&e);
        // An entry that repeats the label is listed once.
        break;
      }
  return out;
}

}  // namespace engine
