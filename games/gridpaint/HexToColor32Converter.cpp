// HexToColor32Converter: the length test, the digits and the pairs.
#include "games/gridpaint/HexToColor32Converter.h"

#include <cstdint>
#include <vector>

#include "platform/core/log/Log.h"

namespace KIVO {

namespace {

// The characters of a UTF-8 text; a byte that starts no valid sequence stands for itself, so it is
// still one (wrong) character.
std::vector<char32_t> CharactersOf(std::string_view text) {
  std::vector<char32_t> characters;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i]);
    // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte matches no pattern and counts as one.
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    size_t taken = 1;
    // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four.
    char32_t code = lead < 0x80 || length == 1 ? lead : lead & (0x7F >> length);
    while (taken < length && i + taken < text.size() && (static_cast<uint8_t>(text[i + taken]) & 0xC0) == 0x80) {
      code = (code << 6) | (static_cast<uint8_t>(text[i + taken]) & 0x3F);
      ++taken;
    }
    characters.push_back(taken == length ? code : lead);
    i += taken;
  }
  return characters;
}

}  // namespace

int HexToColor32Converter::HexToDec(char32_t character) {
  if (character >= U'0' && character <= U'9') return static_cast<int>(character - U'0');
  if (character >= U'A' && character <= U'F') return static_cast<int>(character - U'A') + 10;
  if (character >= U'a' && character <= U'f') return static_cast<int>(character - U'a') + 10;
  isWrongChar = true;
  return 16;
}

engine::Color32 HexToColor32Converter::Convert(std::string_view text) {
  // The flag is shared by all conversions, so an earlier failure must be wiped first.
  isWrongChar = false;
  const std::vector<char32_t> characters = CharactersOf(text);
  // Counts characters, not bytes: "é12345" has seven bytes but passes here and fails on its first
  // digit instead.
  if (characters.size() != 6) {
    engine::Log::Warning("Hex input error : Input 6-long string");
    return WHITE;
  }
  int digits[6];
  for (size_t i = 0; i < 6; ++i) digits[i] = HexToDec(characters[i]);
  if (isWrongChar) {
    engine::Log::Warning("Hex input error : Wrong hexcode");
    return WHITE;
  }
  // "2962FF" gives 2 * 16 + 9 = 41, then 98 and 255. The 16 of a wrong character never gets here.
  auto pair = [&](int at) { return static_cast<uint8_t>(digits[at] * 16 + digits[at + 1]); };
  return {pair(0), pair(2), pair(4), 255};
}

}  // namespace KIVO
