// Which taps of the global finger-tap event a listener takes: not over (or not started over) the UI,
// exactly a tap count, or every n-th tap of a row. Zero counts and false flags let every tap through.
#pragma once

#include "platform/world/gestures/Finger.h"

namespace engine {

struct TapFilter {
  bool ignoreIfOverGui = false;
  bool ignoreIfStartedOverGui = false;
  int requiredTapCount = 0;
  int requiredTapInterval = 0;

  bool Passes(const Finger& finger) const {
    if (ignoreIfOverGui && finger.isOverGui) return false;
    if (ignoreIfStartedOverGui && finger.startedOverGui) return false;
    if (requiredTapCount > 0 && finger.tapCount != requiredTapCount) return false;
    if (requiredTapInterval > 0 && finger.tapCount % requiredTapInterval != 0) return false;
    return true;
  }
};

}  // namespace engine
