// The asset kinds of the store itself: text files, sprites, sprite atlases and fonts. Textures, audio
// clips and materials are the device layer's; templates, scenes and data assets are the template layer's.
// Assets are shared by whoever shows them, so they are held by shared_ptr.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math/Rect.h"

namespace engine {

class Material;
class Texture2D;

// A text file (JSON data, a CSV language pack) as loaded.
class TextAsset {
 public:
  std::string name;
  std::string text;
};

// A picture cut from a texture: its name, the texture (none when the asset carries only its
// geometry) and its rectangle in texture pixels.
struct Sprite {
  std::string name;
  std::shared_ptr<Texture2D> texture;
  Rect rect;
};

// Sprites packed together, looked up by name.
class SpriteAtlas {
 public:
  std::string name;
  std::vector<std::shared_ptr<Sprite>> sprites;

  // The sprite named name, or none.
  std::shared_ptr<Sprite> GetSprite(std::string_view spriteName) const;
  int spriteCount() const { return static_cast<int>(sprites.size()); }
};

// A font: its name and its own material. Glyph metrics are the text layer's fixed ones.
struct FontAsset {
  static constexpr const char* DEFAULT_SHADER = "Text/Default";  // of a font file that names none

  std::string name;
  std::shared_ptr<Material> material;
};

}  // namespace engine
