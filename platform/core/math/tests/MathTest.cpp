/*
 * Checks quaternions, vectors, matrices, scalar helpers and colors against worked numbers and
 * round trips. Table-driven tests walk a local list of inputs and expected results, with
 * SCOPED_TRACE naming the row that failed, while others send a value through an operation and its
 * inverse, or through two equivalent paths, and compare the ends. Rotated or moved points are
 * compared with ExpectNear, which allows a small error on each axis, and angles read back from a
 * rotation with AngleGap, which ignores whole turns. The tests share no state, so they can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/math/Color.h"
#include "platform/core/math/Mathf.h"
#include "platform/core/math/Matrix4x4.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector.h"

namespace engine {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// An angle difference ignoring whole turns, so 359.9999 and 0 agree.
float AngleGap(float a, float b) {
  // The remainder lies in [0, 360), and taking the shorter way round brings it to at most 180:
  // 359.9999 against 0 leaves 359.9999, whose other side is about 0.0001.
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return std::min(d, 360.0f - d);
}

struct RotationCase {
  const char* name;
  Vector3 euler;
  Vector3 input;
  Vector3 expected;
};

// Each row pins the sign of a turn as well as its size, because a right-handed convention would
// send the same input to the opposite side.
TEST(Quaternion, EulerRotatesInTheLeftHandedFrame) {
  const RotationCase cases[] = {
      {"+30 about x tips forward down", {30, 0, 0}, Vector3::forward, {0, -0.5f, 0.8660254f}},
      {"+90 about y turns forward right", {0, 90, 0}, Vector3::forward, Vector3::right},
      {"+90 about z turns right up", {0, 0, 90}, Vector3::right, Vector3::up},
      // z first, then x, then y: right -> up (z) -> forward (x) -> right (y).
      {"z then x then y", {90, 90, 90}, Vector3::right, Vector3::right},
      {"identity", {0, 0, 0}, {1, 2, 3}, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
  }
}

TEST(Quaternion, EulerIsYAfterXAfterZ) {
  // The rightmost factor acts first, so this product turns about z, then x, then y. Swapping any
  // two factors gives a different rotation.
  Quaternion composed = Quaternion::AngleAxis(40, Vector3::up) * Quaternion::AngleAxis(25, Vector3::right) *
                        Quaternion::AngleAxis(-70, Vector3::forward);
  EXPECT_TRUE(Quaternion::Euler(25, 40, -70) == composed);
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
  // The x inputs stay between -30 and 80, clear of the poles at 90 and -90 where y and z can no
  // longer be told apart, so each triple has one expected reading.
  const struct {
    Vector3 in, out;
  } cases[] = {
      {{0, 0, -90}, {0, 0, 270}},   {{10, 20, 30}, {10, 20, 30}}, {{-30, -45, -60}, {330, 315, 300}},
      {{0, 370, 0}, {0, 10, 0}},    {{80, 190, 5}, {80, 190, 5}}, {{0, 0, 0}, {0, 0, 0}},
      {{0, 180, 0}, {0, 180, 0}},   {{45, 0, 359}, {45, 0, 359}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "Euler(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")");
    Vector3 e = Quaternion::Euler(c.in).eulerAngles();
    // The range needs its own check because AngleGap would accept -90 for 270: they differ by 360,
    // which leaves a gap of 0.
    for (float angle : {e.x, e.y, e.z}) {
      EXPECT_GE(angle, 0.0f);
      EXPECT_LT(angle, 360.0f);
    }
    EXPECT_LT(AngleGap(e.x, c.out.x), 1e-3f);
    EXPECT_LT(AngleGap(e.y, c.out.y), 1e-3f);
    EXPECT_LT(AngleGap(e.z, c.out.z), 1e-3f);
  }
  // Compares directly, without AngleGap, so a reading of -90 fails here.
  EXPECT_NEAR(Quaternion::Euler(0, 0, -90).eulerAngles().z, 270.0f, 1e-3f);
}

TEST(Quaternion, EulerAnglesAtGimbalLockStillRebuildTheRotation) {
  // With x at 90 or -90 the y and z turns share one axis, so many triples describe the same
  // rotation: {90, 30, 20} equals {90, 10, 0}. The test therefore compares what the rotations do
  // to a vector, not the angles themselves.
  for (Vector3 in : {Vector3{90, 30, 20}, Vector3{-90, 10, 50}, Vector3{90, 0, 0}}) {
    Quaternion q = Quaternion::Euler(in);
    Quaternion rebuilt = Quaternion::Euler(q.eulerAngles());
    ExpectNear(rebuilt * Vector3{1, 2, 3}, q * Vector3{1, 2, 3}, 2e-3f);
  }
}

TEST(Quaternion, InverseUndoesAndProductComposes) {
  // The axis {1, 1, 0} is deliberately not of unit length; AngleAxis has to normalize it for the
  // product to stay a pure rotation.
  Quaternion a = Quaternion::Euler(12, 34, 56), b = Quaternion::AngleAxis(77, {1, 1, 0});
  Vector3 v{0.3f, -2, 5};
  ExpectNear(Quaternion::Inverse(a) * (a * v), v);
  ExpectNear((a * b) * v, a * (b * v));
  EXPECT_TRUE(a * Quaternion::Inverse(a) == Quaternion::identity);
  // q and -q are one rotation.
  EXPECT_TRUE(a == Quaternion(-a.x, -a.y, -a.z, -a.w));
}

TEST(Quaternion, AngleAxisOfZeroAxisIsIdentity) {
  EXPECT_TRUE(Quaternion::AngleAxis(45, Vector3::zero) == Quaternion::identity);
  Quaternion q = Quaternion::AngleAxis(90, {0, 5, 0});  // axis length does not matter
  ExpectNear(q * Vector3::forward, Vector3::right);
}

TEST(Quaternion, LookRotationPointsForwardAlongTheDirection) {
  // Straight up and straight down are included because there the direction is parallel to world
  // up, which then cannot settle the roll.
  const Vector3 directions[] = {{1, 0, 0}, {0, 0, -1}, {1, 2, 3}, {0, 1, 0}, {0, -4, 0}, {-2, 0.5f, 0.1f}};
  for (Vector3 d : directions) {
    SCOPED_TRACE(::testing::Message() << d.x << "," << d.y << "," << d.z);
    Quaternion q = Quaternion::LookRotation(d);
    ExpectNear(q * Vector3::forward, d.normalized());
    // Only a right angle between up and the direction is required, since that holds for the
    // vertical directions too.
    EXPECT_NEAR(Vector3::Dot(q * Vector3::up, d.normalized()), 0, 1e-4f);
  }
  // For a level direction the roll is settled: up must stay world up.
  ExpectNear(Quaternion::LookRotation({1, 0, 1}) * Vector3::up, Vector3::up);
  EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero) == Quaternion::identity);
}

TEST(Vector, ArithmeticAndMetrics) {
  Vector3 a{1, 2, 3}, b{4, 6, 3};
  EXPECT_TRUE(a + b == Vector3(5, 8, 6));
  EXPECT_TRUE(b - a == Vector3(3, 4, 0));
  EXPECT_TRUE(a * 2 == Vector3(2, 4, 6));
  // The difference is (3, 4, 0), so the distance is 5; the dot product below is 4 + 12 + 9 = 25.
  EXPECT_FLOAT_EQ(Vector3::Distance(a, b), 5);
  EXPECT_FLOAT_EQ(Vector3::Dot(a, b), 25);
  // Operand order matters: swapping the two vectors negates the result.
  EXPECT_TRUE(Vector3::Cross(Vector3::up, Vector3::forward) == Vector3::right);
  EXPECT_TRUE(Vector3::Cross(Vector3::right, Vector3::up) == Vector3::forward);
  EXPECT_FLOAT_EQ(Vector2(3, 4).magnitude(), 5);
  EXPECT_FLOAT_EQ(Vector4(1, 1, 1, 1).magnitude(), 2);
}

TEST(Vector, NormalizedAndClampMagnitude) {
  EXPECT_TRUE(Vector3(0, 3, 4).normalized() == Vector3(0, 0.6f, 0.8f));
  EXPECT_TRUE(Vector3::zero.normalized() == Vector3::zero);
  // A length of 1e-7 counts as zero, so the result is the zero vector and not (1, 0).
  EXPECT_TRUE(Vector2(1e-7f, 0).normalized() == Vector2::zero);
  // The length is 50, so the vector is scaled by 5 / 50. The next case is already shorter than the
  // limit and must come back unchanged.
  EXPECT_TRUE(Vector3::ClampMagnitude({0, 30, 40}, 5) == Vector3(0, 3, 4));
  EXPECT_TRUE(Vector3::ClampMagnitude({0, 1, 0}, 5) == Vector3(0, 1, 0));
  EXPECT_TRUE(Vector2::ClampMagnitude({6, 8}, 1) == Vector2(0.6f, 0.8f));
}

TEST(Vector, LerpClampsTButLerpUnclampedDoesNot) {
  EXPECT_TRUE(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 0.5f) == Vector3(5, 10, 15));
  // A t of 2 is treated as 1 and lands on the end point; below, -1 is treated as 0 and lands on
  // the start.
  EXPECT_TRUE(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 2) == Vector3(10, 20, 30));
  EXPECT_TRUE(Vector2::Lerp({0, 0}, {10, 20}, -1) == Vector2(0, 0));
  EXPECT_TRUE(Vector3::LerpUnclamped({0, 0, 0}, {1, 1, 1}, 2) == Vector3(2, 2, 2));
}

// A difference of 5e-6 on one axis still counts as equal and 1e-4 does not, so the vector checks
// that use == in these tests also allow a tiny rounding error.
TEST(Vector, EqualityIsNearEquality) {
  EXPECT_TRUE(Vector3(1, 1, 1) == Vector3(1 + 5e-6f, 1, 1));
  EXPECT_FALSE(Vector3(1, 1, 1) == Vector3(1.0001f, 1, 1));
}

TEST(Matrix4x4, TrsMovesScaledRotatedPoints) {
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
  // Scale first (0, 0, 2), then rotate (2, 0, 0), then move.
  ExpectNear(m.MultiplyPoint({0, 0, 1}), {3, 2, 3});
  // MultiplyPoint3x4 must agree with MultiplyPoint for a TRS matrix, while MultiplyVector leaves
  // out the move and stops at (2, 0, 0).
  ExpectNear(m.MultiplyPoint3x4({0, 0, 1}), {3, 2, 3});
  ExpectNear(m.MultiplyVector({0, 0, 1}), {2, 0, 0});
  ExpectNear(m.GetPosition(), {1, 2, 3});
}

TEST(Matrix4x4, InverseAndProductRoundTrip) {
  Matrix4x4 parent = Matrix4x4::TRS({5, -1, 2}, Quaternion::Euler(30, 45, 10), {2, 0.5f, 3});
  Matrix4x4 child = Matrix4x4::TRS({0, 1, 0}, Quaternion::Euler(0, 0, 90), {1, 1, 1});
  Vector3 p{1, 2, 3};
  // The product applies the child first, then the parent, as a chain of nested transforms does.
  ExpectNear((parent * child).MultiplyPoint(p), parent.MultiplyPoint(child.MultiplyPoint(p)));
  ExpectNear(parent.inverse().MultiplyPoint(parent.MultiplyPoint(p)), p);
  EXPECT_TRUE((parent * parent.inverse()).isIdentity());
  // A zero scale on y flattens space and has no inverse; the zero matrix is the answer for that
  // case.
  EXPECT_TRUE(Matrix4x4::Scale({1, 0, 1}).inverse() == Matrix4x4::zero);
}

TEST(Mathf, RoundToIntGoesHalfToEven) {
  // Exact halves go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4. Rounding halves away
  // from zero would give 3 for the first.
  const struct {
    float in;
    int out;
  } cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {0.5f, 0}, {1.5f, 2}, {2.4f, 2}, {2.6f, 3}, {-0.6f, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Mathf::RoundToInt(c.in), c.out);
  }
}

// A plain C++ cast of NaN or an out-of-range value to int is undefined, so these conversions must
// pin it: NaN gives 0 and values beyond the range stop at the nearest limit.
TEST(Mathf, ConversionsToIntSaturate) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  constexpr int maxInt = std::numeric_limits<int>::max(), minInt = std::numeric_limits<int>::min();
  EXPECT_EQ(Mathf::SaturatingToInt(std::nan("")), 0);
  EXPECT_EQ(Mathf::SaturatingToInt(1e20), maxInt);
  EXPECT_EQ(Mathf::SaturatingToInt(-inf), minInt);
  // Truncates toward zero, unlike FloorToInt, which takes -0.5 down to -1.
  EXPECT_EQ(Mathf::SaturatingToInt(-7.9), -7);
  EXPECT_EQ(Mathf::RoundToInt(inf), maxInt);
  EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::FloorToInt(-1e30f), minInt);
}

TEST(Mathf, ClampAndLerp) {
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
  EXPECT_FLOAT_EQ(Mathf::Clamp01(1.5f), 1);
  // 2 + (4 - 2) * 0.25 is 2.5; on the next line a t of 3 is held at 1, which gives the end value
  // 4.
  EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 0.25f), 2.5f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 3), 4);
  EXPECT_FLOAT_EQ(Mathf::Atan2(1, 1) * Mathf::Rad2Deg, 45);
}

TEST(Color, TryParseHtmlAcceptsOnlyHashAndSixOrEightDigits) {
  Color c;
  ASSERT_TRUE(Color::TryParseHtml("#FF8000", c));
  // The hex pair 80 is 128, and six digits leave alpha at 1. The eight-digit form below takes
  // alpha from its last pair and accepts lowercase.
  EXPECT_TRUE(c == Color(1, 128 / 255.0f, 0, 1));
  ASSERT_TRUE(Color::TryParseHtml("#00ff0080", c));
  EXPECT_TRUE(c == Color(0, 1, 0, 128 / 255.0f));
  for (const char* bad : {"", "#", "FF8000", "#FF800", "#FF80001", "#GG0000", "#FF 000", "red", "#FF8000FF00"}) {
    SCOPED_TRACE(bad);
    // A failed parse must leave the output as it was, so it starts from a known color and is
    // compared afterwards.
    Color kept = Color::blue;
    EXPECT_FALSE(Color::TryParseHtml(bad, kept));
    EXPECT_TRUE(kept == Color::blue);
  }
}

TEST(Color, HsvRoundTripsAndNamesHues) {
  // Hue runs from 0 to 1 for a full circle, so green sits at 1/3. Greys have no hue and report 0.
  // For {0.5, 0.25, 0.25} the value is the largest channel, 0.5, and the saturation is (0.5 -
  // 0.25) / 0.5 = 0.5.
  const struct {
    Color rgb;
    float h, s, v;
  } cases[] = {{Color::red, 0, 1, 1},         {Color::green, 1 / 3.0f, 1, 1}, {Color::blue, 2 / 3.0f, 1, 1},
               {Color::white, 0, 0, 1},       {Color::black, 0, 0, 0},        {{1, 0, 1}, 5 / 6.0f, 1, 1},
               {{0.5f, 0.25f, 0.25f}, 0, 0.5f, 0.5f}};
  for (const auto& c : cases) {
    float h, s, v;
    Color::RgbToHsv(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-5f);
    EXPECT_NEAR(s, c.s, 1e-5f);
    EXPECT_NEAR(v, c.v, 1e-5f);
    EXPECT_TRUE(Color::HsvToRgb(h, s, v) == c.rgb);
  }
  // Hue 1 wraps round to red, and a NaN hue must do no harm when the saturation is 0.
  EXPECT_TRUE(Color::HsvToRgb(1, 1, 1) == Color::red);
  EXPECT_TRUE(Color::HsvToRgb(std::nanf(""), 0, 1) == Color::white);
}

TEST(Color, FromBytesLerpAndGamma) {
  // 51 / 255 is 0.2, and alpha defaults to opaque.
  EXPECT_TRUE(Color::FromBytes(255, 0, 51) == Color(1, 0, 0.2f, 1));
  EXPECT_TRUE(Color::Lerp(Color::black, Color::white, 0.5f) == Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_TRUE(Color::Lerp(Color::black, Color::white, 7) == Color::white);
  EXPECT_FLOAT_EQ(Color::LinearToGamma(0), 0);
  EXPECT_FLOAT_EQ(Color::LinearToGamma(1), 1);
  EXPECT_NEAR(Color::LinearToGamma(0.5f), 0.7353569f, 1e-5f);  // a mid grey comes out brighter
  // Gamma conversion applies to the color channels and leaves alpha alone.
  EXPECT_FLOAT_EQ(Color(0.5f, 0.5f, 0.5f, 0.5f).gamma().a, 0.5f);
}

TEST(Color, EqualityIsBelowOneETenSquared) {
  // The squared gap is about 2.5e-11 here and about 1e-8 in the next case, one on each side of
  // 1e-10.
  EXPECT_TRUE(Color(0.5f, 0.5f, 0.5f) == Color(0.5f + 5e-6f, 0.5f, 0.5f));
  EXPECT_FALSE(Color(0.5f, 0.5f, 0.5f) == Color(0.5001f, 0.5f, 0.5f));
}

}  // namespace
}  // namespace engine
