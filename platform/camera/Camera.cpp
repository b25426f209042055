// Projection between world, camera, viewport and screen spaces.
#include "platform/camera/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/device/Screen.h"
#include "platform/core/loop/ResetOnLoop.h"
#include "platform/core/math/Mathf.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/Transform.h"

namespace engine {
namespace {

// Smallest distance from the camera plane used as a divisor, in world units.
constexpr float MIN_DEPTH = 1e-5f;

// Keeps a perspective divide finite for points on the camera's plane.
float SafeDepth(float depth) {
  // The sign is kept, so a point just behind the camera stays behind it; exactly 0 counts as in
  // front.
  if (std::fabs(depth) >= MIN_DEPTH) return depth;
  return depth < 0 ? -MIN_DEPTH : MIN_DEPTH;
}

// Enabled cameras on active objects, in creation order: main() is asked every frame.
std::vector<Ref<Camera>>& Enabled() {
  static ResetOnLoop<std::vector<Ref<Camera>>> cameras;
  return *cameras;
}

}  // namespace

// Returns the earliest created match, or null if no active camera has the tag. References to
// destroyed cameras read as null and are skipped.
Camera* Camera::main() {
  for (const Ref<Camera>& r : Enabled()) {
    Camera* camera = r.Get();
    if (camera && camera->isActiveAndEnabled() && camera->gameObject()->CompareTag("MainCamera")) return camera;
  }
  return nullptr;
}

void Camera::OnEnable() {
  std::vector<Ref<Camera>>& list = Enabled();
  // Removing dead references first lets the search below dereference every entry; removing this
  // camera prevents a duplicate.
  std::erase_if(list, [this](const Ref<Camera>& r) { return !r || r.Get() == this; });
  // Inserts before the first camera created later: with indices 2 and 5 listed, 3 goes between
  // them. Enabling again therefore restores the old place.
  auto at = std::find_if(list.begin(), list.end(), [this](const Ref<Camera>& r) { return r->creationIndex() > creationIndex(); });
  list.insert(at, Ref<Camera>(this));
}

void Camera::OnDisable() {
  std::erase_if(Enabled(), [this](const Ref<Camera>& r) { return !r || r.Get() == this; });
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

float Camera::aspect() const {
  // A screen without area counts as square, which avoids a division by zero.
  if (Screen::height() <= 0 || Screen::width() <= 0) return 1;
  return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

// Uses unit scale on purpose: the scale of the object must not stretch the view.
Matrix4x4 Camera::cameraToWorldMatrix() const {
  return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one);
}

Matrix4x4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().inverse(); }

// fieldOfView is the full vertical angle in degrees. With 60 degrees, depth 10 and aspect 2 the
// half height is about 5.77 and the half width 11.55. Orthographic extents ignore depth.
Vector2 Camera::HalfExtentsAt(float depth) const {
  float halfHeight = orthographic ? orthographicSize : depth * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  return {halfHeight * aspect(), halfHeight};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
  Vector2 half = HalfExtentsAt(orthographic ? 1.0f : SafeDepth(view.z));
  // A zero size or angle has no extent to divide by, so the point maps to the centre.
  if (half.x == 0 || half.y == 0) return {0.5f, 0.5f, view.z};
  // With an orthographic size of 5, a view height of 2.5 gives 0.75. z stays the unclamped depth,
  // negative behind the camera.
  return {0.5f + 0.5f * view.x / half.x, 0.5f + 0.5f * view.y / half.y, view.z};
}

// Here z is the depth in front of the camera; at 0 a perspective camera returns its own position
// for any x and y.
Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  Vector2 half = HalfExtentsAt(viewport.z);
  Vector3 view{(viewport.x * 2 - 1) * half.x, (viewport.y * 2 - 1) * half.y, viewport.z};
  return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 viewport = WorldToViewportPoint(world);
  return {viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
  // Without a width or height the centre is used.
  Vector3 viewport{w > 0 ? screen.x / w : 0.5f, h > 0 ? screen.y / h : 0.5f, screen.z};
  return ViewportToWorldPoint(viewport);
}

// Ignores the z passed in: the ray starts on the near plane. Orthographic rays all run parallel to
// forward.
Ray Camera::ScreenPointToRay(Vector3 screen) const {
  Vector3 origin = ScreenToWorldPoint(screen.x, screen.y, nearClipPlane);
  if (orthographic) return Ray(origin, transform()->forward());
  // Through the eye and the pixel at depth 1, so a near plane of 0 still gives a direction.
  return Ray(origin, ScreenToWorldPoint(screen.x, screen.y, 1) - transform()->position());
}

}  // namespace engine
