// Screen state, reset between tests.
#include "platform/core/device/Screen.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/core/loop/ResetOnLoop.h"

namespace engine {
namespace {

struct ScreenState {
  int width = 1920, height = 1080;
  float dpi = 160;
  // Empty until set. safeArea() then works out the whole screen from the current width and height,
  // so the default follows every resize and turn.
  std::optional<Rect> safeArea;
  ScreenOrientation orientation = ScreenOrientation::LANDSCAPE_LEFT;
  std::vector<ScreenOrientation> history;
};

ScreenState& State() {
  static ResetOnLoop<ScreenState> state;
  return *state;
}

bool IsPortrait(ScreenOrientation o) { return o == ScreenOrientation::PORTRAIT; }

}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
float Screen::dpi() { return State().dpi; }
ScreenOrientation Screen::orientation() { return State().orientation; }

Rect Screen::safeArea() {
  const auto& s = State();
  return s.safeArea.value_or(Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height)));
}

void Screen::SetOrientation(ScreenOrientation orientation) {
  auto& s = State();
  // Compares with the old orientation, so this must come before the assignment below. From
  // 1920x1080, LANDSCAPE_RIGHT keeps the size and PORTRAIT gives 1080x1920; a second PORTRAIT
  // leaves that alone.
  if (IsPortrait(orientation) != IsPortrait(s.orientation)) {
    std::swap(s.width, s.height);
    // Exchanges the axes: {0, 40, 1920, 1000} becomes {40, 0, 1000, 1920}. Turning back applies
    // the same exchange and restores the first area.
    if (s.safeArea) s.safeArea = Rect(s.safeArea->y, s.safeArea->x, s.safeArea->height, s.safeArea->width);
  }
  s.orientation = orientation;
  s.history.push_back(orientation);
}

const std::vector<ScreenOrientation>& Screen::orientationHistory() { return State().history; }
void Screen::ClearOrientationHistory() { State().history.clear(); }

// Negative sizes become 0. The orientation and a safe area that was set stay as they are.
void Screen::SetResolution(int width, int height) {
  State().width = std::max(width, 0);
  State().height = std::max(height, 0);
}

void Screen::SetDpi(float dpi) { State().dpi = dpi; }
void Screen::SetSafeArea(Rect area) { State().safeArea = area; }

}  // namespace engine
