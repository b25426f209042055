// The device screen as feature code reads it: size in pixels, density, safe area and orientation.
// Headless, so every value is settable; tests and the shell set the resolution they want.
#pragma once

#include <vector>

#include "platform/core/math/Rect.h"

namespace engine {

enum class ScreenOrientation { PORTRAIT, LANDSCAPE_LEFT, LANDSCAPE_RIGHT };

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  // The part of the screen free of notches and bars; the whole screen unless set.
  static Rect safeArea();
  static ScreenOrientation orientation();

  // Turning between portrait and landscape swaps width and height at once (and a set safe area
  // with them), so the next layout pass sees the new size.
  static void SetOrientation(ScreenOrientation orientation);
  // Every SetOrientation since the last reset, in call order (a repeated value too), so a test can
  // tell which orientations a screen set and when; ClearOrientationHistory empties it.
  static const std::vector<ScreenOrientation>& orientationHistory();
  static void ClearOrientationHistory();
  static void SetResolution(int width, int height);
  static void SetDpi(float dpi);
  static void SetSafeArea(Rect area);
};

}  // namespace engine
