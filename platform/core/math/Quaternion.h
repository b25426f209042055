// Rotations as unit quaternions (raw x, y, z, w). Angles are in degrees; the space is left-handed
// with x right, y up and z forward. Euler(x, y, z) applies z first, then x, then y, and
// eulerAngles reads a rotation back in that convention with each angle in [0, 360).
#pragma once

#include "platform/core/math/Vector.h"

namespace engine {

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static const Quaternion identity;

  static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
  static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  // Rotation by angle degrees about axis (any length but zero; a zero axis gives identity).
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  // Rotation whose forward (z) is along forward and whose up (y) lies toward up.
  // A zero forward gives identity; a forward parallel to up picks another up.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up);
  static Quaternion Inverse(Quaternion q);
  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

  Vector3 eulerAngles() const;
  Quaternion normalized() const;
};

inline constexpr Quaternion Quaternion::identity{0, 0, 0, 1};

// Hamilton product: (a * b) applies b first, then a.
Quaternion operator*(Quaternion a, Quaternion b);
// The vector v rotated by q.
Vector3 operator*(Quaternion q, Vector3 v);
// Same rotation: q and -q are equal.
bool operator==(Quaternion a, Quaternion b);

}  // namespace engine
