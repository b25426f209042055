/*
 * These tests check the geometry and the ordering of the object tree: conversion between local and
 * world space, reparenting, sibling order, and rectangles laid out by anchors. Two of them compare
 * a fast path with a plain reference. Sibling edits are mirrored on a list of names, and kept
 * world matrices are compared with ones recomputed from local poses. The last case checks
 * BranchKey, which tells whether a pose input along a chain of parents has changed since it was
 * last taken. RectTransform fields are written directly here, so changes have to be noticed
 * without a setter call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/tests/ObjectsTestSupport.h"

namespace engine::testing {
namespace {

// Compares by component. Checks on Euler angles pass a wider tolerance of 1e-3.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class Transforms : public ObjectsTest {
 protected:
  // A parent moved to (1, 2, 3), turned 90° about y and scaled by 2.
  void SetUp() override {
    ObjectsTest::SetUp();
    parent = GameObject::Create("Parent")->transform();
    parent->SetLocalPosition({1, 2, 3});
    parent->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    parent->SetLocalScale({2, 2, 2});
    // The child's local pose is left as created, so tests can see the parent's effect on it alone.
    child = GameObject::Create("Child", parent->gameObject())->transform();
  }
  Transform* parent = nullptr;
  Transform* child = nullptr;
};

TEST_F(Transforms, WorldAndLocalRoundTripUnderAScaledRotatedParent) {
  // Scaled to (2, 0, 0), turned 90° about y to (0, 0, -2), then moved by (1, 2, 3), this gives (1,
  // 2, 1).
  child->SetLocalPosition({1, 0, 0});
  ExpectNear(child->position(), {1, 2, 1});  // +x turned onto -z, doubled
  const Vector3 points[] = {{0, 0, 0}, {1, -2, 3.5f}, {-7, 0.25f, 10}};
  for (Vector3 p : points) {
    ExpectNear(parent->InverseTransformPoint(parent->TransformPoint(p)), p);
    // Setting a world position has to store a matching local one, which the last check confirms by
    // sending it back through the parent.
    child->SetPosition(p);
    ExpectNear(child->position(), p);
    ExpectNear(parent->TransformPoint(child->localPosition()), p);
  }
  // The angles are set and read in world space, so the parent's own 90° turn must cancel out.
  child->SetRotation(Quaternion::Euler(10, 20, 30));
  ExpectNear(child->eulerAngles(), {10, 20, 30}, 1e-3f);
  ExpectNear(child->lossyScale(), {2, 2, 2});
}

TEST_F(Transforms, SetParentKeepsTheWorldPoseUnlessAskedNotTo) {
  Transform* free = GameObject::Create("Free")->transform();
  free->SetLocalPosition({5, 0, 0});
  free->SetLocalRotation(Quaternion::Euler(0, 45, 0));
  // Keeping the world pose under a parent scaled by 2 means that the local scale becomes 0.5.
  free->SetParent(parent);
  ExpectNear(free->position(), {5, 0, 0});
  ExpectNear(free->eulerAngles(), {0, 45, 0}, 1e-3f);
  ExpectNear(free->lossyScale(), {1, 1, 1});
  EXPECT_EQ(free->GetSiblingIndex(), 1);  // placed last

  // With false the local pose is kept instead, so the 0.5 scale stays and now applies in world
  // space. Without a parent, local and world position are the same.
  free->SetParent(nullptr, false);
  ExpectNear(free->localScale(), {0.5f, 0.5f, 0.5f});
  ExpectNear(free->position(), free->localPosition());
}

TEST_F(Transforms, SetParentRefusesADescendant) {
  LogCapture capture;
  // Would close a loop of parents. The call must log one error and leave both links as they were.
  parent->SetParent(child);
  EXPECT_EQ(child->parent(), parent);
  EXPECT_EQ(parent->parent(), nullptr);
  EXPECT_EQ(capture.Count(LogLevel::ERROR), 1u);
}

TEST_F(Transforms, MotionHelpers) {
  Transform* t = GameObject::Create("T")->transform();
  // Forward starts as +z, and a quarter turn about y takes it to +x.
  t->Rotate({0, 90, 0});
  ExpectNear(t->forward(), {1, 0, 0});
  t->Translate({0, 0, 2});  // along its own forward
  ExpectNear(t->position(), {2, 0, 0});
  t->Translate({0, 1, 0}, Space::WORLD);
  ExpectNear(t->position(), {2, 1, 0});
  // The offset from the pivot point is (2, 0, 0). Turned 90° about up it becomes (0, 0, -2), which
  // added to (0, 1, 0) gives the position below.
  t->RotateAround({0, 1, 0}, Vector3::up, 90);
  ExpectNear(t->position(), {0, 1, -2});
  // The target differs from the position in z alone, by 7, so forward becomes +z again.
  t->LookAt({0, 1, 5});
  ExpectNear(t->forward(), {0, 0, 1});
  // A quarter turn about world z carries right onto +y and up onto -x.
  t->Rotate(Vector3::forward, 90, Space::WORLD);
  ExpectNear(t->right(), {0, 1, 0});
  ExpectNear(t->up(), {-1, 0, 0});
}

TEST_F(Transforms, ChildrenByIndexPathAndSiblingOrder) {
  GameObject* p = GameObject::Create("P");
  for (const char* name : {"A", "B", "C"}) GameObject::Create(name, p);
  GameObject::Create("Deep", p->transform()->GetChild(1)->gameObject());
  Transform* t = p->transform();
  EXPECT_EQ(t->childCount(), 3);
  // An index past the end or below zero gives null.
  EXPECT_EQ(t->GetChild(3), nullptr);
  EXPECT_EQ(t->GetChild(-1), nullptr);
  EXPECT_EQ(t->Find("B/Deep")->gameObject()->name, "Deep");
  t->GetChild(2)->SetAsFirstSibling();
  // The order is now C, A, B, so index 1 is A. An index beyond the end is held to the last place,
  // giving C, B, A.
  t->GetChild(1)->SetSiblingIndex(99);
  std::vector<std::string> order;
  for (int i = 0; i < t->childCount(); ++i) order.push_back(t->GetChild(i)->gameObject()->name);
  EXPECT_EQ(order, (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_EQ(t->Find("B/Deep")->root(), t);
}

// Every sibling edit against a plain list of names: a line taken from the front to the end again and
// again (the terminal's recycling, which wraps the list's spare front stretch several times), moves
// both ways, the first child leaving and coming back, destroys and new children.
TEST_F(Transforms, SiblingOrderFollowsEveryEditAsAPlainListWould) {
  GameObject* p = GameObject::Create("P");
  GameObject* elsewhere = GameObject::Create("Elsewhere");
  // The reference: each edit changes both the tree and this list, and the two must agree
  // afterwards.
  std::vector<std::string> expected;
  for (const char* name : {"A", "B", "C", "D", "E"}) {
    GameObject::Create(name, p);
    expected.push_back(name);
  }
  Transform* t = p->transform();
  // `to` is the index after the child has been taken out, so the list erases before it inserts.
  // With A B C D E, move(1, 4) gives A C D E B. The name is copied first because the erase would
  // remove it.
  auto move = [&](size_t from, size_t to) {
    t->GetChild(static_cast<int>(from))->SetSiblingIndex(static_cast<int>(to));
    std::string name = expected[from];
    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(from));
    expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(to), name);
  };
  // Counts on across the rounds, so each new child gets a name not used before.
  int created = 0;
  // The order of these steps matters: "it comes back last" needs the child that the step before it
  // moved away. Sizes are read when a step runs, since the lists change between steps. Two
  // children are added and two destroyed per round, so each round starts with five.
  const std::vector<std::pair<const char*, std::function<void()>>> edits = {
      {"first to last, twelve times", [&] {
         // With five children, twelve moves equal two, as 12 mod 5 = 2: A B C D E ends as C D E A
         // B.
         for (int i = 0; i < 12; ++i) {
           t->GetChild(0)->SetAsLastSibling();
           std::rotate(expected.begin(), expected.begin() + 1, expected.end());
         }
       }},
      {"second to last", [&] { move(1, expected.size() - 1); }},
      {"second to last but one", [&] { move(1, expected.size() - 2); }},
      {"last to first", [&] { move(expected.size() - 1, 0); }},
      {"third to first", [&] { move(2, 0); }},
      {"fourth to last", [&] { move(3, expected.size() - 1); }},
      {"the first leaves", [&] {
         t->GetChild(0)->SetParent(elsewhere->transform());
         expected.erase(expected.begin());
       }},
      {"it comes back last", [&] {
         // Elsewhere holds just the child that left in the previous step, so index 0 is that one.
         Transform* back = elsewhere->transform()->GetChild(0);
         back->SetParent(t);
         expected.push_back(back->gameObject()->name);
       }},
      {"two new children", [&] {
         for (int i = 0; i < 2; ++i) {
           const std::string name = "N" + std::to_string(created++);
           GameObject::Create(name, p);
           expected.push_back(name);
         }
       }},
      {"the first destroyed", [&] {
         Object::Destroy(t->GetChild(0)->gameObject());
         // A destroyed child keeps its place among its siblings until the destroy phase, so a
         // frame has to pass before the lists are compared.
         Frame();
         expected.erase(expected.begin());
       }},
      {"the middle destroyed", [&] {
         // Seven children stand after the two new ones and six after the first is destroyed, so
         // this takes index 3.
         const size_t middle = expected.size() / 2;
         Object::Destroy(t->GetChild(static_cast<int>(middle))->gameObject());
         Frame();
         expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(middle));
       }},
  };
  // Later rounds start from the order the previous one left, so the same edits meet different
  // arrangements.
  for (int round = 0; round < 3; ++round) {
    for (const auto& [what, edit] : edits) {
      edit();
      std::vector<std::string> order;
      for (int i = 0; i < t->childCount(); ++i) {
        order.push_back(t->GetChild(i)->gameObject()->name);
        // Each child's own idea of its index and parent has to match its place in the parent's
        // list, not just the order of names.
        EXPECT_EQ(t->GetChild(i)->GetSiblingIndex(), i) << what;
        EXPECT_EQ(t->GetChild(i)->parent(), t) << what;
      }
      EXPECT_EQ(order, expected) << what << " in round " << round;
      EXPECT_EQ(t->GetChild(t->childCount()), nullptr) << what;
    }
  }
}

class RectTransforms : public ObjectsTest {
 protected:
  // A 1000 × 500 screen-space root with its pivot at the lower-left corner, placed at the origin.
  void SetUp() override {
    ObjectsTest::SetUp();
    GameObject* canvas = GameObject::Create("Canvas");
    // Adding by type name returns the base component type, hence the cast.
    root = static_cast<RectTransform*>(canvas->AddComponent("RectTransform"));
    // With the pivot at the corner, a child's world position can be read directly as a distance
    // from the lower-left corner.
    root->pivot = {0, 0};
    root->sizeDelta = {1000, 500};
    item = GameObject::Create("Item", canvas)->AddComponent<RectTransform>();
  }
  RectTransform* root = nullptr;
  RectTransform* item = nullptr;
};

TEST_F(RectTransforms, AddingARectTransformReplacesThePlainOne) {
  EXPECT_EQ(root->gameObject()->transform(), root);
  // A RectTransform is itself a Transform, so a plain one left beside it would make the count two.
  // The item's link to its parent has to survive the replacement.
  EXPECT_EQ(root->gameObject()->GetComponents<Transform>().size(), 1u);
  EXPECT_EQ(item->gameObject()->transform(), item);
  EXPECT_EQ(item->parent(), root);
}

TEST_F(RectTransforms, CentredItemSitsAtTheAnchorPlusItsOffset) {
  item->anchoredPosition = {10, -20};
  item->sizeDelta = {200, 100};
  // The anchors are at the centre by default: (500, 250) + (10, -20) = (510, 230).
  ExpectNear(item->position(), {510, 230, 0});
  const Rect r = item->rect();
  // The rect is measured from the pivot, so a centred pivot puts its left edge at -0.5 × 200.
  EXPECT_FLOAT_EQ(r.x, -100);
  EXPECT_FLOAT_EQ(r.width, 200);
  root->sizeDelta = {2000, 1000};  // the parent's resize moves the child at once
  ExpectNear(item->position(), {1010, 480, 0});
  // The parent's centre is now (1000, 500), so world (100, 100) is stored as an offset of (-900,
  // -400).
  item->SetPosition({100, 100, 0});
  EXPECT_FLOAT_EQ(item->anchoredPosition.x, -900);
  EXPECT_FLOAT_EQ(item->anchoredPosition.y, -400);
}

TEST_F(RectTransforms, StretchedItemFollowsOffsets) {
  // Anchors on opposite corners tie the item's size to the parent's; the offsets are then
  // distances of its corners from those anchors.
  item->anchorMin = {0, 0};
  item->anchorMax = {1, 1};
  item->sizeDelta = {0, 0};
  item->SetOffsetMin({10, 20});
  item->SetOffsetMax({-30, -40});
  const Rect r = item->rect();
  // 1000 - 10 - 30 = 960 across and 500 - 20 - 40 = 440 up.
  EXPECT_FLOAT_EQ(r.width, 960);
  EXPECT_FLOAT_EQ(r.height, 440);
  EXPECT_FLOAT_EQ(item->offsetMin().x, 10);
  EXPECT_FLOAT_EQ(item->offsetMax().y, -40);
  ExpectNear(item->TransformPoint({r.x, r.y, 0}), {10, 20, 0});
  item->SetSizeWithCurrentAnchors(RectTransform::Axis::HORIZONTAL, 500);
  EXPECT_FLOAT_EQ(item->rect().width, 500);
  // sizeDelta is the size less the span between the anchors: 500 - 1000 = -500.
  EXPECT_FLOAT_EQ(item->sizeDelta.x, -500);
}

// The world matrix made afresh from the local poses up the tree, as every read once computed it.
Matrix4x4 FreshWorld(const Transform* t) {
  const Matrix4x4 local = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
  // The parent's matrix stands on the left, so a point goes through the local pose first and the
  // ancestors after it.
  return t->parent() ? FreshWorld(t->parent()) * local : local;
}

void ExpectSameMatrix(const Matrix4x4& actual, const Matrix4x4& expected, const char* after) {
  // The comparison is exact, without a tolerance: a kept matrix must equal the recomputed one in
  // each element.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(actual(r, c), expected(r, c)) << after << " at " << r << "," << c;
}

TEST_F(RectTransforms, KeptWorldMatricesFollowEveryChangeOfTheObjectOrAnAncestor) {
  item->anchorMin = {0, 0};
  item->anchorMax = {1, 1};
  // Makes the item 900 × 450 inside the 1000 × 500 root, so its size depends on the root's.
  item->sizeDelta = {-100, -50};
  RectTransform* leaf = GameObject::Create("Leaf", item->gameObject())->AddComponent<RectTransform>();
  // Pins the leaf to the item's upper-right corner, so a change in the size of the item or the
  // root moves the leaf as well.
  leaf->anchorMin = leaf->anchorMax = {1, 1};
  leaf->anchoredPosition = {-5, -5};
  Transform* other = GameObject::Create("Other")->transform();
  other->SetLocalPosition({7, 0, 0});
  // The changes add up, each acting on the state left by those before it. The first changes
  // nothing and checks the initial read. Several write fields directly, so a kept matrix has to
  // notice them when it is next read.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"nothing", [] {}},
      {"the root's size field", [&] { root->sizeDelta = {1200, 600}; }},
      {"the middle's anchor field", [&] { item->anchorMax = {0.5f, 1}; }},
      {"the root's scale", [&] { root->SetLocalScale({2, 2, 1}); }},
      {"the root's rotation", [&] { root->SetLocalRotation(Quaternion::Euler(0, 0, 30)); }},
      {"the leaf's own position field", [&] { leaf->anchoredPosition = {3, 4}; }},
      {"the middle's move under another parent", [&] { item->transform()->SetParent(other, false); }},
      {"that parent's position", [&] { other->SetLocalPosition({0, 9, 0}); }},
  };
  for (const auto& [what, change] : changes) {
    change();
    // The leaf is read before the item, so a stale ancestor cannot be hidden by an earlier read of
    // that ancestor.
    ExpectSameMatrix(leaf->localToWorldMatrix(), FreshWorld(leaf), what);
    ExpectSameMatrix(leaf->worldToLocalMatrix(), FreshWorld(leaf).inverse(), what);
    ExpectSameMatrix(item->localToWorldMatrix(), FreshWorld(item), what);
    // One walk for the leaf's matrix and rect and an ancestor's inverse, whichever ancestor it is.
    for (const Transform* above : {static_cast<const Transform*>(leaf), static_cast<const Transform*>(item),
                                   static_cast<const Transform*>(root), static_cast<const Transform*>(other)}) {
      Matrix4x4 world, aboveInverse;
      Rect rect;
      // The answer differs during the run: Other is not above the leaf at first, and after the
      // item moves under it, Root no longer is.
      const bool isAbove = leaf->IsChildOf(above);
      ASSERT_EQ(leaf->ReadBranch(above, world, rect, aboveInverse), isAbove) << what;
      // The outputs are compared just where the walk reported success.
      if (!isAbove) continue;
      ExpectSameMatrix(world, FreshWorld(leaf), what);
      ExpectSameMatrix(aboveInverse, FreshWorld(above).inverse(), what);
      const Rect expected = leaf->rect();
      EXPECT_EQ(rect.x, expected.x) << what;
      EXPECT_EQ(rect.y, expected.y) << what;
      EXPECT_EQ(rect.width, expected.width) << what;
      EXPECT_EQ(rect.height, expected.height) << what;
    }
  }
  Matrix4x4 world, inverse;
  Rect rect;
  // A null ancestor is refused.
  EXPECT_FALSE(leaf->ReadBranch(nullptr, world, rect, inverse));
}

TEST_F(RectTransforms, ABranchKeyChangesWithEveryPoseInputOfEveryLevelAndNothingElse) {
  // A plain Transform on top, so the branch mixes both kinds: leaf, item and root are rects, base
  // is not.
  Transform* base = GameObject::Create("Base")->transform();
  root->transform()->SetParent(base, false);
  item->anchorMin = {0.25f, 0};
  item->anchorMax = {0.75f, 1};
  item->sizeDelta = {-20, -40};
  RectTransform* leaf = GameObject::Create("Leaf", item->gameObject())->AddComponent<RectTransform>();
  leaf->anchoredPosition = {6, -8};
  // Hangs beside the leaf, off the branch from leaf to base. It serves as a change that must not
  // count, and later as a mark that is not above the leaf.
  RectTransform* sibling = GameObject::Create("Sibling", item->gameObject())->AddComponent<RectTransform>();
  using Change = std::function<void(Transform*)>;
  // The cast is valid for rect levels alone; the loop below picks rectChanges after asking
  // isRectTransform().
  auto rect = [](Transform* t) { return static_cast<RectTransform*>(t); };
  // Applied to each level, rect or plain. Each change has to leave a value different from the one
  // before, or the key would rightly report no change.
  const std::vector<std::pair<const char*, Change>> poseChanges = {
      {"rotation", [](Transform* t) { t->SetLocalRotation(Quaternion::Euler(0, 0, 15)); }},
      {"scale", [](Transform* t) { t->SetLocalScale({1, 3, 1}); }},
  };
  const std::vector<std::pair<const char*, Change>> rectChanges = {
      {"anchorMin", [&](Transform* t) { rect(t)->anchorMin.x += 0.125f; }},
      {"anchorMax", [&](Transform* t) { rect(t)->anchorMax.y += 0.25f; }},
      {"pivot", [&](Transform* t) { rect(t)->pivot = {0.75f, 0.25f}; }},
      {"anchoredPosition", [&](Transform* t) { rect(t)->anchoredPosition.y += 3; }},
      {"sizeDelta", [&](Transform* t) { rect(t)->sizeDelta.x += 4; }},
      {"depth alone", [&](Transform* t) {
         // Moves z alone. The guard confirms that the anchored position stayed equal, so a key
         // built from the rect fields without the depth would miss this change.
         const Vector2 before = rect(t)->anchoredPosition;
         const Vector3 p = t->localPosition();
         t->SetLocalPosition({p.x, p.y, p.z + 5});
         ASSERT_EQ(rect(t)->anchoredPosition, before);
       }},
  };
  const std::vector<std::pair<const char*, Change>> plainChanges = {
      {"position", [](Transform* t) { t->SetLocalPosition({9, 8, 7}); }},
  };
  BranchKey key;
  // Take compares the branch with what was stored last, stores the new state and returns whether
  // the two were equal. A first call therefore returns false.
  EXPECT_FALSE(key.Take(leaf, item));  // nothing taken before
  // Levels count upwards from the leaf at 0, so its parent, the item, is at 1.
  EXPECT_EQ(key.markLevel(), 1);
  EXPECT_TRUE(key.Take(leaf, item));
  sibling->anchoredPosition = {50, 50};
  // Base is on the branch, but a name is not a pose input.
  base->gameObject()->name = "Renamed";
  EXPECT_TRUE(key.Take(leaf, item)) << "a change off the branch";
  for (Transform* level : {static_cast<Transform*>(leaf), static_cast<Transform*>(item), static_cast<Transform*>(root), base}) {
    std::vector<std::pair<const char*, Change>> changes = poseChanges;
    // Each rect level gets eight changes and base gets three.
    const auto& own = level->isRectTransform() ? rectChanges : plainChanges;
    changes.insert(changes.end(), own.begin(), own.end());
    for (const auto& [what, change] : changes) {
      change(level);
      // The first Take must see the change, and the second must find it stored, so that one change
      // is not reported twice.
      EXPECT_FALSE(key.Take(leaf, item)) << what << " of " << level->gameObject()->name;
      EXPECT_TRUE(key.Take(leaf, item)) << what << " of " << level->gameObject()->name << ", taken again";
    }
  }
  // The mark's level is part of the key; a mark off the branch has none.
  EXPECT_FALSE(key.Take(leaf, base));
  // Leaf 0, item 1, root 2, base 3.
  EXPECT_EQ(key.markLevel(), 3);
  EXPECT_FALSE(key.Take(leaf, sibling));
  EXPECT_EQ(key.markLevel(), -1);
  EXPECT_TRUE(key.Take(leaf, sibling));
  // A level fewer; another branch.
  leaf->transform()->SetParent(root, false);
  // The mark is the same sibling and is still not above the leaf, so the difference comes from the
  // shorter branch.
  EXPECT_FALSE(key.Take(leaf, sibling));
  EXPECT_TRUE(key.Take(leaf, sibling));
  // A null mark is accepted; starting from another object is enough to make the key differ.
  EXPECT_FALSE(key.Take(sibling, nullptr)) << "another branch";
}

}  // namespace
}  // namespace engine::testing
