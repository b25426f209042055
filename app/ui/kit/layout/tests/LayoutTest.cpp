/*
 * Builds small UI trees from JSON, plays pointer drags, clicks and finger scripts on them, and
 * checks where boxes end up, which objects are active and which listeners ran. LayoutTest supplies
 * the building helper for the UI cases; CameraTiltTest extends it with a tagged main camera that
 * carries the tilt. Frames are run by hand, so a check that depends on start-up, layout or a tween
 * comes after the frames it needs. Expected positions are worked out from the canvas centre.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "app/audio/AudioManager.h"
#include "app/ui/kit/layout/CameraTilt.h"
#include "app/ui/kit/layout/DragHandlers.h"
#include "app/ui/kit/layout/ExpansionToggle.h"
#include "app/ui/kit/layout/SafeArea.h"
#include "app/ui/kit/testing/KitTemplates.h"
#include "platform/core/device/Screen.h"
#include "platform/device/audio/Audio.h"
#include "platform/ui/driver/UiDriver.h"
#include "platform/ui/testing/UiTestSupport.h"
#include "platform/world/camera/Camera.h"
#include "platform/world/driver/WorldDriver.h"
#include "platform/world/gestures/TouchService.h"

namespace KIVO {
namespace {

using testing::Box;
using testing::Json;
using testing::Node;

// The layout family's templates go under the 1920 × 1080 overlay canvas, where world positions are
// pixels and the canvas centre is (960, 540).
class LayoutTest : public engine::testing::UiTest {
 protected:
  // Runs a frame before returning, so that components have had their start-up when the test begins
  // to act on them.
  engine::GameObject* Make(const Json& tree) {
    engine::GameObject* obj = testing::Build(tree, root());
    Frame();
    return obj;
  }
  // The cast is unchecked: obj must carry a RectTransform, as the nodes built with a Box here do.
  static engine::RectTransform* BoxOf(engine::GameObject* obj) { return static_cast<engine::RectTransform*>(obj->transform()); }
};

// ---- dragging ----

TEST_F(LayoutTest, AnXAxisHandlerNeverChangesYAndStaysWithinItsBounds) {
  Json handler = {{"type", "UiHandler"},
                  {"fields", {{"moveAxis", 0}, {"limitedMinXValue", -200}, {"limitedMaxXValue", 200}, {"limitedMinYValue", -50},
                              {"limitedMaxYValue", 50}, {"tr_target", {{"ref", ""}}}, {"rtr_target", {{"ref", ""}}}}}};
  engine::GameObject* panel = Make(Node("Panel", Json::array({Box({{"sizeDelta", {300, 200}}}), Json{{"type", "Image"}}, handler})));
  // The drags add up on the same panel: 120 is within bounds, 120 + 400 is cut to 200, 200 - 900
  // is cut to -200, and -200 + 30 gives the -170 checked after the loop. The y parts are there to
  // be ignored.
  const engine::Vector2 drags[] = {{120, 90}, {400, -300}, {-900, 250}, {30, 30}};
  for (const engine::Vector2 drag : drags) {
    SCOPED_TRACE(drag.x);
    ASSERT_TRUE(engine::ui::Drag("Panel", drag));
    EXPECT_FLOAT_EQ(BoxOf(panel)->anchoredPosition.y, 0);
    EXPECT_GE(BoxOf(panel)->anchoredPosition.x, -200);
    EXPECT_LE(BoxOf(panel)->anchoredPosition.x, 200);
  }
  EXPECT_FLOAT_EQ(BoxOf(panel)->anchoredPosition.x, -170) << "from the left bound, 30 to the right";
}

TEST_F(LayoutTest, AnXyHandlerClampsBothAxes) {
  Json handler = {{"type", "UiHandler"},
                  {"fields", {{"moveAxis", 2}, {"limitedMinXValue", -200}, {"limitedMaxXValue", 200}, {"limitedMinYValue", -50},
                              {"limitedMaxYValue", 50}, {"tr_target", {{"ref", ""}}}, {"rtr_target", {{"ref", ""}}}}}};
  engine::GameObject* panel = Make(Node("Panel", Json::array({Box({{"sizeDelta", {300, 200}}}), Json{{"type", "Image"}}, handler})));
  ASSERT_TRUE(engine::ui::Drag("Panel", {100, 300}));
  // From (0, 0), x moves the full 100 because that is under 200, while y is cut from 300 to its
  // bound of 50.
  EXPECT_EQ(BoxOf(panel)->anchoredPosition, engine::Vector2(100, 50));
}

TEST_F(LayoutTest, AVerticalDraggableSwipesOutPastItsThresholdAndSnapsBackOtherwise) {
  struct Case {
    const char* name;
    float dy;
    bool out;
  };
  // With a threshold of 100 downwards, the first case goes far enough, the second goes far enough
  // the wrong way, and the third goes the right way but stops 40 short.
  for (const Case& c : {Case{"150 down", -150, true}, Case{"150 up", 150, false}, Case{"60 down", -60, false}}) {
    SCOPED_TRACE(c.name);
    // Each case gets its own SetUp and TearDown, besides the pair gtest runs around the whole
    // body, so it does not start with the card of the case before.
    SetUp();
    engine::GameObject* card = Make(Node("Card", Json::array({Box({{"sizeDelta", {300, 200}}}), Json{{"type", "Image"}},
                                                              Json{{"type", "VerticalDraggable"},
                                                                   {"fields", {{"isDownDirection", true}, {"thresholdDistance", 100}}}}})));
    auto* draggable = card->GetComponent<VerticalDraggable>();
    EXPECT_FLOAT_EQ(draggable->thresholdDistance(), 100);
    int swipes = 0;
    draggable->onSwipeOut.AddListener([&] { ++swipes; });
    // The 40 sideways is there to show that x is ignored.
    ASSERT_TRUE(engine::ui::Drag("Card", {40, c.dy}));
    EXPECT_EQ(swipes, c.out ? 1 : 0);
    EXPECT_FLOAT_EQ(card->transform()->position().x, 960) << "it moves vertically only";
    // A card swiped out stays where the drag left it, at 540 - 150 = 390; the others return to
    // 540.
    EXPECT_FLOAT_EQ(card->transform()->position().y, c.out ? 540 + c.dy : 540);
    TearDown();
  }
}

TEST_F(LayoutTest, AModalPanelFollowsThePointerAndItsCloseButtonHidesItAndItsBackdrop) {
  Json close = Node("Btn_Close", Json::array({Box({{"sizeDelta", {60, 60}}, {"anchoredPosition", {500, 300}}}), Json{{"type", "Image"}},
                                              Json{{"type", "CustomButton"}}}));
  // The handle receives the drag, but its target is the whole modal, so the panel moves together
  // with the handle and the close button inside it.
  Json handle = Node("Handle", Json::array({Box({{"sizeDelta", {400, 80}}}), Json{{"type", "Image"}},
                                           Json{{"type", "ModalHandler"},
                                                {"fields", {{"btn_close", {{"ref", "Modal/Btn_Close"}}}, {"target", {{"ref", "Modal"}}}}}}}));
  Json modal = Node("Modal", Json::array({Box({{"sizeDelta", {600, 400}}})}), Json::array({handle, close}));
  Json backdrop = Node("Backdrop", Json::array({Box({{"sizeDelta", {1920, 1080}}})}));
  engine::GameObject* popup = Make(Node("Popup", Json::array({Box({{"sizeDelta", {1920, 1080}}})}), Json::array({backdrop, modal})));
  ASSERT_TRUE(engine::ui::Drag("Popup/Modal/Handle", {-100, 50}));
  const engine::Vector3 moved = popup->transform()->Find("Modal")->position();
  // The modal starts at the canvas centre, so the drag takes it to 960 - 100 = 860 and 540 + 50 =
  // 590.
  EXPECT_NEAR(moved.x, 860, 1e-3);
  EXPECT_NEAR(moved.y, 590, 1e-3);
  ASSERT_TRUE(engine::ui::Click("Popup/Modal/Btn_Close"));
  EXPECT_FALSE(popup->transform()->Find("Modal")->gameObject()->activeSelf());
  // The handler's fields name the button and the modal but not the backdrop, so this checks that
  // closing reaches the modal's sibling too.
  EXPECT_FALSE(popup->transform()->Find("Backdrop")->gameObject()->activeSelf());
}

TEST_F(LayoutTest, RelaysHandOnPressesAndDragsWithThePointerData) {
  engine::GameObject* relay = Make(Node("Relay", Json::array({Box({{"sizeDelta", {300, 300}}}), Json{{"type", "Image"}},
                                                              Json{{"type", "SimpleDraggableButton"}}, Json{{"type", "PointerDownHandler"}}})));
  int downs = 0, begins = 0, drags = 0, ends = 0;
  float lastX = 0;
  relay->GetComponent<PointerDownHandler>()->onPointerDown.AddListener([&] { ++downs; });
  auto* drag = relay->GetComponent<SimpleDraggableButton>();
  drag->onBeginDrag.AddListener([&](engine::PointerEventData*) { ++begins; });
  drag->onDrag.AddListener([&](engine::PointerEventData* data) {
    ++drags;
    lastX = data->position.x;
  });
  drag->onEndDrag.AddListener([&](engine::PointerEventData*) { ++ends; });
  ASSERT_TRUE(engine::ui::Drag("Relay", {100, 0}, 5));
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(begins, 1);
  // A lower bound is enough here: the test asks for a run of drag events, not for an exact number
  // per step.
  EXPECT_GE(drags, 4);
  EXPECT_EQ(ends, 1);
  // The pointer starts at the relay's centre, x 960, and the last drag event must carry the end
  // point, 960 + 100 = 1060.
  EXPECT_FLOAT_EQ(lastX, 1060);
}

// ---- placement ----

TEST_F(LayoutTest, TheSafeAreaSetsTheAnchorsToItsShareOfTheScreen) {
  engine::GameObject* area = Make(Node("SafeArea", Json::array({Box({{"sizeDelta", {0, 0}}}), Json{{"type", "SafeArea"}}})));
  auto* safe = area->GetComponent<SafeArea>();
  // Before a safe area is set, the whole screen counts as safe, so the anchors span 0 to 1.
  safe->SetScreenSafeArea();
  EXPECT_EQ(BoxOf(area)->anchorMin, engine::Vector2(0, 0));
  EXPECT_EQ(BoxOf(area)->anchorMax, engine::Vector2(1, 1));

  // Margins of 96 pixels left and right: 96 / 1920 = 0.05 and (96 + 1728) / 1920 = 0.95. The
  // height is untouched, so y still runs from 0 to 1.
  engine::Screen::SetSafeArea({96, 0, 1728, 1080});
  safe->SetScreenSafeArea();
  EXPECT_EQ(BoxOf(area)->anchorMin, engine::Vector2(0.05f, 0));
  EXPECT_EQ(BoxOf(area)->anchorMax, engine::Vector2(0.95f, 1));
  // The safe area belongs to the static Screen, not to the fixture, so it is put back for the
  // tests that run later.
  engine::Screen::SetSafeArea({0, 0, 1920, 1080});
}

TEST_F(LayoutTest, AUiPinnedToA3dObjectSitsAtItsScreenPointPlusTheOffset) {
  engine::GameObject* camera = engine::GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  camera->AddComponent<engine::Camera>();
  engine::GameObject* target = engine::GameObject::Create("Target");
  // Straight ahead of the camera, so it projects to the screen centre (960, 540); the offset (10,
  // -20) then gives (970, 520).
  target->transform()->SetPosition({0, 0, 10});
  engine::GameObject* label = engine::testing::MakeBox("Label", root(), {100, 40})->gameObject();
  auto* pin = label->AddComponent<UIRocaterWith3D>();
  pin->target3dObject = engine::Ref<engine::Transform>(target->transform());
  pin->offset = {10, -20};
  pin->isUIFollowObject = true;
  // This frame runs Start, which finds the canvas and saves the target's position. The target has
  // to be assigned before it, or there would be no position to save.
  Frame();
  ASSERT_EQ(pin->canvas.Get(), canvas);
  pin->SetPosition();
  EXPECT_NEAR(BoxOf(label)->anchoredPosition.x, 970, 1e-2);
  EXPECT_NEAR(BoxOf(label)->anchoredPosition.y, 520, 1e-2);

  // Moving the target after the start separates the two modes: with following off the label must
  // still land on x 970, from the saved point.
  target->transform()->SetPosition({5, 0, 10});
  pin->isUIFollowObject = false;
  pin->SetPosition();  // the position saved at start
  EXPECT_NEAR(BoxOf(label)->anchoredPosition.x, 970, 1e-2);
  // Passing the target explicitly uses its present position whatever isUIFollowObject says, so the
  // label goes right of its old place even with no offset.
  pin->SetPositionWithOffsetCustomObject(target->transform(), 0, 0);
  EXPECT_GT(BoxOf(label)->anchoredPosition.x, 970);
}

TEST_F(LayoutTest, ARotationIsolatorStaysUprightAndChildChangesAreReported) {
  engine::GameObject* parent = engine::testing::MakeBox("Spinner", root(), {100, 100})->gameObject();
  parent->transform()->SetEulerAngles({0, 0, 45});
  engine::GameObject* child = engine::testing::MakeBox("Upright", parent->transform(), {50, 50})->gameObject();
  child->AddComponent<RotationIsolator>();
  auto* transmitter = parent->AddComponent<ChildrenTranfromChangeEventTransmitter>();
  int changes = 0;
  Frame();
  // A quaternion and its negative describe the same rotation, so the dot product with identity may
  // be 1 or -1; its absolute value covers both.
  EXPECT_NEAR(std::fabs(engine::Quaternion::Dot(child->transform()->rotation(), engine::Quaternion::identity)), 1, 1e-5);
  // Set after the children above were made, so the count covers just the changes that follow.
  transmitter->OnChildrenTranformChange = [&] { ++changes; };
  engine::testing::MakeBox("Another", parent->transform(), {10, 10});
  child->transform()->SetAsLastSibling();
  // A new child and a reorder can each report, so the test asks for at least one call and not for
  // a fixed number.
  EXPECT_GE(changes, 1);
  transmitter->OnChildrenTranformChange = nullptr;
  child->transform()->SetAsFirstSibling();  // no action set: nothing to run
}

// ---- the fold-out toggle ----

TEST_F(LayoutTest, AnExpansionToggleShowsItsPanelAndSoundsOnlyWhenSwitchedOn) {
  AudioManager* audio = AudioManager::Instance();
  audio->Initialize();
  // The clip is stored under the type that clickSoundType has by default; the template sets no
  // other, so this is the one the toggle asks for.
  audio->SfxContainers[UI_SFX_TYPE::UI_CLICK_DEFAULT] = std::make_shared<engine::AudioClip>("click", 0.2f);
  Json toggle = Node("Toggle_Expand",
                     Json::array({Box({{"sizeDelta", {100, 100}}}), Json{{"type", "Image"}}, Json{{"type", "Toggle"}},
                                  Json{{"type", "ExpansionToggle"},
                                       {"fields", {{"activeGameObject", {{"ref", "Open"}}}, {"disactiveGameObject", {{"ref", "Closed"}}}}}}}),
                     Json::array({Node("Open", Json::array({Box({{"sizeDelta", {10, 10}}})})),
                                  Node("Closed", Json::array({Box({{"sizeDelta", {10, 10}}})}))}));
  engine::GameObject* obj = Make(toggle);
  const engine::GameObject* open = obj->transform()->Find("Open")->gameObject();
  const engine::GameObject* closed = obj->transform()->Find("Closed")->gameObject();
  // The toggle begins off, so the panels must already match that state before the first click.
  EXPECT_FALSE(open->activeSelf());
  EXPECT_TRUE(closed->activeSelf());
  // Clears what was recorded during start-up, so the sizes checked below count the clicks alone.
  engine::AudioRecorder::Clear();

  ASSERT_TRUE(engine::ui::Click("Toggle_Expand"));
  EXPECT_TRUE(open->activeSelf());
  EXPECT_FALSE(closed->activeSelf());
  EXPECT_EQ(engine::AudioRecorder::Calls().size(), 1u);
  ASSERT_TRUE(engine::ui::Click("Toggle_Expand"));
  EXPECT_FALSE(open->activeSelf());
  EXPECT_EQ(engine::AudioRecorder::Calls().size(), 1u) << "switching off is silent";

  // Enabling the object shows the panel that matches the toggle at once.
  obj->SetActive(false);
  // Changes the state without calling the listeners, so the panels can come right only through
  // OnEnable when the object is switched on again.
  obj->GetComponent<engine::Toggle>()->SetIsOnWithoutNotify(true);
  obj->SetActive(true);
  EXPECT_TRUE(open->activeSelf());
  EXPECT_FALSE(closed->activeSelf());
}

// ---- the camera tilt ----

class CameraTiltTest : public LayoutTest {
 protected:
  // Makes a main camera with both axes enabled and a pitch range of 30 above and 10 below level.
  // Euler angles run from 0 to 360, so the allowed pitch reads as 0 to 30 or 350 to 360.
  CameraTilt* MakeTilt(bool autoCenter = false) {
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform()->SetPosition({0, 0, -10});
    camera->AddComponent<engine::Camera>();
    tilt = camera->AddComponent<CameraTilt>();
    tilt->isRotateX = tilt->isRotateY = true;
    tilt->isAutoCenter = autoCenter;
    tilt->upperAngleRange = 30;
    tilt->lowerAngleRange = 10;
    Frame();  // started: the anchor exists
    return tilt;
  }
  engine::Vector3 Angles() const { return tilt->anchor->eulerAngles(); }
  CameraTilt* tilt = nullptr;
};

TEST_F(CameraTiltTest, ThePitchStaysWithinItsRangeAndTheYawFollowsTheFinger) {
  struct Row {
    float from, dy, pitch;
  };
  // One pixel turns one degree, and a step that would leave the range is dropped, not cut to the
  // bound: 25 + 10 = 35 stays at 25, and 355 - 10 = 345 stays at 355. Steps inside it apply, also
  // across zero: 355 - 4 = 351, and 5 - 10 = -5, read as 355.
  const Row rows[] = {{25, 10, 25}, {355, -10, 355}, {355, -4, 351}, {0, 20, 20}, {5, -10, 355}, {20, 9, 29}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.from + row.dy);
    SetUp();
    MakeTilt();
    ASSERT_TRUE(tilt->anchor);
    // The tilt turns an anchor placed above the camera, so the rows set and read the anchor's
    // angles and not the camera's own.
    EXPECT_EQ(tilt->transform()->parent(), tilt->anchor.Get());
    tilt->anchor->SetEulerAngles({row.from, 0, 0});
    const std::string move = "move 0 500 " + std::to_string(500 + row.dy);
    ASSERT_TRUE(engine::ui::Fingers("down 0 500 500; frame; " + move + "; frame"));
    EXPECT_NEAR(Angles().x, row.pitch, 1e-3);
    engine::ui::Fingers("up 0");
    TearDown();
  }
  // A fresh scene for the yaw, so the anchor starts at 0 and 10 pixels to the right give -10, read
  // as 350.
  SetUp();
  MakeTilt();
  ASSERT_TRUE(engine::ui::Fingers("down 0 500 500; frame; move 0 510 500; frame; up 0"));
  EXPECT_NEAR(Angles().y, 350, 1e-3) << "a finger moving right turns the yaw back";
}

TEST_F(CameraTiltTest, WithNoFingerItCentresInHalfASecondTheShortWay) {
  MakeTilt(true);
  ASSERT_TRUE(engine::ui::Fingers("down 0 500 500; frame; move 0 520 515; frame; up 0"));
  // Pitch 15, yaw 340: the short way back turns the yaw up through 360.
  EXPECT_NEAR(Angles().x, 15, 1e-3);
  EXPECT_NEAR(Angles().y, 340, 1e-3);
  // Stops partway on purpose: a finished centring would read yaw 0 and fail the check below, while
  // the long way round would take the yaw below 340.
  engine::Loop::RunFrames(14);
  EXPECT_GT(Angles().y, 340);
  // The flag is already true while the camera is still turning, so it marks that centring has
  // begun, not that it has ended.
  EXPECT_TRUE(tilt->isCentered);
  // With the 14 frames above this makes 30, by which the half-second centring must be complete.
  engine::Loop::RunFrames(16);
  EXPECT_NEAR(std::fabs(engine::Quaternion::Dot(tilt->anchor->rotation(), engine::Quaternion::identity)), 1, 1e-6);

  // A finger during the centring stops it where it is, without completing it.
  tilt->anchor->SetEulerAngles({20, 0, 0});
  // Clearing the flag makes centring due again from the new pitch of 20.
  tilt->isCentered = false;
  Frame();  // centring starts
  Frame();
  ASSERT_TRUE(engine::ui::Fingers("down 0 500 500; frame; frame"));
  const engine::Vector3 held = Angles();
  // A pitch still well above 0 shows that the finger stopped the motion before its end.
  EXPECT_GT(held.x, 1);
  // More frames than a whole centring takes, so a tween that was still alive would have moved the
  // pitch.
  engine::Loop::RunFrames(40);
  EXPECT_NEAR(Angles().x, held.x, 1e-3) << "the centring tween was killed";
  engine::ui::Fingers("up 0");
}

TEST_F(CameraTiltTest, TwoFingersNeitherTiltNorCentre) {
  MakeTilt(true);
  engine::Loop::RunFrames(40);  // the first centring is over
  tilt->anchor->SetEulerAngles({20, 0, 0});
  // Makes centring due, so the flag staying false through 40 frames shows that two held fingers
  // keep it from starting.
  tilt->isCentered = false;
  ASSERT_TRUE(engine::ui::Fingers("down 0 500 500; down 1 700 500; frame; move 0 500 520; move 1 700 520; frame; frame 40"));
  EXPECT_NEAR(Angles().x, 20, 1e-3);
  EXPECT_FALSE(tilt->isCentered);
  engine::ui::Fingers("up 0; up 1");
}

TEST_F(CameraTiltTest, ItGivesBackOnlyItsOwnHoldOnTheTouchService) {
  engine::TouchService::Acquire();  // another user found first
  MakeTilt();
  // One hold is the test's own, the other was taken by the tilt when it started.
  EXPECT_EQ(engine::TouchService::holderCount(), 2);
  engine::Object::Destroy(tilt->gameObject());
  // The count is read after a frame, so that the destruction has taken effect and the tilt has
  // given back its hold.
  Frame();
  EXPECT_EQ(engine::TouchService::holderCount(), 1);
  EXPECT_TRUE(engine::TouchService::isActive()) << "the service runs on for its other user";
  ASSERT_TRUE(engine::ui::Fingers("down 0 500 500; frame"));
  EXPECT_EQ(engine::TouchService::GetFingers().size(), 1u);
  engine::ui::Fingers("up 0");
  // Returns the hold taken at the top, so it does not carry over into later tests.
  engine::TouchService::Release();
}

}  // namespace
}  // namespace KIVO
