// The flat world: point queries through turned and scaled shapes, layer masks, and 2D trigger pairs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Transform.h"
#include "platform/world/physics/Collider.h"
#include "platform/world/physics2d/Collider2D.h"
#include "platform/world/physics2d/Physics2D.h"
#include "platform/world/testing/PhysicsTestSupport.h"

namespace engine {
namespace {

using testing::Journal;

// Checks the flat world through point queries and through what the trigger hooks report. Shapes
// are built by the fixture's Shape helper, and Probe2D writes each 2D contact it hears to the
// shared journal in order of delivery. The cases read the journal without emptying it, so an
// expected list covers everything since the case began. Probe2D also listens for 3D triggers, so a
// contact between the two worlds would show up as an entry of its own.
class Probe2D : public Behaviour {
 public:
  void OnTriggerEnter2D(Collider2D* other) override { Note("Enter", other); }
  void OnTriggerStay2D(Collider2D* other) override { Note("Stay", other); }
  void OnTriggerExit2D(Collider2D* other) override { Note("Exit", other); }
  void OnTriggerEnter(Collider* other) override { Journal().push_back("3D with " + other->gameObject()->name); }

 private:
  void Note(const char* what, Collider2D* other) {
    Journal().push_back(gameObject()->name + "." + what + "(" + other->gameObject()->name + ")");
  }
};

class Physics2DTest : public testing::PhysicsTestBase {
 protected:  template <class T>
  static T* Shape(const char* name, Vector2 position, int layer = 0) {
    GameObject* object = GameObject::Create(name);
    object->layer = layer;
    object->transform()->SetPosition(position);
    return object->AddComponent<T>();
  }
  // Turns results into names while keeping their order, so comparisons also check creation order.
  static std::vector<std::string> Names(const std::vector<Collider2D*>& found) {
    std::vector<std::string> out;
    for (Collider2D* c : found) out.push_back(c->gameObject()->name);
    return out;
  }
};

TEST_F(Physics2DTest, PointQueriesFollowEachShape) {
  auto* box = Shape<BoxCollider2D>("Box", {0, 0});
  box->size = {4, 1};
  box->transform()->SetEulerAngles({0, 0, 90});  // now tall: 1 wide, 4 high
  auto* circle = Shape<CircleCollider2D>("Circle", {10, 0});
  circle->radius = 1;
  // The offset is scaled with the object, but the y scale is 1, so the centre stays 1 above the
  // object while the radius doubles.
  circle->offset = {0, 1};
  circle->transform()->SetLocalScale({2, 1, 1});  // radius 2 (the larger scale) around (10, 1)
  auto* edge = Shape<EdgeCollider2D>("Edge", {0, 10});
  // In the world the chain runs from (0, 10) to (4, 10) and up to (4, 14).
  edge->points = {{0, 0}, {4, 0}, {4, 4}};
  edge->edgeRadius = 0.25f;
  struct Case {
    Vector2 point;
    std::vector<std::string> expected;
  };
  // Points come in pairs just inside and just outside a limit: the circle ends at y = 1 + 2 = 3,
  // so 2.9 hits and 3.1 misses, and the edge is 0.25 thick, so 0.2 away hits and 0.3 misses. The
  // last point lies in the bend of the chain, 2 from either segment: a chain is not filled.
  const Case cases[] = {
      {{0, 1.9f}, {"Box"}},        {{1.9f, 0}, {}},          {{10, 2.9f}, {"Circle"}}, {{10, 3.1f}, {}},
      {{2, 10.2f}, {"Edge"}},      {{2, 10.3f}, {}},         {{4.2f, 12}, {"Edge"}},   {{2, 12}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "(" << c.point.x << ", " << c.point.y << ")");
    EXPECT_EQ(Names(Physics2D::OverlapPointAll(c.point)), c.expected);
  }
}

TEST_F(Physics2DTest, OverlapPointHonoursLayerMasksAndSwitches) {
  Shape<CircleCollider2D>("Board", {0, 0}, 0)->radius = 2;
  // Keeps the default radius of 0.5, which the miss at x = 1.5 below relies on.
  Shape<CircleCollider2D>("Pin", {0, 0}, 12);
  auto* off = Shape<CircleCollider2D>("Off", {0, 0}, 12);
  off->SetEnabled(false);
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0})), (std::vector<std::string>{"Board", "Pin"}));
  // Board is older and would come first, but the mask leaves out layer 0.
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1 << 12)->gameObject()->name, "Pin");
  // Board reaches this point with its radius of 2 but is masked out; Pin ends at 0.5.
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0}, 1 << 12), nullptr);
  off->SetEnabled(true);
  // A collider that is enabled again takes part at once, without a step in between.
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0}, 1 << 12)), (std::vector<std::string>{"Pin", "Off"}));
}

TEST_F(Physics2DTest, TriggerPairOpensStaysAndCloses) {
  auto* pin = Shape<BoxCollider2D>("Pin", {0, 0});
  pin->isTrigger = true;
  pin->gameObject()->AddComponent<Probe2D>();
  auto* point = Shape<CircleCollider2D>("Point", {5, 0});
  // Small enough to slip past the corner of the unit box, as the second position below needs.
  point->radius = 0.2f;
  point->gameObject()->AddComponent<Probe2D>();
  Step();
  // The centre is 0.15 past the corner on both axes, so about 0.21 away and outside the radius of
  // 0.2. The world boxes do meet here, so only the true distance keeps the pair closed.
  point->transform()->SetPosition({0.65f, 0.65f, 0});  // inside the box's corner region, outside the corner
  Step();
  EXPECT_EQ(Journal(), std::vector<std::string>{}) << "the circle misses the rounded corner";
  // Now 0.1 from the side at x = 0.5, within the radius: the two steps give an Enter and a Stay.
  point->transform()->SetPosition({0.6f, 0, 0});
  Step(2);
  // No step follows: deactivating closes the pair at once. Only Pin hears the Exit, since Point is
  // no longer active.
  point->gameObject()->SetActive(false);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Pin.Enter(Point)", "Point.Enter(Pin)", "Pin.Stay(Point)",
                                                  "Point.Stay(Pin)", "Pin.Exit(Point)"}));
}

// Throws from every 2D trigger hook, naming the hook.
class HookThrower2D : public Behaviour {
 public:
  void OnTriggerEnter2D(Collider2D*) override { throw std::runtime_error("enter failed"); }
  void OnTriggerStay2D(Collider2D*) override { throw std::runtime_error("stay failed"); }
  void OnTriggerExit2D(Collider2D*) override { throw std::runtime_error("exit failed"); }
};

TEST_F(Physics2DTest, AThrowingTriggerHookIsLoggedUnderItsOwnName) {
  LogCapture capture;
  auto* pin = Shape<BoxCollider2D>("Pin", {0, 0});
  pin->isTrigger = true;
  pin->gameObject()->AddComponent<HookThrower2D>();
  auto* point = Shape<CircleCollider2D>("Point", {0, 0});
  // One step for the Enter and one for the Stay; the move below brings the Exit, so each hook
  // throws once.
  Step(2);
  point->transform()->SetPosition({5, 0, 0});
  Step();
  // The name after the line break must be that of the 2D hook, not of its 3D counterpart.
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"enter failed\nOnTriggerEnter2D", "stay failed\nOnTriggerStay2D",
                                                        "exit failed\nOnTriggerExit2D"}));
}

TEST_F(Physics2DTest, FlatAndSolidShapesNeverMeet) {
  auto* zone = Shape<BoxCollider2D>("Zone", {0, 0});
  zone->isTrigger = true;
  zone->gameObject()->AddComponent<Probe2D>();
  GameObject* solid = GameObject::Create("Solid");
  // Both triggers sit at the origin and would overlap if the worlds shared their shapes. Each
  // object carries a probe, so a contact reaching either side would leave an entry.
  solid->AddComponent<BoxCollider>()->isTrigger = true;
  solid->AddComponent<Probe2D>();
  Step(3);
  EXPECT_EQ(Journal(), std::vector<std::string>{});
}

}  // namespace
}  // namespace engine
