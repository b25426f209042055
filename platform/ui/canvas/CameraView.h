// How the UI meets cameras: a camera canvas is placed in front of its camera, and screen points
// are projected onto a box's plane. Without a camera (an overlay canvas) a screen point is the world
// point itself.
#pragma once

#include <optional>

#include "platform/core/math/Vector.h"

namespace engine {

class Camera;
class RectTransform;

// Puts a root canvas planeDistance in front of cam, facing it, scaled so that the canvas (its rect
// being the screen divided by scale) fills the camera's view.
void PlaceInFrontOf(const Camera& cam, RectTransform& canvas, float planeDistance, float scale, float screenHeight);

// Where the screen point's ray meets the plane through planePoint with the given normal; none when
// the ray runs parallel to it or the plane lies behind the camera.
std::optional<Vector3> ScreenPointOnPlane(const Camera* cam, Vector2 screenPoint, Vector3 planePoint, Vector3 planeNormal);

Vector2 WorldToScreen(const Camera* cam, Vector3 world);

}  // namespace engine
