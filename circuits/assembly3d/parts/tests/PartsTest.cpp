// The 3D assembly parts on colliders built in code: the plug-in part's overlap rule and snap, the
// board's confirmability, quarter turns, cancelled moves, and two-pin parts laid between pins.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/ui/palette/KIVOColor.h"
#include "circuits/assembly3d/parts/CircuitComponent.h"
#include "circuits/assembly3d/parts/ColorSetter.h"
#include "circuits/assembly3d/parts/StaticCircuitComponent.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/testing/JournalTest.h"

namespace Circuit::Assembling {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr int PIN_LAYER = 12;
constexpr int BOARD_LAYER = 8;
// Both layers count as overlaps, so pins and board bodies add up to one total in the plug-in
// tests.
constexpr int PLUG_MASK = (1 << PIN_LAYER) | (1 << BOARD_LAYER);

// The position is in world space and is set after parenting, so a pin given a parent still lands
// exactly where the test says.
GameObject* Collider(const std::string& name, Vector3 at, int layer, GameObject* parent = nullptr,
                     Vector3 size = {0.05f, 0.05f, 0.05f}) {
  GameObject* object = GameObject::Create(name, parent);
  object->layer = layer;
  object->transform()->SetPosition(at);
  object->AddComponent<engine::BoxCollider>()->size = size;
  return object;
}

// Builds the plug-in part and the pins around it. PlugIn leaves Create to the test, so the
// colliders can be in place before confirmability is first worked out.
class Parts : public engine::testing::JournalTest {
 protected:
  // A plug-in part at the origin whose scaled box reaches 0.5 around it.
  InferiorComponent* PlugIn(Vector3 at = Vector3::zero) {
    GameObject* part = GameObject::Create("Buzzer");
    part->transform()->SetPosition(at);
    part->AddComponent<engine::BoxCollider>()->size = {0.1f, 0.1f, 0.1f};
    part->AddComponent<engine::Outline>();
    auto* plug = part->AddComponent<InferiorComponent>();
    plug->layerMask = PLUG_MASK;
    return plug;
  }
  // Pins inside the part's box around x, spread along z, the first at z0.
  std::vector<GameObject*> Pins(int count, float x = 0.2f, float z0 = -0.4f, GameObject* parent = nullptr) {
    std::vector<GameObject*> pins;
    // With the default start, 8 pins run from z -0.4 to 0.3 and 9 pins to 0.4; index 4 lies at z
    // 0, the pin nearest a part at the origin.
    for (int i = 0; i < count; ++i)
      pins.push_back(Collider("pin" + std::to_string(i), {x, 0, z0 + 0.1f * static_cast<float>(i)}, PIN_LAYER, parent));
    return pins;
  }
};

// One overlap short of the 9 that snap. The step of 0.1 towards the pins leaves the part where it
// was moved, with no lift and no board remembered.
TEST_F(Parts, EightOverlapsLeaveAPlugInPartFreeAndNotConfirmable) {
  Pins(8);
  InferiorComponent* plug = PlugIn();
  plug->Create();
  EXPECT_FALSE(plug->IsConfirmable());
  EXPECT_EQ(plug->outline->color, KIVO::KIVOColor::orange_500());
  plug->OnMove({0.1f, 0, 0}, Vector3::one);
  EXPECT_EQ(plug->transform()->position(), Vector3(0.1f, 0, 0)) << "at its free position and start height";
  EXPECT_FALSE(plug->collidedComp);
}

TEST_F(Parts, EightOverlapsWithABoardColliderLiftThePartButLeaveItUnconfirmable) {
  // Seven pins and the board body make 8 overlaps, so this differs from the test above in the
  // board and not in the count.
  std::vector<GameObject*> pins = Pins(7);
  GameObject* board = Collider("Body", {0, 0, 0.4f}, BOARD_LAYER);
  board->tag = "Player";
  InferiorComponent* plug = PlugIn();
  plug->Create();
  plug->OnMove(Vector3::zero, Vector3::one);
  // The lift for a board without a snap is 0.25, against 0.15 when the part snaps to a collider.
  EXPECT_EQ(plug->transform()->position(), Vector3(0, 0.25f, 0));
  EXPECT_FALSE(plug->IsConfirmable());
  EXPECT_FALSE(plug->collidedComp) << "fewer than 9 overlaps forget the board";
}

TEST_F(Parts, NineOverlapsSnapToTheNearestColliderAndABoardMakesItConfirmable) {
  GameObject* root = GameObject::Create("Breadboard");
  std::vector<GameObject*> pins = Pins(8, 0.2f, -0.4f, root);
  // The ninth overlap. It lies farther off than the pins near z 0, so the part snaps to a pin
  // although the board is what makes it confirmable.
  GameObject* body = Collider("Body", {0.3f, 0, 0.35f}, BOARD_LAYER, root);
  body->tag = "Player";
  InferiorComponent* plug = PlugIn();
  plug->Create();
  EXPECT_TRUE(plug->IsConfirmable());
  EXPECT_EQ(plug->outline->color, KIVO::KIVOColor::success_500());
  // From (0, 0, 0.02) the pin at z 0 is about 0.201 away and the one at z 0.1 about 0.215, so the
  // part must land on z 0.
  plug->OnMove({0, 0, 0.02f}, Vector3::one);
  const Vector3 at = plug->transform()->position();
  EXPECT_FLOAT_EQ(at.x, 0.2f) << "onto the nearest pin";
  EXPECT_NEAR(at.z, 0, 1e-6f);
  EXPECT_FLOAT_EQ(at.y, 0.15f) << "start height + 0.15";
  plug->SetInferiorToSuperior();
  EXPECT_EQ(plug->transform()->parent(), root->transform()) << "confirmed: a child of the board";
  EXPECT_EQ(plug->tr_Parent.Get(), root->transform());
}

TEST_F(Parts, TwoCollidersAtTheSameDistanceSnapToTheOneFoundFirst) {
  // The second pass swaps the sides of the two tied colliders. The winner must swap too, which
  // shows that the order of finding decides and not the coordinate.
  for (const float first : {-0.25f, 0.25f}) {
    SCOPED_TRACE(first);
    // Starts the pass on an empty scene; colliders left from the pass before would raise the count
    // and disturb the tie.
    engine::Loop::Reset();
    Collider("tieA", {first, 0, 0}, PIN_LAYER);
    Collider("tieB", {-first, 0, 0}, PIN_LAYER);
    // Seven fillers bring the total to 9, the number needed to snap. The closest is 0.3 away,
    // beyond the tied pair at 0.25, so none of them can win.
    for (const float z : {0.3f, -0.3f, 0.35f, -0.35f, 0.4f, -0.4f, 0.45f}) Collider("far", {0, 0, z}, PIN_LAYER);
    InferiorComponent* plug = PlugIn();
    plug->Create();
    plug->OnMove(Vector3::zero, Vector3::one);
    EXPECT_EQ(plug->transform()->position(), Vector3(first, 0.15f, 0));
  }
}

TEST_F(Parts, NineOverlapsWithoutABoardSnapButStayUnconfirmable) {
  // Nine pins satisfy the count alone, which separates the snap from confirmability: the latter
  // also needs a board.
  Pins(9);
  InferiorComponent* plug = PlugIn();
  plug->Create();
  EXPECT_FALSE(plug->IsConfirmable());
  plug->OnMove(Vector3::zero, Vector3::one);
  EXPECT_EQ(plug->transform()->position(), Vector3(0.2f, 0.15f, 0));
}

TEST_F(Parts, MovingOffTheBoardDetachesAndCancelReattachesAtTheRecordedPose) {
  GameObject* root = GameObject::Create("Breadboard");
  Pins(8, 0.2f, -0.4f, root);
  Collider("Body", {0.3f, 0, 0.35f}, BOARD_LAYER, root)->tag = "Player";
  InferiorComponent* plug = PlugIn();
  plug->Create();
  plug->OnMove(Vector3::zero, Vector3::one);
  plug->SetInferiorToSuperior();
  // Recorded after the snap and the attachment, so the pose to return to is (0.2, 0.15, 0) as a
  // child of the board.
  plug->SetRecordedPosition();
  const Vector3 recorded = plug->transform()->position();
  // Five units take the part out of reach of the colliders, so it loses its board.
  plug->OnMove({5, 0, 0}, Vector3::one);
  EXPECT_EQ(plug->transform()->parent(), nullptr) << "off the board it is top-level";
  // Tilts the part on the other two axes as well, to show that cancelling levels it and does not
  // just restore the yaw.
  plug->transform()->SetEulerAngles({30, 90, 10});
  plug->SetModelBack();
  EXPECT_EQ(plug->transform()->parent(), root->transform());
  EXPECT_EQ(plug->transform()->position(), recorded);
  EXPECT_EQ(plug->followGizmo, recorded);
  EXPECT_NEAR(plug->transform()->eulerAngles().x, 0, 1e-3) << "only the vertical angle is restored";
  EXPECT_NEAR(plug->transform()->eulerAngles().y, 0, 1e-3);
}

TEST_F(Parts, AnAxisHandleMovesAlongTheFloorAxisNearestThePartsOwnAxis) {
  InferiorComponent* plug = PlugIn();
  plug->Create();
  plug->OnMove({1, 0, 2}, {1, 0, 0});
  // No colliders exist here, so nothing snaps and the result is the plain step: the X handle keeps
  // x 1 and drops z 2.
  EXPECT_EQ(plug->transform()->position(), Vector3(1, 0, 0));
  // A yaw of 90 turns the part's own x axis onto world z, so the same handle now takes the 2 from
  // the delta and drops the 1.
  plug->transform()->SetEulerAngles({0, 90, 0});
  plug->OnMove({1, 0, 2}, {1, 0, 0});
  EXPECT_EQ(plug->transform()->position(), Vector3(1, 0, 2)) << "turned by 90°, the X handle moves along z";
  plug->OnMove({3, 5, 1}, Vector3::one);
  EXPECT_EQ(plug->transform()->position(), Vector3(4, 0, 3)) << "the free handle moves both floor axes, never the height";
}

TEST_F(Parts, FourQuarterTurnsReturnToTheStartRotation) {
  InferiorComponent* plug = PlugIn();
  plug->transform()->SetEulerAngles({0, 30, 0});
  for (int turn = 1; turn <= 4; ++turn) {
    plug->Rotate({0, 1, 0});
    // Starting from 30 the yaw goes 120, 210, 300 and then 390, which wraps to 30.
    EXPECT_NEAR(plug->transform()->eulerAngles().y, std::fmod(30 + 90 * turn, 360.0f), 1e-3) << turn;
  }
}

// A board whose component sits on a child, as the tests need to see that moves, turns and deletion
// reach the root above it.
class Board : public Parts {
 protected:
  void SetUp() override {
    Parts::SetUp();
    root = GameObject::Create("Arduino");
    GameObject* body = GameObject::Create("Body", root);
    body->AddComponent<engine::BoxCollider>()->size = {1, 0.2f, 1};
    board = body->AddComponent<SuperiorComponent>();
    // The body is not put on this layer, so its own box stays out of the overlap count and only
    // the colliders a test adds are counted.
    board->layerMask = 1 << BOARD_LAYER;
    board->collidableThreshold = 2;
  }
  GameObject* root = nullptr;
  SuperiorComponent* board = nullptr;
};

// For a board, overlaps are obstacles: it is confirmable up to and including the threshold, the
// reverse of the plug-in part, which needs a minimum.
TEST_F(Board, ConfirmableAtTheThresholdAndNotAtOneMore) {
  Collider("other0", {0.3f, 0, 0}, BOARD_LAYER);
  Collider("other1", {-0.3f, 0, 0}, BOARD_LAYER);
  board->Create();
  EXPECT_TRUE(board->IsConfirmable()) << "2 overlaps, threshold 2";
  Collider("other2", {0, 0, 0.3f}, BOARD_LAYER);
  // The turn makes the board count again; adding the third collider does not do so by itself.
  board->Rotate({0, 1, 0});
  EXPECT_FALSE(board->IsConfirmable()) << "3 overlaps";
  EXPECT_NEAR(root->transform()->eulerAngles().y, 90, 1e-3) << "the root turns";
}

TEST_F(Board, AMoveShowsTheConfirmabilityOfThePlaceBeforeTheStep) {
  // Three obstacles wait around the destination, one over the threshold of 2, while the starting
  // place has none.
  Collider("a", {5, 0, 0}, BOARD_LAYER);
  Collider("b", {5, 0, 0.1f}, BOARD_LAYER);
  Collider("c", {5, 0, 0.2f}, BOARD_LAYER);
  board->Create();
  EXPECT_TRUE(board->IsConfirmable());
  board->OnMove({5, 0, 0}, Vector3::one);
  EXPECT_EQ(root->transform()->position(), Vector3(5, 0, 0));
  EXPECT_TRUE(board->IsConfirmable()) << "tested before the step";
  // A step of zero leaves the board in place, so the count is now taken at x 5 and finds all
  // three.
  board->OnMove(Vector3::zero, Vector3::one);
  EXPECT_FALSE(board->IsConfirmable());
}

TEST_F(Board, CancelMovesTheRootBackAndDeleteTakesThePluggedParts) {
  board->Create();
  board->SetRecordedPosition();
  board->OnMove({2, 0, 3}, Vector3::one);
  board->Rotate({0, 1, 0});
  board->SetModelBack();
  EXPECT_EQ(root->transform()->position(), Vector3::zero);
  EXPECT_NEAR(root->transform()->eulerAngles().y, 0, 1e-3);
  // The part hangs under the root, beside the body that carries the component, so it disappears
  // only if Delete removes the root.
  engine::Ref<GameObject> plugged(GameObject::Create("Buzzer", root));
  board->Delete();
  // Destruction takes effect during the frame, so the reference is checked after a tick.
  engine::Loop::Tick(0.02);
  EXPECT_FALSE(plugged) << "a part plugged into the board goes with it";
}

// A wire built in code, with two pins on one board and a third pin outside it. It has no body, so
// linking is tested on the caps, legs and collider.
class TwoPin : public Parts {
 protected:
  void SetUp() override {
    Parts::SetUp();
    GameObject* wire = GameObject::Create("JumperWire");
    // Keeps Awake from running until the caps are assigned below. On an active object it would run
    // inside AddComponent, find no caps and leave them shown.
    wire->SetActive(false);
    auto child = [&](const char* name, GameObject* parent) { return GameObject::Create(name, parent)->transform(); };
    engine::Transform* start = child("start", wire);
    engine::Transform* end = child("end", wire);
    engine::Transform* startBridge = child("startBridge", start->gameObject());
    engine::Transform* endBridge = child("endBridge", end->gameObject());
    wire->AddComponent<engine::BoxCollider>();
    part = wire->AddComponent<StaticCircuitComponent>();
    part->start = engine::Ref<engine::Transform>(start);
    part->end = engine::Ref<engine::Transform>(end);
    part->startBridge = engine::Ref<engine::Transform>(startBridge);
    part->endBridge = engine::Ref<engine::Transform>(endBridge);
    wire->SetActive(true);
    boardRoot = GameObject::Create("Breadboard");
    a = Collider("pinA", {-1, 0, 0}, PIN_LAYER, boardRoot);
    b = Collider("pinB", {1, 0, 0}, PIN_LAYER, boardRoot);
    // Has no parent, so it outlives the board, and it lies off the line of the other two pins.
    c = Collider("pinC", {1, 0, 3}, PIN_LAYER);
    part->Create();
  }
  float LegScale() const { return part->startBridge->localScale().x; }

  StaticCircuitComponent* part = nullptr;
  GameObject* boardRoot = nullptr;
  GameObject *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(TwoPin, TwoPinsTwoUnitsApartLinkThePartWithLegsOf7Point5) {
  EXPECT_FALSE(part->start->gameObject()->activeSelf()) << "no ends shown before a pin is chosen";
  EXPECT_FALSE(part->IsConfirmable());
  part->OnPinSelected(a);
  EXPECT_TRUE(part->start->gameObject()->activeSelf());
  EXPECT_EQ(part->StartPosition(), Vector3(-1, 0.8f, 0));
  EXPECT_FALSE(part->end->gameObject()->activeSelf());
  part->OnPinSelected(b);
  EXPECT_TRUE(part->IsLinked());
  EXPECT_TRUE(part->IsConfirmable());
  EXPECT_EQ(part->EndPosition(), Vector3(1, 0.8f, 0));
  // The pins are 2 apart: half of that less 0.25 is 0.75, times 10 is 7.5.
  EXPECT_FLOAT_EQ(LegScale(), 7.5f);
  EXPECT_FLOAT_EQ(part->endBridge->localScale().x, 7.5f);
  part->OnPinSelected(c);
  // The collider is resized in Update and not in Link, so its size can be checked only after a
  // frame.
  engine::Loop::Tick(0.02);
  EXPECT_EQ(part->EndPosition(), Vector3(1, 0.8f, 0)) << "a third tap changes nothing";
  EXPECT_FLOAT_EQ(LegScale(), 7.5f);
  EXPECT_EQ(part->boxCollider->size, Vector3(2, 0.5f, 0.2f)) << "the collider spans the pins";
}

TEST_F(TwoPin, ARepeatedStartPinIsIgnoredAndThePartWaitsForAnotherPin) {
  part->OnPinSelected(a);
  // Returns before the counter goes up, which is why tabCount stays 1 and the next different pin
  // still counts as the second.
  part->OnPinSelected(a);
  EXPECT_FALSE(part->IsLinked());
  EXPECT_EQ(part->tabCount, 1);
  // The pins are about 3.61 apart here, so each leg scales to about 15.5.
  part->OnPinSelected(c);
  EXPECT_TRUE(part->IsLinked());
  EXPECT_GT(LegScale(), 0) << "never a mirrored model";
}

TEST_F(TwoPin, ALinkedPartFollowsItsPinsAndEndsWhenTheirBoardIsDeleted) {
  part->OnPinSelected(a);
  part->OnPinSelected(b);
  // Moves both pins through their parent; the part is not told and must read the new places in its
  // next Update.
  boardRoot->transform()->SetPosition({0, 0, 2});
  engine::Loop::Tick(0.02);
  EXPECT_EQ(part->StartPosition(), Vector3(-1, 0.8f, 2)) << "it follows its pins";
  // A reference and not a raw pointer, since it turns empty once the wire is destroyed and can
  // still be tested then.
  engine::Ref<GameObject> wire(part->gameObject());
  engine::Object::Destroy(boardRoot);
  engine::Loop::Tick(0.02);  // the board goes at the end of this frame
  ASSERT_TRUE(wire);
  // In this frame Update finds the pin references empty and destroys the part, one frame after the
  // board.
  engine::Loop::Tick(0.02);
  EXPECT_FALSE(wire) << "the part ends itself on the next frame";
}

// Runs without the fixture, so it resets the loop itself, before for a clean scene and after to
// leave nothing behind.
TEST(ColorSetterTest, TheCurrentMaterialIsTheFirstRenderersUntilOneIsSet) {
  engine::Log::SetConsoleEnabled(false);
  engine::Loop::Reset();
  GameObject* wire = GameObject::Create("Wire");
  auto* first = GameObject::Create("a", wire)->AddComponent<engine::MeshRenderer>();
  auto* second = GameObject::Create("b", wire)->AddComponent<engine::MeshRenderer>();
  auto red = std::make_shared<engine::Material>(), blue = std::make_shared<engine::Material>();
  // Only the first renderer gets materials, so red can come from nowhere but its first slot.
  first->SetSharedMaterials({red, blue});
  auto* setter = wire->AddComponent<ColorSetter>();
  setter->meshRenderers = {engine::Ref<engine::MeshRenderer>(first), engine::Ref<engine::MeshRenderer>(second)};
  EXPECT_EQ(setter->CurrentMaterial(), red);
  setter->SetColor(blue);
  EXPECT_EQ(setter->CurrentMaterial(), blue);
  EXPECT_EQ(first->sharedMaterials()[0], blue);
  EXPECT_EQ(second->sharedMaterial(), blue);
  engine::Loop::Reset();
}

TEST_F(Parts, SelectionShowsTheOutlineAndRaisesTheCallbacks) {
  InferiorComponent* plug = PlugIn();
  std::vector<std::string> calls;
  plug->OnSelcted = [&](CircuitComponent*) { calls.push_back("selected"); };
  plug->OnSetUI = [&](CircuitComponent*, bool shown) { calls.push_back(shown ? "ui on" : "ui off"); };
  plug->Create();
  EXPECT_FALSE(plug->outline->enabled());
  plug->Select();
  EXPECT_TRUE(plug->outline->enabled());
  plug->Deselect();
  EXPECT_FALSE(plug->outline->enabled());
  // Selecting raises two callbacks in this order, while deselecting raises only the one for the
  // UI.
  EXPECT_EQ(calls, (std::vector<std::string>{"selected", "ui on", "ui off"}));
}

}  // namespace
}  // namespace Circuit::Assembling
