/*
 * Translates between layer names and indices by scanning one small constant table, and folds
 * several names into a bit mask.
 */
#include "platform/core/objects/LayerMask.h"

#include <array>

namespace engine {

namespace {

struct NamedLayer {
  int index;
  std::string_view name;
};

constexpr std::array LAYERS{
    NamedLayer{0, "Default"}, NamedLayer{1, "TransparentFX"}, NamedLayer{2, "Ignore Raycast"},
    NamedLayer{4, "Water"},   NamedLayer{5, "UI"},            NamedLayer{12, "Pin"},
};

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  for (const auto& layer : LAYERS)
    if (layer.name == name) return layer.index;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  for (const auto& named : LAYERS)
    if (named.index == layer) return std::string(named.name);
  return {};
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  for (std::string_view name : names) {
    const int layer = NameToLayer(name);
    // The check keeps the -1 of an unknown name out of the shift; "Water" and "UI" give 1 << 4 | 1
    // << 5, which is 48.
    if (layer >= 0) mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

}  // namespace engine
