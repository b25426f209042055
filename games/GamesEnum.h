// The coding games' enumerations, with their stored member numbers.
#pragma once

#include <cstdint>

namespace KIVO::Enum {

// Gives the Tintabel and hamburger games fixed 32-bit numbers for their subpages, block boxes,
// ingredients and number pad keys; because the numbers are stored, new members take unused values
// and existing ones keep theirs.
enum class TINTABEL_SUBPAGE_TYPE : int32_t {
  MISSION_CANVAS = 0,
  MY_CANVAS = 1,
  TOOLBOX = 2,
  BLOCK_PALETTE = 3,
  TUTORIAL = 4,
};
enum class TINTABEL_BLOCK_BOX_TYPE : int32_t {
  COLOR = 0,
  NEW_LINE = 1,
  LOOP = 2,
  CONDITION = 3,
  CONDITION_ELSE = 4,
};
enum class HAMBURGER_INGREDIENT_TYPE : int32_t {
  BREAD_TOP = 0,
  BREAD_BOTTOM = 1,
  PATTY = 2,
  LETTUCE = 3,
  CHEESE = 4,
  TOMATO = 5,
  ONION = 6,
};
enum class TINTABEL_NUM_PAD_BUTTON_TYPE : int32_t {
  NUMBER = 0,
  DELETE = 1,
  RETURN = 2,
};

}  // namespace KIVO::Enum
