// The design system's palette: named, constant, fully opaque colours that screen code uses to recolour
// text, icons, borders and backgrounds at run time (selected tabs, right and wrong answers, disabled
// looks). Each property is a getter returning a new colour, named family_tone; each channel is a whole
// multiple of 1/255. gray (neutral) and grey (blue-grey) are two families. PrintColor lists the
// filament colours of printed parts.
#pragma once

#include <cstdint>

#include "platform/core/math/Color.h"

namespace KIVO {

// The palette as data: X(property, 0xRRGGBB). The getters below are made from it, so the list is the
// whole palette.
#define KIVO_COLOR_TABLE(X)                                                                                       \
  X(gray_50, 0xF9F9F9) X(gray_100, 0xE8E8E8) X(gray_150, 0xD7D7D7) X(gray_200, 0xC6C6C6) X(gray_300, 0xB6B6B6)     \
  X(gray_400, 0x969696) X(gray_500, 0x777777) X(gray_600, 0x595959) X(gray_700, 0x3D3D3D) X(gray_800, 0x242424)   \
  X(gray_900, 0x0C0C0C)                                                                                           \
  X(primary_100, 0xDDDCFF) X(primary_400, 0x7E7CFF) X(primary_500, 0x5451FF) X(primary_700, 0x3D3BDB)             \
  X(success_100, 0xF2FDD6) X(success_200, 0xE1FBAE) X(success_500, 0x8CE033) X(success_600, 0x6DC025)             \
  X(success_700, 0x52A119)                                                                                        \
  X(warning_100, 0xFFFAD7) X(warning_200, 0xFFF3AF) X(warning_500, 0xFFD738) X(warning_600, 0xDBB328)             \
  X(warning_700, 0xB7911C)                                                                                        \
  X(info_100, 0xDAFCFF) X(info_200, 0xB5F5FF) X(info_500, 0x47C4FF) X(info_600, 0x339ADB) X(info_700, 0x2374B7)   \
  X(danger_100, 0xFFE8D4) X(danger_200, 0xFFCAAA) X(danger_500, 0xFF4B2B) X(danger_600, 0xDB2D1F)                 \
  X(danger_700, 0xB71516)                                                                                         \
  X(orange_500, 0xFF8C38) X(orange_600, 0xDB6A28) X(orange_700, 0xB74C1C)                                         \
  X(pink_500, 0xFF1E97) X(pink_600, 0xDB1593) X(pink_700, 0xB70F8B)                                               \
  X(purple_500, 0xA533FF) X(purple_600, 0x8025DB) X(purple_700, 0x6019B7)                                         \
  X(coral_pink_50, 0xFFEBEB) X(coral_pink_100, 0xFFCDCD) X(coral_pink_200, 0xFF9E9E) X(coral_pink_300, 0xFF6D6F)  \
  X(coral_pink_400, 0xF55855) X(coral_pink_500, 0xF14A3E) X(coral_pink_600, 0xE53935) X(coral_pink_700, 0xC62829) \
  X(coral_pink_800, 0xB71D1D) X(coral_pink_900, 0x8D1515)                                                         \
  X(brown_50, 0xFFF9F0) X(brown_100, 0xF7EAD7) X(brown_200, 0xEEE3CC) X(brown_300, 0xD1C4B2) X(brown_400, 0xC6B091) \
  X(brown_500, 0xAE936C) X(brown_600, 0x8C6D40) X(brown_700, 0x715329) X(brown_800, 0x51401E) X(brown_900, 0x352A14) \
  X(grey_50, 0xF8F9FA) X(grey_100, 0xEDF0F3) X(grey_200, 0xDEE2E6) X(grey_300, 0xCCD0D4) X(grey_400, 0xB4B8BC)     \
  X(grey_500, 0x8C9094) X(grey_600, 0x6E7175) X(grey_700, 0x4C5154) X(grey_800, 0x3A3D40) X(grey_900, 0x232527)   \
  X(error, 0xFF467D) X(success, 0x10C58A) X(information, 0x3584DF)

#define KIVO_PRINT_COLOR_TABLE(X)                                                                                \
  X(FilamentColor_001, 0xF8F9FA) X(FilamentColor_002, 0xFF4B4B) X(FilamentColor_003, 0xFF8024)                   \
  X(FilamentColor_004, 0xFFD600) X(FilamentColor_005, 0xAAE037) X(FilamentColor_006, 0x4C8AE9)                   \
  X(FilamentColor_007, 0x2F23B9) X(FilamentColor_008, 0x882CFC) X(PremiumFilamentColor_001, 0xFFACAC)            \
  X(PremiumFilamentColor_002, 0x93F6DE) X(PremiumFilamentColor_003, 0xD0B2FF) X(PremiumFilamentColor_004, 0x000000)

// An opaque colour from 0xRRGGBB.
constexpr engine::Color OpaqueColor(uint32_t rgb) {
  return engine::Color(static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                       static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f);
}

#define KIVO_COLOR_GETTER(name, rgb) \
  static constexpr engine::Color name() { return OpaqueColor(rgb); }

struct KIVOColor {
  KIVO_COLOR_TABLE(KIVO_COLOR_GETTER)
};

struct PrintColor {
  KIVO_PRINT_COLOR_TABLE(KIVO_COLOR_GETTER)
};

#undef KIVO_COLOR_GETTER

}  // namespace KIVO
