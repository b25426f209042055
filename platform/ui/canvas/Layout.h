// Layout components and the pass that drives them. Each frame (phase LAYOUT) and on
// ForceRebuildLayoutImmediate, a tree is laid out in two rounds, widths then heights: each round
// first reads the sizes each box asks for (bottom-up: text metrics, layout elements and groups),
// then sets them top-down (fitters size their own box, groups place their active children in
// sibling order). Sizes and paddings are in the box's own units, which are canvas units.
#pragma once

#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/templates/Fields.h"

namespace engine {

class RectTransform;

// What a box asks of its layout group; a negative value leaves that size to the box's other parts.
class LayoutElement : public Behaviour, public Serializable {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
  void Fields(FieldVisitor& v) override;
};

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
  void Fields(FieldVisitor& v);
};

enum class TextAnchor {
  UPPER_LEFT = 0, UPPER_CENTER, UPPER_RIGHT, MIDDLE_LEFT, MIDDLE_CENTER, MIDDLE_RIGHT,
  LOWER_LEFT, LOWER_CENTER, LOWER_RIGHT,
};

class LayoutGroup : public Behaviour, public Serializable {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UPPER_LEFT;

  // The size the group asks for along axis (0 width, 1 height): min, preferred, flexible.
  virtual Vector3 CalculateSizes(int axis) const = 0;
  // Places the children along axis inside the group's current rect.
  virtual void SetChildren(int axis) = 0;
  void Fields(FieldVisitor& v) override;

 protected:
  float AlignmentOnAxis(int axis) const;
};

// Children in a row (horizontal) or column (vertical), with spacing between them.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = true, childControlHeight = true;
  bool childScaleWidth = false, childScaleHeight = false;
  bool childForceExpandWidth = true, childForceExpandHeight = true;

  Vector3 CalculateSizes(int axis) const override;
  void SetChildren(int axis) override;
  void Fields(FieldVisitor& v) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Equal cells filled row by row from the upper left.
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Constraint { FLEXIBLE = 0, FIXED_COLUMN_COUNT = 1, FIXED_ROW_COUNT = 2 };

  Vector2 cellSize{100, 100};
  Vector2 spacing;
  Constraint constraint = Constraint::FLEXIBLE;
  int constraintCount = 2;

  Vector3 CalculateSizes(int axis) const override;
  void SetChildren(int axis) override;
  void Fields(FieldVisitor& v) override;

 private:
  int Columns(int childCount) const;
};

// Sizes its own box to what the box asks for.
class ContentSizeFitter : public Behaviour, public Serializable {
 public:
  enum class FitMode { UNCONSTRAINED = 0, MIN_SIZE = 1, PREFERRED_SIZE = 2 };
  FitMode horizontalFit = FitMode::UNCONSTRAINED;
  FitMode verticalFit = FitMode::UNCONSTRAINED;
  void Fields(FieldVisitor& v) override;
};

// Keeps its box at aspectRatio (width ÷ height).
class AspectRatioFitter : public Behaviour, public Serializable {
 public:
  enum class AspectMode { NONE = 0, WIDTH_CONTROLS_HEIGHT, HEIGHT_CONTROLS_WIDTH, FIT_IN_PARENT, ENVELOPE_PARENT };
  AspectMode aspectMode = AspectMode::NONE;
  float aspectRatio = 1;
  void Fields(FieldVisitor& v) override;
};

class LayoutRebuilder {
 public:
  // Lays out rect's subtree now (rect itself included).
  static void ForceRebuildLayoutImmediate(RectTransform* rect);
};

// The size a box asks for along axis: min, preferred, flexible (x, y, z). Reads text metrics,
// layout groups and layout elements; boxes without any ask for nothing.
Vector3 GetLayoutSizes(const RectTransform* rect, int axis);

}  // namespace engine
