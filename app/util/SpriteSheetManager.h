// A cache of sprite sheets from the built-in resources: resource path → (sprite name → sprite),
// filled by Load and kept for the whole run (until engine::Loop::Reset).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/assets/AssetTypes.h"

namespace KIVO {

class SpriteSheetManager {
 public:
  using Sheet = std::map<std::string, std::shared_ptr<engine::Sprite>, std::less<>>;

  // Adds every sprite at the path under its name; the first sprite of a name wins.
  static void Load(std::string_view path);
  // The sprite when both the path and the name are present, else none.
  static std::shared_ptr<engine::Sprite> GetSpriteByName(std::string_view path, std::string_view name);
  static std::map<std::string, Sheet, std::less<>>& spriteSheets();
};

}  // namespace KIVO
