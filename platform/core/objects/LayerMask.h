// Layer names and masks. The layer table is the project's: the built-in layers plus "Pin", the
// layer of every pin that can take a wire end.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
 public:
  static constexpr int LAYER_COUNT = 32;

  // The layer's index, or -1 for an unknown name.
  static int NameToLayer(std::string_view name);
  // The name of a layer, empty for an unnamed or out-of-range index.
  static std::string LayerToName(int layer);
  // The bit mask of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
