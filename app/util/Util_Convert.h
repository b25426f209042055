// Tolerant text-to-number conversion: the invariant form (digits and one point) first, then the
// current culture's; anything else, an absent or empty text, or a number out of range gives the
// fallback. Callers pass 0 as the fallback almost everywhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace KIVO {

class Util_Convert {
 public:
  static int StringToInt(std::optional<std::string_view> text, int fallback);
  static float StringToFloat(std::optional<std::string_view> text, float fallback);
  static int64_t StringToLong(std::optional<std::string_view> text, int64_t fallback);
};

}  // namespace KIVO
