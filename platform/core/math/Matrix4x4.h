// 4×4 float matrices for affine transforms: a transform's world matrix is the product of its
// parents' TRS matrices. Column vectors: (a * b) applies b first, and the position sits in column 3.
#pragma once

#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector.h"

namespace engine {

struct Matrix4x4 {
  // Row-major storage: m[row][column].
  float m[4][4] = {};

  static const Matrix4x4 identity;
  static const Matrix4x4 zero;

  // Translation · rotation · scale: scales first, then rotates, then moves.
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  static Matrix4x4 Translate(Vector3 v) { return TRS(v, Quaternion::identity, Vector3::one); }
  static Matrix4x4 Rotate(Quaternion q) { return TRS(Vector3::zero, q, Vector3::one); }
  static Matrix4x4 Scale(Vector3 s) { return TRS(Vector3::zero, Quaternion::identity, s); }

  float operator()(int row, int column) const { return m[row][column]; }
  float& operator()(int row, int column) { return m[row][column]; }
  Vector4 GetColumn(int column) const;
  Vector4 GetRow(int row) const;
  Vector3 GetPosition() const { return {m[0][3], m[1][3], m[2][3]}; }

  // The inverse; a singular matrix has none and gives zero.
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;
  bool isIdentity() const;

  // A point: moved, with the projective divide by w.
  Vector3 MultiplyPoint(Vector3 p) const;
  // A point through the affine part only (no divide), the fast form for TRS matrices.
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  // A direction: rotated and scaled, never moved.
  Vector3 MultiplyVector(Vector3 v) const;
};

inline constexpr Matrix4x4 Matrix4x4::identity{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
inline constexpr Matrix4x4 Matrix4x4::zero{};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, Vector4 v);
bool operator==(const Matrix4x4& a, const Matrix4x4& b);

}  // namespace engine
