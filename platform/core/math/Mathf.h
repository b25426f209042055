// Scalar helpers the feature code uses on floats: clamping, interpolation, angle constants and
// float-to-int conversions. Every conversion to int saturates, so no input is undefined behaviour.
#pragma once

namespace engine {

struct Mathf {
  static constexpr float PI = 3.14159265358979f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;

  static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
  // t is clamped to [0, 1].
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  // Radians of the angle of (x, y), as std::atan2.
  static float Atan2(float y, float x);

  static int FloorToInt(float v);
  // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
  static int RoundToInt(float v);
  // Truncates toward zero; values past the int range give its ends and NaN gives 0.
  static int SaturatingToInt(double v);
};

}  // namespace engine
