// The accounts' enumerations, with their stored member numbers.
#pragma once

#include <cstdint>

namespace KIVO::Enum {

// The result the user-data popup hands to its completion callback.
enum class LOGIN_STATUS_CODE : int32_t {
  SIGN_IN = 0,
  SIGN_UP = 1,
  FAIL = 2,
};

}  // namespace KIVO::Enum
