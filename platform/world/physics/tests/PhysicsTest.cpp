// The 3D world: ray and overlap queries, trigger pairs, bodies falling onto boxes, and the fixed
// step's dependence on scaled time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Transform.h"
#include "platform/world/physics/Collider.h"
#include "platform/world/physics/Physics.h"
#include "platform/world/physics/Rigidbody.h"
#include "platform/world/testing/PhysicsTestSupport.h"

namespace engine {
namespace {

using testing::Journal;
using testing::TakeJournal;

// Checks the 3D world from outside. Each case builds objects with the fixture's Box and Sphere
// helpers, advances with Step, then compares query results, transforms, velocities or journal
// text. ContactProbe is the ear of the contact cases: put on an object, it writes what that object
// hears to one shared journal, so the order of entries is the order of delivery across all probes.
// TakeJournal hands the entries over and leaves the journal empty, which lets a case check one
// stretch of steps at a time. The throwing cases read captured log text instead.
class ContactProbe : public Behaviour {
 public:
  void OnTriggerEnter(Collider* other) override { Note("Enter", other); }
  void OnTriggerStay(Collider* other) override { Note("Stay", other); }
  void OnTriggerExit(Collider* other) override { Note("Exit", other); }
  void OnCollisionEnter(const Collision& c) override { Note("Collision", c.collider); }

 private:
  // An entry reads receiver.hook(other), so "Zone.Enter(Ball)" means that Zone was told about
  // Ball. A null other is written as "none" rather than dereferenced.
  void Note(const char* what, Collider* other) {
    Journal().push_back(gameObject()->name + "." + what + "(" + (other ? other->gameObject()->name : "none") + ")");
  }
};

class PhysicsTest : public testing::PhysicsTestBase {
 protected:
  // The size is the full edge length in local units, not half of it: size 2 at z = 10 spans z from
  // 9 to 11.
  static BoxCollider* Box(const char* name, Vector3 position, Vector3 size = Vector3::one, int layer = 0) {
    GameObject* object = GameObject::Create(name);
    object->layer = layer;
    object->transform()->SetPosition(position);
    auto* box = object->AddComponent<BoxCollider>();
    box->size = size;
    return box;
  }
  static SphereCollider* Sphere(const char* name, Vector3 position, float radius) {
    GameObject* object = GameObject::Create(name);
    object->transform()->SetPosition(position);
    auto* sphere = object->AddComponent<SphereCollider>();
    sphere->radius = radius;
    return sphere;
  }
};

TEST_F(PhysicsTest, RayHitsTheNearFaceOfABox) {
  BoxCollider* box = Box("Box", {0, 0, 10}, {2, 2, 2});
  // The ray runs 0.5 off the axis, inside the half height of 1, so the hit point must keep y =
  // 0.5. The near face lies at 10 - 2 / 2 = 9.
  auto hit = Physics::Raycast(Ray({0, 0.5f, 0}, Vector3::forward));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, box);
  EXPECT_NEAR(hit->distance, 9, 1e-5f);
  EXPECT_EQ(hit->point, (Vector3{0, 0.5f, 9}));
  // The normal points out of the face that was hit, against the ray.
  EXPECT_EQ(hit->normal, Vector3::back);
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0.5f, 0}, Vector3::forward), 8.5f)) << "beyond the maximum distance";
  EXPECT_FALSE(Physics::Raycast(Ray({0, 3, 0}, Vector3::forward))) << "passes above";
  // A ray that starts within a box doesn't report that box, not even its far face.
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 10}, Vector3::forward))) << "starts inside";
}

TEST_F(PhysicsTest, RayFollowsATurnedAndScaledBox) {
  // The 90 degree turn about y lays the local z axis along world x, and the local z scale then
  // stretches that same axis: 4 * 2 = 8 along x, so the end faces are at x = -4 and x = 4.
  BoxCollider* box = Box("Box", {0, 0, 0}, {1, 1, 4});  // long along its own z
  box->transform()->SetEulerAngles({0, 90, 0});          // now long along world x
  box->transform()->SetLocalScale({1, 1, 2});            // and longer: 8 along x
  auto hit = Physics::Raycast(Ray({10, 0, 0}, Vector3::left));
  ASSERT_TRUE(hit);
  // From x = 10 to the end face at x = 4 is 6.
  EXPECT_NEAR(hit->distance, 6, 1e-4f);
  EXPECT_EQ(hit->normal, Vector3::right);
  EXPECT_TRUE(Physics::Raycast(Ray({3, 0, -10}, Vector3::forward))) << "x = 3 lies inside the lengthened box";
  // Across its length the box is still 1 thick, so its face is at z = -0.5, 9.5 from the origin of
  // the ray and just out of reach of 9.4.
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, -10}, Vector3::forward), 9.4f)) << "only 0.5 deep along z now";
}

TEST_F(PhysicsTest, RayHitsASphereOnItsSurface) {
  Sphere("Ball", {0, 0, 5}, 1)->transform()->SetLocalScale({2, 1, 1});  // radius 2 by the largest axis
  auto hit = Physics::Raycast(Ray({0, 0, 0}, Vector3::forward));
  ASSERT_TRUE(hit);
  // The surface is met at 5 - 2 = 3. The x scale sets the radius in every direction, so it counts
  // along z too.
  EXPECT_NEAR(hit->distance, 3, 1e-5f);
  EXPECT_EQ(hit->normal, Vector3::back);
}

// The boxes are created out of distance order, so a list in creation order would fail. "Off" and
// "Ignored" both stand in front of "Near" and would lead the list if the switch or the default
// mask were not honoured.
TEST_F(PhysicsTest, RaycastAllIsNearestFirstAndHonoursMasksAndSwitches) {
  Box("Far", {0, 0, 30});
  Box("Near", {0, 0, 10});
  Box("Middle", {0, 0, 20}, Vector3::one, 12);
  BoxCollider* off = Box("Off", {0, 0, 5});
  off->SetEnabled(false);
  Box("Ignored", {0, 0, 7}, Vector3::one, 2);
  auto names = [](const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const RaycastHit& h : hits) out.push_back(h.gameObject()->name);
    return out;
  };
  Ray ray({0, 0, 0}, Vector3::forward);
  EXPECT_EQ(names(Physics::RaycastAll(ray)), (std::vector<std::string>{"Near", "Middle", "Far"}));
  // The unit boxes begin half a unit before their centres: Middle at 19.5 is within 25, Far at
  // 29.5 is not.
  EXPECT_EQ(names(Physics::RaycastAll(ray, 25)), (std::vector<std::string>{"Near", "Middle"}));
  // Masks hold one bit per layer, so 1 << 12 selects layer 12 alone.
  EXPECT_EQ(names(Physics::RaycastAll(ray, Physics::INFINITE_DISTANCE, 1 << 12)), (std::vector<std::string>{"Middle"}));
  // Layer 2 is left out by the default mask and comes back only when a mask names it, as
  // ALL_LAYERS does.
  EXPECT_EQ(names(Physics::RaycastAll(ray, Physics::INFINITE_DISTANCE, Physics::ALL_LAYERS)),
            (std::vector<std::string>{"Ignored", "Near", "Middle", "Far"}));
  EXPECT_EQ(Physics::Raycast(ray)->gameObject()->name, "Near");
  // Enabling the collider again is enough for queries to see it. Its face at 4.5 now comes before
  // the one of Near at 9.5.
  off->SetEnabled(true);
  EXPECT_EQ(Physics::Raycast(ray)->gameObject()->name, "Off");
}

TEST_F(PhysicsTest, OverlapBoxHonoursLayerMasks) {
  Box("Default", {0, 0, 0});
  Box("Pin", {1.2f, 0, 0}, Vector3::one, 12);
  Sphere("Away", {5, 0, 0}, 0.5f);
  auto names = [](const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->gameObject()->name);
    return out;
  };
  // The second argument holds half extents: the query spans x from 0.1 to 1.1, which cuts Default
  // (up to 0.5) and Pin (from 0.7).
  EXPECT_EQ(names(Physics::OverlapBox({0.6f, 0, 0}, {0.5f, 0.5f, 0.5f})), (std::vector<std::string>{"Default", "Pin"}));
  EXPECT_EQ(names(Physics::OverlapBox({0.6f, 0, 0}, {0.5f, 0.5f, 0.5f}, Quaternion::identity, 1 << 12)),
            (std::vector<std::string>{"Pin"}));
  EXPECT_EQ(names(Physics::OverlapBox({0.6f, 0, 0}, {0.5f, 0.5f, 0.5f}, Quaternion::identity, 1 << 5)),
            (std::vector<std::string>{}));
  // The query reaches x = 4 + 0.6 = 4.6 and the sphere begins at 4.5. Read as a full size, 0.6
  // would end at 4.3 and miss.
  EXPECT_EQ(names(Physics::OverlapBox({4, 0, 0}, {0.6f, 0.1f, 0.1f})), (std::vector<std::string>{"Away"}));
}

TEST_F(PhysicsTest, TriggerPairGetsEnterThenStayThenExit) {
  // The zone spans x from -1 to 1. The ball reaches -2.5 at first, so the first step must stay
  // silent.
  BoxCollider* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
  zone->isTrigger = true;
  zone->gameObject()->AddComponent<ContactProbe>();
  SphereCollider* ball = Sphere("Ball", {-3, 0, 0}, 0.5f);
  ball->gameObject()->AddComponent<ContactProbe>();
  Step();
  EXPECT_EQ(TakeJournal(), std::vector<std::string>{});
  // At -1.2 the ball reaches -0.7, inside the zone. Three steps give one Enter and two Stays.
  ball->transform()->SetPosition({-1.2f, 0, 0});
  Step(3);
  ball->transform()->SetPosition({3, 0, 0});
  // The first of these steps sends the Exit; the second shows that a closed pair is not reported
  // again.
  Step(2);
  // Within a contact the zone hears first because it was created first.
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Zone.Enter(Ball)", "Ball.Enter(Zone)", "Zone.Stay(Ball)",
                                                      "Ball.Stay(Zone)", "Zone.Stay(Ball)", "Ball.Stay(Zone)",
                                                      "Zone.Exit(Ball)", "Ball.Exit(Zone)"}));
}

// Each way of taking one side away closes the pair with an Exit to the side that is left.
TEST_F(PhysicsTest, TakingOneSideAwaySendsExitToTheOther) {
  // One way of removing the ball from the world, with the timing that decides which entries to
  // expect.
  struct Case {
    const char* name;
    void (*takeAway)(SphereCollider*);
    bool deferred;  // a destroy takes effect at the end of the frame, after that frame's step
  };
  const Case cases[] = {
      {"deactivated", [](SphereCollider* c) { c->gameObject()->SetActive(false); }, false},
      {"collider disabled", [](SphereCollider* c) { c->SetEnabled(false); }, false},
      {"destroyed", [](SphereCollider* c) { Object::Destroy(c->gameObject()); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every round starts with a reset loop and an empty journal. A zone left from the round before
    // would meet the new ball and add its own entries.
    Loop::Reset();
    Journal().clear();
    BoxCollider* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->isTrigger = true;
    zone->gameObject()->AddComponent<ContactProbe>();
    SphereCollider* ball = Sphere("Ball", {0, 0, 0}, 0.5f);
    ball->gameObject()->AddComponent<ContactProbe>();
    Step();
    c.takeAway(ball);
    Step(2);
    // The ball never gets an Exit: by the time the pair closes it is no longer active, and hooks
    // go only to live sides.
    std::vector<std::string> expected{"Zone.Enter(Ball)", "Ball.Enter(Zone)"};
    // The destroyed ball is still there for the first of the two steps, so both sides hear one
    // more Stay before the Exit.
    if (c.deferred) expected.insert(expected.end(), {"Zone.Stay(Ball)", "Ball.Stay(Zone)"});
    expected.push_back("Zone.Exit(Ball)");
    EXPECT_EQ(TakeJournal(), expected);
  }
}

// The step sleeps while the world is empty; shapes and bodies that come after that step again.
TEST_F(PhysicsTest, AWorldThatWentEmptyStepsAgainForNewShapesAndBodies) {
  BoxCollider* first = Box("First", {0, 0, 0}, {2, 2, 2});
  first->isTrigger = true;
  Step(2);
  Object::Destroy(first->gameObject());
  // The destroy takes effect at the end of the first of these frames; the others pass with nothing
  // in the world.
  Step(3);
  BoxCollider* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
  zone->isTrigger = true;
  zone->gameObject()->AddComponent<ContactProbe>();
  SphereCollider* ball = Sphere("Ball", {0, 0, 0}, 0.5f);
  ball->gameObject()->AddComponent<ContactProbe>();
  // A single step has to be enough, so the new shapes must wake the step themselves.
  Step();
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Zone.Enter(Ball)", "Ball.Enter(Zone)"}));
  Object::Destroy(zone->gameObject());
  Object::Destroy(ball->gameObject());
  Step(3);
  // Discards what the pair reported on its way out; the body below is checked on its own.
  TakeJournal();
  // The body has no collider, so this shows that a body alone also wakes the step.
  auto* body = GameObject::Create("Body")->AddComponent<Rigidbody>();
  Step();
  EXPECT_LT(body->velocity.y, 0) << "gravity acted in the first step after the quiet stretch";
}

TEST_F(PhysicsTest, DroppedBodyRestsOnABoxWithOneCollisionEnter) {
  // The floor's centre is at -0.5 and its height is 1, which puts the top at y = 0. A ball of
  // radius 0.5 therefore rests with its centre at 0.5.
  BoxCollider* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  floor->gameObject()->AddComponent<ContactProbe>();
  SphereCollider* ball = Sphere("Ball", {0, 3, 0}, 0.5f);
  ball->gameObject()->AddComponent<ContactProbe>();
  auto* body = ball->gameObject()->AddComponent<Rigidbody>();
  // With fixed steps of 0.02 s this is 3 s, far longer than the fall. The rest of the time the
  // ball lies on the floor, and that lasting contact must not be reported again.
  Step(150);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.01f);
  EXPECT_NEAR(body->velocity.y, 0, 0.2f) << "at most one step of gravity";
  // The body's side hears first, although the floor was created earlier; trigger pairs go by
  // creation order instead.
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Ball.Collision(Floor)", "Floor.Collision(Ball)"}));
  // Lifted off and dropped again: a new contact.
  ball->transform()->SetPosition({0, 2, 0});
  // Moving the transform leaves the velocity alone, so it is cleared to make this a drop from
  // rest.
  body->velocity = Vector3::zero;
  Step(100);
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Ball.Collision(Floor)", "Floor.Collision(Ball)"}));
}

TEST_F(PhysicsTest, TwoBodiesMeetingReportOneContactEach) {
  SphereCollider* a = Sphere("A", {-2, 0, 0}, 0.5f);
  SphereCollider* b = Sphere("B", {2, 0, 0}, 0.5f);
  for (SphereCollider* s : {a, b}) {
    s->gameObject()->AddComponent<ContactProbe>();
    s->gameObject()->AddComponent<Rigidbody>()->useGravity = false;
  }
  // The surfaces are 4 - 0.5 - 0.5 = 3 apart. At 5 units a second they meet after 0.6 s, about 30
  // of the 50 steps, and the remaining steps must add no second report.
  a->GetComponent<Rigidbody>()->velocity = {5, 0, 0};
  Step(50);
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"A.Collision(B)", "B.Collision(A)"}));
  // The 1 is the sum of the two radii: the centres may not be closer than that, give or take
  // rounding.
  EXPECT_LE(a->transform()->position().x + 1, b->transform()->position().x + 1e-4f) << "pushed apart";
}

// One fixed step is 0.02 s, and the expected numbers below follow from that. Each body isolates
// one source of motion: gravity, added forces, a ConstantForce, or none because it is kinematic.
TEST_F(PhysicsTest, BodiesIntegrateForcesByExplicitEuler) {
  Physics::gravity = {0, -10, 0};
  auto* falling = GameObject::Create("Falling")->AddComponent<Rigidbody>();
  auto* pushed = GameObject::Create("Pushed")->AddComponent<Rigidbody>();
  pushed->useGravity = false;
  pushed->mass = 2;
  auto* pulled = GameObject::Create("Pulled")->AddComponent<Rigidbody>();
  pulled->useGravity = false;
  pulled->gameObject()->AddComponent<ConstantForce>()->force = {0, -30, 0};
  auto* still = GameObject::Create("Still")->AddComponent<Rigidbody>();
  still->isKinematic = true;

  pushed->AddForce({4, 0, 0}, ForceMode::IMPULSE);
  // 4 / 2 = 2, already there before any step has run.
  EXPECT_EQ(pushed->velocity, (Vector3{2, 0, 0})) << "an impulse acts at once, over the mass";
  pushed->AddForce({100, 0, 0});
  Step();
  EXPECT_EQ(falling->velocity, (Vector3{0, -0.2f, 0}));
  // The position moves by the velocity just updated: -0.2 * 0.02 = -0.004. With the velocity from
  // before the step it would still be 0.
  EXPECT_EQ(falling->transform()->position(), (Vector3{0, -0.004f, 0}));
  // The pending force adds 100 / 2 * 0.02 = 1 to the 2 from the impulse.
  EXPECT_EQ(pushed->velocity, (Vector3{3, 0, 0})) << "a force acts for one step";
  // -30 * 0.02 = -0.6 at the default mass of 1.
  EXPECT_EQ(pulled->velocity, (Vector3{0, -0.6f, 0}));
  // Gravity is still switched on for this body; being kinematic is what keeps it in place.
  EXPECT_EQ(still->transform()->position(), Vector3::zero);
  still->AddForce({0, 5, 0}, ForceMode::IMPULSE);
  EXPECT_EQ(still->velocity, Vector3::zero) << "a kinematic body takes no force";
  Step();
  // The step before used up the pending force, so the velocity stays at 3, while gravity goes on
  // adding its 0.2.
  EXPECT_EQ(pushed->velocity, (Vector3{3, 0, 0}));
  EXPECT_EQ(falling->velocity, (Vector3{0, -0.4f, 0}));
  // Gravity is shared by all cases. The reset puts the default back, so the value set above
  // doesn't reach the next one.
  Loop::Reset();
  EXPECT_EQ(Physics::gravity, Physics::DEFAULT_GRAVITY);
}

TEST_F(PhysicsTest, NothingStepsAtTimeScaleZero) {
  BoxCollider* zone = Box("Zone", {0, 0, 0});
  zone->isTrigger = true;
  zone->gameObject()->AddComponent<ContactProbe>();
  auto* body = GameObject::Create("Body")->AddComponent<Rigidbody>();
  Time::SetTimeScale(0);
  // These frames pass without a fixed step, so gravity has no chance to act on the body.
  Step(20);
  EXPECT_EQ(body->transform()->position(), Vector3::zero);
  EXPECT_EQ(TakeJournal(), std::vector<std::string>{});
  Time::SetTimeScale(1);
  // One frame at normal scale is enough to set the body moving again.
  Step();
  EXPECT_LT(body->transform()->position().y, 0);
}

// Throws from every trigger hook, naming the hook.
class HookThrower : public Behaviour {
 public:
  void OnTriggerEnter(Collider*) override { throw std::runtime_error("enter failed"); }
  void OnTriggerStay(Collider*) override { throw std::runtime_error("stay failed"); }
  void OnTriggerExit(Collider*) override { throw std::runtime_error("exit failed"); }
};

// The zone is the first side of the pair, so its hook throws before the ball's turn. The ball must
// still get its Enter.
TEST_F(PhysicsTest, ThrowingHookIsLoggedAndTheOtherSideStillHears) {
  LogCapture capture;
  BoxCollider* zone = Box("Zone", {0, 0, 0});
  zone->isTrigger = true;
  zone->gameObject()->AddComponent<HookThrower>();
  Sphere("Ball", {0, 0, 0}, 0.5f)->gameObject()->AddComponent<ContactProbe>();
  Step();
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Ball.Enter(Zone)"}));
  EXPECT_FALSE(capture.Lines().empty());
}

TEST_F(PhysicsTest, AThrowingTriggerHookIsLoggedUnderItsOwnName) {
  LogCapture capture;
  BoxCollider* zone = Box("Zone", {0, 0, 0});
  zone->isTrigger = true;
  zone->gameObject()->AddComponent<HookThrower>();
  SphereCollider* ball = Sphere("Ball", {0, 0, 0}, 0.5f);
  // The first step enters and the second stays, so each of these hooks throws once. Moving the
  // ball away then brings the Exit.
  Step(2);
  ball->transform()->SetPosition({5, 0, 0});
  Step();
  // Each text is the message of the exception, a line break and the name of the hook that threw.
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"enter failed\nOnTriggerEnter", "stay failed\nOnTriggerStay",
                                                        "exit failed\nOnTriggerExit"}));
}

}  // namespace
}  // namespace engine
