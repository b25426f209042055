// Keys the app reads: the back key (ESCAPE) and Enter (RETURN). A release is seen by GetKeyUp for
// one frame, from input dispatch until the frame ends. Headless, so releases are injected.
#pragma once

namespace engine {

enum class KeyCode { ESCAPE, RETURN };

class Input {
 public:
  static bool GetKeyUp(KeyCode key);
  // The key is released in the next frame (a release injected during a frame shows in the next).
  static void InjectKeyUp(KeyCode key);
};

}  // namespace engine
