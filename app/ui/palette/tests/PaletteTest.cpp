/*
 * Compares the palette's getters with tables of hex text written out separately here, so a
 * mistyped colour in the header does not confirm itself. The header's X-macro lists are expanded
 * once more to call each getter, and HexOf turns the colour back into six hex digits. Both sides
 * end up as maps from property name to hex, and a single comparison finds wrong, missing and extra
 * entries. A colour added to or changed in the header therefore needs the same edit here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "app/ui/palette/KIVOColor.h"

namespace KIVO {
namespace {

using Table = std::map<std::string, std::string>;

// The design system's table as the designers hand it over: family, then "tone=hex" cells.
Table DesignTable() {
  // Grouped by family and tone, unlike the header's flat list. The hex digits are upper case
  // because HexOf prints them so and the comparison is of text.
  const std::map<std::string, std::map<std::string, std::string>> families = {
      {"gray", {{"50", "F9F9F9"}, {"100", "E8E8E8"}, {"150", "D7D7D7"}, {"200", "C6C6C6"}, {"300", "B6B6B6"},
                {"400", "969696"}, {"500", "777777"}, {"600", "595959"}, {"700", "3D3D3D"}, {"800", "242424"},
                {"900", "0C0C0C"}}},
      {"primary", {{"100", "DDDCFF"}, {"400", "7E7CFF"}, {"500", "5451FF"}, {"700", "3D3BDB"}}},
      {"success", {{"100", "F2FDD6"}, {"200", "E1FBAE"}, {"500", "8CE033"}, {"600", "6DC025"}, {"700", "52A119"}}},
      {"warning", {{"100", "FFFAD7"}, {"200", "FFF3AF"}, {"500", "FFD738"}, {"600", "DBB328"}, {"700", "B7911C"}}},
      {"info", {{"100", "DAFCFF"}, {"200", "B5F5FF"}, {"500", "47C4FF"}, {"600", "339ADB"}, {"700", "2374B7"}}},
      {"danger", {{"100", "FFE8D4"}, {"200", "FFCAAA"}, {"500", "FF4B2B"}, {"600", "DB2D1F"}, {"700", "B71516"}}},
      {"orange", {{"500", "FF8C38"}, {"600", "DB6A28"}, {"700", "B74C1C"}}},
      {"pink", {{"500", "FF1E97"}, {"600", "DB1593"}, {"700", "B70F8B"}}},
      {"purple", {{"500", "A533FF"}, {"600", "8025DB"}, {"700", "6019B7"}}},
      {"coral_pink", {{"50", "FFEBEB"}, {"100", "FFCDCD"}, {"200", "FF9E9E"}, {"300", "FF6D6F"}, {"400", "F55855"},
                      {"500", "F14A3E"}, {"600", "E53935"}, {"700", "C62829"}, {"800", "B71D1D"}, {"900", "8D1515"}}},
      {"brown", {{"50", "FFF9F0"}, {"100", "F7EAD7"}, {"200", "EEE3CC"}, {"300", "D1C4B2"}, {"400", "C6B091"},
                 {"500", "AE936C"}, {"600", "8C6D40"}, {"700", "715329"}, {"800", "51401E"}, {"900", "352A14"}}},
      {"grey", {{"50", "F8F9FA"}, {"100", "EDF0F3"}, {"200", "DEE2E6"}, {"300", "CCD0D4"}, {"400", "B4B8BC"},
                {"500", "8C9094"}, {"600", "6E7175"}, {"700", "4C5154"}, {"800", "3A3D40"}, {"900", "232527"}}},
  };
  Table table;
  // Joins the two keys into the getter's name: "coral_pink" and "50" become "coral_pink_50".
  for (const auto& [family, tones] : families)
    for (const auto& [tone, hex] : tones) table[family + "_" + tone] = hex;
  // These three have no tone. The key "success" stands beside "success_100" to "success_700" and
  // is a colour of its own.
  table["error"] = "FF467D";
  table["success"] = "10C58A";
  table["information"] = "3584DF";
  return table;
}

// Reads a colour back as its hex form, failing when a channel is not a whole 1/255 step or alpha is not 1.
std::string HexOf(const engine::Color& c) {
  std::string hex;
  // Red, green, blue, the order of the digits in 0xRRGGBB, so swapped channels show up as a
  // different text.
  for (float channel : {c.r, c.g, c.b}) {
    float scaled = channel * 255.0f;
    long byte = std::lround(scaled);
    // Rounding alone would hide a channel that lies between two steps. The small tolerance only
    // absorbs the float error of dividing by 255 and multiplying back.
    EXPECT_NEAR(scaled, static_cast<float>(byte), 1e-3f);
    // Two digits and the terminating zero. The padding in the format matters: without it gray_900
    // would read "CCC" instead of "0C0C0C".
    char buf[3];
    std::snprintf(buf, sizeof buf, "%02lX", byte);
    hex += buf;
  }
  EXPECT_EQ(c.a, 1.0f);
  return hex;
}

// The list's rgb argument is left unused on purpose: the key comes from the name, the value from
// calling the getter, so the conversion in OpaqueColor is tested too.
#define KIVO_COLOR_READ(name, rgb) out[#name] = HexOf(KIVOColor::name());
#define KIVO_PRINT_COLOR_READ(name, rgb) out[#name] = HexOf(PrintColor::name());

TEST(KIVOColor, EveryPropertyEqualsTheDesignTableAndNoneIsMissingOrExtra) {
  Table out;
  // Expands to one assignment for each property in the header's list.
  KIVO_COLOR_TABLE(KIVO_COLOR_READ)
  EXPECT_EQ(out, DesignTable());
}

TEST(KIVOColor, TonesThatShapeTheFamilies) {
  // gray_150 lies between gray_100 and gray_200; gray is neutral, grey is not.
  EXPECT_LT(KIVOColor::gray_150().r, KIVOColor::gray_100().r);
  // In red, gray_150 is 215, between 232 for gray_100 and 198 for gray_200.
  EXPECT_GT(KIVOColor::gray_150().r, KIVOColor::gray_200().r);
  // Exact equality holds because both channels are 119 divided by 255 in the same way.
  EXPECT_EQ(KIVOColor::gray_500().r, KIVOColor::gray_500().b);
  // Red is 140 and blue 148, the blue tint that sets grey apart from gray.
  EXPECT_LT(KIVOColor::grey_500().r, KIVOColor::grey_500().b);
  // Guards against merging the plain names with the similar tones of a family.
  EXPECT_NE(KIVOColor::success(), KIVOColor::success_500());
  EXPECT_NE(KIVOColor::error(), KIVOColor::danger_500());
}

// The printed parts' colours have no families, so the expected map is written out in full.
TEST(PrintColor, EveryFilamentColourEqualsItsTable) {
  Table out;
  KIVO_PRINT_COLOR_TABLE(KIVO_PRINT_COLOR_READ)
  EXPECT_EQ(out, (Table{{"FilamentColor_001", "F8F9FA"}, {"FilamentColor_002", "FF4B4B"},
                        {"FilamentColor_003", "FF8024"}, {"FilamentColor_004", "FFD600"},
                        {"FilamentColor_005", "AAE037"}, {"FilamentColor_006", "4C8AE9"},
                        {"FilamentColor_007", "2F23B9"}, {"FilamentColor_008", "882CFC"},
                        {"PremiumFilamentColor_001", "FFACAC"}, {"PremiumFilamentColor_002", "93F6DE"},
                        {"PremiumFilamentColor_003", "D0B2FF"}, {"PremiumFilamentColor_004", "000000"}}));
}

}  // namespace
}  // namespace KIVO
