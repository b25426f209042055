/*
 * Builds tweens that drive transforms, rects, graphics, renderers and materials, either through
 * small getter and setter closures or through dedicated cores. A factory fills a core with the end
 * value and access to the property, hands it to detail::Launch and binds the animated object as
 * target. The cores defined here then work in two steps: Prepare reads the starting state, and
 * Render turns the eased fraction into a value and writes it. Closures and cores hold raw object
 * pointers, so they rely on the target binding to end the tween when the object is destroyed.
 * Material tweens own their material through a shared pointer instead. A null object yields an
 * already killed tween.
 */
#include "platform/tween/TweenTargets.h"

#include <algorithm>
#include <cmath>

#include "platform/core/math/Mathf.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Transform.h"
#include "platform/core/values/Random.h"
#include "platform/device/render/Material.h"
#include "platform/device/render/Renderer.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/widgets/ScrollRect.h"
#include "platform/tween/TweenCore.h"

namespace engine::tween {

namespace {

using detail::TweenCore;
using detail::ValueTween;

// Shared by the value tweens that need no core of their own. Only the end is stored here; the
// start has to come through the getter.
template <class T>
Tween Value(Object* target, std::function<T()> getter, std::function<void(T)> setter, T to, float seconds) {
  auto core = std::make_shared<ValueTween<T>>();
  core->getter = std::move(getter);
  core->setter = std::move(setter);
  core->endInput = to;
  Tween t = detail::Launch(core, seconds);
  // With a null target nothing ends the tween when the things its closures use go away, so such
  // closures must own them or be outlived by them.
  if (target) t.SetTarget(target);
  return t;
}

// An empty tween for a null target: it does nothing and reads as not active.
Tween Nothing() {
  Tween t = Float([] { return 0.0f; }, [](float) {}, 0, 0);
  t.Kill();
  return t;
}

// The signed way from `from` to `to` on each axis, shortest or whole.
class RotateTween : public ValueTween<Vector3> {
 public:
  RotateMode mode = RotateMode::FAST;

 protected:
  // Each axis is turned on its own, so a change on several axes at once need not be the shortest
  // rotation overall; RotateQuaternion blends the orientation as a whole.
  Vector3 ChangeBetween(Vector3 from, Vector3 to) const override {
    Vector3 d = to - from;
    if (mode == RotateMode::FAST_BEYOND_360) return d;
    return {Shortest(d.x), Shortest(d.y), Shortest(d.z)};
  }

 private:
  // Brings a difference in degrees into (-180, 180]. fmod keeps the sign, so -340 stays -340 and
  // the last step makes it +20, while 340 becomes -20. An exact half turn comes out as +180
  // whichever sign it had.
  static float Shortest(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
  }
};

// Weights the two orientations by sines of their share of the angle between them, which keeps the
// turning speed even over t. Both must have unit length, because the dot product is used as the
// cosine of that angle.
Quaternion Slerp(Quaternion a, Quaternion b, float t) {
  float dot = Quaternion::Dot(a, b);
  // A quaternion and its negation are the same orientation. Flipping one when the dot product is
  // negative picks the shorter of the two ways round.
  if (dot < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  float wa, wb;
  // Nearly equal orientations have a sine close to zero, and dividing by it would blow up the
  // weights. A straight blend is indistinguishable at so small an angle.
  if (dot > 0.9995f) {
    wa = 1 - t;
    wb = t;
  } else {
    float theta = std::acos(std::min(dot, 1.0f));
    float s = std::sin(theta);
    wa = std::sin((1 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  // The straight blend falls slightly short of unit length, so the result is normalised for both
  // branches.
  return Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb).normalized();
}

class QuaternionTween : public TweenCore {
 public:
  std::function<Quaternion()> getter;
  std::function<void(Quaternion)> setter;
  // The end is set by the factory, already normalised for Slerp; the start is filled in by
  // Prepare.
  Quaternion start, end;

 protected:
  void Prepare() override { start = getter(); }
  void Render(int loop, int64_t inLoop, bool) override { setter(Slerp(start, end, EasedFraction(loop, inLoop))); }
};

// Offsets from the value at start, laid evenly over the tween's time and joined by straight lines.
class OffsetTween : public TweenCore {
 public:
  std::function<Vector3()> getter;
  std::function<void(Vector3)> setter;
  // Needs at least two entries, because Render subtracts 2 from the unsigned size. ShakeOffsets
  // makes three or more and PunchScale nine or more.
  std::vector<Vector3> offsets;  // first and last are zero
  Vector3 origin;

 protected:
  void Prepare() override { origin = getter(); }
  // Spreads the fraction over the gaps between offsets. With four offsets and a fraction of 0.5, f
  // is 1.5, so the value lies halfway between offsets 1 and 2.
  void Render(int loop, int64_t inLoop, bool) override {
    float f = EasedFraction(loop, inLoop) * static_cast<float>(offsets.size() - 1);
    // At fraction 1 the index would point at the last offset, which has no successor. Holding it
    // to the last gap gives u = 1 there instead. The max keeps a negative f from being cast to an
    // unsigned index.
    size_t i = std::min(static_cast<size_t>(std::max(f, 0.0f)), offsets.size() - 2);
    float u = f - static_cast<float>(i);
    setter(origin + offsets[i] + (offsets[i + 1] - offsets[i]) * u);
  }
};

// The world position along a sampled Catmull-Rom curve through the start and the points.
class PathTween : public TweenCore {
 public:
  Transform* transform = nullptr;
  std::vector<Vector3> points;
  int resolution = 10;

 protected:
  // Samples the whole curve once, from the position held now, and builds a table of distances
  // along it. Three points at resolution 10 make three segments and 31 samples.
  void Prepare() override {
    std::vector<Vector3> p{transform->position()};
    p.insert(p.end(), points.begin(), points.end());
    samples_.assign(1, p[0]);
    for (size_t i = 0; i + 1 < p.size(); ++i) {
      // The curve needs a neighbour on both sides of a segment. At either end of the path the end
      // point itself stands in for the missing one.
      Vector3 p0 = p[i == 0 ? 0 : i - 1], p1 = p[i], p2 = p[i + 1], p3 = p[std::min(i + 2, p.size() - 1)];
      // Starts at 1 because the sample for 0 is already there as the end of the previous segment.
      for (int k = 1; k <= resolution; ++k) {
        float t = static_cast<float>(k) / static_cast<float>(resolution);
        // The end of a segment is stored as the given point itself, so rounding in the polynomial
        // can't move the path off it.
        samples_.push_back(k == resolution ? p2 : CatmullRom(p0, p1, p2, p3, t));
      }
    }
    // Entry i is the distance walked from the start to sample i, so both lists have the same size
    // and the lengths never decrease, as the binary search in Render requires.
    lengths_.assign(1, 0.0f);
    for (size_t i = 1; i < samples_.size(); ++i)
      lengths_.push_back(lengths_.back() + Vector3::Distance(samples_[i - 1], samples_[i]));
  }
  // Looks the position up by distance rather than by curve parameter, which keeps the speed even
  // although samples are unevenly spaced. With lengths 0, 3, 7 and fraction 0.5, want is 3.5, i is
  // 2 and u is 0.5 / 4 = 0.125.
  void Render(int loop, int64_t inLoop, bool) override {
    float want = EasedFraction(loop, inLoop) * lengths_.back();
    // When the start and all points coincide there is no distance to divide up, so the transform
    // is put on the last sample.
    if (samples_.size() < 2 || lengths_.back() <= 0) return transform->SetPosition(samples_.back());
    auto it = std::lower_bound(lengths_.begin(), lengths_.end(), want);
    // A distance of 0 finds entry 0, which has no sample before it, and one past the total finds
    // the end of the list. The clamp maps both to a real piece.
    size_t i = std::clamp<size_t>(static_cast<size_t>(it - lengths_.begin()), 1, samples_.size() - 1);
    float span = lengths_[i] - lengths_[i - 1];
    float u = span > 0 ? (want - lengths_[i - 1]) / span : 1.0f;
    transform->SetPosition(samples_[i - 1] + (samples_[i] - samples_[i - 1]) * std::clamp(u, 0.0f, 1.0f));
  }

 private:
  // Passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only bend it. The slope at p1 is half of
  // p2 - p0, so neighbouring segments join without a kink.
  static Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f;
  }
  std::vector<Vector3> samples_;
  std::vector<float> lengths_;
};

// Both colours of a line, moved by one fraction.
class LineColorTween : public TweenCore {
 public:
  LineRenderer* line = nullptr;
  // The To colours come from the factory, the From colours from the line in Prepare.
  engine::Color startFrom, endFrom, startTo, endTo;

 protected:
  void Prepare() override {
    startFrom = line->startColor;
    endFrom = line->endColor;
  }
  void Render(int loop, int64_t inLoop, bool) override {
    float f = EasedFraction(loop, inLoop);
    line->startColor = startFrom + (startTo - startFrom) * f;
    line->endColor = endFrom + (endTo - endFrom) * f;
  }
};

// Turns a rate per second into a number of gaps: 10 a second over 0.3 s gives 3. Negative input
// counts as zero, and the minimum of 2 leaves at least one offset between the two zero ends.
int Segments(float seconds, int vibrato) {
  return std::max(2, static_cast<int>(std::lround(std::max(vibrato, 0) * std::max(seconds, 0.0f))));
}

// Makes n + 1 offsets, the first and last zero. Random is drawn once for the first direction and
// twice for each inner offset, whatever the strength or fade, so changing the number or order of
// draws changes what a seed produces.
std::vector<Vector3> ShakeOffsets(float seconds, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  int n = Segments(seconds, vibrato);
  randomness = std::clamp(randomness, 0.0f, 180.0f);
  std::vector<Vector3> out{Vector3::zero};
  float angle = Random::Range(0.0f, 360.0f);
  for (int i = 1; i < n; ++i) {
    // Fading falls in even steps: with n = 3 the inner offsets are scaled by 2/3 and 1/3.
    float amp = fadeOut ? 1 - static_cast<float>(i) / static_cast<float>(n) : 1.0f;
    float a = angle * Mathf::Deg2Rad;
    out.push_back(Vector3(std::cos(a) * strength.x, std::sin(a) * strength.y, Random::Range(-1.0f, 1.0f) * strength.z) *
                  amp);
    // Randomness 0 flips the direction exactly; 90 puts the next one anywhere from 90 to 270
    // degrees on.
    angle += 180 + Random::Range(-randomness, randomness);  // swing back across the origin
  }
  out.push_back(Vector3::zero);
  return out;
}

Tween Offsets(Transform* t, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
              std::vector<Vector3> offsets, float seconds) {
  auto core = std::make_shared<OffsetTween>();
  core->getter = std::move(getter);
  core->setter = std::move(setter);
  core->offsets = std::move(offsets);
  // The offsets already carry the rhythm, evenly spaced in time. An ease that is not linear would
  // bunch the swings together.
  core->ease = Ease::LINEAR;
  return detail::Launch(core, seconds).SetTarget(t);
}

}  // namespace

Tween Float(std::function<float()> getter, std::function<void(float)> setter, float to, float seconds) {
  return Value<float>(nullptr, std::move(getter), std::move(setter), to, seconds);
}
Tween To(Object* target, std::function<float()> g, std::function<void(float)> s, float to, float seconds) {
  return Value<float>(target, std::move(g), std::move(s), to, seconds);
}
Tween To(Object* target, std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 to, float seconds) {
  return Value<Vector2>(target, std::move(g), std::move(s), to, seconds);
}
Tween To(Object* target, std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 to, float seconds) {
  return Value<Vector3>(target, std::move(g), std::move(s), to, seconds);
}
Tween To(Object* target, std::function<engine::Color()> g, std::function<void(engine::Color)> s, engine::Color to, float seconds) {
  return Value<engine::Color>(target, std::move(g), std::move(s), to, seconds);
}

Tween Move(Transform* t, Vector3 to, float seconds) {
  if (!t) return Nothing();
  return To(t, [t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, to, seconds);
}
Tween MoveX(Transform* t, float to, float seconds) {
  if (!t) return Nothing();
  // Reads the position afresh at each write, so y and z keep whatever other code or tweens have
  // given them.
  return To(t, [t] { return t->position().x; }, [t](float x) { Vector3 p = t->position(); p.x = x; t->SetPosition(p); },
            to, seconds);
}
Tween LocalMove(Transform* t, Vector3 to, float seconds) {
  if (!t) return Nothing();
  return To(t, [t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, to, seconds);
}

namespace {
// Axis 0 is x, 1 is y and anything else z. The other two components are read back on each write,
// so tweens on different axes can run side by side.
Tween LocalMoveAxis(Transform* t, int axis, float to, float seconds) {
  if (!t) return Nothing();
  auto get = [t, axis] {
    Vector3 p = t->localPosition();
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
  };
  auto set = [t, axis](float v) {
    Vector3 p = t->localPosition();
    (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
    t->SetLocalPosition(p);
  };
  return To(t, get, set, to, seconds);
}

// Needs its own core instead of To because the change between the angles depends on the mode.
Tween Euler(Transform* t, bool local, Vector3 to, float seconds, RotateMode mode) {
  if (!t) return Nothing();
  auto core = std::make_shared<RotateTween>();
  core->mode = mode;
  if (local) {
    core->getter = [t] { return t->localEulerAngles(); };
    core->setter = [t](Vector3 v) { t->SetLocalEulerAngles(v); };
  } else {
    core->getter = [t] { return t->eulerAngles(); };
    core->setter = [t](Vector3 v) { t->SetEulerAngles(v); };
  }
  core->endInput = to;
  return detail::Launch(core, seconds).SetTarget(t);
}
}  // namespace

Tween LocalMoveX(Transform* t, float to, float seconds) { return LocalMoveAxis(t, 0, to, seconds); }
Tween LocalMoveY(Transform* t, float to, float seconds) { return LocalMoveAxis(t, 1, to, seconds); }
Tween LocalMoveZ(Transform* t, float to, float seconds) { return LocalMoveAxis(t, 2, to, seconds); }

Tween Rotate(Transform* t, Vector3 to, float seconds, RotateMode mode) { return Euler(t, false, to, seconds, mode); }
Tween LocalRotate(Transform* t, Vector3 to, float seconds, RotateMode mode) {
  return Euler(t, true, to, seconds, mode);
}
Tween RotateQuaternion(Transform* t, Quaternion to, float seconds) {
  if (!t) return Nothing();
  auto core = std::make_shared<QuaternionTween>();
  core->getter = [t] { return t->rotation(); };
  core->setter = [t](Quaternion q) { t->SetRotation(q); };
  // Slerp takes the dot product for a cosine, which only holds for unit length.
  core->end = to.normalized();
  return detail::Launch(core, seconds).SetTarget(t);
}
Tween Scale(Transform* t, float to, float seconds) { return Scale(t, Vector3(to, to, to), seconds); }
Tween Scale(Transform* t, Vector3 to, float seconds) {
  if (!t) return Nothing();
  return To(t, [t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, to, seconds);
}

Tween AnchorPos(RectTransform* rt, Vector2 to, float seconds) {
  if (!rt) return Nothing();
  return To(rt, [rt] { return rt->anchoredPosition; }, [rt](Vector2 v) { rt->anchoredPosition = v; }, to, seconds);
}
// Writes one component only, so it can run together with a tween of the other.
Tween AnchorPosX(RectTransform* rt, float to, float seconds) {
  if (!rt) return Nothing();
  return To(rt, [rt] { return rt->anchoredPosition.x; }, [rt](float x) { rt->anchoredPosition.x = x; }, to, seconds);
}
Tween AnchorPosY(RectTransform* rt, float to, float seconds) {
  if (!rt) return Nothing();
  return To(rt, [rt] { return rt->anchoredPosition.y; }, [rt](float y) { rt->anchoredPosition.y = y; }, to, seconds);
}
Tween SizeDelta(RectTransform* rt, Vector2 to, float seconds) {
  if (!rt) return Nothing();
  return To(rt, [rt] { return rt->sizeDelta; }, [rt](Vector2 v) { rt->sizeDelta = v; }, to, seconds);
}

Tween Fade(CanvasGroup* group, float to, float seconds) {
  if (!group) return Nothing();
  return To(group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, to, seconds);
}
// Leaves red, green and blue alone. A Color tween on the same graphic also writes the alpha, so
// the two compete for it.
Tween Fade(Graphic* graphic, float to, float seconds) {
  if (!graphic) return Nothing();
  return To(graphic, [graphic] { return graphic->color.a; }, [graphic](float a) { graphic->color.a = a; }, to, seconds);
}
Tween Fade(SpriteRenderer* renderer, float to, float seconds) {
  if (!renderer) return Nothing();
  return To(renderer, [renderer] { return renderer->color.a; }, [renderer](float a) { renderer->color.a = a; }, to,
            seconds);
}
Tween Color(Graphic* graphic, engine::Color to, float seconds) {
  if (!graphic) return Nothing();
  return To(graphic, [graphic] { return graphic->color; }, [graphic](engine::Color c) { graphic->color = c; }, to,
            seconds);
}
Tween Color(SpriteRenderer* renderer, engine::Color to, float seconds) {
  if (!renderer) return Nothing();
  return To(renderer, [renderer] { return renderer->color; }, [renderer](engine::Color c) { renderer->color = c; }, to,
            seconds);
}
// One core drives both ends, so they share a single ease, handle and completion.
Tween Color(LineRenderer* line, engine::Color startTo, engine::Color endTo, float seconds) {
  if (!line) return Nothing();
  auto core = std::make_shared<LineColorTween>();
  core->line = line;
  core->startTo = startTo;
  core->endTo = endTo;
  return detail::Launch(core, seconds).SetTarget(line);
}
Tween Fade(std::shared_ptr<Material> material, float to, float seconds) {
  if (!material) return Nothing();
  return Value<float>(nullptr, [material] { return material->color().a; },
                      [material](float a) {
                        // The colour is only set as a whole, so it is read back first to keep the
                        // other three channels.
                        engine::Color c = material->color();
                        c.a = a;
                        material->SetColor(c);
                      },
                      to, seconds);
}
Tween Color(std::shared_ptr<Material> material, engine::Color to, float seconds) {
  if (!material) return Nothing();
  return Value<engine::Color>(nullptr, [material] { return material->color(); },
                              [material](engine::Color c) { material->SetColor(c); }, to, seconds);
}
Tween MaterialOffset(std::shared_ptr<Material> material, Vector2 to, float seconds) {
  if (!material) return Nothing();
  return Value<Vector2>(nullptr, [material] { return material->mainTextureOffset(); },
                        [material](Vector2 v) { material->SetMainTextureOffset(v); }, to, seconds);
}
Tween FillAmount(Image* image, float to, float seconds) {
  if (!image) return Nothing();
  return To(image, [image] { return image->fillAmount(); }, [image](float f) { image->SetFillAmount(f); }, to, seconds);
}
Tween VerticalNormalizedPos(ScrollRect* scroll, float to, float seconds) {
  if (!scroll) return Nothing();
  return To(scroll, [scroll] { return scroll->verticalNormalizedPosition(); },
            [scroll](float v) { scroll->SetVerticalNormalizedPosition(v); }, to, seconds);
}

Tween Path(Transform* t, std::vector<Vector3> points, float seconds, PathType, int resolution) {
  if (!t || points.empty()) return Nothing();
  auto core = std::make_shared<PathTween>();
  core->transform = t;
  core->points = std::move(points);
  // Prepare divides by the resolution and would add no samples at 0. At 1 the path is straight
  // lines between the points; the upper limit bounds the size of the sample table.
  core->resolution = std::clamp(resolution, 1, 1000);
  return detail::Launch(core, seconds).SetTarget(t);
}

// Works in local space, with strength as the largest offset on each axis. The offsets are drawn
// during this call, before the tween is launched.
Tween ShakePosition(Transform* t, float seconds, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  if (!t) return Nothing();
  return Offsets(t, [t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); },
                 ShakeOffsets(seconds, strength, vibrato, randomness, fadeOut), seconds);
}
Tween ShakeScale(Transform* t, float seconds, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  if (!t) return Nothing();
  return Offsets(t, [t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); },
                 ShakeOffsets(seconds, strength, vibrato, randomness, fadeOut), seconds);
}
Tween PunchScale(Transform* t, Vector3 punch, float seconds, int vibrato, float elasticity) {
  if (!t) return Nothing();
  // A swing is half a sine wave, so swings alternate between out and back. At least one is kept:
  // vibrato 0 gives a single swing outward.
  int swings = std::max(1, static_cast<int>(std::lround(std::max(vibrato, 0) * std::max(seconds, 0.0f))));
  elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  // Eight samples per swing: a smooth decaying sine, its backward half scaled by elasticity.
  int n = swings * 8;
  std::vector<Vector3> offsets;
  for (int i = 0; i <= n; ++i) {
    float f = static_cast<float>(i) / static_cast<float>(n);
    float s = std::sin(Mathf::PI * static_cast<float>(swings) * f);
    // Negative values are the swings past the start. Elasticity 0 flattens them, so the scale
    // rests at its start for that time.
    if (s < 0) s *= elasticity;
    // The factor 1 - f makes the swings die out, so the full punch is not reached: a single swing
    // stands at half of it midway.
    offsets.push_back(i == n ? Vector3::zero : punch * ((1 - f) * s));
  }
  return Offsets(t, [t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, std::move(offsets),
                 seconds);
}

}  // namespace engine::tween
