// Pointer scripts played through Input and the event system, checked as exact event sequences.
#include <fmt/format.h>

#include <functional>

#include "platform/camera/Camera.h"
#include "platform/core/testing/Journal.h"
#include "platform/device/image/Texture2D.h"
#include "platform/ui/events/ExecuteEvents.h"
#include "platform/ui/events/Input.h"
#include "platform/ui/testing/UiTestSupport.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Slider.h"

namespace engine::testing {
namespace {

// Notes the events it gets in the journal, one line each. It has no exit handler, so a pointer
// leaving it leaves no entry.
class Recorder : public Behaviour,
                 public IPointerDown,
                 public IPointerUp,
                 public IPointerClick,
                 public IPointerEnter,
                 public IBeginDrag,
                 public IDrag,
                 public IEndDrag,
                 public IDrop {
 public:
  void OnPointerDown(PointerEventData& e) override { Note("PointerDown", e); }
  void OnPointerUp(PointerEventData& e) override { Note("PointerUp", e); }
  void OnPointerClick(PointerEventData& e) override { Note("Click", e); }
  // Enter is noted without a button, unlike presses and clicks.
  void OnPointerEnter(PointerEventData& /*e*/) override { Journal().push_back(gameObject()->name + ".Enter"); }
  void OnBeginDrag(PointerEventData& e) override { Note("BeginDrag", e); }
  // Notes the movement of this one event in place of the button. Whole floats print without
  // decimals, which the expected "Drag(40,0)" relies on.
  void OnDrag(PointerEventData& e) override {
    Journal().push_back(fmt::format("{}.Drag({},{})", gameObject()->name, e.delta.x, e.delta.y));
  }
  void OnEndDrag(PointerEventData& e) override { Note("EndDrag", e); }
  void OnDrop(PointerEventData& e) override { Note("Drop", e); }

 private:
  // Builds entries such as "Target.PointerDown(0)", where the number is the button's integer
  // value.
  void Note(const char* what, const PointerEventData& e) {
    Journal().push_back(fmt::format("{}.{}({})", gameObject()->name, what, static_cast<int>(e.button)));
  }
};

// Takes presses and clicks only, so a drag that starts on it goes to a parent.
class PressRecorder : public Behaviour, public IPointerDown, public IPointerUp, public IPointerClick {
 public:
  void OnPointerDown(PointerEventData& e) override { Note("PointerDown", e); }
  void OnPointerUp(PointerEventData& e) override { Note("PointerUp", e); }
  void OnPointerClick(PointerEventData& e) override { Note("Click", e); }

 private:
  // Uses the same format as Recorder, so entries of both can be compared in one sequence.
  void Note(const char* what, const PointerEventData& e) {
    Journal().push_back(fmt::format("{}.{}({})", gameObject()->name, what, static_cast<int>(e.button)));
  }
};

// One frame of pointer input. The position is applied for every kind, while button is ignored for
// MOVE.
struct Step {
  enum Kind { DOWN, MOVE, UP } kind;
  Vector2 position;
  int button = 0;
};

// One test case. A null setup leaves the standard scene as built; expected must list the whole
// journal, so an extra event fails the case just as a lost one does.
struct Script {
  const char* name;
  std::function<void(RectTransform& target)> setup;
  std::vector<Step> steps;
  std::vector<std::string> expected;
};

// The middle of the 1920 by 1080 Background, where the boxes of these tests are centred.
const Vector2 CENTRE{960, 540};

class PointerScriptTest : public UiTest, public ::testing::WithParamInterface<Script> {};

// Builds a Target in front of a full-size Background, then plays the script one step per frame.
// Both record, so an event that passes through Target shows up under the other name.
TEST_P(PointerScriptTest, DeliversExactSequence) {
  const Script& script = GetParam();
  Journal().clear();
  // Set between the distances the scripts use: 61 pixels must still click, 40 must not yet drag,
  // and 80 must drag.
  eventSystem->pixelDragThreshold = 62;
  MakeImageBox("Background", root(), {1920, 1080})->gameObject()->AddComponent<Recorder>();
  RectTransform* target = MakeImageBox("Target", root(), {200, 100});
  target->gameObject()->AddComponent<Recorder>();
  // Added after the Recorder, so "Target.Click(0)" is expected before "onClick" when both
  // components handle the same click.
  target->gameObject()->AddComponent<Button>()->onClick.AddListener([] { Journal().push_back("onClick"); });
  // Runs once Target has its image and handlers, so a script can change them or add children in
  // front.
  if (script.setup) script.setup(*target);
  for (const Step& step : script.steps) {
    // The move is queued ahead of the button change, so a press or release happens at the step's
    // own position.
    Input::InjectMousePosition(step.position);
    if (step.kind != Step::MOVE) Input::InjectMouseButton(step.button, step.kind == Step::DOWN);
    // Each step gets its own frame; queued together, several moves would collapse into the last
    // position.
    Frame();
  }
  EXPECT_EQ(Journal(), script.expected);
}

// A sprite of two pixels, the left one fully transparent and the right one opaque, so which half
// of the box is pressed decides the alpha test.
std::shared_ptr<Sprite> LeftHalfTransparent() {
  auto texture = std::make_shared<Texture2D>(2, 1);
  const std::vector<Color32> pixels{{0, 0, 0, 0}, {255, 255, 255, 255}};
  texture->SetPixels32(pixels);
  return std::make_shared<Sprite>(Sprite{"half", texture, Rect(0, 0, 2, 1)});
}

// In the drag scripts the first move of 40 stays under 62 and raises nothing; the second reaches
// 80 and starts the drag, whose delta is 80 - 40 = 40, not the distance from the press. When the
// parent takes the drag, Knob gets its PointerUp as the drag begins, and neither another one nor a
// click at release. Script names become test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Scripts, PointerScriptTest,
    ::testing::Values(
        Script{"PrimaryClick", nullptr, {{Step::DOWN, CENTRE}, {Step::UP, CENTRE}},
               {"Target.Enter", "Target.PointerDown(0)", "Target.PointerUp(0)", "Target.Click(0)", "onClick"}},
        Script{"SecondaryClickRaisesNoOnClick", nullptr, {{Step::DOWN, CENTRE, 1}, {Step::UP, CENTRE, 1}},
               {"Target.Enter", "Target.PointerDown(1)", "Target.PointerUp(1)", "Target.Click(1)"}},
        Script{"MoveBelowThresholdStillClicks",
               nullptr,
               {{Step::DOWN, CENTRE}, {Step::MOVE, CENTRE + Vector2(61, 0)}, {Step::UP, CENTRE + Vector2(61, 0)}},
               {"Target.Enter", "Target.PointerDown(0)", "Target.PointerUp(0)", "Target.Click(0)", "onClick"}},
        Script{"MovePastThresholdDragsWithoutClick",
               nullptr,
               {{Step::DOWN, CENTRE},
                {Step::MOVE, CENTRE + Vector2(40, 0)},
                {Step::MOVE, CENTRE + Vector2(80, 0)},
                {Step::UP, CENTRE + Vector2(80, 0)}},
               {"Target.Enter", "Target.PointerDown(0)", "Target.BeginDrag(0)", "Target.Drag(40,0)",
                "Target.PointerUp(0)", "Target.Drop(0)", "Target.EndDrag(0)"}},
        Script{"DragTakenByAParentReleasesThePressTargetWhenItBegins",
               [](RectTransform& t) { MakeImageBox("Knob", &t, {50, 50})->gameObject()->AddComponent<PressRecorder>(); },
               {{Step::DOWN, CENTRE},
                {Step::MOVE, CENTRE + Vector2(40, 0)},
                {Step::MOVE, CENTRE + Vector2(80, 0)},
                {Step::UP, CENTRE + Vector2(80, 0)}},
               {"Target.Enter", "Knob.PointerDown(0)", "Target.BeginDrag(0)", "Knob.PointerUp(0)", "Target.Drag(40,0)",
                "Target.Drop(0)", "Target.EndDrag(0)"}},
        Script{"BlocksRaycastsOffPassesThrough",
               [](RectTransform& t) { t.gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
               {{Step::DOWN, CENTRE}, {Step::UP, CENTRE}},
               {"Background.Enter", "Background.PointerDown(0)", "Background.PointerUp(0)", "Background.Click(0)"}},
        Script{"RaycastTargetOffPassesThrough",
               [](RectTransform& t) { t.gameObject()->GetComponent<Image>()->raycastTarget = false; },
               {{Step::DOWN, CENTRE}, {Step::UP, CENTRE}},
               {"Background.Enter", "Background.PointerDown(0)", "Background.PointerUp(0)", "Background.Click(0)"}},
        Script{"BelowAlphaThresholdPassesThrough",
               [](RectTransform& t) {
                 auto* image = t.gameObject()->GetComponent<Image>();
                 image->sprite = LeftHalfTransparent();
                 // A threshold above 0 turns the pixel test on. The press 50 left of the middle of
                 // a box 200 wide is at u = 50 / 200 = 0.25, and 0.25 * 2 = 0.5 truncates to pixel
                 // 0, whose alpha 0 is below 0.5, so Background gets the press.
                 image->alphaHitTestMinimumThreshold = 0.5f;
               },
               {{Step::DOWN, CENTRE - Vector2(50, 0)}, {Step::UP, CENTRE - Vector2(50, 0)}},
               {"Background.Enter", "Background.PointerDown(0)", "Background.PointerUp(0)", "Background.Click(0)"}},
        Script{"AboveAlphaThresholdHits",
               [](RectTransform& t) {
                 auto* image = t.gameObject()->GetComponent<Image>();
                 image->sprite = LeftHalfTransparent();
                 // Here u = 150 / 200 = 0.75, and 0.75 * 2 = 1.5 truncates to pixel 1, whose alpha
                 // 1 passes the threshold, so Target keeps the press.
                 image->alphaHitTestMinimumThreshold = 0.5f;
               },
               {{Step::DOWN, CENTRE + Vector2(50, 0)}, {Step::UP, CENTRE + Vector2(50, 0)}},
               {"Target.Enter", "Target.PointerDown(0)", "Target.PointerUp(0)", "Target.Click(0)", "onClick"}}),
    [](const ::testing::TestParamInfo<Script>& info) { return std::string(info.param.name); });

// ---- ray cast order ----

using RaycastOrderTest = UiTest;

// Checks the hits' order and clipping by calling RaycastAll directly. At 150 right of the middle,
// x is 1110: inside Bottom and InsideMask (760 to 1160), but outside Top (860 to 1060) and the
// mask (910 to 1010).
TEST_F(RaycastOrderTest, LaterSiblingsComeFirstAndMasksClip) {
  MakeImageBox("Bottom", root(), {400, 400});
  RectTransform* masked = MakeBox("Masked", root(), {100, 100});
  masked->gameObject()->AddComponent<Mask>();
  MakeImageBox("InsideMask", masked, {400, 400});
  MakeImageBox("Top", root(), {200, 200});
  PointerEventData data;
  std::vector<RaycastResult> hits;
  auto names = [&](Vector2 p) {
    // No frame runs in this test, so the canvases are brought up to date by hand before the cast.
    Canvas::ForceUpdateCanvases();
    data.position = p;
    // The same vector serves all calls, so the checks also need RaycastAll to replace the old hits
    // rather than append to them.
    eventSystem->RaycastAll(data, hits);
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(h.gameObject->name);
    return out;
  };
  EXPECT_EQ(names(CENTRE), (std::vector<std::string>{"Top", "InsideMask", "Bottom"}));
  // Outside the mask's box the masked child is not hit, though its own box covers the point.
  EXPECT_EQ(names(CENTRE + Vector2(150, 0)), (std::vector<std::string>{"Bottom"}));
  // This point lies outside every box, and no full-size background exists here to catch it.
  EXPECT_TRUE(names({10, 10}).empty());
}

// Panel has no event handlers, which shows that being over a UI object depends on the canvas hit
// alone.
TEST_F(RaycastOrderTest, PointerOverGameObjectFollowsCanvasHits) {
  MakeImageBox("Panel", root(), {400, 400});
  Input::InjectMousePosition(CENTRE);
  Frame();
  EXPECT_TRUE(eventSystem->IsPointerOverGameObject());
  Input::InjectMousePosition({10, 10});
  Frame();
  EXPECT_FALSE(eventSystem->IsPointerOverGameObject());
}

// Label is the topmost hit but handles nothing, so hover, press and click all go to its parent.
TEST_F(RaycastOrderTest, PressesRouteToNearestHandlerAmongParents) {
  Journal().clear();
  RectTransform* button = MakeImageBox("Button", root(), {200, 100});
  button->gameObject()->AddComponent<Recorder>();
  MakeImageBox("Label", button, {100, 50});
  Input::InjectMousePosition(CENTRE);
  Input::InjectMouseButton(0, true);
  Frame();
  // No position is injected again: the pointer stays where it was, so the release hits the same
  // target and counts as a click.
  Input::InjectMouseButton(0, false);
  Frame();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Button.Enter", "Button.PointerDown(0)", "Button.PointerUp(0)",
                                                 "Button.Click(0)"}));
}

// Follows the hover through a still frame, a press and a move away.
TEST_F(RaycastOrderTest, AStillPointerKeepsItsHoverUntilItMovesOrAButtonChanges) {
  Journal().clear();
  MakeImageBox("Panel", root(), {400, 400})->gameObject()->AddComponent<Recorder>();
  Input::InjectMousePosition(CENTRE);
  Frame();
  // A box that appears under the still pointer is met at the next press, which casts again.
  MakeImageBox("Cover", root(), {200, 200})->gameObject()->AddComponent<Recorder>();
  // Neither a move nor a button change in this frame, so Cover gets no Enter yet.
  Frame();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Panel.Enter"}));
  Input::InjectMouseButton(0, true);
  Frame();
  Input::InjectMouseButton(0, false);
  Frame();
  // The move off both boxes is seen as well.
  Input::InjectMousePosition({10, 10});
  Frame();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Panel.Enter", "Cover.Enter", "Cover.PointerDown(0)",
                                                 "Cover.PointerUp(0)", "Cover.Click(0)"}));
  // The recorders note no exit, so the journal cannot show the move away; this check does.
  EXPECT_FALSE(eventSystem->IsPointerOverGameObject());
}

// Notes the press camera each handler sees.
class CameraProbe : public Behaviour, public IPointerDown, public IDrag {
 public:
  // Holds what the event gave at each call, in order, with null where the camera was already gone.
  std::vector<const Camera*> seen;
  void OnPointerDown(PointerEventData& e) override { seen.push_back(e.pressEventCamera.Get()); }
  void OnDrag(PointerEventData& e) override { seen.push_back(e.pressEventCamera.Get()); }
};

// The slider box is 400 wide, from x = 760 to 1160. The press at 960 gives 200 / 400 = 0.5, and
// the drag to 1060 gives 300 / 400 = 0.75, now without the camera.
TEST_F(RaycastOrderTest, APressCameraDestroyedMidDragIsNoLongerUsed) {
  // Low enough that the single move of 100 pixels starts a drag and reaches the probe's OnDrag.
  eventSystem->pixelDragThreshold = 10;
  auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
  canvas->renderMode = RenderMode::SCREEN_SPACE_CAMERA;
  canvas->worldCamera = cam;
  RectTransform* box = MakeImageBox("Slider", root(), {400, 40});
  auto* slider = box->gameObject()->AddComponent<Slider>();
  auto* probe = box->gameObject()->AddComponent<CameraProbe>();
  Canvas::ForceUpdateCanvases();
  Input::InjectMousePosition(CENTRE);
  Input::InjectMouseButton(0, true);
  Frame();
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  // The button is still held here, so the press outlives the camera it was made through.
  Object::Destroy(cam->gameObject());
  Frame();
  Frame();  // the layout pass makes the canvas an overlay again
  // The canvas is an overlay now: the same pixels, read without the camera.
  Input::InjectMousePosition(CENTRE + Vector2(100, 0));
  Frame();
  Input::InjectMouseButton(0, false);
  Frame();
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  // One press and one drag are expected. The destroyed camera's pointer is only compared as an
  // address, never followed.
  EXPECT_EQ(probe->seen, (std::vector<const Camera*>{cam, nullptr}));
}

}  // namespace
}  // namespace engine::testing
