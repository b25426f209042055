// The store's catalogue: which address holds which kind of asset in which file, which download labels
// an entry belongs to, and whether its file is local (under the assets folder) or remote (fetched from
// the content source into the local cache). Read from "catalogue.json" in the assets folder, whose
// "contentUrl" names the content server that remote files come from:
//
//   {"contentUrl": "https://content.example/kivo/",
//    "assets": [{"address": "Scenes/Lobby", "type": "Scene", "file": "Scenes/Lobby.json"},
//               {"address": "Parts/Sprites", "type": "SpriteAtlas", "file": "Parts/Sprites.json",
//                "remote": true, "size": 5120, "labels": ["Default"]}]}
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct CatalogueEntry {
  std::string address;
  std::string type;
  std::string file;  // relative to the assets folder, or to the cache when remote
  bool remote = false;
  int64_t size = 0;  // bytes to download, for remote entries
  std::vector<std::string> labels;
};

class Catalogue {
 public:
  // Entries with a missing address, type or file are left out (logged); nullopt when text is no
  // catalogue at all.
  static std::optional<Catalogue> Parse(std::string_view text);

  void Add(CatalogueEntry entry);
  // Case-sensitive; an address matches with or without ".prefab", ".asset" or ".spriteatlas", an
  // exact match first.
  const CatalogueEntry* Find(std::string_view address) const;
  std::vector<const CatalogueEntry*> WithLabel(std::string_view label) const;
  const std::vector<CatalogueEntry>& entries() const { return entries_; }

  // The content server's base URL; "" when the catalogue names none.
  const std::string& contentUrl() const { return contentUrl_; }
  void SetContentUrl(std::string url) { contentUrl_ = std::move(url); }

 private:
  std::vector<CatalogueEntry> entries_;
  std::string contentUrl_;
};

// The address without one of the extensions that addresses may carry.
std::string_view StripAddressExtension(std::string_view address);

}  // namespace engine
