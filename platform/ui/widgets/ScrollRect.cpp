/*
 * Moves content by writing its anchoredPosition, and reports the result as a normalized position.
 * Drags place the content directly and LateUpdate glides or springs it once the drag ends; both
 * use CalculateOffset to learn how far it has left its limits. Bounds are compared in the view's
 * space. Notify closes each frame: it syncs the scrollbars, raises onValueChanged and stores
 * previous_, from which the next frame's drag velocity is measured.
 */
#include "platform/ui/widgets/ScrollRect.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/loop/Time.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/ui/canvas/RectTransformUtility.h"
#include "platform/ui/events/EventData.h"
#include "platform/ui/widgets/Scrollbar.h"

namespace engine {
namespace {

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Overscroll shrinks as it grows, so a pull past the end feels like a rubber band.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  const float sign = overStretching < 0 ? -1.0f : 1.0f;
  // The result approaches viewSize but does not reach it. With a view of 100, a pull of 100 gives
  // (1 - 1 / 1.55) * 100, about 35.5.
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// A critically damped spring toward target, reaching it in about smoothTime.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  // The floor keeps an elasticity of 0 from dividing by zero below.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * decay;
  return target + (change + temp) * decay;
}

bool IsLeft(const PointerEventData& e) { return e.button == PointerEventData::InputButton::LEFT; }

}  // namespace

// Falls back to this object's own box, and gives null when that is no RectTransform, so callers
// have to check before using the bounds.
RectTransform* ScrollRect::ViewRect() const {
  if (RectTransform* v = viewport.Get()) return v;
  Transform* t = transform();
  return t && t->isRectTransform() ? static_cast<RectTransform*>(t) : nullptr;
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  const Rect r = ViewRect()->rect();
  return {r.min(), r.max()};
}

ScrollRect::BoundsRead ScrollRect::ReadBounds() const {
  // The key holds the view's level only when the view is the content or above it; otherwise the
  // view's own branch is not in it, and the read is made afresh.
  if (boundsKey_.Take(content.Get(), ViewRect()) && boundsKey_.markLevel() >= 0) return bounds_;
  const Bounds v = ViewBounds();
  bounds_ = {v, ContentBounds(v)};
  return bounds_;
}

ScrollRect::Bounds ScrollRect::ContentBounds(const Bounds& v) const {
  const RectTransform* c = content.Get();
  const RectTransform* view = ViewRect();
  if (!c || !view) return {};
  // Starts inside out, so the first corner replaces both ends. All four corners are needed because
  // a rotated content can have its extremes at any of them.
  Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
  // Content inside the view (the usual case) is read in one walk up the tree, else in two.
  Matrix4x4 world, toView;
  Rect r;
  std::array<Vector3, 4> corners;
  if (c->ReadBranch(view, world, r, toView)) {
    corners = {world.MultiplyPoint3x4(Vector3(r.xMin(), r.yMin(), 0)), world.MultiplyPoint3x4(Vector3(r.xMin(), r.yMax(), 0)),
               world.MultiplyPoint3x4(Vector3(r.xMax(), r.yMax(), 0)), world.MultiplyPoint3x4(Vector3(r.xMax(), r.yMin(), 0))};
  } else {
    toView = view->worldToLocalMatrix();
    corners = RectTransformUtility::GetWorldCorners(c);
  }
  for (const Vector3& corner : corners) {
    const Vector2 p(toView.MultiplyPoint3x4(corner));
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  for (int axis = 0; axis < 2; ++axis) {
    // Content smaller than the view is grown to the view's size around its pivot. A view 200 high
    // with content 50 high and pivot y 1 has an excess of 150: min drops by 150 and max stays, so
    // the content rests at the top.
    const float excess = (At(v.max, axis) - At(v.min, axis)) - (At(b.max, axis) - At(b.min, axis));
    if (excess <= 0) continue;
    At(b.min, axis) -= excess * At(c->pivot, axis);
    At(b.max, axis) += excess * (1 - At(c->pivot, axis));
  }
  return b;
}

// Gives the shift that would bring the content, once moved by delta, back over the view; zero when
// it already covers it or the axis is off. With a view of 0 to 100 and content of 0 to 300, a
// delta of 20 leaves a gap at the left and returns -20.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::UNRESTRICTED || !content || !ViewRect()) return offset;
  const auto [v, c] = ReadBounds();
  const bool enabledAxis[] = {horizontal, vertical};
  for (int axis = 0; axis < 2; ++axis) {
    if (!enabledAxis[axis]) continue;
    const float min = At(c.min, axis) + At(delta, axis), max = At(c.max, axis) + At(delta, axis);
    // After the padding in ContentBounds the content is at least as large as the view, so,
    // rounding aside, only one of its ends can show a gap.
    if (axis == 0) {
      if (min > v.min.x) offset.x = v.min.x - min;
      else if (max < v.max.x) offset.x = v.max.x - max;
    } else {
      if (max < v.max.y) offset.y = v.max.y - max;
      else if (min > v.min.y) offset.y = v.min.y - min;
    }
  }
  return offset;
}

Vector2 ScrollRect::normalizedPosition() const {
  Vector2 out;
  if (!content || !ViewRect()) return out;
  const auto [v, c] = ReadBounds();
  for (int axis = 0; axis < 2; ++axis) {
    // The length of content that does not fit in the view. View 0 to 100 with content -50 to 250
    // hides 200, and the position is 50 / 200 = 0.25. With almost nothing hidden the division is
    // skipped and the answer is 0 or 1. Overscroll can give values outside [0, 1].
    const float hidden = (At(c.max, axis) - At(c.min, axis)) - (At(v.max, axis) - At(v.min, axis));
    At(out, axis) = hidden <= 1e-4f ? (At(v.min, axis) > At(c.min, axis) ? 1.0f : 0.0f)
                                    : (At(v.min, axis) - At(c.min, axis)) / hidden;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
  // The axes are applied in turn, each with its own Notify, so setting both can raise
  // onValueChanged twice.
  SetNormalizedAxis(0, value.x);
  SetNormalizedAxis(1, value.y);
}

void ScrollRect::SetNormalizedAxis(int axis, float value) {
  RectTransform* c = content.Get();
  if (!c || !ViewRect()) return;
  // NaN is caught first because std::clamp would let it through.
  value = std::isnan(value) ? 0 : std::clamp(value, 0.0f, 1.0f);
  const auto [v, b] = ReadBounds();
  const float hidden = (At(b.max, axis) - At(b.min, axis)) - (At(v.max, axis) - At(v.min, axis));
  // The inverse of normalizedPosition: 0.25 with 200 hidden puts the content's min 50 before the
  // view's. The content then moves by the difference from its present min.
  const float newMin = At(v.min, axis) - value * hidden;
  Vector2 position = c->anchoredPosition;
  At(position, axis) += newMin - At(b.min, axis);
  SetContentPosition(position);
  Notify();
}

void ScrollRect::SetContentPosition(Vector2 position) {
  RectTransform* c = content.Get();
  if (!c) return;
  // A disabled axis keeps its present coordinate, so callers may compute both axes freely.
  if (!horizontal) position.x = c->anchoredPosition.x;
  if (!vertical) position.y = c->anchoredPosition.y;
  c->anchoredPosition = position;
}

void ScrollRect::Notify() {
  RectTransform* c = content.Get();
  if (!c) return;
  // The first call gets through even if the content has not moved, which gives the scrollbars
  // their initial values.
  if (hasPrevious_ && c->anchoredPosition == previous_) return;
  previous_ = c->anchoredPosition;
  hasPrevious_ = true;
  const Vector2 n = normalizedPosition();
  // Set silently, so that a bar's listener does not scroll the content in answer to its own
  // update.
  if (Scrollbar* bar = horizontalScrollbar.Get()) bar->SetValueWithoutNotify(n.x);
  if (Scrollbar* bar = verticalScrollbar.Get()) bar->SetValueWithoutNotify(n.y);
  onValueChanged.Invoke(n);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (!IsLeft(eventData) || !isActiveAndEnabled() || !content) return;
  RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), eventData.position, eventData.pressEventCamera.Get(),
                                                           pointerStart_);
  contentStart_ = content->anchoredPosition;
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!dragging_ || !IsLeft(eventData) || !isActiveAndEnabled() || !content) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), eventData.position,
                                                                eventData.pressEventCamera.Get(), local))
    return;
  // Worked out from the start of the drag, not from the last event, so the limits and rubber band
  // applied on earlier events do not build up.
  Vector2 position = contentStart_ + (local - pointerStart_);
  const Vector2 offset = CalculateOffset(position - content->anchoredPosition);
  position += offset;
  if (movementType == MovementType::ELASTIC) {
    const Bounds v = ViewBounds();
    // Adding offset has put the content at its limit; this lets it back out by a reduced amount.
    // In a view 100 wide, a pull of 100 past the end leaves it about 35.5 past.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, v.max.x - v.min.x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, v.max.y - v.min.y);
  }
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (IsLeft(eventData)) dragging_ = false;
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c) return;
  const float dt = Time::unscaledDeltaTime();
  const Vector2 offset = CalculateOffset(Vector2::zero);
  if (!dragging_ && dt > 0 && (offset != Vector2::zero || velocity != Vector2::zero)) {
    Vector2 position = c->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType == MovementType::ELASTIC && At(offset, axis) != 0) {
        float speed = At(velocity, axis);
        // The target is the present position plus offset, which is the limit itself. The spring's
        // speed lives in velocity, so a glide that runs past the end flows into the pull back.
        At(position, axis) = SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), speed, elasticity, dt);
        At(velocity, axis) = std::fabs(speed) < 1 ? 0 : speed;
      } else if (inertia) {
        // Raising the rate to dt makes the decay independent of frame rate: two half-second steps
        // leave the same share as one full second. Speeds below 1 are cut to 0 so that the
        // movement ends.
        At(velocity, axis) *= std::pow(decelerationRate, dt);
        if (std::fabs(At(velocity, axis)) < 1) At(velocity, axis) = 0;
        At(position, axis) += At(velocity, axis) * dt;
      } else {
        At(velocity, axis) = 0;
      }
    }
    // Applied to the whole step before it is written, so a glide stops at the limit without
    // showing a gap.
    if (movementType == MovementType::CLAMPED) position += CalculateOffset(position - c->anchoredPosition);
    SetContentPosition(position);
  }
  if (dragging_ && inertia && dt > 0 && hasPrevious_) {
    // previous_ still holds the position from the last Notify, so this has to come before the call
    // below. The blend evens out jerky drags: a frame of 0.02 s counts for 0.2 of the new
    // velocity.
    const Vector2 frameVelocity = (c->anchoredPosition - previous_) / dt;
    velocity = Vector2::Lerp(velocity, frameVelocity, dt * 10);
  }
  Notify();
}

void ScrollRect::Fields(FieldVisitor& v) {
  v.Field("content", content);
  v.Field("viewport", viewport);
  v.Field("horizontal", horizontal);
  v.Field("vertical", vertical);
  v.Field("movementType", movementType);
  v.Field("inertia", inertia);
  v.Field("decelerationRate", decelerationRate);
  v.Field("elasticity", elasticity);
  v.Field("horizontalScrollbar", horizontalScrollbar);
  v.Field("verticalScrollbar", verticalScrollbar);
  v.Field("onValueChanged", onValueChanged);
}

}  // namespace engine
