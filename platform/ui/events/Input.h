// Keys the app reads: the back key (ESCAPE) and Enter (RETURN). A release is seen by GetKeyUp for
// one frame, from input dispatch until the frame ends. Headless, so releases are injected.
#pragma once

#include "platform/core/math/Vector.h"

namespace engine {

enum class KeyCode { ESCAPE, RETURN };

class Input {
 public:
  static bool GetKeyUp(KeyCode key);
  // The key is released in the next frame (a release injected during a frame shows in the next).
  static void InjectKeyUp(KeyCode key);

  // The pointer: mouse buttons 0 (left, also the primary touch), 1 (right) and 2 (middle). Injected
  // moves and button changes take effect at the next input dispatch, in injection order; Down and Up
  // then hold for that frame. Defined with the UI's pointer state (platform/ui/events/Pointer.cpp).
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vector3 mousePosition();
  // Held touches: the touch count a finger source injected, else 1 while button 0 is held.
  static int touchCount();
  static void InjectMousePosition(Vector2 position);
  static void InjectMouseButton(int button, bool down);
  static void InjectTouchCount(int count);  // a negative count hands back to button 0
};

}  // namespace engine
