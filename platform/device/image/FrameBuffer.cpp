// The screen's pixels and their capture.
#include "platform/device/image/FrameBuffer.h"

#include <algorithm>

#include "platform/core/device/Screen.h"
#include "platform/core/loop/ResetOnLoop.h"

namespace engine {

namespace {

constexpr Color32 BLACK{0, 0, 0, 255};

struct Buffer {
  int width = 0, height = 0;
  std::vector<Color32> pixels;
};

// Follows the screen's size; sides are clamped to what a texture can hold.
Buffer& State() {
  static ResetOnLoop<Buffer> buffer;
  int width = std::clamp(Screen::width(), 0, Texture2D::MAX_SIDE);
  int height = std::clamp(Screen::height(), 0, Texture2D::MAX_SIDE);
  // A change of size drops the picture and starts again in black. With a side of 0 the vector
  // stays empty, so this branch runs at every call and assigns no pixels.
  if (width != buffer->width || height != buffer->height || buffer->pixels.empty()) {
    buffer->width = width;
    buffer->height = height;
    buffer->pixels.assign(static_cast<size_t>(width) * height, BLACK);
  }
  return *buffer;
}

bool Inside(const Buffer& b, int x, int y) { return x >= 0 && y >= 0 && x < b.width && y < b.height; }

}  // namespace

int FrameBuffer::width() { return State().width; }
int FrameBuffer::height() { return State().height; }

void FrameBuffer::SetPixel(int x, int y, Color32 color) {
  // State() comes first, so the bounds below are those of the present screen size.
  Buffer& b = State();
  if (Inside(b, x, y)) b.pixels[static_cast<size_t>(y) * b.width + x] = color;
}

Color32 FrameBuffer::GetPixel(int x, int y) {
  const Buffer& b = State();
  return Inside(b, x, y) ? b.pixels[static_cast<size_t>(y) * b.width + x] : BLACK;
}

void FrameBuffer::Fill(Color32 color) { std::fill(State().pixels.begin(), State().pixels.end(), color); }

// The reference is to the shared buffer itself: a later call that finds another screen size
// refills the vector and may move its pixels.
const std::vector<Color32>& FrameBuffer::Pixels() { return State().pixels; }

std::shared_ptr<Texture2D> ScreenCapture::ReadPixels(PixelRect rect) {
  const Buffer& b = State();
  // 64-bit ends, so a huge width or height cannot overflow.
  int64_t x0 = std::max<int64_t>(rect.x, 0), y0 = std::max<int64_t>(rect.y, 0);
  // With x = -2 and width 5, x0 is 0 and x1 is 3, so the copy is 3 wide: what is cut off at the
  // left is not made up at the right.
  int64_t x1 = std::min<int64_t>(static_cast<int64_t>(rect.x) + rect.width, b.width);
  int64_t y1 = std::min<int64_t>(static_cast<int64_t>(rect.y) + rect.height, b.height);
  // Also catches a zero or negative width or height, so the code below can count on at least one
  // pixel.
  if (x1 <= x0 || y1 <= y0) return nullptr;
  int w = static_cast<int>(x1 - x0), h = static_cast<int>(y1 - y0);
  std::vector<Color32> pixels;
  pixels.reserve(static_cast<size_t>(w) * h);
  for (int64_t y = y0; y < y1; ++y) {
    const Color32* row = &b.pixels[static_cast<size_t>(y) * b.width];
    pixels.insert(pixels.end(), row + x0, row + x1);
  }
  auto texture = std::make_shared<Texture2D>(w, h, TextureFormat::RGB24, false);
  texture->SetPixels32(pixels);
  return texture;
}

}  // namespace engine
