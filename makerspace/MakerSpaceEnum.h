// The maker space's enumerations, with their stored member numbers.
#pragma once

#include <cstdint>

namespace KIVO::Enum {

enum class DIALOGUE_CHARACTER : int32_t {
  NILO = 0,
  TEK = 1,
};
enum class DIALOGUE_CHARACTER_POSITION : int32_t {
  RIGHT = 0,
  LEFT = 1,
};
enum class DIALOGUE_CHARACTER_EMOTION : int32_t {
  IDLE = 0,
  SAD = 1,
  ANGRY = 2,
  EMBARRASSED = 3,
  HAPPY = 4,
  ARROGANT = 5,
};
enum class EXPLORING_CONTENT_TYPE : int32_t {
  VIDEO = 0,
  CIRCUIT = 1,
  CODING = 2,
  MAKING = 3,
  PLAY = 4,
};

}  // namespace KIVO::Enum
