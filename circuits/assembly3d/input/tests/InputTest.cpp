// Touch in the 3D assembly view through ui::Fingers: taps by input state, handles owning their finger,
// the camera's orbit, zoom and pan with their limits, and the move handles on the floor plane. Each
// frame runs one physics step, so every finger move reaches the drags and the camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "circuits/assembly3d/input/AssemblingController.h"
#include "circuits/assembly3d/input/CameraHandler.h"
#include "circuits/assembly3d/input/InputController.h"
#include "circuits/assembly3d/input/MoveHandlers.h"
#include "circuits/assembly3d/parts/CircuitComponent.h"
#include "platform/core/loop/Time.h"
#include "platform/ui/testing/UiTestSupport.h"
#include "platform/world/driver/WorldDriver.h"

namespace Circuit {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Core::CIRCUIT_STATE;

// Writes a point as "x y", the form the finger script expects after a down or move command and its
// finger number.
std::string At(Vector2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

// Builds a small assembly scene for each test. One camera looks down at the floor and serves taps
// and drags, while a second one under the rig's target only has its field of view changed. Parts
// report their selection into the selected list, which lets a test tell a real tap from a
// selection it set itself on the controller.
class Input : public engine::testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // A drag or orbit result depends on this step, so the fixture fixes it before anything runs.
    engine::Time::SetFixedDeltaTime(0.0166f);
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    camera = cameraObject->AddComponent<engine::Camera>();
    cameraObject->transform()->SetPosition({0, 10, 0});
    cameraObject->transform()->SetEulerAngles({90, 0, 0});  // looking down: screen up is world +z

    // InputController finds the rig by the name "Camera", so the camera used for rays carries
    // another name.
    GameObject* rigObject = GameObject::Create("Camera");
    GameObject* targetObject = GameObject::Create("CameraTarget", rigObject);
    // Pitch 320 lies inside 290..359, so the clamp leaves the starting view alone.
    targetObject->transform()->SetEulerAngles({320, 0, 0});
    rig = rigObject->AddComponent<Interaction::CameraHandler>();
    rig->target = engine::Ref<engine::Transform>(targetObject->transform());
    viewCamera = GameObject::Create("ViewCamera", targetObject)->AddComponent<engine::Camera>();
    rig->virtualCamera = engine::Ref<engine::Camera>(viewCamera);

    input = GameObject::Create("InputController")->AddComponent<Controller::InputController>();

    // The box is placed relative to the screen centre; HandlePoint repeats the same offset, so the
    // two must change together.
    engine::RectTransform* movers = engine::testing::MakeBox("Movers", root(), {400, 400}, {-700, -300});
    mover = movers->gameObject()->AddComponent<Assembling::ComponentCanvasBehaviour>();
    engine::RectTransform* xHandle = engine::testing::MakeImageBox("XHandle", movers, {100, 100});
    xHandle->gameObject()->AddComponent<Assembling::XAxisMoveHandler>();
    engine::RectTransform* rotatorBox = engine::testing::MakeImageBox("Rotator", root(), {100, 100}, {700, -300});
    rotatorBox->gameObject()->AddComponent<Assembling::RotateHandler>();
    auto* rotator = rotatorBox->gameObject()->AddComponent<Assembling::PinIndicator>();
    assembling = GameObject::Create("AssemblyController")->AddComponent<Assembling::AssemblingController>();
    // Both references must be set before the first Frame, because Start reads them to install the
    // handle callbacks.
    assembling->canvasMover = engine::Ref<Assembling::ComponentCanvasBehaviour>(mover);
    assembling->rotator = engine::Ref<Assembling::PinIndicator>(rotator);
    Frame();
  }
  void TearDown() override {
    // The step is static state, so it is set back here to keep 0.0166 from reaching tests outside
    // this fixture.
    engine::Time::SetFixedDeltaTime(0.02f);
    UiTest::TearDown();
  }

  // Makes a part with a box of 1 x height x 1 for the tap ray to hit. The snap mask and the
  // selection callback are set before Create runs.
  Assembling::InferiorComponent* Part(const std::string& name, Vector3 at, float height = 0.5f) {
    GameObject* object = GameObject::Create(name);
    object->transform()->SetPosition(at);
    object->AddComponent<engine::BoxCollider>()->size = {1, height, 1};
    auto* part = object->AddComponent<Assembling::InferiorComponent>();
    part->layerMask = 0;  // nothing to snap to: the part moves freely
    part->OnSelcted = [this](Assembling::CircuitComponent* c) { selected.push_back(c->gameObject()->name); };
    part->Create();
    return part;
  }
  // Projects a world point to the screen and drops the depth, so a test can aim a finger at a
  // place in the scene.
  Vector2 ScreenOf(Vector3 world) const {
    const Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // The centre of a 1920 x 1080 screen plus the offset of the movers box: (260, 240), where the x
  // handle sits.
  static Vector2 HandlePoint() { return {960 - 700, 540 - 300}; }
  // The frame between down and up lets a physics step see the finger. A failed ASSERT_TRUE leaves
  // only this function, not the test that called it.
  void Tap(Vector2 p) { ASSERT_TRUE(engine::ui::Fingers("down 1 " + At(p) + "; frame; up 1; frame")); }

  engine::Camera* camera = nullptr;
  engine::Camera* viewCamera = nullptr;
  Interaction::CameraHandler* rig = nullptr;
  Controller::InputController* input = nullptr;
  Assembling::ComponentCanvasBehaviour* mover = nullptr;
  Assembling::AssemblingController* assembling = nullptr;
  std::vector<std::string> selected;
};

TEST_F(Input, ATapSelectsTheNearestPartOnlyWhileAssembling) {
  Part("Far", {2, 0, 1});
  Part("Near", {2, 2, 1});  // made later, above the first along the ray
  // The ray from (0, 10, 0) to (2, 0, 1) passes height 2 at (1.6, 2, 0.8), inside the upper box,
  // so both parts are hit and only their order decides.
  const Vector2 p = ScreenOf({2, 0, 1});
  input->SetState(CIRCUIT_STATE::CREATE_DYNAMIC);
  Tap(p);
  EXPECT_TRUE(selected.empty()) << "creating a movable part, taps do nothing";
  input->SetState(CIRCUIT_STATE::ASSEMBLE);
  Tap(p);
  EXPECT_EQ(selected, std::vector<std::string>{"Near"});
}

TEST_F(Input, CreatingATwoPinPartATapChoosesTheNearestPinOnly) {
  // The ray to the pin passes height 2 at x = -1.6, inside this body's -2.5..-1.5, so the body is
  // hit before the pin.
  Part("Body", {-2, 2, 0});
  GameObject* pin = GameObject::Create("pin");
  pin->layer = Controller::InputController::PIN_LAYER;
  pin->transform()->SetPosition({-2, 0, 0});
  pin->AddComponent<engine::BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
  std::vector<GameObject*> pins;
  input->OnPinSelected = [&](GameObject* p) { pins.push_back(p); };
  input->SetState(CIRCUIT_STATE::CREATE_STATIC);
  Tap(ScreenOf({-2, 0, 0}));
  EXPECT_EQ(pins, std::vector<GameObject*>{pin}) << "the part above the pin is no pin";
  // This ray meets neither the pin nor the body, so the count must stay at 1 from the first tap.
  Tap(ScreenOf({4, 0, 3}));
  EXPECT_EQ(pins.size(), 1u) << "no pin under the finger";
  EXPECT_TRUE(selected.empty());
}

TEST_F(Input, AFingerThatStartsOnAHandleAndEndsOverAPartSelectsNothing) {
  Assembling::InferiorComponent* part = Part("Buzzer", {0, 0, 0});
  // Set directly instead of through Select, so the selected list stays empty unless the lift
  // wrongly counts as a tap.
  assembling->selectedComponent = engine::Ref<Assembling::CircuitComponent>(part);
  const Vector2 over = ScreenOf({0, 0, 0});
  // The finger goes from (260, 240) to the screen centre, which changes both x and z on the floor.
  // The unchanged z therefore shows that the handle's direction was applied.
  ASSERT_TRUE(engine::ui::Fingers("down 1 " + At(HandlePoint()) + "; frame 2; move 1 " + At(over) + "; frame 2; up 1; frame"));
  EXPECT_TRUE(selected.empty());
  EXPECT_EQ(input->FingerHandler(), nullptr) << "the lift frees the handle";
  EXPECT_NE(part->transform()->position().x, 0) << "the handle moved the selected part";
  EXPECT_FLOAT_EQ(part->transform()->position().z, 0) << "along x only";
}

TEST_F(Input, TheXHandleOnAPartTurnedBy90MovesItAlongWorldZ) {
  Assembling::InferiorComponent* part = Part("Buzzer", {0, 0, 0});
  part->transform()->SetEulerAngles({0, 90, 0});
  assembling->selectedComponent = engine::Ref<Assembling::CircuitComponent>(part);
  const Vector2 h = HandlePoint();
  // The drag is diagonal, so an x of 0 shows that the handle follows the part's own turned axis
  // and not the world's.
  ASSERT_TRUE(engine::ui::Fingers("down 1 " + At(h) + "; frame; move 1 " + At(h + Vector2(200, 200)) + "; frame 2; up 1; frame"));
  EXPECT_FLOAT_EQ(part->transform()->position().x, 0);
  EXPECT_GT(part->transform()->position().z, 1) << "screen up is world +z here";
}

TEST_F(Input, ADragStepWhoseRayMissesTheFloorMovesNothing) {
  Assembling::InferiorComponent* part = Part("Buzzer", {0, 0, 0});
  assembling->selectedComponent = engine::Ref<Assembling::CircuitComponent>(part);
  camera->transform()->SetEulerAngles({0, 0, 0});  // looking along the floor: the upper half is sky
  const Vector2 h = HandlePoint();
  // The press at y = 240 looks down to the floor, but 900 and 1000 lie above the horizon at 540.
  // The first move misses at its new end only, the second at both ends.
  ASSERT_TRUE(engine::ui::Fingers("down 1 " + At(h) + "; frame; move 1 960 900; frame 2; move 1 1300 1000; frame 2; up 1; frame"));
  EXPECT_EQ(part->transform()->position(), Vector3::zero);
}

TEST_F(Input, TheRotateHandleTurnsTheSelectedPartOnEveryPress) {
  Assembling::InferiorComponent* part = Part("Buzzer", {0, 0, 0});
  assembling->selectedComponent = engine::Ref<Assembling::CircuitComponent>(part);
  Tap({960 + 700, 540 - 300});
  Tap({960 + 700, 540 - 300});
  // Two presses of 90 degrees each; the tolerance allows for rounding when the rotation is read
  // back as angles.
  EXPECT_NEAR(part->transform()->eulerAngles().y, 180, 1e-3);
}

// Reuses the whole scene of Input. The pinch points lie away from the movers and the rotator, so
// these fingers reach the camera instead of a handle.
class Camera : public Input {
 protected:
  // Two fingers 320 apart about the centre spread by spread pixels each and move by shift.
  void Pinch(float spread, Vector2 shift = {}) {
    // Each finger starts 160 from the middle at x = 960, so the pinch ratio is 160 / (160 +
    // spread). A negative spread closes the fingers: -120 leaves them 40 from the middle.
    const Vector2 a{800, 540}, b{1120, 540};
    ASSERT_TRUE(engine::ui::Fingers("down 1 " + At(a) + "; down 2 " + At(b) + "; frame; move 1 " +
                                    At(a + shift - Vector2(spread, 0)) + "; move 2 " + At(b + shift + Vector2(spread, 0)) +
                                    "; frame 2; up 1; up 2; frame"));
  }
};

TEST_F(Camera, PinchRatiosWithin002OfOnePanAndBeyondZoom) {
  const float fov = viewCamera->fieldOfView;
  Pinch(3);  // ratio 160 / 163 = 0.9816
  EXPECT_FLOAT_EQ(viewCamera->fieldOfView, fov) << "inside 0.98..1.02 the fingers pan";
  // The same ratio as before, but now the fingers move by 37 and 43. Their mean of 40 is well over
  // the pan threshold, whereas the unshifted pinch has a mean of 0.
  Pinch(3, {40, 0});
  EXPECT_NE(rig->transform()->position(), Vector3::zero) << "a pan moves the rig";
  Pinch(4);  // ratio 160 / 164 = 0.9756
  EXPECT_LT(viewCamera->fieldOfView, fov) << "spreading zooms in";
  const float zoomed = viewCamera->fieldOfView;
  Pinch(-4);  // ratio 160 / 156 = 1.0256
  EXPECT_GT(viewCamera->fieldOfView, zoomed) << "closing zooms out";
}

TEST_F(Camera, TheFieldOfViewStaysWithin10And60) {
  // Each pinch starts again from the same two points, so the zoom adds up across pinches until the
  // limit stops it.
  for (int i = 0; i < 30; ++i) Pinch(120);
  EXPECT_FLOAT_EQ(viewCamera->fieldOfView, 10);
  for (int i = 0; i < 30; ++i) Pinch(-120);
  EXPECT_FLOAT_EQ(viewCamera->fieldOfView, 60);
}

TEST_F(Camera, PanningStaysWithin30AtHeight0) {
  // Starts off the floor to show that a pan also puts the height back to 0.
  rig->transform()->SetPosition({0, 3, 0});
  // The target has no yaw here, so screen axes match world axes, and fingers moving by -300 push
  // the rig towards +30.
  for (int i = 0; i < 20; ++i) Pinch(0, {-300, -300});
  const Vector3 at = rig->transform()->position();
  EXPECT_FLOAT_EQ(at.x, 30);
  EXPECT_FLOAT_EQ(at.z, 30);
  EXPECT_FLOAT_EQ(at.y, 0);
  // Twice as many pans as before, because the rig now has to cross from 30 to -30.
  for (int i = 0; i < 40; ++i) Pinch(0, {300, 300});
  EXPECT_FLOAT_EQ(rig->transform()->position().x, -30);
  EXPECT_FLOAT_EQ(rig->transform()->position().z, -30);
}

TEST_F(Camera, OneFingerOrbitsWithThePitchKeptWithin290And359) {
  std::string up = "down 1 900 200; frame", down = "down 1 900 900; frame";
  // Each frame moves 5 across and 10 up. The sideways part is needed, since a finger moving
  // straight up does not orbit.
  for (int i = 1; i <= 60; ++i) up += "; move 1 " + std::to_string(900 + 5 * i) + " " + std::to_string(200 + 10 * i) + "; frame";
  for (int i = 1; i <= 60; ++i) down += "; move 1 " + std::to_string(900 + 5 * i) + " " + std::to_string(900 - 10 * i) + "; frame";
  ASSERT_TRUE(engine::ui::Fingers(up + "; up 1; frame"));
  const Vector3 raised = rig->target->eulerAngles();
  // Near the limit each step closes about 16.6% of what is left (10 x 0.0166), so the pitch
  // approaches 290 without quite reaching it. Hence the tolerance of 0.5, with a strict check that
  // it never passes the limit.
  EXPECT_NEAR(raised.x, 290, 0.5f);
  EXPECT_GE(raised.x, 290 - 1e-3f);
  EXPECT_GT(raised.y, 0) << "moving right turns the view";
  ASSERT_TRUE(engine::ui::Fingers(down + "; up 1; frame"));
  EXPECT_NEAR(rig->target->eulerAngles().x, 359, 0.5f);
  EXPECT_LE(rig->target->eulerAngles().x, 359 + 1e-3f);
}

TEST_F(Camera, AFingerMovingStraightUpDoesNotOrbit) {
  const Vector3 before = rig->target->eulerAngles();
  // x stays at 900 for the whole gesture, which exercises the early return in RotateTarget.
  ASSERT_TRUE(engine::ui::Fingers("down 1 900 200; frame; move 1 900 400; frame; move 1 900 600; frame; up 1; frame"));
  EXPECT_EQ(rig->target->eulerAngles(), before);
}

}  // namespace
}  // namespace Circuit
