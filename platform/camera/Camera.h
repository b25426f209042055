// A view of the world: where it stands (its transform), how it projects (perspective with a vertical
// field of view, or orthographic with a half-height) and the screen it fills (always the whole
// screen, so its aspect is the screen's width over height). Feature code projects world points to
// pixels and back, and casts rays from pixels into the world. Screen points have their origin at the
// bottom left; their z is the view depth along the camera's forward, not a distance.
#pragma once

#include "platform/camera/Ray.h"
#include "platform/core/math/Matrix4x4.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace engine {

class Camera : public Behaviour {
 public:
  bool orthographic = false;
  float orthographicSize = 5;  // half the view's height in world units
  float fieldOfView = 60;      // vertical, in degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;

  // The first active, enabled camera tagged "MainCamera", in creation order; null when there is none.
  static Camera* main();

  // Screen width over height (1 while the screen has no height).
  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  // World to camera space: the camera's pose without its scale, so camera space is x right, y up,
  // z forward in world units.
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;

  // (pixel x, pixel y, view depth). A point on the camera's own plane (depth 0) in perspective
  // projects as if it were a hair in front of it.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // The inverse: screen.z is the view depth of the point wanted.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ScreenToWorldPoint(float x, float y, float depth) const { return ScreenToWorldPoint({x, y, depth}); }
  // From the near plane through the pixel (screen.z is ignored): away from the eye in perspective,
  // along forward in orthographic projection.
  Ray ScreenPointToRay(Vector3 screen) const;

  // Viewport space: (0, 0) bottom left to (1, 1) top right, z the view depth.
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  // Half the view's width and height at the given depth.
  Vector2 HalfExtentsAt(float depth) const;
};

}  // namespace engine
