// The texts that module views describe their visible state with, for the board's read-back.
#pragma once

#include <string>

#include "blocks/board/BlockText.h"
#include "platform/core/math/Color.h"

namespace KIVO::ViewText {

inline std::string Number(float v) { return BlockText::FromFloat(v); }
inline std::string Of(engine::Color c) {
  return "(" + Number(c.r) + ", " + Number(c.g) + ", " + Number(c.b) + ", " + Number(c.a) + ")";
}
inline std::string Of(bool v) { return BlockText::FromBool(v); }

}  // namespace KIVO::ViewText
