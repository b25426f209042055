/*
 * Fills and searches one static cache of sprites, keyed by resource path and then by sprite name.
 */
#include "app/util/SpriteSheetManager.h"

#include "platform/assets/Resources.h"
#include "platform/core/loop/Loop.h"

namespace KIVO {

std::map<std::string, SpriteSheetManager::Sheet, std::less<>>& SpriteSheetManager::spriteSheets() {
  static std::map<std::string, Sheet, std::less<>> sheets;
  // A static initialiser runs once, so the reset hook is added a single time, on first use of the
  // cache.
  static bool hooked = [] {
    engine::Loop::AddResetHook([] { sheets.clear(); });
    return true;
  }();
  (void)hooked;
  return sheets;
}

void SpriteSheetManager::Load(std::string_view path) {
  auto& sheets = spriteSheets();
  auto it = sheets.find(path);
  // The path gets its entry before loading, so it stays known, with an empty sheet, even when no
  // sprite is found.
  if (it == sheets.end()) it = sheets.emplace(std::string(path), Sheet{}).first;
  for (const std::shared_ptr<engine::Sprite>& sprite : engine::Resources::LoadAll<engine::Sprite>(path))
    if (sprite) it->second.emplace(sprite->name, sprite);
}

std::shared_ptr<engine::Sprite> SpriteSheetManager::GetSpriteByName(std::string_view path, std::string_view name) {
  auto& sheets = spriteSheets();
  auto sheet = sheets.find(path);
  if (sheet == sheets.end()) return nullptr;
  auto sprite = sheet->second.find(name);
  return sprite == sheet->second.end() ? nullptr : sprite->second;
}

}  // namespace KIVO
