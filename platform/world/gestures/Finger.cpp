// Per-finger measures: scaled movement, the snapshot history, rays and angles.
#include "platform/world/gestures/Finger.h"

#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/core/loop/Time.h"
#include "platform/core/math/Mathf.h"
#include "platform/world/gestures/TouchService.h"

namespace engine {
namespace {

Camera* CameraOrMain(Camera* camera) { return camera ? camera : Camera::main(); }

Vector3 ScreenToWorld(Vector2 screen, float depth, Camera* camera) {
  Camera* c = CameraOrMain(camera);
  return c ? c->ScreenToWorldPoint(screen.x, screen.y, depth) : Vector3{screen.x, screen.y, depth};
}

}  // namespace

float ScreenAngleDegrees(Vector2 v) {
  if (v.x == 0 && v.y == 0) return 0;
  return std::atan2(v.x, v.y) * Mathf::Rad2Deg;
}

float DeltaDegrees(float a, float b) {
  float d = std::fmod(b - a, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

Vector2 Finger::scaledDelta() const { return screenDelta() * TouchService::ScalingFactor(); }

Vector2 Finger::GetSnapshotScaledDelta(float seconds) const {
  if (snapshots_.empty()) return Vector2::zero;
  // In whole microseconds, as the snapshots are taken, so a window of exactly n frames ends on a frame.
  double since = static_cast<double>(Time::unscaledTimeMicros() - std::llround(static_cast<double>(seconds) * 1e6)) / 1e6;
  Vector2 from = snapshots_.front().position;
  // The newest snapshot taken at or before the start of the window.
  for (const Snapshot& s : snapshots_) {
    if (s.time > since) break;
    from = s.position;
  }
  return (screenPosition - from) * TouchService::ScalingFactor();
}

Ray Finger::GetRay(Camera* camera) const {
  Camera* c = CameraOrMain(camera);
  if (!c) return Ray(Vector3{screenPosition.x, screenPosition.y, 0}, Vector3::forward);
  return c->ScreenPointToRay(screenPosition);
}

Vector3 Finger::GetWorldPosition(float depth, Camera* camera) const { return ScreenToWorld(screenPosition, depth, camera); }

Vector3 Finger::GetLastWorldPosition(float depth, Camera* camera) const {
  return ScreenToWorld(lastScreenPosition, depth, camera);
}

float Finger::GetDeltaDegrees(Vector2 referencePoint) const {
  return DeltaDegrees(ScreenAngleDegrees(lastScreenPosition - referencePoint),
                      ScreenAngleDegrees(screenPosition - referencePoint));
}

}  // namespace engine
