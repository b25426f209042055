/*
 * Sizes and places a tree of UI boxes in two rounds, widths first and then heights, and rebuilds
 * text meshes once both are done. In each round LayoutAxis walks from the root down: a box's
 * fitters size it, its groups place its children, and then the children get the same treatment.
 * Size requests go the other way, as GetLayoutSizes asks a group, which asks its children through
 * the same function. The order of the rounds matters, because heights can be derived from widths
 * that the first round has just set.
 */
#include "platform/ui/canvas/Layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/objects/RectTransform.h"
#include "platform/ui/text/Text.h"

namespace engine {
namespace {

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

bool IsOn(const Behaviour* b) { return b && b->enabled(); }

RectTransform* AsRect(Transform* t) { return t && t->isRectTransform() ? static_cast<RectTransform*>(t) : nullptr; }

// Which of the kinds the layout reads a component type is, found once per type: the pass asks it of
// every box for each axis, every frame.
enum Kind : uint8_t { GROUP = 1, SIZE_FITTER = 2, ASPECT_FITTER = 4, ELEMENT = 8, TEXT = 16 };

// The answer depends on the dynamic type alone, so the dynamic_casts run once per type and later
// calls cost one map lookup. c must not be null, because typeid on a dereferenced null pointer
// throws.
uint8_t KindsOf(const Component* c) {
  static std::unordered_map<const std::type_info*, uint8_t> kinds;  // the layout runs on the main thread
  const std::type_info& type = typeid(*c);
  if (auto it = kinds.find(&type); it != kinds.end()) return it->second;
  const uint8_t k = (dynamic_cast<const LayoutGroup*>(c) ? GROUP : 0) |
                    (dynamic_cast<const ContentSizeFitter*>(c) ? SIZE_FITTER : 0) |
                    (dynamic_cast<const AspectRatioFitter*>(c) ? ASPECT_FITTER : 0) |
                    (dynamic_cast<const LayoutElement*>(c) ? ELEMENT : 0) | (dynamic_cast<const Text*>(c) ? TEXT : 0);
  kinds.emplace(&type, k);
  return k;
}

// The object's first component of a kind, as GetComponent would find it.
template <class T, uint8_t K>
T* First(const GameObject* go) {
  // K must be the bit KindsOf sets for T, as the static_cast makes no check of its own. The match
  // is returned even when disabled, so callers test it with IsOn.
  for (const auto& c : go->components())
    if (KindsOf(c.get()) & K) return static_cast<T*>(c.get());
  return nullptr;
}

bool IsText(const Component* c) { return c && (KindsOf(c) & TEXT); }

// Calls fn with each layout group of the object, in component order, without collecting them.
template <class Fn>
void ForEachGroup(const RectTransform* rect, Fn&& fn) {
  const auto& components = rect->gameObject()->components();
  // A true result from fn ends the walk: ActiveGroup stops at the first enabled group, while
  // LayoutAxis returns false to reach them all.
  for (size_t i = 0; i < components.size(); ++i)
    if ((KindsOf(components[i].get()) & GROUP) && fn(static_cast<LayoutGroup*>(components[i].get()))) return;
}

// The children a group lays out: active, with a box, not ignoring layout; in sibling order.
std::vector<RectTransform*> LayoutChildren(const RectTransform* rect) {
  std::vector<RectTransform*> out;
  for (int i = 0; i < rect->childCount(); ++i) {
    auto* child = AsRect(rect->GetChild(i));
    if (!child || !child->gameObject()->activeSelf()) continue;
    const auto* element = First<LayoutElement, ELEMENT>(child->gameObject());
    // A disabled LayoutElement has no say here, so its box is still laid out.
    if (IsOn(element) && element->ignoreLayout) continue;
    out.push_back(child);
  }
  return out;
}

float CurrentSize(const RectTransform* rect, int axis) { return At(rect->rect().size(), axis); }

// Puts child at pos from the parent's left (axis 0) or top (axis 1) edge; size < 0 keeps its size.
void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size, float scale) {
  // The size has to be read before the anchors change, since a box stretched between its anchors
  // gets a different size once they meet.
  if (size < 0) size = CurrentSize(child, axis);
  At(child->anchorMin, axis) = At(child->anchorMax, axis) = axis == 0 ? 0.0f : 1.0f;
  At(child->sizeDelta, axis) = size;
  const float pivot = At(child->pivot, axis);
  // Both anchors now lie on one edge, so sizeDelta is the full size and the position is that of
  // the pivot. y grows upward, hence the minus signs: a top offset of 10 with height 48, pivot 0.5
  // and scale 1 gives -10 - 24 = -34.
  At(child->anchoredPosition, axis) = axis == 0 ? pos + size * pivot * scale : -pos - size * (1 - pivot) * scale;
}

float ChildScale(const RectTransform* child, int axis, bool useScale) {
  if (!useScale) return 1;
  const Vector3 s = child->localScale();
  return axis == 0 ? s.x : s.y;
}

const LayoutGroup* ActiveGroup(const RectTransform* rect) {
  const LayoutGroup* found = nullptr;
  ForEachGroup(rect, [&found](LayoutGroup* g) {
    if (g->enabled()) found = g;
    return found != nullptr;
  });
  return found;
}

// The aspect fitter comes second, so on an axis where both fitters set a size, its result stands.
void ApplyFitters(RectTransform* rect, int axis) {
  const auto axisEnum = axis == 0 ? RectTransform::Axis::HORIZONTAL : RectTransform::Axis::VERTICAL;
  if (const auto* fitter = First<ContentSizeFitter, SIZE_FITTER>(rect->gameObject()); IsOn(fitter)) {
    const auto mode = axis == 0 ? fitter->horizontalFit : fitter->verticalFit;
    const Vector3 sizes = GetLayoutSizes(rect, axis);
    if (mode == ContentSizeFitter::FitMode::MIN_SIZE) rect->SetSizeWithCurrentAnchors(axisEnum, sizes.x);
    if (mode == ContentSizeFitter::FitMode::PREFERRED_SIZE) rect->SetSizeWithCurrentAnchors(axisEnum, sizes.y);
  }
  const auto* aspect = First<AspectRatioFitter, ASPECT_FITTER>(rect->gameObject());
  // A ratio of zero or less is skipped, which also protects the divisions by ratio below.
  if (!IsOn(aspect) || aspect->aspectRatio <= 0) return;
  using Mode = AspectRatioFitter::AspectMode;
  const float ratio = aspect->aspectRatio;
  // This reads the height as it stands before the vertical round. The opposite mode below waits
  // for axis 1, when the width has already been set.
  if (aspect->aspectMode == Mode::HEIGHT_CONTROLS_WIDTH && axis == 0)
    rect->SetSizeWithCurrentAnchors(axisEnum, CurrentSize(rect, 1) * ratio);
  if (aspect->aspectMode == Mode::WIDTH_CONTROLS_HEIGHT && axis == 1)
    rect->SetSizeWithCurrentAnchors(axisEnum, CurrentSize(rect, 0) / ratio);
  if (aspect->aspectMode == Mode::FIT_IN_PARENT || aspect->aspectMode == Mode::ENVELOPE_PARENT) {
    const auto* parent = AsRect(rect->parent());
    if (!parent) return;
    const Vector2 p = parent->rect().size();
    // A parent without height has no usable ratio, so the box is left as it is.
    if (p.y <= 0) return;
    // Fit: the side that is short for the ratio decides; envelope: the other one.
    const bool parentWider = p.x / p.y > ratio;
    const bool byHeight = aspect->aspectMode == Mode::FIT_IN_PARENT ? parentWider : !parentWider;
    // For a 400 by 400 parent and ratio 2, the parent is not wider than the ratio. Fit goes by
    // width and gives 400 by 200; envelope goes by height and gives 800 by 400.
    const Vector2 size = byHeight ? Vector2(p.y * ratio, p.y) : Vector2(p.x, p.x / ratio);
    rect->anchorMin = Vector2::zero;
    rect->anchorMax = Vector2::one;
    At(rect->anchoredPosition, axis) = 0;
    // With anchors on the parent's opposite edges, sizeDelta is the difference from the parent: a
    // height of 200 in a parent of 400 is stored as -200. Only this axis is written, so the other
    // dimension is settled in its own round.
    At(rect->sizeDelta, axis) = At(size, axis) - At(p, axis);
  }
}

// A box must have its final size before its groups divide it, so fitters run first. Children are
// visited after being placed, so a child's own fitter can replace the size its parent's group gave
// it. Boxes the groups skip for ignoreLayout are still visited for their own contents.
void LayoutAxis(RectTransform* rect, int axis) {
  if (!rect->gameObject()->activeInHierarchy()) return;
  ApplyFitters(rect, axis);
  ForEachGroup(rect, [axis](LayoutGroup* g) {
    if (g->enabled()) g->SetChildren(axis);
    return false;
  });
  for (int i = 0; i < rect->childCount(); ++i)
    if (auto* child = AsRect(rect->GetChild(i))) LayoutAxis(child, axis);
}

// Runs after both rounds, when the text boxes have their final sizes. The cast relies on IsText as
// the filter.
void UpdateTexts(RectTransform* rect) {
  for (Component* c : rect->gameObject()->CollectInChildren(&IsText, false)) static_cast<Text*>(c)->ForceMeshUpdate();
}

}  // namespace

// An enabled group takes precedence over a text, and LayoutElement then replaces single values,
// where zero counts as a real request and a negative one does not.
Vector3 GetLayoutSizes(const RectTransform* rect, int axis) {
  Vector3 sizes;  // min, preferred, flexible
  if (const LayoutGroup* group = ActiveGroup(rect)) {
    sizes = group->CalculateSizes(axis);
  } else if (const auto* text = First<Text, TEXT>(rect->gameObject()); IsOn(text)) {
    // A text asks for a preferred size only, so its minimum stays zero and a crowded group may
    // shrink it.
    sizes.y = axis == 0 ? text->preferredWidth() : text->preferredHeight();
  }
  if (const auto* e = First<LayoutElement, ELEMENT>(rect->gameObject()); IsOn(e) && !e->ignoreLayout) {
    const float min = axis == 0 ? e->minWidth : e->minHeight;
    const float preferred = axis == 0 ? e->preferredWidth : e->preferredHeight;
    const float flexible = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
    if (min >= 0) sizes.x = min;
    if (preferred >= 0) sizes.y = preferred;
    if (flexible >= 0) sizes.z = flexible;
  }
  // Keeps min <= preferred, which the clamp and the interpolation in SetChildren depend on. A
  // minimum of 80 over a text preferring 50 yields 80 for both.
  sizes.y = std::max(sizes.y, sizes.x);
  return sizes;
}

// Relies on TextAnchor listing three columns in each of three rows. MIDDLE_RIGHT is 5: 5 % 3 = 2
// gives 1 (right), and 5 / 3 = 1 gives 0.5 (middle).
float LayoutGroup::AlignmentOnAxis(int axis) const {
  const int a = static_cast<int>(childAlignment);
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Along the group's direction the children's requests add up; across it the largest counts.
// SetChildren builds its child sizes by the same rules, so change both together or the slots will
// no longer match the total.
Vector3 HorizontalOrVerticalLayoutGroup::CalculateSizes(int axis) const {
  const auto* rect = AsRect(transform());
  const bool alongAxis = (axis == 1) == vertical_;
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  Vector3 total;
  const std::vector<RectTransform*> children = LayoutChildren(rect);
  for (const RectTransform* child : children) {
    // A child whose size the group does not control asks for exactly what it has now, so it
    // neither shrinks nor grows.
    Vector3 s = control ? GetLayoutSizes(child, axis) : Vector3(CurrentSize(child, axis), CurrentSize(child, axis), 0);
    if (expand) s.z = std::max(s.z, 1.0f);
    const float scale = ChildScale(child, axis, useScale);
    if (alongAxis) {
      // The flexible part is a weight for sharing surplus, not a length, so it is not scaled.
      total = total + Vector3(s.x * scale, s.y * scale, s.z);
    } else {
      total = {std::max(total.x, s.x * scale), std::max(total.y, s.y * scale), std::max(total.z, s.z)};
    }
  }
  if (alongAxis && !children.empty()) {
    // The emptiness check above matters: size() is unsigned, and size() - 1 would wrap around for
    // no children.
    const float gaps = spacing * static_cast<float>(children.size() - 1);
    total.x += gaps;
    total.y += gaps;
  }
  return {total.x + pad, total.y + pad, total.z};
}

void HorizontalOrVerticalLayoutGroup::SetChildren(int axis) {
  auto* rect = AsRect(transform());
  if (!rect) return;
  const bool alongAxis = (axis == 1) == vertical_;
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  const float start = axis == 0 ? padding.left : padding.top;
  const float inner = CurrentSize(rect, axis) - (axis == 0 ? padding.horizontal() : padding.vertical());
  const float alignment = AlignmentOnAxis(axis);
  const std::vector<RectTransform*> children = LayoutChildren(rect);

  auto childSizes = [&](const RectTransform* child) {
    Vector3 s = control ? GetLayoutSizes(child, axis) : Vector3(CurrentSize(child, axis), CurrentSize(child, axis), 0);
    if (expand) s.z = std::max(s.z, 1.0f);
    return s;
  };

  if (!alongAxis) {
    for (RectTransform* child : children) {
      const Vector3 s = childSizes(child);
      const float scale = ChildScale(child, axis, useScale);
      // With 100 inside, a minimum of 20 and a preferred size of 60, an inflexible child gets 60
      // and a flexible one 100. The inner max keeps the upper bound from falling below the minimum
      // when the group is too small.
      const float size = control ? std::clamp(inner, s.x, s.z > 0 ? std::max(inner, s.x) : s.y) : CurrentSize(child, axis);
      const float pos = start + (inner - size * scale) * alignment;
      SetChildAlongAxis(child, axis, pos, control ? size : -1, scale);
    }
    return;
  }

  // Along the axis: shrink from preferred toward min when short of room, share surplus by flexibility.
  const Vector3 total = CalculateSizes(axis);
  const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  // Spacing stays inside both totals, so it cancels out in their difference and is already taken
  // off the room left for children.
  const float totalMin = total.x - pad, totalPreferred = total.y - pad, totalFlexible = total.z;
  float pos = start;
  // Alignment shifts the whole run only if no flexible child is there to absorb the surplus.
  if (totalFlexible == 0 && totalPreferred < inner) pos += (inner - totalPreferred) * alignment;
  // The fraction of the way from min to preferred that fits. Totals of 100 and 200 in 150 give
  // 0.5, so a child asking for 50 to 100 gets 75. Below the minimum it stays 0 and the children
  // overflow; equal totals give 1 and avoid a division by zero.
  const float minToPreferred =
      totalPreferred > totalMin ? std::clamp((inner - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f) : 1.0f;
  const float perFlexible = (inner > totalPreferred && totalFlexible > 0) ? (inner - totalPreferred) / totalFlexible : 0;
  for (RectTransform* child : children) {
    const Vector3 s = childSizes(child);
    const float scale = ChildScale(child, axis, useScale);
    const float slot = s.x + (s.y - s.x) * minToPreferred + s.z * perFlexible;
    if (control) {
      SetChildAlongAxis(child, axis, pos, slot, scale);
    } else {
      // An uncontrolled child keeps its size and is aligned in its slot: size 100 in a slot of
      // 150, centred, moves by 25.
      const float offset = (slot - CurrentSize(child, axis)) * alignment;
      SetChildAlongAxis(child, axis, pos + offset * scale, -1, scale);
    }
    pos += slot * scale + spacing;
  }
}

// The result is at least 1, so callers can divide by it. Under FLEXIBLE it depends on the current
// width, which is why the row count is only meaningful after the horizontal round.
int GridLayoutGroup::Columns(int childCount) const {
  const int count = std::max(1, constraintCount);
  if (constraint == Constraint::FIXED_COLUMN_COUNT) return count;
  // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
  if (constraint == Constraint::FIXED_ROW_COUNT) return std::max(1, (childCount + count - 1) / count);
  const auto* rect = AsRect(transform());
  const float width = rect ? CurrentSize(rect, 0) - padding.horizontal() : 0;
  const float step = cellSize.x + spacing.x;
  // n cells have only n - 1 gaps, so one spacing is added before dividing: width 320 with cells of
  // 100 and gaps of 10 gives 330 / 110 = 3. The small addend stops rounding error from losing a
  // column that fits exactly.
  return step > 0 ? std::max(1, static_cast<int>(std::floor((width + spacing.x + 1e-3f) / step))) : 1;
}

Vector3 GridLayoutGroup::CalculateSizes(int axis) const {
  const auto* rect = AsRect(transform());
  const int n = static_cast<int>(LayoutChildren(rect).size());
  auto span = [&](int cells, int a) {
    return cells <= 0 ? 0.0f : cells * At(cellSize, a) + (cells - 1) * At(spacing, a);
  };
  if (axis == 0) {
    const float pad = padding.horizontal();
    if (constraint == Constraint::FLEXIBLE) {
      // Prefers a roughly square grid: 5 children ask for 3 columns, while the minimum is a single
      // one.
      const int preferred = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
      return {pad + span(std::min(n, 1), 0), pad + span(preferred, 0), 0};
    }
    const float size = pad + span(std::min(n, Columns(n)), 0);
    return {size, size, 0};
  }
  const int columns = Columns(n);
  const int rows = constraint == Constraint::FIXED_ROW_COUNT ? std::max(1, constraintCount) : (n + columns - 1) / columns;
  const float size = padding.vertical() + span(n == 0 ? 0 : rows, 1);
  return {size, size, 0};
}

void GridLayoutGroup::SetChildren(int axis) {
  auto* rect = AsRect(transform());
  if (!rect) return;
  const std::vector<RectTransform*> children = LayoutChildren(rect);
  const int n = static_cast<int>(children.size());
  const int columns = Columns(n);
  const int rows = (n + columns - 1) / std::max(1, columns);
  const int cellsOnAxis = axis == 0 ? std::min(n, columns) : rows;
  const float used = cellsOnAxis * At(cellSize, axis) + std::max(0, cellsOnAxis - 1) * At(spacing, axis);
  const float inner = CurrentSize(rect, axis) - (axis == 0 ? padding.horizontal() : padding.vertical());
  const float start = (axis == 0 ? padding.left : padding.top) + (inner - used) * AlignmentOnAxis(axis);
  for (int i = 0; i < n; ++i) {
    // Row-major order: with two columns, child 2 lands in column 0 of row 1.
    const int index = axis == 0 ? i % columns : i / columns;
    SetChildAlongAxis(children[i], axis, start + index * (At(cellSize, axis) + At(spacing, axis)), At(cellSize, axis), 1);
  }
}

// Does nothing for a null rect. The texts come last because their meshes are built for the
// finished boxes.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
  if (!rect) return;
  LayoutAxis(rect, 0);
  LayoutAxis(rect, 1);
  UpdateTexts(rect);
}

void LayoutElement::Fields(FieldVisitor& v) {
  v.Field("ignoreLayout", ignoreLayout);
  v.Field("minWidth", minWidth);
  v.Field("minHeight", minHeight);
  v.Field("preferredWidth", preferredWidth);
  v.Field("preferredHeight", preferredHeight);
  v.Field("flexibleWidth", flexibleWidth);
  v.Field("flexibleHeight", flexibleHeight);
}

void RectOffset::Fields(FieldVisitor& v) {
  v.Field("left", left);
  v.Field("right", right);
  v.Field("top", top);
  v.Field("bottom", bottom);
}

void LayoutGroup::Fields(FieldVisitor& v) {
  v.Field("padding", padding);
  v.Field("childAlignment", childAlignment);
}

// This override hides the base version, so without the explicit call padding and childAlignment
// would not be visited. vertical_ is left out because the concrete class's constructor fixes it.
void HorizontalOrVerticalLayoutGroup::Fields(FieldVisitor& v) {
  LayoutGroup::Fields(v);
  v.Field("spacing", spacing);
  v.Field("childControlWidth", childControlWidth);
  v.Field("childControlHeight", childControlHeight);
  v.Field("childScaleWidth", childScaleWidth);
  v.Field("childScaleHeight", childScaleHeight);
  v.Field("childForceExpandWidth", childForceExpandWidth);
  v.Field("childForceExpandHeight", childForceExpandHeight);
}

void GridLayoutGroup::Fields(FieldVisitor& v) {
  LayoutGroup::Fields(v);
  v.Field("cellSize", cellSize);
  v.Field("spacing", spacing);
  v.Field("constraint", constraint);
  v.Field("constraintCount", constraintCount);
}

void ContentSizeFitter::Fields(FieldVisitor& v) {
  v.Field("horizontalFit", horizontalFit);
  v.Field("verticalFit", verticalFit);
}

void AspectRatioFitter::Fields(FieldVisitor& v) {
  v.Field("aspectMode", aspectMode);
  v.Field("aspectRatio", aspectRatio);
}

}  // namespace engine
