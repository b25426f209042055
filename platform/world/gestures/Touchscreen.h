// The raw touch screen: which fingers touch it and where, in screen pixels (origin bottom left).
// Headless, so touches are injected (by tests and the UI driver); changes queue until the next input
// dispatch, so a touch has to stay down across one dispatch to be seen. The touch-gesture service
// reads it once per frame.
#pragma once

#include <vector>

#include "platform/core/math/Vector.h"

namespace engine {

class Touchscreen {
 public:
  struct Touch {
    int id = 0;
    Vector2 position;
  };

  // Finger id touches at position; for a finger already down, a move.
  static void Press(int id, Vector2 position);
  static void Move(int id, Vector2 position);
  static void Lift(int id);
  static void LiftAll();

  // The touches of this frame, in press order.
  static const std::vector<Touch>& touches();
};

}  // namespace engine
