// Matrix products, inversion and point transforms.
#include "platform/core/math/Matrix4x4.h"

#include <cmath>

namespace engine {
namespace {

// Determinant of the 3×3 minor without row r and column c.
double Minor(const Matrix4x4& a, int r, int c) {
  // si and sj advance only past kept rows and columns, so the nine remaining elements pack
  // tightly: with r = 1, row 2 of a lands in row 1 of s.
  double s[3][3];
  for (int i = 0, si = 0; i < 4; ++i) {
    if (i == r) continue;
    for (int j = 0, sj = 0; j < 4; ++j) {
      if (j == c) continue;
      s[si][sj++] = a.m[i][j];
    }
    ++si;
  }
  return s[0][0] * (s[1][1] * s[2][2] - s[1][2] * s[2][1]) - s[0][1] * (s[1][0] * s[2][2] - s[1][2] * s[2][0]) +
         s[0][2] * (s[1][0] * s[2][1] - s[1][1] * s[2][0]);
}

}  // namespace

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  // Each column is the image of one unit axis. Scaling the whole column after rotating the axis
  // equals scaling the input first, so a non-uniform scale follows the object's own axes.
  Vector3 columns[3] = {rotation * Vector3::right * scale.x, rotation * Vector3::up * scale.y,
                        rotation * Vector3::forward * scale.z};
  Matrix4x4 r;
  for (int c = 0; c < 3; ++c) {
    r.m[0][c] = columns[c].x;
    r.m[1][c] = columns[c].y;
    r.m[2][c] = columns[c].z;
  }
  r.m[0][3] = position.x;
  r.m[1][3] = position.y;
  r.m[2][3] = position.z;
  // The rest of row 3 stays zero from the member initialiser, so a point sent through this matrix
  // keeps w at 1.
  r.m[3][3] = 1;
  return r;
}

Vector4 Matrix4x4::GetColumn(int column) const {
  return {m[0][column], m[1][column], m[2][column], m[3][column]};
}

Vector4 Matrix4x4::GetRow(int row) const { return {m[row][0], m[row][1], m[row][2], m[row][3]}; }

// The adjugate over the determinant, in double so that scaled hierarchies keep their precision.
Matrix4x4 Matrix4x4::inverse() const {
  double cofactor[4][4];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) cofactor[r][c] = ((r + c) % 2 ? -1 : 1) * Minor(*this, r, c);
  double det = 0;
  for (int c = 0; c < 4; ++c) det += m[0][c] * cofactor[0][c];
  // Only an exactly zero or non-finite determinant is refused; a very small one is still divided
  // by, so tiny scales remain invertible.
  if (det == 0 || !std::isfinite(det)) return zero;
  Matrix4x4 result;
  // The swapped indices transpose the cofactors into the adjugate. For Scale(2, 2, 2), det is 8
  // and cofactor[0][0] is 4, giving 0.5.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) result.m[r][c] = static_cast<float>(cofactor[c][r] / det);
  return result;
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = m[j][i];
  return r;
}

// Uses the tolerant comparison below, so a matrix with slight rounding error still counts as
// identity.
bool Matrix4x4::isIdentity() const { return *this == identity; }

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector4 h = *this * Vector4(p, 1);
  // With w at 0 there is nothing to divide by, so the undivided x, y and z are returned.
  if (h.w == 0) return Vector3(h);
  return Vector3(h) / h.w;
}

// The product with (p, 1) written out: the same sums in the same order, without the fourth row.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3], m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
          m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

// A w of 0 cancels column 3, which holds the translation.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const { return Vector3(*this * Vector4(v, 0)); }

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  // The product is built in a separate matrix because a and b are references: m = m * m must not
  // overwrite elements still to be read.
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
      r.m[i][j] = sum;
    }
  return r;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
  float in[4] = {v.x, v.y, v.z, v.w};
  float out[4];
  for (int i = 0; i < 4; ++i) out[i] = a.m[i][0] * in[0] + a.m[i][1] * in[1] + a.m[i][2] * in[2] + a.m[i][3] * in[3];
  return {out[0], out[1], out[2], out[3]};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  // The tolerance applies to each element separately and is absolute, so it does not grow with
  // large translations.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (std::fabs(a.m[i][j] - b.m[i][j]) > 1e-5f) return false;
  return true;
}

}  // namespace engine
