// A scroll view's reads of its content's bounds, kept between reads while nothing along the content's
// branch changed: every read, kept or not, gives the bits a fresh computation from the public reads
// gives (the matrices and rects of the branch), whatever field was written and however.
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/canvas/RectTransformUtility.h"
#include "platform/ui/testing/UiTestSupport.h"
#include "platform/ui/widgets/ScrollRect.h"

namespace engine::testing {
namespace {

struct Bounds {
  Vector2 min, max;
};

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// The content's corners taken to the world and then into the view's space, padded to the view's size
// when smaller: each matrix and rect made by its own walk up the tree.
Bounds FreshContentBounds(const RectTransform* c, const RectTransform* view, const Bounds& v) {
  Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
  const Matrix4x4 toView = view->worldToLocalMatrix();
  for (const Vector3& corner : RectTransformUtility::GetWorldCorners(c)) {
    const Vector2 p(toView.MultiplyPoint3x4(corner));
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  for (int axis = 0; axis < 2; ++axis) {
    const float excess = (At(v.max, axis) - At(v.min, axis)) - (At(b.max, axis) - At(b.min, axis));
    if (excess <= 0) continue;
    At(b.min, axis) -= excess * At(c->pivot, axis);
    At(b.max, axis) += excess * (1 - At(c->pivot, axis));
  }
  return b;
}

Bounds FreshViewBounds(const RectTransform* view) {
  const Rect r = view->rect();
  return {r.min(), r.max()};
}

Vector2 FreshNormalized(const RectTransform* c, const RectTransform* view) {
  const Bounds v = FreshViewBounds(view);
  const Bounds b = FreshContentBounds(c, view, v);
  Vector2 out;
  for (int axis = 0; axis < 2; ++axis) {
    const float hidden = (At(b.max, axis) - At(b.min, axis)) - (At(v.max, axis) - At(v.min, axis));
    At(out, axis) = hidden <= 1e-4f ? (At(v.min, axis) > At(b.min, axis) ? 1.0f : 0.0f)
                                    : (At(v.min, axis) - At(b.min, axis)) / hidden;
  }
  return out;
}

// Where writing value on one axis puts the content (value already in [0, 1]).
Vector2 FreshPositionAfterSet(const RectTransform* c, const RectTransform* view, int axis, float value) {
  const Bounds v = FreshViewBounds(view);
  const Bounds b = FreshContentBounds(c, view, v);
  const float hidden = (At(b.max, axis) - At(b.min, axis)) - (At(v.max, axis) - At(v.min, axis));
  const float newMin = At(v.min, axis) - value * hidden;
  Vector2 position = c->anchoredPosition;
  At(position, axis) += newMin - At(b.min, axis);
  return position;
}

void ExpectSameBits(Vector2 actual, Vector2 expected, const std::string& what) {
  EXPECT_EQ(std::bit_cast<uint32_t>(actual.x), std::bit_cast<uint32_t>(expected.x))
      << what << ": x " << actual.x << " against " << expected.x;
  EXPECT_EQ(std::bit_cast<uint32_t>(actual.y), std::bit_cast<uint32_t>(expected.y))
      << what << ": y " << actual.y << " against " << expected.y;
}

// Above the canvas root: a plain transform turned and scaled, then a stretched frame, the view
// (stretched in the frame, its own pivot), the content and a line in it.
class ScrollBoundsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    base = GameObject::Create("Base")->transform();
    base->SetLocalPosition({3, -7, 2});
    canvasObject->transform()->SetParent(base, false);
    frame = MakeBox("Frame", root(), {0, 0});
    frame->anchorMin = {0.1f, 0.05f};
    frame->anchorMax = {0.9f, 0.95f};
    frame->sizeDelta = {-13, -21};
    view = MakeBox("View", frame, {-40, -30});
    view->anchorMin = {0, 0};
    view->anchorMax = {1, 1};
    view->pivot = {0.3f, 0.7f};
    view->anchoredPosition = {5.5f, -2.25f};
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->movementType = ScrollRect::MovementType::UNRESTRICTED;
    scroll->inertia = false;
    content = MakeBox("Content", view, {-100, 2317});
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.45f, 0.8f};
    content->anchoredPosition = {1.5f, -33.3f};
    scroll->content = content;
    line = MakeBox("Line", content, {50, 20});
  }

  // Each read twice (the second one kept), then each axis written and the content's place compared.
  void ExpectFreshReads(const std::string& what, const RectTransform* box = nullptr) {
    if (!box) box = view;
    for (int read = 0; read < 2; ++read) ExpectSameBits(scroll->normalizedPosition(), FreshNormalized(content, box), what);
    for (int axis = 0; axis < 2; ++axis) {
      for (float value : {0.0f, 0.37f, 1.0f}) {
        const Vector2 expected = FreshPositionAfterSet(content, box, axis, value);
        if (axis == 0) {
          scroll->SetHorizontalNormalizedPosition(value);
        } else {
          scroll->SetVerticalNormalizedPosition(value);
        }
        ExpectSameBits(content->anchoredPosition, expected, what + ", axis " + std::to_string(axis));
        ExpectSameBits(scroll->normalizedPosition(), FreshNormalized(content, box), what + ", read after the write");
      }
    }
  }

  Transform* base = nullptr;
  RectTransform* frame = nullptr;
  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
  RectTransform* line = nullptr;
  ScrollRect* scroll = nullptr;
};

TEST_F(ScrollBoundsTest, EveryReadGivesTheBitsOfAFreshOneAfterAnyChangeAlongTheBranch) {
  auto* canvasRect = static_cast<RectTransform*>(root());
  Transform* elsewhere = GameObject::Create("Elsewhere")->transform();
  elsewhere->SetLocalRotation(Quaternion::Euler(0, 0, -12));
  // Fields written directly and through setters, at every level from the content up to the root.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"nothing", [] {}},
      {"the content's anchored position field", [&] { content->anchoredPosition = {-7.125f, 412.6f}; }},
      {"the content's size field", [&] { content->sizeDelta.y = 1999.9f; }},
      {"the content's pivot field", [&] { content->pivot = {0.05f, 0.95f}; }},
      {"the content's anchors", [&] { content->anchorMin = {0.2f, 0.5f}; }},
      {"the content's depth", [&] { content->SetLocalPosition({content->localPosition().x, 10, -35}); }},
      {"the content's turn", [&] { content->SetLocalRotation(Quaternion::Euler(0, 25, 4)); }},
      {"the content's scale", [&] { content->SetLocalScale({1.25f, 0.8f, 3}); }},
      {"a line inside the content (not on the branch)", [&] { line->anchoredPosition = {900, -900}; }},
      {"the view's size field", [&] { view->sizeDelta = {-80, 15}; }},
      {"the view's pivot field", [&] { view->pivot = {0.9f, 0.1f}; }},
      {"the view's scale", [&] { view->SetLocalScale({0.5f, 2, 1}); }},
      {"the frame's anchors", [&] { frame->anchorMax = {0.6f, 0.99f}; }},
      {"the frame's turn", [&] { frame->SetLocalRotation(Quaternion::Euler(10, 0, 33)); }},
      {"the canvas root's size field", [&] { canvasRect->sizeDelta = {1280, 733}; }},
      {"the canvas root's scale", [&] { canvasRect->SetLocalScale({0.75f, 0.75f, 0.75f}); }},
      {"the plain base's position", [&] { base->SetLocalPosition({-100, 55, 7}); }},
      {"the plain base's turn", [&] { base->SetLocalRotation(Quaternion::Euler(30, -20, 45)); }},
      {"the canvas root moved under another parent", [&] { canvasRect->SetParent(elsewhere, false); }},
      {"the content smaller than the view on both axes", [&] {
         content->anchorMin = content->anchorMax = {0.5f, 0.5f};
         content->sizeDelta = {12, 9};
       }},
      {"the content moved out of the view, beside it", [&] { content->SetParent(frame, false); }},
      {"the content back in the view", [&] { content->SetParent(view, false); }},
      {"the view's content replaced by its line", [&] { scroll->content = content = line; }},
  };
  for (const auto& [what, change] : changes) {
    change();
    ExpectFreshReads(what);
  }
}

TEST_F(ScrollBoundsTest, AViewOfItsOwnWithoutAViewportReadsItsOwnBox) {
  // The view is the scroll view's object; a viewport set later takes over, and a cleared one gives it back.
  RectTransform* port = MakeBox("Port", view, {-10, -10});
  port->anchorMin = {0, 0};
  port->anchorMax = {1, 1};
  ExpectFreshReads("the scroll view's own box");
  scroll->viewport = port;
  content->SetParent(port, false);
  ExpectFreshReads("a viewport", port);
  port->sizeDelta = {-200, -10};
  ExpectFreshReads("the viewport's size field", port);
  scroll->viewport.Reset();
  ExpectFreshReads("the viewport cleared");
}

}  // namespace
}  // namespace engine::testing
