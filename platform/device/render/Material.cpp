// Material state.
#include "platform/device/render/Material.h"

#include <unordered_map>

namespace engine {

// The candidate id is computed before insertion, so the first name gets 1 and the second 2. For a
// known name try_emplace ignores the candidate and returns the existing entry.
int Shader::PropertyToID(std::string_view name) {
  static std::unordered_map<std::string, int> ids;
  auto [it, added] = ids.try_emplace(std::string(name), static_cast<int>(ids.size()) + 1);
  return it->second;
}

Color MaterialProperties::GetColor(int id) const {
  auto it = colors_.find(id);
  return it == colors_.end() ? Color(0, 0, 0, 0) : it->second;
}

float MaterialProperties::GetFloat(int id) const {
  auto it = floats_.find(id);
  return it == floats_.end() ? 0.0f : it->second;
}

// The transparent comparator lets find take a string_view without building a string; erasing by
// iterator then avoids a second search.
void Material::DisableKeyword(std::string_view keyword) {
  auto it = keywords_.find(keyword);
  if (it != keywords_.end()) keywords_.erase(it);
}

std::string Material::GetTag(std::string_view tag) const {
  auto it = tags_.find(tag);
  return it == tags_.end() ? "" : it->second;
}

// Only disabled passes are stored, so enabling one means removing its entry, and repeating either
// call changes nothing.
void Material::SetShaderPassEnabled(std::string_view pass, bool enabled) {
  if (enabled) {
    auto it = disabledPasses_.find(pass);
    if (it != disabledPasses_.end()) disabledPasses_.erase(it);
  } else {
    disabledPasses_.emplace(pass);
  }
}

Vector2 Material::GetTextureOffset(std::string_view texture) const {
  auto it = offsets_.find(Shader::PropertyToID(texture));
  return it == offsets_.end() ? Vector2() : it->second;
}

}  // namespace engine
