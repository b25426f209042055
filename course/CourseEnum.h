// The learning course's enumerations, with their stored member numbers.
#pragma once

#include <cstdint>

namespace KIVO::Enum {

// The value 1 has no member here, so a stored 1 matches none of these states. Each number is
// written out, so adding or reordering members does not shift the values already stored.
enum class LEARNING_STEP_STATE : int32_t {
  FREE = 0,
  CERTIFICATION = 2,
  ADDITION = 3,
};
enum class LEARNING_STEP_PROGRAM : int32_t {
  BASIC = 0,
  MASTER = 1,
  CLANG_MASTER = 2,
};
enum class LEARNING_STEP_CONTENT_CARD_TYPE : int32_t {
  VIDEO = 0,
  CIRCUIT = 1,
  SIMULATION = 2,
};
enum class SPEECH_BUBBLE_POSITION : int32_t {
  NONE = 0,
  TOP = 1,
  BOTTOM = 2,
};
enum class UI_CLICK_TUTORIAL_KEY : int32_t {
  CODING_SIMULATION_NONE = 0,
  CODING_SIMULATION_INPUT_MODULE = 1,
  CODING_SIMULATION_SERIAL_MONITOR = 2,
};

}  // namespace KIVO::Enum
