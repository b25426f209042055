// The tweens feature code starts: moves, rotations, scales and rect tweens of objects, value
// tweens through a getter and setter, paths, shakes and punches. Each returns a playing Tween that
// the engine updates from the next tween update on. Tweens of a component take it as their target:
// they end silently when it is destroyed, and Tweens::Kill(component or its object) stops them.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/math/Color.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector.h"
#include "platform/tween/Tween.h"

namespace engine {

class Object;
class Transform;
class RectTransform;
class CanvasGroup;
class Graphic;
class Image;
class ScrollRect;
class SpriteRenderer;
class LineRenderer;
class Material;

// How a Euler rotation tween goes from its start to its end angles.
enum class RotateMode {
  FAST,             // the shortest way on each axis (350 to 10 turns +20)
  FAST_BEYOND_360,  // the whole signed difference (350 to 10 turns -340)
};

enum class PathType { CATMULL_ROM };

namespace tween {

// ---- generic values ----
Tween Float(std::function<float()> getter, std::function<void(float)> setter, float to, float seconds);
// The same, bound to a target object: a destroyed target ends the tween silently.
Tween To(Object* target, std::function<float()> getter, std::function<void(float)> setter, float to, float seconds);
Tween To(Object* target, std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to,
         float seconds);
Tween To(Object* target, std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
         float seconds);
Tween To(Object* target, std::function<engine::Color()> getter, std::function<void(engine::Color)> setter, engine::Color to,
         float seconds);

// ---- transforms ----
Tween Move(Transform* t, Vector3 to, float seconds);
Tween MoveX(Transform* t, float to, float seconds);
Tween LocalMove(Transform* t, Vector3 to, float seconds);
Tween LocalMoveX(Transform* t, float to, float seconds);
Tween LocalMoveY(Transform* t, float to, float seconds);
Tween LocalMoveZ(Transform* t, float to, float seconds);
// Euler angles in degrees, world or local.
Tween Rotate(Transform* t, Vector3 to, float seconds, RotateMode mode = RotateMode::FAST);
Tween LocalRotate(Transform* t, Vector3 to, float seconds, RotateMode mode = RotateMode::FAST);
// The shortest turn between two orientations.
Tween RotateQuaternion(Transform* t, Quaternion to, float seconds);
Tween Scale(Transform* t, float to, float seconds);
Tween Scale(Transform* t, Vector3 to, float seconds);

// ---- rect transforms ----
Tween AnchorPos(RectTransform* rt, Vector2 to, float seconds);
Tween AnchorPosX(RectTransform* rt, float to, float seconds);
Tween AnchorPosY(RectTransform* rt, float to, float seconds);
Tween SizeDelta(RectTransform* rt, Vector2 to, float seconds);

// ---- colour and value of widgets and renderers ----
// Fade tweens the alpha only; Color all four channels. Graphics cover images and texts.
Tween Fade(CanvasGroup* group, float to, float seconds);
Tween Fade(Graphic* graphic, float to, float seconds);
Tween Fade(SpriteRenderer* renderer, float to, float seconds);
Tween Color(Graphic* graphic, engine::Color to, float seconds);
Tween Color(SpriteRenderer* renderer, engine::Color to, float seconds);
// A line's start and end colours, together.
Tween Color(LineRenderer* line, engine::Color startTo, engine::Color endTo, float seconds);
// Materials are assets, not objects: the tween holds the material while it runs.
Tween Fade(std::shared_ptr<Material> material, float to, float seconds);
Tween Color(std::shared_ptr<Material> material, engine::Color to, float seconds);
Tween MaterialOffset(std::shared_ptr<Material> material, Vector2 to, float seconds);
Tween FillAmount(Image* image, float to, float seconds);
Tween VerticalNormalizedPos(ScrollRect* scroll, float to, float seconds);

// ---- paths, shakes, punches ----
// Moves the world position from where it is through every point, at an even speed along the
// curve; resolution is the number of samples per segment.
Tween Path(Transform* t, std::vector<Vector3> points, float seconds, PathType type = PathType::CATMULL_ROM,
           int resolution = 10);
// Random offsets about the position at start, drawn from engine::Random when the tween is made, so a
// seeded generator repeats a shake exactly. vibrato: oscillations per second; randomness: the spread
// of directions in degrees (0..180). The object ends where it started.
Tween ShakePosition(Transform* t, float seconds, Vector3 strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakeScale(Transform* t, float seconds, Vector3 strength, int vibrato = 10, float randomness = 90,
                 bool fadeOut = true);
// Swings the scale toward scale + punch and back, vibrato times a second, dying out; elasticity
// (0..1) is how far it swings past the start on the way back.
Tween PunchScale(Transform* t, Vector3 punch, float seconds, int vibrato = 10, float elasticity = 1);

}  // namespace tween
}  // namespace engine
