/*
 * Finds a sprite in its atlas by scanning the names in order, skipping null entries.
 */
#include "platform/assets/AssetTypes.h"

namespace engine {

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view spriteName) const {
  for (const auto& sprite : sprites)
    if (sprite && sprite->name == spriteName) return sprite;
  return nullptr;
}

}  // namespace engine
