// Canvas scaling, rect placement and the layout pass, at the screen sizes the app meets.
#include "platform/ui/canvas/Layout.h"
#include "platform/ui/canvas/RectTransformUtility.h"
#include "platform/ui/testing/UiTestSupport.h"
#include "platform/ui/text/Text.h"

namespace engine::testing {
namespace {

// Loose enough for float error and for expected values written to three decimals.
constexpr float TOL = 2e-3f;

void ExpectNear(Vector3 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, TOL);
  EXPECT_NEAR(actual.y, expected.y, TOL);
}

// Positions are in screen pixels, while canvasSize is in canvas units, that is, the resolution
// divided by scale.
struct ScreenCase {
  int width, height;
  float match;
  float scale;
  Vector2 canvasSize;
  Vector2 bottomLeftBox;  // pixel position of a box 100, 50 from the bottom-left corner
  Vector2 topRightBox;    // pixel position of a box 20, 20 in from the top-right corner
  Vector2 textCorner;     // bottom-left pixel of the text inside the padded group
};

class LayoutTableTest : public UiTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(LayoutTableTest, PlacesRectsInPixels) {
  const ScreenCase& c = GetParam();
  Screen::SetResolution(c.width, c.height);
  canvasObject->GetComponent<CanvasScaler>()->matchWidthOrHeight = c.match;

  RectTransform* bottomLeft = MakeBox("BottomLeft", root(), {200, 100}, {100, 50});
  // Anchors and pivot share one corner, so the box's position is its offset from that corner of
  // the canvas. At scale 1.25 the top right box lands at 2400 - 20 * 1.25 = 2375.
  bottomLeft->anchorMin = bottomLeft->anchorMax = bottomLeft->pivot = Vector2(0, 0);
  RectTransform* topRight = MakeBox("TopRight", root(), {200, 100}, {-20, -20});
  topRight->anchorMin = topRight->anchorMax = topRight->pivot = Vector2(1, 1);

  // A padded row that fits its content: a text and a fixed element.
  RectTransform* row = MakeBox("Row", root(), {10, 10});
  auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  group->padding = {20, 30, 10, 15};
  group->spacing = 8;
  // Force expand would give both children a flexible weight of 1 and stretch the icon to the row's
  // full inner height.
  group->childForceExpandWidth = group->childForceExpandHeight = false;
  auto* fitter = row->gameObject()->AddComponent<ContentSizeFitter>();
  // The row starts at 10 by 10, so its final size has to come from the fitter.
  fitter->horizontalFit = fitter->verticalFit = ContentSizeFitter::FitMode::PREFERRED_SIZE;
  RectTransform* label = MakeBox("Label", row, {0, 0});
  auto* text = label->gameObject()->AddComponent<Text>();
  text->text = "Hello";
  text->fontSize = 40;
  RectTransform* icon = MakeBox("Icon", row, {0, 0});
  auto* element = icon->gameObject()->AddComponent<LayoutElement>();
  element->preferredWidth = 60;
  element->preferredHeight = 30;

  Frame();  // the layout pass runs in the frame

  EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
  EXPECT_NEAR(root()->localScale().x, c.scale, 1e-4f);
  const Rect canvasRect = canvas->rectTransform()->rect();
  EXPECT_NEAR(canvasRect.width, c.canvasSize.x, TOL);
  EXPECT_NEAR(canvasRect.height, c.canvasSize.y, TOL);
  ExpectNear(bottomLeft->position(), c.bottomLeftBox);
  ExpectNear(topRight->position(), c.topRightBox);

  // Left padding, text, spacing, icon and right padding.
  EXPECT_NEAR(row->rect().width, 20 + 100 + 8 + 60 + 30, TOL);
  // Across the row only the tallest child counts, so the icon's 30 does not add to the text's 48.
  EXPECT_NEAR(row->rect().height, 10 + 48 + 15, TOL);
  EXPECT_NEAR(label->rect().width, 100, TOL);
  EXPECT_NEAR(label->rect().height, 48, TOL);
  EXPECT_NEAR(icon->rect().height, 30, TOL);  // not expanded: keeps its preferred height
  const auto textCorners = RectTransformUtility::GetWorldCorners(label);
  // Index 0 is the bottom left corner and index 1 the top left.
  ExpectNear(textCorners[0], c.textCorner);
  // The icon follows the text and the spacing, along the same top edge.
  const auto iconCorners = RectTransformUtility::GetWorldCorners(icon);
  // World positions are pixels here, so distances in canvas units are multiplied by the scale.
  EXPECT_NEAR(iconCorners[0].x - textCorners[0].x, (100 + 8) * c.scale, TOL);
  EXPECT_NEAR(iconCorners[1].y, textCorners[1].y, TOL);
}

// Match 0 follows the width alone: 2400 / 1920 = 1.25. Match 0.585 weighs the two ratios as
// powers, 1.25 to the 0.415 times 1 to the 0.585, which is 1.09703. The text corner follows from a
// centred row 218 wide: 1200 - 109 * 1.25 + 20 * 1.25 = 1088.75.
INSTANTIATE_TEST_SUITE_P(
    Screens, LayoutTableTest,
    ::testing::Values(ScreenCase{1920, 1080, 0, 1, {1920, 1080}, {100, 50}, {1900, 1060}, {871, 518.5f}},
                      ScreenCase{2400, 1080, 0, 1.25f, {1920, 864}, {125, 62.5f}, {2375, 1055}, {1088.75f, 513.125f}},
                      ScreenCase{1920, 1080, 0.585f, 1, {1920, 1080}, {100, 50}, {1900, 1060}, {871, 518.5f}},
                      ScreenCase{2400, 1080, 0.585f, 1.09703f, {2187.729f, 984.478f}, {109.703f, 54.851f},
                                 {2378.059f, 1058.059f}, {1102.365f, 516.414f}}));

using LayoutGroupTest = UiTest;

// Relies on the group's defaults, which control child sizes and force expansion in both
// directions, so each visible child has a flexible weight of 1.
TEST_F(LayoutGroupTest, ForceExpandSharesSurplusAndSkipsInactiveChildren) {
  RectTransform* column = MakeBox("Column", root(), {200, 400});
  auto* group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
  group->spacing = 10;
  RectTransform* a = MakeBox("A", column, {0, 0});
  a->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 100;
  RectTransform* hidden = MakeBox("Hidden", column, {0, 0});
  // If this child were counted, it would add a second gap of 10 and take a third of the surplus.
  hidden->gameObject()->SetActive(false);
  RectTransform* b = MakeBox("B", column, {0, 0});
  b->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 50;
  LayoutRebuilder::ForceRebuildLayoutImmediate(column);
  // 400 - 150 - 10 = 240 surplus, shared evenly.
  EXPECT_NEAR(a->rect().height, 220, TOL);
  // The preferred 50 plus half the surplus, 120.
  EXPECT_NEAR(b->rect().height, 170, TOL);
  // Neither child asks for a width, yet forced expansion fills the column across its direction.
  EXPECT_NEAR(a->rect().width, 200, TOL);
  // The left side is B's top edge relative to the column's pivot. The column's top lies at 200,
  // half its height; A takes 220 and the gap 10, which leaves -30.
  EXPECT_NEAR(b->localPosition().y - b->rect().height * (b->pivot.y - 1), 200 - 220 - 10, TOL);
}

TEST_F(LayoutGroupTest, GridFillsRowsFromUpperLeftAndFitsItsContent) {
  RectTransform* grid = MakeBox("Grid", root(), {0, 0});
  auto* layout = grid->gameObject()->AddComponent<GridLayoutGroup>();
  layout->cellSize = {100, 50};
  layout->spacing = {10, 5};
  layout->constraint = GridLayoutGroup::Constraint::FIXED_COLUMN_COUNT;
  layout->constraintCount = 2;
  auto* fitter = grid->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->horizontalFit = fitter->verticalFit = ContentSizeFitter::FitMode::PREFERRED_SIZE;
  std::vector<RectTransform*> cells;
  // The cells start at 1 by 1 because the grid overwrites their size with cellSize.
  for (int i = 0; i < 3; ++i) cells.push_back(MakeBox("Cell" + std::to_string(i), grid, {1, 1}));
  LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
  // Two columns and one gap: 2 * 100 + 10.
  EXPECT_NEAR(grid->rect().width, 210, TOL);
  // Three cells in two columns round up to two rows: 2 * 50 + 5.
  EXPECT_NEAR(grid->rect().height, 105, TOL);
  const Vector2 offsets[] = {{0, 0}, {110, 0}, {0, -55}};
  // Measuring from the first cell's top left corner keeps the grid's own position out of the
  // comparison.
  const Vector3 first = RectTransformUtility::GetWorldCorners(cells[0])[1];
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Vector3 topLeft = RectTransformUtility::GetWorldCorners(cells[i])[1];
    EXPECT_NEAR(topLeft.x - first.x, offsets[i].x, TOL);
    EXPECT_NEAR(topLeft.y - first.y, offsets[i].y, TOL);
  }
}

// The frame has no layout components, so this also covers the walk reaching a fitter on a plain
// child.
TEST_F(LayoutGroupTest, AspectRatioFitterFitsInsideParent) {
  RectTransform* frame = MakeBox("Frame", root(), {400, 400});
  RectTransform* photo = MakeBox("Photo", frame, {10, 10});
  auto* fitter = photo->gameObject()->AddComponent<AspectRatioFitter>();
  fitter->aspectMode = AspectRatioFitter::AspectMode::FIT_IN_PARENT;
  fitter->aspectRatio = 2;
  LayoutRebuilder::ForceRebuildLayoutImmediate(frame);
  // Ratio 2 is wider than the square frame, so the width limits the fit and the height becomes 400
  // / 2.
  EXPECT_NEAR(photo->rect().width, 400, TOL);
  EXPECT_NEAR(photo->rect().height, 200, TOL);
  // The same box is laid out again, so the anchors and sizes left by the first mode must not
  // affect the second. Now the height decides, and the width overflows the frame at 400 * 2.
  fitter->aspectMode = AspectRatioFitter::AspectMode::ENVELOPE_PARENT;
  LayoutRebuilder::ForceRebuildLayoutImmediate(frame);
  EXPECT_NEAR(photo->rect().width, 800, TOL);
  EXPECT_NEAR(photo->rect().height, 400, TOL);
}

}  // namespace
}  // namespace engine::testing
