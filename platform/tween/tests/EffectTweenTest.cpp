// Rotations, paths, shakes and punches.
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/math/Mathf.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Transform.h"
#include "platform/core/values/Random.h"
#include "platform/tween/TweenTargets.h"
#include "platform/tween/tests/TweenTestSupport.h"

namespace engine::testing {
namespace {

using SpecialTweens = TweenTest;

// The gap between two angles in degrees, whatever turn each is written in.
float AngleGap(float a, float b) {
  // Takes the smaller of the two ways round, so 359.9 and 0.1 are 0.2 apart, and 0 and 360 are
  // equal.
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return std::min(d, 360 - d);
}

// Expected angles are the start plus the signed change times the fraction. From 350 with a change
// of -340, a quarter gives 265 and a half 180; with +20 they are 355 and 360, written as 0.
struct RotateCase {
  RotateMode mode;
  float fromY, toY;
  float quarterY;  // after a quarter of the time, linear: tells the direction apart
  float midwayY;   // after half the time
};

TEST_F(SpecialTweens, RotateModesPickTheirWayRound) {
  // 350 -> 10: FAST turns +20, FAST_BEYOND_360 -340; 10 -> 350: -20 and +340.
  for (const RotateCase& c : {RotateCase{RotateMode::FAST, 350, 10, 355, 0},
                              RotateCase{RotateMode::FAST_BEYOND_360, 350, 10, 265, 180},
                              RotateCase{RotateMode::FAST, 10, 350, 5, 0},
                              RotateCase{RotateMode::FAST_BEYOND_360, 10, 350, 95, 180}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " from " + std::to_string(c.fromY));
    Loop::Reset();
    Transform* t = GameObject::Create("Horn")->transform();
    t->SetLocalEulerAngles({0, c.fromY, 0});
    tween::LocalRotate(t, {0, c.toY, 0}, 1.0f, c.mode).SetEase(Ease::LINEAR);
    // 25 frames of 10 ms are a quarter of the one-second tween.
    Loop::RunFrames(25, 0.01);
    EXPECT_NEAR(AngleGap(t->localEulerAngles().y, c.quarterY), 0, 1e-2);
    Loop::RunFrames(25, 0.01);
    EXPECT_NEAR(AngleGap(t->localEulerAngles().y, c.midwayY), 0, 1e-2);
    Loop::RunFrames(50, 0.01);
    EXPECT_NEAR(AngleGap(t->localEulerAngles().y, c.toY), 0, 1e-2);
  }
}

// With a linear ease the sine weights are equal at half time, which puts the arm at 45 of 90
// degrees.
TEST_F(SpecialTweens, RotateQuaternionTurnsTheShortWay) {
  Transform* t = GameObject::Create("Arm")->transform();
  tween::RotateQuaternion(t, Quaternion::Euler(0, 90, 0), 1.0f).SetEase(Ease::LINEAR);
  Loop::RunFrames(50, 0.01);
  EXPECT_NEAR(t->eulerAngles().y, 45, 1e-2);
  Loop::RunFrames(50, 0.01);
  EXPECT_NEAR(t->eulerAngles().y, 90, 1e-2);
}

TEST_F(SpecialTweens, CatmullRomPathPassesThroughItsPoints) {
  Transform* t = GameObject::Create("Finger")->transform();
  std::vector<Vector3> points{{-129, -115, 0}, {-256, 9, 0}, {-172, 137, 0}};
  tween::Path(t, points, 1.5f, PathType::CATMULL_ROM, 10).SetEase(Ease::LINEAR);
  std::vector<float> nearest(points.size(), 1e9f);
  // The path is a little over 500 units long and takes 1500 frames, about a third of a unit per
  // frame. At an even speed some frame must therefore land within 0.5 of each point.
  for (int frame = 0; frame < 1500; ++frame) {
    Loop::Tick(0.001);
    for (size_t i = 0; i < points.size(); ++i)
      nearest[i] = std::min(nearest[i], Vector3::Distance(t->position(), points[i]));
  }
  for (size_t i = 0; i < points.size(); ++i) EXPECT_LT(nearest[i], 0.5f) << "point " << i;
  EXPECT_TRUE(t->position() == points.back());
}

// Records one shake frame by frame. At 10 a second, 0.3 s makes three gaps, and 30 frames of 10 ms
// cover the tween to its end, so the last entry is the resting position.
std::vector<Vector3> ShakeTrace(int seed) {
  Loop::Reset();
  // Must come before ShakePosition, which draws its random numbers during the call.
  Random::InitState(seed);
  Transform* t = GameObject::Create("Step")->transform();
  t->SetLocalPosition({1, 2, 3});
  tween::ShakePosition(t, 0.3f, {0.05f, 0.05f, 0.05f}, 10, 5, true);
  std::vector<Vector3> trace;
  for (int i = 0; i < 30; ++i) {
    Loop::Tick(0.01);
    trace.push_back(t->localPosition());
  }
  return trace;
}

// Compares each float for exact equality, since one seed has to give the same draws in the same
// order. The second seed shows that the seed matters at all, and the moved flag that the shake
// isn't simply flat.
TEST_F(SpecialTweens, SeededShakeRepeatsExactlyAndReturnsHome) {
  std::vector<Vector3> first = ShakeTrace(7), again = ShakeTrace(7), other = ShakeTrace(8);
  ASSERT_EQ(first.size(), again.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].x, again[i].x);
    EXPECT_EQ(first[i].y, again[i].y);
    EXPECT_EQ(first[i].z, again[i].z);
  }
  bool moved = false, differs = false;
  for (size_t i = 0; i < first.size(); ++i) {
    moved |= !(first[i] == Vector3(1, 2, 3));
    differs |= !(first[i] == other[i]);
  }
  EXPECT_TRUE(moved);
  EXPECT_TRUE(differs);
  EXPECT_TRUE(first.back() == Vector3(1, 2, 3));
}

TEST_F(SpecialTweens, PunchSwingsOutAndSettles) {
  Transform* t = GameObject::Create("Star")->transform();
  // Vibrato 0 gives one swing with eight gaps. Its highest sample is the third, 0.625 x sin(67.5
  // degrees), about 0.58 of the punch, so the peak is near 1.0115. The 100 frames cover the first
  // lap only.
  tween::PunchScale(t, {0.02f, 0.02f, 0.02f}, 1.0f, 0, 0).SetLoops(-1, LoopType::YOYO);
  float peak = 1;
  for (int i = 0; i < 100; ++i) {
    Loop::Tick(0.01);
    peak = std::max(peak, t->localScale().x);
    EXPECT_GE(t->localScale().x, 1 - 1e-6f);  // elasticity 0: never below the start
  }
  EXPECT_GT(peak, 1.005f);
  EXPECT_NEAR(t->localScale().x, 1, 1e-5);
}

}  // namespace
}  // namespace engine::testing
