// The touch-gesture service: fingers from the touch screen, sampled once per frame in input dispatch
// while anyone holds the service, with their movement, taps and whether they are over the UI, plus
// the measures of a set of fingers (centre movement, pinch, twist). Users hold it with Acquire and
// give it back with Release; it runs while at least one holder is left, so one user leaving never
// takes it from another.
#pragma once

#include <vector>

#include "platform/core/math/Rect.h"
#include "platform/core/math/Vector.h"
#include "platform/ui/events/Event.h"
#include "platform/world/gestures/Finger.h"

namespace engine {

class Camera;

// Engine choices, adjustable (Loop::Reset restores them).
struct TouchSettings {
  float referenceDpi = 200;      // scaled values are pixels × referenceDpi ÷ dpi
  float tapSeconds = 0.25f;      // a tap is a lift within this time of the press...
  float tapPixels = 20;          // ...and within this many pixels of where it began
  float multiTapSeconds = 0.5f;  // a tap this soon after the last one of its finger counts on
  float historySeconds = 1;      // how far back the snapshot history reaches
};

class TouchService {
 public:
  static void Acquire();
  // A Release without a holder is ignored. The last Release drops every finger without events.
  static void Release();
  static int holderCount();
  static bool isActive() { return holderCount() > 0; }

  static TouchSettings& settings();
  // referenceDpi ÷ the screen's dpi (1 for a screen without one).
  static float ScalingFactor();

  // The fingers touching now, in press order. ignoreStartedOverGui drops those that began on the
  // UI, ignoreIsOverGui those on it now; with requiredCount above 0 the list is empty unless
  // exactly that many remain.
  static std::vector<Finger*> GetFingers(bool ignoreStartedOverGui = false, bool ignoreIsOverGui = false,
                                         int requiredCount = 0);
  // The fingers that did not start inside the screen rectangle.
  static std::vector<Finger*> IgnoreStartedInRect(const std::vector<Finger*>& fingers, Rect screenRect);

  // Measures of a set of fingers; with no finger, no movement, and with fewer than two, no pinch
  // (1) and no twist (0). The screen delta is the movement of the fingers' centre.
  static Vector2 GetScreenDelta(const std::vector<Finger*>& fingers);
  static Vector2 GetScaledDelta(const std::vector<Finger*>& fingers);
  // The fingers' spread now over their spread at the last frame: above 1 when they move apart.
  static float GetPinchScale(const std::vector<Finger*>& fingers);
  // The spread at the last frame over the spread now: below 1 when they move apart.
  static float GetPinchRatio(const std::vector<Finger*>& fingers);
  // The mean turn of the fingers about their centre, clockwise positive.
  static float GetTwistDegrees(const std::vector<Finger*>& fingers);
  // The centre's movement in world units, at view depth `depth` from camera (main when null).
  static Vector3 GetWorldDelta(const std::vector<Finger*>& fingers, float depth, Camera* camera = nullptr);

  // Raised while the service runs, during input dispatch: a press, a lift, and a tap (before its
  // lift). Loop::Reset removes the listeners.
  static inline Event<Finger*> OnFingerDown;
  static inline Event<Finger*> OnFingerUp;
  static inline Event<Finger*> OnFingerTap;
};

}  // namespace engine
