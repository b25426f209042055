// Two-, three- and four-component float vectors of the engine's space: x right, y up, z forward.
// Values, freely copied. Equality is near-equality: the squared distance is below 1e-10, so
// results of a little arithmetic still compare equal to the literal the caller expects.
#pragma once

namespace engine {

struct Vector2 {
  // The zero defaults matter beyond convenience: the shared normalising code returns a
  // default-built vector as its zero result.
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  // Declared const here and defined constexpr below the structs, because a type is still
  // incomplete inside its own body and cannot have constexpr members of itself.
  static const Vector2 zero, one, up, down, left, right;

  float magnitude() const;
  // Needs no square root, so it suits comparing lengths, as long as the limit is squared too: (3,
  // 4) gives 25 for a length of 5.
  float sqrMagnitude() const { return x * x + y * y; }
  // The unit vector in this direction; zero for a vector too short to have a direction.
  Vector2 normalized() const;

  // Positive when the vectors point to the same side, zero when perpendicular, negative when
  // opposed; for unit vectors it is the cosine of the angle between them.
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b);
  // Returns v unchanged when it is no longer than maxLength, otherwise the same direction at that
  // length.
  static Vector2 ClampMagnitude(Vector2 v, float maxLength);
  // t is clamped to [0, 1].
  static Vector2 Lerp(Vector2 a, Vector2 b, float t);
  // t outside [0, 1] extrapolates along the line: from 0 to 10, a t of 1.5 gives 15.
  static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t);
};

struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: the engine widens 2D points implicitly
  // Explicit because it drops z, whereas widening loses nothing.
  constexpr explicit operator Vector2() const { return {x, y}; }

  static const Vector3 zero, one, up, down, left, right, forward, back;

  float magnitude() const;
  float sqrMagnitude() const { return x * x + y * y + z * z; }
  // Yields exact zero for a too short vector, so callers can test sqrMagnitude() == 0 afterwards,
  // as Quaternion::AngleAxis does with its axis.
  Vector3 normalized() const;

  // For a unit b, this is the length of a along b; Quaternion::LookRotation uses it to remove the
  // forward part from a candidate right vector.
  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Left-handed: Cross(up, forward) is right.
  static Vector3 Cross(Vector3 a, Vector3 b);
  static float Distance(Vector3 a, Vector3 b);
  static Vector3 ClampMagnitude(Vector3 v, float maxLength);
  static Vector3 Lerp(Vector3 a, Vector3 b, float t);
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
  // Component-wise product.
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // The default w of 0 makes a direction, which a matrix does not translate. A point needs w given
  // as 1, as Matrix4x4::MultiplyPoint does.
  constexpr Vector4(Vector3 v, float w_ = 0) : x(v.x), y(v.y), z(v.z), w(w_) {}  // NOLINT
  // Drops w without dividing by it; code that needs the projective divide does that itself.
  constexpr explicit operator Vector3() const { return {x, y, z}; }

  static const Vector4 zero, one;

  float magnitude() const;
  // w is part of the length, so (0, 0, 0, 1) has length 1.
  float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  Vector4 normalized() const;

  static float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static float Distance(Vector4 a, Vector4 b);
  static Vector4 Lerp(Vector4 a, Vector4 b, float t);
  static Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t);
};

// inline lets each source file that includes this header share one definition, and constexpr fixes
// the values at compile time, so other static initialisers can use them at any point.
inline constexpr Vector2 Vector2::zero{0, 0}, Vector2::one{1, 1}, Vector2::up{0, 1}, Vector2::down{0, -1},
    Vector2::left{-1, 0}, Vector2::right{1, 0};
inline constexpr Vector3 Vector3::zero{0, 0, 0}, Vector3::one{1, 1, 1}, Vector3::up{0, 1, 0},
    Vector3::down{0, -1, 0}, Vector3::left{-1, 0, 0}, Vector3::right{1, 0, 0}, Vector3::forward{0, 0, 1},
    Vector3::back{0, 0, -1};
inline constexpr Vector4 Vector4::zero{0, 0, 0, 0}, Vector4::one{1, 1, 1, 1};

// Arithmetic, component-wise; a vector times a float scales it.
constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
constexpr Vector2 operator*(float s, Vector2 a) { return a * s; }
// Vector2 alone has a component-wise operator; for Vector3 the same product is Vector3::Scale.
constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
// The divisor is not checked, so callers rule out zero first, as the normalising code does.
constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
// The compound forms go through the plain operators. The right side is passed by value, so v += v
// and v -= v work as expected.
inline Vector2& operator+=(Vector2& a, Vector2 b) { return a = a + b; }
inline Vector2& operator-=(Vector2& a, Vector2 b) { return a = a - b; }
inline Vector2& operator*=(Vector2& a, float s) { return a = a * s; }
inline Vector2& operator/=(Vector2& a, float s) { return a = a / s; }
// Near-equality, so it does not suit hashing or keys that need exact matches.
bool operator==(Vector2 a, Vector2 b);

constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vector3 operator*(float s, Vector3 a) { return a * s; }
constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
inline Vector3& operator+=(Vector3& a, Vector3 b) { return a = a + b; }
inline Vector3& operator-=(Vector3& a, Vector3 b) { return a = a - b; }
inline Vector3& operator*=(Vector3& a, float s) { return a = a * s; }
inline Vector3& operator/=(Vector3& a, float s) { return a = a / s; }
bool operator==(Vector3 a, Vector3 b);

constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
// w is subtracted too: the difference of two points with w 1 has w 0, which makes it a direction.
constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
constexpr Vector4 operator*(Vector4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
constexpr Vector4 operator*(float s, Vector4 a) { return a * s; }
constexpr Vector4 operator/(Vector4 a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
inline Vector4& operator+=(Vector4& a, Vector4 b) { return a = a + b; }
inline Vector4& operator-=(Vector4& a, Vector4 b) { return a = a - b; }
inline Vector4& operator*=(Vector4& a, float s) { return a = a * s; }
bool operator==(Vector4 a, Vector4 b);

}  // namespace engine
