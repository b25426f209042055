// The pointer reaching the world: the physics ray caster behind canvases, and collider mouse hooks
// in 3D and 2D, driven through the world driver's finger scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/core/objects/Transform.h"
#include "platform/core/testing/Journal.h"
#include "platform/ui/events/Handlers.h"
#include "platform/ui/testing/UiTestSupport.h"
#include "platform/world/driver/WorldDriver.h"
#include "platform/world/physics/Collider.h"
#include "platform/world/physics2d/Collider2D.h"
#include "platform/world/pointer/PhysicsRaycaster.h"

namespace engine::testing {
namespace {

// Records event system handlers and collider hooks in the same journal, so that a test can assert
// their order relative to each other as well as which of them ran.
class PointerProbe : public Behaviour, public IPointerDown, public IPointerUp, public IPointerClick {
 public:
  void OnPointerDown(PointerEventData&) override { Note("PointerDown"); }
  void OnPointerUp(PointerEventData&) override { Note("PointerUp"); }
  void OnPointerClick(PointerEventData&) override { Note("Click"); }
  void OnMouseDown() override { Note("MouseDown"); }
  void OnMouseDrag() override { Note("MouseDrag"); }
  void OnMouseUp() override { Note("MouseUp"); }
  void OnMouseEnter() override { Note("MouseEnter"); }
  void OnMouseExit() override { Note("MouseExit"); }

 private:
  // The object's name leads the entry, as in "Near.Click", which tells apart several probes in one
  // scene.
  void Note(const char* what) { Journal().push_back(gameObject()->name + "." + what); }
};

class PointerTest : public UiTest {
 protected:
  // The camera and the ray caster share one object because PhysicsRaycaster looks for its camera
  // on its own object, while the mouse hooks ask Camera::main(). At z = -10 the camera sees
  // objects placed around z = 0 from ten units away.
  void SetUp() override {
    UiTest::SetUp();
    Journal().clear();
    GameObject* eye = GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->transform()->SetPosition({0, 0, -10});
    camera = eye->AddComponent<Camera>();
    raycaster = eye->AddComponent<PhysicsRaycaster>();
  }

  // Returns the collider so that a test can change the object afterwards, as the mask test does
  // with its layer.
  static BoxCollider* Crate(const char* name, Vector3 position) {
    GameObject* object = GameObject::Create(name);
    object->transform()->SetPosition(position);
    object->AddComponent<PointerProbe>();
    return object->AddComponent<BoxCollider>();
  }

  Camera* camera = nullptr;
  PhysicsRaycaster* raycaster = nullptr;
};

TEST_F(PointerTest, TapOnACrateReachesItsPointerHandlersAndMouseHooks) {
  Crate("Crate", {0, 0, 0});
  ASSERT_TRUE(ui::TapWorld("Crate"));
  // In each frame the mouse hooks come before the pointer events, because their handler runs at
  // order -700 and the event system at 0. MouseEnter comes first of all, since Dispatch compares
  // the object under the pointer before it looks at the button.
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Crate.MouseEnter", "Crate.MouseDown", "Crate.PointerDown",
                                                      "Crate.MouseUp", "Crate.PointerUp", "Crate.Click"}));
}

// Both crates lie on the same line of sight, with centres 10 and 15 units from the camera, so only
// distance decides which one the first tap reaches.
TEST_F(PointerTest, NearestCrateTakesThePointerAndMasksLeaveCratesOut) {
  Crate("Far", {0, 0, 5});
  BoxCollider* near = Crate("Near", {0, 0, 0});
  ASSERT_TRUE(ui::TapWorld(Vector3{0, 0, 0}));
  std::vector<std::string> journal = TakeJournal();
  EXPECT_EQ(journal.front(), "Near.MouseEnter");
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Near.Click"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Far.Click"), 0);

  near->gameObject()->layer = 12;
  // The mask has every bit set except bit 12, the layer just given to the near crate. The ray
  // caster then finds only the far one, while PickUnderPointer passes no mask and still picks the
  // near one.
  raycaster->eventMask = ~(1 << 12);
  ASSERT_TRUE(ui::TapWorld(Vector3{0, 0, 0}));
  journal = TakeJournal();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Far.Click"), 1) << "the pointer events skip masked layers";
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Near.MouseDown"), 1) << "mouse hooks do not read the mask";
}

// Only clicks are counted, not the whole journal: the mouse hooks take no account of canvases, so
// the crate behind the panel can still receive them.
TEST_F(PointerTest, ACanvasWidgetAboveACrateTakesTheClick) {
  Crate("Crate", {0, 0, 0});
  RectTransform* panel = MakeImageBox("Panel", root(), {400, 400});
  panel->gameObject()->AddComponent<PointerProbe>();
  ASSERT_TRUE(ui::TapWorld(Vector3{0, 0, 0}));
  std::vector<std::string> journal = TakeJournal();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Panel.Click"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Crate.Click"), 0);
}

// A card on the canvas dragged onto a drop place in the world, as a part is placed on a model.
class Card : public Behaviour, public IBeginDrag, public IDrag {
 public:
  void OnBeginDrag(PointerEventData&) override { Journal().push_back("Card.BeginDrag"); }
  // Leaves no entry, so the expected journal does not depend on how many frames the drag lasts.
  void OnDrag(PointerEventData&) override {}
};
class DropPlace : public Behaviour, public IPointerEnter, public IPointerExit, public IDrop {
 public:
  // The two texts let the test prove that the drag had already begun when the pointer reached the
  // place.
  void OnPointerEnter(PointerEventData& e) override { Journal().push_back(e.dragging ? "Place.EnterWhileDragging" : "Place.Enter"); }
  void OnPointerExit(PointerEventData&) override { Journal().push_back("Place.Exit"); }
  void OnDrop(PointerEventData& e) override {
    Journal().push_back("Place.Drop from " + (e.pointerDrag ? e.pointerDrag->name : std::string("none")));
  }
};

TEST_F(PointerTest, ACardDraggedFromTheCanvasDropsOnAColliderInTheWorld) {
  RectTransform* card = MakeImageBox("Card", root(), {200, 200}, {-700, -300});
  card->gameObject()->AddComponent<Card>();
  GameObject* place = GameObject::Create("Place");
  place->transform()->SetPosition({2, 0, 0});
  place->AddComponent<BoxCollider>();
  place->AddComponent<DropPlace>();
  Vector2 target = Vector2(camera->WorldToScreenPoint({2, 0, 0}));
  // On a 1920x1080 screen the card's centre is at 960 - 700 = 260 and 540 - 300 = 240, where the
  // finger goes down. The stop at 600, 400 begins the drag before the place is reached, and the
  // last move uses the projected position, so the script follows the camera.
  ASSERT_TRUE(ui::Fingers("down 0 260 240; frame; move 0 600 400; frame; move 0 " + std::to_string(target.x) + " " +
                          std::to_string(target.y) + "; frame; up 0; frame"));
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Card.BeginDrag", "Place.EnterWhileDragging", "Place.Drop from Card"}));
}

TEST_F(PointerTest, MouseHooksFollowThePointerAcrossCratesAndFlatShapes) {
  Crate("Crate", {-2, 0, 0});
  GameObject* dot = GameObject::Create("Dot");
  dot->transform()->SetPosition({2, 0, 0});
  dot->AddComponent<PointerProbe>();
  // A 3D ray does not meet this shape, so the hooks find it through the 2D fallback in
  // PickUnderPointer, and the physics ray caster gives it no pointer events.
  dot->AddComponent<CircleCollider2D>();
  Vector2 crate = Vector2(camera->WorldToScreenPoint({-2, 0, 0}));
  Vector2 flat = Vector2(camera->WorldToScreenPoint({2, 0, 0}));
  auto point = [](Vector2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
  // The press frame sends enter and down to the crate. The two frames after the move each send it
  // a drag, the first one after the exit and enter hooks. The release also goes to the crate, as
  // the pressed object, although the pointer is over the dot; no click follows, because the
  // pointer was released away from the crate.
  ASSERT_TRUE(ui::Fingers("down 0 " + point(crate) + "; frame; move 0 " + point(flat) + "; frame 2; up 0; frame"));
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Crate.MouseEnter", "Crate.MouseDown", "Crate.PointerDown",
                                                      "Crate.MouseExit", "Dot.MouseEnter", "Crate.MouseDrag",
                                                      "Crate.MouseDrag", "Crate.MouseUp", "Crate.PointerUp"}));
}

}  // namespace
}  // namespace engine::testing
