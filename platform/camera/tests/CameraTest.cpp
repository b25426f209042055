// Projection of perspective and orthographic cameras, screen rays and planes, and the main camera.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/camera/Plane.h"
#include "platform/core/device/Screen.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Transform.h"

namespace engine {
namespace {

// Compares each component on its own, so a failure shows which of x, y and z is off; the test
// carries on after it.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Each test starts from a reset loop and a 1920 by 1080 screen. The pixel numbers below rest on
// that: the centre is (960, 540) and the top right corner (1920, 1080).
class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    Loop::Reset();
    Screen::SetResolution(1920, 1080);
  }
  void TearDown() override { Loop::Reset(); }

  // The tag defaults to the one Camera::main() looks for; a test passes another tag to make a
  // camera it must skip. The loop's reset, not the caller, ends the camera's use.
  static Camera* MakeCamera(Vector3 position, Quaternion rotation, const char* tag = "MainCamera") {
    GameObject* object = GameObject::Create("Camera");
    object->tag = tag;
    object->transform()->SetPosition(position);
    object->transform()->SetRotation(rotation);
    return object->AddComponent<Camera>();
  }
};

TEST_F(CameraTest, PerspectiveMapsTheFrustumEdgesToTheScreenEdges) {
  Camera* camera = MakeCamera({0, 0, -10}, Quaternion::identity);
  camera->fieldOfView = 60;
  // At depth 10 a 60 degree field reaches 10 * tan(30), about 5.77, above the centre, and 16:9
  // widens that to about 10.26 sideways.
  float halfHeight = 10 * std::tan(30 * 3.14159265f / 180);
  float halfWidth = halfHeight * 1920.0f / 1080.0f;
  ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {960, 540, 10}, 1e-3f);
  ExpectNear(camera->WorldToScreenPoint({0, halfHeight, 0}), {960, 1080, 10}, 1e-2f);
  ExpectNear(camera->WorldToScreenPoint({-halfWidth, -halfHeight, 0}), {0, 0, 10}, 1e-2f);
}

TEST_F(CameraTest, OrthographicIgnoresDepthAndUsesTheHalfHeight) {
  Camera* camera = MakeCamera({0, 0, -10}, Quaternion::identity);
  camera->orthographic = true;
  camera->orthographicSize = 5;
  ExpectNear(camera->WorldToScreenPoint({0, 5, 0}), {960, 1080, 10}, 1e-3f);
  // Ten times the depth of the point above, yet the same pixel; only the returned z changes, from
  // 10 to 100.
  ExpectNear(camera->WorldToScreenPoint({0, 5, 90}), {960, 1080, 100}, 1e-3f);
  ExpectNear(camera->WorldToScreenPoint({-5 * 1920.0f / 1080.0f, -5, 0}), {0, 0, 10}, 1e-3f);
}

// Both projections, a turned and moved camera, and points across and beyond the screen.
TEST_F(CameraTest, WorldAndScreenPointsRoundTrip) {
  struct Case {
    const char* name;
    bool orthographic;
    Vector3 position;
    Vector3 euler;
  };
  const Case cases[] = {
      {"perspective at the origin", false, {0, 0, 0}, {0, 0, 0}},
      {"perspective turned", false, {3, 7, -12}, {30, 45, 10}},
      {"orthographic at the origin", true, {0, 0, 0}, {0, 0, 0}},
      {"orthographic turned", true, {-4, 2, 5}, {90, 0, 0}},
  };
  const Vector3 worlds[] = {{0, 0, 0}, {1.5f, -2, 8}, {-20, 30, 40}, {0.25f, 0.5f, -3}};
  // The fourth point lies left of and above the screen: the mapping is not clamped to the visible
  // area.
  const Vector3 screens[] = {{960, 540, 10}, {0, 0, 0.5f}, {1920, 1080, 50}, {-300, 2000, 3}, {17.5f, 801, 999}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh loop and its own camera, so the cases do not depend on their order.
    Loop::Reset();
    Camera* camera = MakeCamera(c.position, Quaternion::Euler(c.euler));
    camera->orthographic = c.orthographic;
    camera->fieldOfView = 60;
    camera->orthographicSize = 4;
    for (Vector3 world : worlds) {
      Vector3 screen = camera->WorldToScreenPoint(world);
      // For the camera at the origin this drops the point with z -3 and also the origin itself,
      // whose depth of 0 is projected as if it were slightly in front and so cannot be expected to
      // come back.
      if (!c.orthographic && screen.z <= 0) continue;  // behind the eye
      ExpectNear(camera->ScreenToWorldPoint(screen.x, screen.y, screen.z), world, 1e-4f);
    }
    // Pixels are coarser than world units near the eye: a hundredth of a pixel.
    for (Vector3 screen : screens) ExpectNear(camera->WorldToScreenPoint(camera->ScreenToWorldPoint(screen)), screen, 1e-2f);
  }
}

TEST_F(CameraTest, DepthIsAlongForwardNotADistance) {
  Camera* camera = MakeCamera({0, 0, 0}, Quaternion::identity);
  Vector3 corner = camera->ScreenToWorldPoint(0, 0, 10);
  EXPECT_NEAR(corner.z, 10, 1e-4f);
  // The corner is about 10.26 left, 5.77 down and 10 forward, some 15.4 from the eye. Had the 10
  // been taken as a distance, the magnitude would be 10 and this would fail.
  EXPECT_GT(corner.magnitude(), 10.5f);
  EXPECT_NEAR(camera->WorldToScreenPoint(corner).z, 10, 1e-4f);
}

TEST_F(CameraTest, ScreenRaysStartOnTheNearPlane) {
  Camera* perspective = MakeCamera({0, 1, -10}, Quaternion::identity);
  Ray center = perspective->ScreenPointToRay({960, 540, 0});
  ExpectNear(center.origin, {0, 1, -10 + perspective->nearClipPlane}, 1e-4f);
  ExpectNear(center.direction, Vector3::forward, 1e-5f);
  Ray top = perspective->ScreenPointToRay({960, 1080, 0});
  // The angle between the top ray and forward is half the vertical field of view: 30 of the
  // default 60 degrees.
  EXPECT_NEAR(std::atan2(top.direction.y, top.direction.z) * 180 / 3.14159265f, 30, 1e-3f);

  Loop::Reset();
  // A quarter turn about x points forward straight down and the camera's up along +z. So the top
  // edge of the screen lies 5 along z, and the near plane lowers the start from 10 to 9.7.
  Camera* ortho = MakeCamera({0, 10, 0}, Quaternion::Euler(90, 0, 0));
  ortho->orthographic = true;
  ortho->orthographicSize = 5;
  Ray down = ortho->ScreenPointToRay({960, 1080, 0});
  ExpectNear(down.direction, Vector3::down, 1e-5f);
  // The screen's top edge looks at +z on the floor.
  ExpectNear(down.origin, {0, 10 - ortho->nearClipPlane, 5}, 1e-4f);
}

// With the near plane at 0 the ray starts at the eye itself, so subtracting the eye from the start
// would give a zero vector. The direction must come from elsewhere.
TEST_F(CameraTest, PerspectiveRayWithNoNearPlaneStillHasADirection) {
  Camera* camera = MakeCamera({0, 0, 0}, Quaternion::identity);
  camera->nearClipPlane = 0;
  Ray ray = camera->ScreenPointToRay({960, 540, 0});
  ExpectNear(ray.direction, Vector3::forward, 1e-5f);
}

TEST_F(CameraTest, PlaneRaycastFindsTheFloorUnderAScreenPoint) {
  // Ten up, ten back and pitched down 45 degrees, the camera looks exactly at the world origin.
  // The ray starts 0.3 along that line, so enter is about 13.84 rather than 14.14.
  Camera* camera = MakeCamera({0, 10, -10}, Quaternion::Euler(45, 0, 0));
  Plane floor(Vector3::up, Vector3::zero);
  float enter = 0;
  Ray ray = camera->ScreenPointToRay({960, 540, 0});
  ASSERT_TRUE(floor.Raycast(ray, enter));
  ExpectNear(ray.GetPoint(enter), {0, 0, 0}, 1e-3f);

  Ray up(Vector3{0, 1, 0}, Vector3::up);
  EXPECT_FALSE(floor.Raycast(up, enter));
  EXPECT_NEAR(enter, -1, 1e-5f);
  // enter still holds -1 from the previous call, so the exact 0 below shows that the parallel case
  // writes it too.
  Ray parallel(Vector3{0, 1, 0}, Vector3::right);
  EXPECT_FALSE(floor.Raycast(parallel, enter));
  EXPECT_EQ(enter, 0);
}

// Covers both ways a tagged camera drops out: its own enabled flag, and the active state of its
// object. The untagged camera comes first in creation order and must still be passed over.
TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  MakeCamera({}, Quaternion::identity, "Untagged");
  Camera* first = MakeCamera({}, Quaternion::identity);
  Camera* second = MakeCamera({}, Quaternion::identity);
  EXPECT_EQ(Camera::main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  second->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, AspectFollowsTheScreenAndSurvivesNoScreen) {
  Camera* camera = MakeCamera({}, Quaternion::identity);
  EXPECT_FLOAT_EQ(camera->aspect(), 1920.0f / 1080.0f);
  Screen::SetResolution(1080, 2400);
  EXPECT_FLOAT_EQ(camera->aspect(), 1080.0f / 2400.0f);
  // With no pixels to divide by, the aspect falls back to 1 and both conversions must still give
  // finite numbers, not infinity or NaN.
  Screen::SetResolution(0, 0);
  EXPECT_EQ(camera->aspect(), 1);
  Vector3 p = camera->ScreenToWorldPoint(10, 10, 5);
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  Vector3 s = camera->WorldToScreenPoint({0, 0, 0});
  EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
}

}  // namespace
}  // namespace engine
