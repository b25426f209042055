// What the screen shows, as Screen::width() × Screen::height() RGBA pixels with row 0 at the bottom.
// Nothing draws here: tests and the kivo shell fill it, and screen capture reads it. Black until
// filled, and black again after the screen's size changes.
#pragma once

#include <vector>

#include "platform/device/image/Texture2D.h"

namespace engine {

class FrameBuffer {
 public:
  static int width();
  static int height();
  // Out-of-range pixels are ignored on write and read as opaque black.
  static void SetPixel(int x, int y, Color32 color);
  static Color32 GetPixel(int x, int y);
  static void Fill(Color32 color);
  static const std::vector<Color32>& Pixels();
};

// A rectangle of screen pixels; the origin is the lower left.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};

class ScreenCapture {
 public:
  // Copies the rectangle, clamped to the screen, into a new RGB24 texture of the clamped size, placed
  // at (0, 0). Read after the frame is drawn (the end of frame). A rectangle wholly off screen gives none.
  static std::shared_ptr<Texture2D> ReadPixels(PixelRect rect);
};

}  // namespace engine
