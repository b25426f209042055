// Vector lengths, directions and interpolation.
#include "platform/core/math/Vector.h"

#include <cmath>

#include "platform/core/math/Mathf.h"

namespace engine {
namespace {

// Below this length a vector has no usable direction and normalises to zero.
constexpr float NORMALIZE_EPSILON = 1e-5f;
// Squared distance under which two vectors count as equal.
constexpr float EQUAL_SQR_DISTANCE = 1e-10f;

// Shared by the three vector types. V{} is the zero vector, returned for a length at or below the
// epsilon, which also avoids dividing by zero. (3, 4) has length 5 and gives (0.6, 0.8).
template <typename V>
V NormalizedOf(V v) {
  float length = v.magnitude();
  return length > NORMALIZE_EPSILON ? v / length : V{};
}

// Shortens a vector without turning it. Comparing squares spares a square root when v is already
// short enough. (6, 8) limited to 5 has 100 > 25, so its direction (0.6, 0.8) is scaled to (3, 4).
template <typename V>
V ClampMagnitudeOf(V v, float maxLength) {
  float sqr = v.sqrMagnitude();
  if (sqr <= maxLength * maxLength) return v;
  return v.normalized() * maxLength;
}

}  // namespace

float Vector2::magnitude() const { return std::sqrt(sqrMagnitude()); }
Vector2 Vector2::normalized() const { return NormalizedOf(*this); }
float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) { return ClampMagnitudeOf(v, maxLength); }
// Clamping t first keeps the result between a and b; the unclamped form does the arithmetic.
Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector2 Vector2::LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
// Equal means closer than 1e-5. This is not transitive: a chain of equal neighbours can end at
// vectors that differ.
bool operator==(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude() < EQUAL_SQR_DISTANCE; }

float Vector3::magnitude() const { return std::sqrt(sqrMagnitude()); }
Vector3 Vector3::normalized() const { return NormalizedOf(*this); }
// Swapping a and b negates the result, and parallel vectors give zero, which
// Quaternion::LookRotation tests for.
Vector3 Vector3::Cross(Vector3 a, Vector3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) { return ClampMagnitudeOf(v, maxLength); }
Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
bool operator==(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < EQUAL_SQR_DISTANCE; }

float Vector4::magnitude() const { return std::sqrt(sqrMagnitude()); }
Vector4 Vector4::normalized() const { return NormalizedOf(*this); }
float Vector4::Distance(Vector4 a, Vector4 b) { return (a - b).magnitude(); }
Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector4 Vector4::LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
// w counts like the other components, so (v, 0) and (v, 1) differ.
bool operator==(Vector4 a, Vector4 b) { return (a - b).sqrMagnitude() < EQUAL_SQR_DISTANCE; }

}  // namespace engine
