/*
 * Fits a canvas to a camera's view and converts between screen points and world points. Nothing is
 * kept between calls, so a canvas follows a moving camera only when it is placed again. With no
 * camera, both conversions treat world x and y as pixels.
 */
#include "platform/ui/canvas/CameraView.h"

#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/core/objects/RectTransform.h"

namespace engine {

void PlaceInFrontOf(const Camera& cam, RectTransform& canvas, float planeDistance, float scale, float screenHeight) {
  const Transform* eye = cam.transform();
  // With an orthographic size of 5, a 1080-pixel screen and scale 2, s is 10 / 1080 * 2; the
  // canvas rect, 540 units high, then spans the view's 10 units.
  const float viewHeight = cam.orthographic ? 2 * cam.orthographicSize
                                            : 2 * planeDistance * std::tan(cam.fieldOfView * 0.5f * 3.14159265f / 180);
  // World units per screen pixel on the canvas plane, times the canvas's own scale.
  const float s = screenHeight > 0 ? viewHeight / screenHeight * scale : scale;
  canvas.SetRotation(eye->rotation());
  canvas.SetLocalScale(Vector3(s, s, s));
  canvas.SetPosition(eye->position() + eye->forward() * planeDistance);
}

std::optional<Vector3> ScreenPointOnPlane(const Camera* cam, Vector2 screenPoint, Vector3 planePoint,
                                          Vector3 planeNormal) {
  if (!cam) {
    // Straight along z onto the plane.
    if (std::fabs(planeNormal.z) < 1e-6f) return std::nullopt;
    // Solves the plane equation for z, which divides by the normal's z.
    const float z = planePoint.z - (planeNormal.x * (screenPoint.x - planePoint.x) +
                                    planeNormal.y * (screenPoint.y - planePoint.y)) / planeNormal.z;
    return Vector3(screenPoint.x, screenPoint.y, z);
  }
  const Ray ray = cam->ScreenPointToRay(Vector3(screenPoint));
  const float facing = Vector3::Dot(ray.direction, planeNormal);
  if (std::fabs(facing) < 1e-6f) return std::nullopt;
  const float t = Vector3::Dot(planePoint - ray.origin, planeNormal) / facing;
  // A negative t puts the hit behind the ray's origin.
  if (t < 0) return std::nullopt;
  return ray.origin + ray.direction * t;
}

Vector2 WorldToScreen(const Camera* cam, Vector3 world) {
  if (!cam) return {world.x, world.y};
  return Vector2(cam->WorldToScreenPoint(world));
}

}  // namespace engine
