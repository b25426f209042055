// Hex colour texts ("2962FF") to 32-bit colours, and the game's three soft colours, converted at every
// read. A text of the wrong length or with a character that is no hex digit gives white and a
// developer warning; a wrong character fails only the conversion it occurs in.
#pragma once

#include <string_view>

#include "platform/device/image/Texture2D.h"

namespace KIVO {

class HexToColor32Converter {
 public:
  static inline const engine::Color32 WHITE{255, 255, 255, 255};

  // Whether the conversion now running (or the last one) met a character that is no hex digit.
  static inline bool isWrongChar = false;

  static engine::Color32 SoftR() { return Convert("D50000"); }
  static engine::Color32 SoftG() { return Convert("00C853"); }
  static engine::Color32 SoftB() { return Convert("2962FF"); }

  // Six hex digits as (red, green, blue, 255); white with "Hex input error : Input 6-long string" or
  // "Hex input error : Wrong hexcode" logged otherwise.
  static engine::Color32 Convert(std::string_view text);
  // 0–9, A–F and a–f as 0–15; any other character marks the conversion wrong and gives 16.
  static int HexToDec(char32_t character);
};

}  // namespace KIVO
