// The block editor's enumerations, with their stored member numbers.
#pragma once

#include <cstdint>

namespace KIVO::Enum {

enum class PAD_TYPE : int32_t {
  LoopNumber = 0,
  FloatNumber = 1,
  IntNumber = 2,
  ByteNumber = 3,
  Color = 4,
  DotMatrix = 5,
  Mp3Second = 6,
  ServoNumber = 7,
  RandomDelayNumber = 8,
};
enum class MODULE_STATE : int32_t {
  ACTIVE = 0,
  INACTIVE = 1,
  COLLIDED = 2,
  NOT_COLLIDED = 3,
};
enum class CIRCUIT_STATE : int32_t {
  ASSEMBLED = 0,
  NOT_ASSEMBLED = 1,
  INACTIVE = 2,
};

}  // namespace KIVO::Enum
