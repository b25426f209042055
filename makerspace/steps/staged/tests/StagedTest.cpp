// The staged long-press assembly: card counts and tints, the long press and the scroll hand-over,
// drops and stages, the intermediate assembly, the shared controller, and one pick-up and drop played
// with fingers through the event system and the camera's physics ray caster.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "makerspace/steps/staged/Staged.h"
#include "platform/camera/Camera.h"
#include "platform/core/device/Vibration.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/GameObject.h"
#include "platform/templates/Template.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/testing/UiTestSupport.h"
#include "platform/world/driver/WorldDriver.h"
#include "platform/world/pointer/PhysicsRaycaster.h"

namespace KIVO {
namespace {

using engine::Vector2;
using engine::Vector3;

// Shared scene for the tests: a camera, a step with a card list at the right of a 1920 by 1080
// screen, and a model that holds the drop places. A test adds its places and cards while the step
// is inactive, then calls Start(). Most tests call the pointer handlers directly and pass time by
// running frames, so their screen positions need not hit anything; only the finger test goes
// through real input.
class Staged : public engine::testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<engine::Camera>();
    cam->AddComponent<engine::PhysicsRaycaster>();
    step = engine::testing::MakeBox("Staged", root(), {1920, 1080})->gameObject();
    // Inactive while a test builds, so that targets, bodies and stage numbers are all set before
    // Start() switches the step on.
    step->SetActive(false);
    controller = step->AddComponent<AssemblyController>();
    // Centred 760 right of the screen's middle, so the list covers x 1520 to 1920 and its cards
    // are centred on x 1720.
    engine::RectTransform* list = engine::testing::MakeImageBox("List", step->transform(), {400, 1080}, {760, 0});
    list->gameObject()->AddComponent<engine::ScrollRect>();
    content = engine::testing::MakeBox("Content", list, {400, 1080});
    model = engine::GameObject::Create("Model", step);
  }
  static void Frames(double seconds) {
    // Rounds to whole frames at 60 a second: 0.05 s gives 3 frames, 0.12 s gives 7.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Frame();
  }
  // A drop place at a world point with its hidden body (turned and scaled) and guide.
  DroppableAssemblyPart* MakePlace(Vector3 at, engine::GameObject* parent = nullptr) {
    engine::GameObject* obj = engine::GameObject::Create("Place", parent ? parent : model);
    obj->transform()->SetPosition(at);
    // Boxes 0.4 wide leave a gap between places that the tests set 0.5 apart.
    obj->AddComponent<engine::BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
    auto* place = obj->AddComponent<DroppableAssemblyPart>();
    place->body = engine::GameObject::Create("Body", obj);
    // This turn and the scale below differ from the defaults, so the long-press test can tell
    // whether the shown piece took the body's pose.
    place->body->transform()->SetLocalEulerAngles({0, 45, 0});
    place->body->transform()->SetLocalScale({2, 2, 2});
    place->body->SetActive(false);
    place->guide = engine::GameObject::Create("Guide", obj);
    place->guide->SetActive(false);
    return place;
  }
  // A card 360 × 270 in the list, the i-th from the top.
  DraggableAssemblyPart* MakeCard(int stage, std::vector<DroppableAssemblyPart*> places) {
    // Read before the new card is added, so the first card gets 0 and y 405, its top edge at 405 +
    // 135 = 540, the top of the content. The second gets y 135. On screen they span y 810 to 1080
    // and 540 to 810.
    const int i = content->childCount();
    engine::RectTransform* box = engine::testing::MakeImageBox("Card", content, {360, 270}, {0, 405 - 270.0f * i});
    auto* card = box->gameObject()->AddComponent<DraggableAssemblyPart>();
    card->image = box->gameObject()->GetComponent<engine::Image>();
    engine::GameObject* count = engine::testing::MakeBox("Count", box, {100, 60})->gameObject();
    count->AddComponent<engine::Text>();
    card->assemblyIndex = stage;
    for (DroppableAssemblyPart* p : places) card->targets.emplace_back(p);
    card->templateToDrag = piece;
    return card;
  }
  void Start() {
    step->SetActive(true);
    Frame();
  }
  static engine::PointerEventData At(Vector2 p, engine::GameObject* drag = nullptr) {
    engine::PointerEventData e;
    e.position = p;
    e.pointerDrag = drag;
    return e;
  }
  static std::string Count(DraggableAssemblyPart* card) { return card->CountText()->text; }
  // Presses the card for the long-press time.
  static void PickUp(DraggableAssemblyPart* card) {
    engine::PointerEventData e = At({1720, 900});
    card->OnPointerDown(e);
    // 7 frames are about 0.117 s, just past the 0.1 s long press.
    Frames(0.12);
  }
  static void Drop(DraggableAssemblyPart* card, DroppableAssemblyPart* place) {
    engine::PointerEventData e = At({900, 500}, card->gameObject());
    // The release reaches the card before the drop reaches the place, so a drop must still work
    // after OnPointerUp has run.
    card->OnPointerUp(e);
    place->OnDrop(e);
  }

  engine::Camera* camera = nullptr;
  engine::GameObject* step = nullptr;
  AssemblyController* controller = nullptr;
  engine::RectTransform* content = nullptr;
  engine::GameObject* model = nullptr;
  std::shared_ptr<engine::Template> piece =
      engine::Template::Parse(R"({"name": "Piece", "components": [{"type": "Transform"}]})");
};

TEST_F(Staged, ACardCountsItsPlacesAndIsSpentAfterTheLastDrop) {
  DroppableAssemblyPart* a = MakePlace({-0.5f, 0, 5});
  DroppableAssemblyPart* b = MakePlace({0, 0, 5});
  DroppableAssemblyPart* c = MakePlace({0.5f, 0, 5});
  DraggableAssemblyPart* card = MakeCard(1, {a, b, c});
  Start();
  // Drop colliders are off at rest; picking a card up enables those of its places whose body is
  // still hidden.
  EXPECT_FALSE(a->boundary()->enabled());
  EXPECT_TRUE(card->interactable);
  EXPECT_EQ(Count(card), "3");
  EXPECT_EQ(card->image->color, DraggableAssemblyPart::InteractableColor);

  // The request list may already hold entries, so the test compares against its size before the
  // press.
  const size_t vibrations = engine::Vibration::requests().size();
  PickUp(card);
  ASSERT_TRUE(card->isObjectCreated);
  ASSERT_EQ(engine::Vibration::requests().size(), vibrations + 1);
  EXPECT_EQ(engine::Vibration::requests().back(), 40);
  // The held piece is already taken off the count: 3 places show 2 while holding. The drop fills a
  // place and ends the hold together, so the count stays 2.
  EXPECT_EQ(Count(card), "2");
  EXPECT_EQ(card->image->color, DraggableAssemblyPart::InteractableColor);
  EXPECT_TRUE(a->boundary()->enabled() && b->boundary()->enabled() && c->boundary()->enabled());
  Drop(card, a);
  EXPECT_TRUE(a->body->activeSelf());
  EXPECT_FALSE(card->isObjectCreated);
  EXPECT_FALSE(b->boundary()->enabled());
  EXPECT_EQ(Count(card), "2");

  PickUp(card);
  EXPECT_FALSE(a->boundary()->enabled());  // its body is shown
  EXPECT_TRUE(b->boundary()->enabled());
  Drop(card, b);
  PickUp(card);
  EXPECT_EQ(Count(card), "0");
  EXPECT_EQ(card->image->color, DraggableAssemblyPart::UnInteractableColor);  // the last piece is held
  Drop(card, c);
  EXPECT_EQ(Count(card), "0");
  EXPECT_FALSE(card->interactable);
  EXPECT_FLOAT_EQ(card->image->color.a, 0.3f);
  // All three places are filled, so even a full long press creates no piece.
  PickUp(card);
  EXPECT_FALSE(card->isObjectCreated);
}

TEST_F(Staged, TheLongPressShowsThePieceAtViewDepthTenInTheFirstBodysPose) {
  DroppableAssemblyPart* a = MakePlace({0, 0, 5});
  DraggableAssemblyPart* card = MakeCard(1, {a});
  Start();
  engine::PointerEventData e = At({1720, 900});
  card->OnPointerDown(e);
  // 3 frames are 0.05 s, too short for the long press; the 4 frames below bring the total to 7,
  // past 0.1 s.
  Frames(0.05);
  EXPECT_FALSE(card->isObjectCreated);
  Frames(0.07);
  ASSERT_TRUE(card->isObjectCreated);
  engine::GameObject* shown = card->draggingObject.Get();
  ASSERT_NE(shown, nullptr);
  const Vector3 screen = camera->WorldToScreenPoint(shown->transform()->position());
  EXPECT_NEAR(screen.x, 1720, 1e-2);
  EXPECT_NEAR(screen.y, 900, 1e-2);
  // The place lies at z 5, yet the piece is held at VIEW_DEPTH, so its depth does not come from
  // the target.
  EXPECT_NEAR(screen.z, 10, 1e-4);
  // A quaternion and its negative are the same rotation, hence the absolute value of the dot
  // product.
  EXPECT_GT(std::abs(engine::Quaternion::Dot(shown->transform()->rotation(), a->body->transform()->rotation())), 0.9999f);
  EXPECT_NEAR((shown->transform()->localScale() - Vector3{2, 2, 2}).magnitude(), 0, 1e-5);
  EXPECT_EQ(card->image->color, DraggableAssemblyPart::UnInteractableColor);  // one place: held means spent
  engine::PointerEventData move = At({900, 500});
  card->OnDrag(move);
  EXPECT_NEAR(camera->WorldToScreenPoint(shown->transform()->position()).x, 900, 1e-2);
  // Released with no drop: the piece goes, the collider is switched off and the card gets its tint
  // back, since its place is still empty.
  card->OnPointerUp(move);
  Frame();
  EXPECT_EQ(card->draggingObject.Get(), nullptr);
  EXPECT_FALSE(a->boundary()->enabled());
  EXPECT_EQ(card->image->color, DraggableAssemblyPart::InteractableColor);
}

TEST_F(Staged, AVerticalMoveOverFourPixelsOrAnExitBeforeTheLongPressIsAScroll) {
  DroppableAssemblyPart* a = MakePlace({0, 0, 5});
  DraggableAssemblyPart* card = MakeCard(1, {a});
  Start();
  struct Case {
    const char* what;
    float dy;
    bool exit;
    bool picksUp;
  };
  // The limit is strict and works in both directions: 5 and -5 cancel the press, exactly 4 does
  // not. The cases share one card, so the later pick-up also proves that a cancelled press does
  // not block the next one.
  for (const Case& k : {Case{"5 px", 5, false, false}, Case{"-5 px", -5, false, false}, Case{"4 px", 4, false, true},
                        Case{"exit", 0, true, false}}) {
    engine::PointerEventData e = At({1720, 900});
    card->OnPointerDown(e);
    // Half the long-press time, so the move or exit arrives while the press is still pending.
    Frames(0.05);
    engine::PointerEventData move = At({1720, 900 + k.dy});
    move.delta = {0, k.dy};
    if (k.exit) card->OnPointerExit(move);
    else card->OnDrag(move);
    Frames(0.2);
    EXPECT_EQ(card->isObjectCreated, k.picksUp) << k.what;
    // No drop follows, so the 4 px case leaves the place empty and the card usable for the exit
    // case.
    card->OnPointerUp(move);
  }
}

TEST_F(Staged, TheLastCardOfAStageOpensTheNextInTheSameMoment) {
  DroppableAssemblyPart* a = MakePlace({-0.5f, 0, 5});
  DroppableAssemblyPart* b = MakePlace({0.5f, 0, 5});
  DraggableAssemblyPart* first = MakeCard(1, {a});
  DraggableAssemblyPart* second = MakeCard(2, {b});
  Start();
  EXPECT_EQ(controller->ActiveDraggableAssemblyParts(), std::vector<DraggableAssemblyPart*>{first});
  EXPECT_FALSE(second->interactable);
  EXPECT_FLOAT_EQ(second->image->color.a, 0.3f);
  engine::PointerEventData e = At({1720, 630});
  second->OnPointerDown(e);
  Frames(1);
  EXPECT_FALSE(second->isObjectCreated);  // however long
  second->OnPointerUp(e);

  PickUp(first);
  // No frame runs between this drop and the checks, so the next stage has to open inside the drop
  // itself.
  Drop(first, a);
  EXPECT_EQ(controller->CurrentAssemblyIndex(), 2);
  EXPECT_TRUE(second->interactable);
  EXPECT_FALSE(first->interactable);
  PickUp(second);
  EXPECT_TRUE(second->isObjectCreated);
}

// Tries three drops: a dragged object without a card, no dragged object at all, and a card whose
// targets do not include the place. None may show a body or advance the stage.
TEST_F(Staged, ADropFromADragThatIsNoCardOrForAnotherPlaceChangesNothing) {
  DroppableAssemblyPart* a = MakePlace({-0.5f, 0, 5});
  DroppableAssemblyPart* b = MakePlace({0.5f, 0, 5});
  DraggableAssemblyPart* card = MakeCard(1, {a});
  Start();
  engine::GameObject* stranger = engine::GameObject::Create("Stranger");
  engine::PointerEventData e = At({900, 500}, stranger);
  a->OnDrop(e);
  engine::PointerEventData none = At({900, 500});
  a->OnDrop(none);
  engine::PointerEventData other = At({900, 500}, card->gameObject());
  b->OnDrop(other);
  EXPECT_FALSE(a->body->activeSelf());
  EXPECT_FALSE(b->body->activeSelf());
  EXPECT_EQ(controller->CurrentAssemblyIndex(), 1);
}

TEST_F(Staged, TheIntermediateAssemblyReplacesItsPiecesAndHandsOverToTheFinalOne) {
  DroppableAssemblyPart* a = MakePlace({-0.5f, 0, 5});
  engine::GameObject* intermediateObject = engine::GameObject::Create("Intermediate", model);
  auto* intermediate = intermediateObject->AddComponent<IntermediateAssemblyPart>();
  // This place sits below the intermediate assembly, so its body decides when that assembly is
  // complete; place a lies outside it.
  DroppableAssemblyPart* joint = MakePlace({0, 0.5f, 5}, intermediateObject);
  engine::GameObject* finalObject = engine::GameObject::Create("Final", model);
  auto* final = finalObject->AddComponent<FinalAssemblyPart>();
  DroppableAssemblyPart* last = MakePlace({0, -0.5f, 5}, finalObject);
  finalObject->SetActive(false);
  controller->intermediateAssemblyPart = intermediate;
  controller->finalAssemblyPart = final;
  // The body of a is listed as a piece to hide once the intermediate assembly is complete.
  controller->intermediateAssemblyParts.emplace_back(a->body.Get());
  DraggableAssemblyPart* first = MakeCard(1, {a});
  DraggableAssemblyPart* second = MakeCard(2, {joint});
  MakeCard(3, {last});
  Start();
  EXPECT_TRUE(intermediate->IsRemainAllIntermediateAssemblyPart());
  PickUp(first);
  Drop(first, a);
  EXPECT_TRUE(a->body->activeSelf());  // its assembly is not complete yet
  PickUp(second);
  // Filling the joint completes the assembly: the body of a is hidden and stage 3 opens in the
  // same drop.
  Drop(second, joint);
  EXPECT_FALSE(intermediate->IsRemainAllIntermediateAssemblyPart());
  EXPECT_FALSE(a->body->activeSelf());
  EXPECT_EQ(controller->CurrentAssemblyIndex(), 3);
  intermediate->EndAnimate();
  EXPECT_FALSE(intermediateObject->activeSelf());
  EXPECT_TRUE(finalObject->activeSelf());
  // Asked only after the final assembly is active, because the group looks for active places on
  // first use and keeps what it found.
  EXPECT_TRUE(final->IsRemainAllIntermediateAssemblyPart());
}

TEST_F(Staged, TheNextControllerCreatedAfterTheFirstIsGoneIsTheInstance) {
  Start();
  EXPECT_EQ(AssemblyController::Instance(), controller);
  engine::GameObject* other = engine::GameObject::Create("Other");
  auto* second = other->AddComponent<AssemblyController>();
  EXPECT_EQ(AssemblyController::Instance(), controller);
  // The second controller already exists here and takes over once the first is destroyed. The
  // frame lets the destruction finish before the check.
  engine::Object::Destroy(step);
  Frame();
  EXPECT_EQ(AssemblyController::Instance(), second);
  engine::Object::Destroy(other);
  Frame();
  // With both earlier controllers gone, a newly created one becomes the instance.
  auto* third = engine::GameObject::Create("Third")->AddComponent<AssemblyController>();
  EXPECT_EQ(AssemblyController::Instance(), third);
}

TEST_F(Staged, FingersPickAPieceUpFromTheListAndDropItOnItsPlace) {
  DroppableAssemblyPart* a = MakePlace({0, 0, 5});
  DraggableAssemblyPart* card = MakeCard(1, {a});
  Start();
  // The target is projected through the camera, so the script follows the place instead of relying
  // on fixed pixels.
  const Vector3 place = camera->WorldToScreenPoint(a->transform()->position());
  // The finger lands on the first card's centre and rests 10 frames, about 0.17 s, so the piece is
  // out before the first move. It then leaves the list, whose left edge is at x 1520, and ends
  // over the place, where the guide must appear.
  const std::string script = "down 0 1720 945; frame 10; move 0 1500 800; frame; move 0 " + std::to_string(place.x) +
                             " " + std::to_string(place.y) + "; frame 2";
  ASSERT_TRUE(engine::ui::Fingers(script).ok);
  EXPECT_TRUE(card->isObjectCreated);
  EXPECT_TRUE(a->guide->activeSelf());
  ASSERT_TRUE(engine::ui::Fingers("up 0; frame").ok);
  EXPECT_TRUE(a->body->activeSelf());
  EXPECT_FALSE(a->guide->activeSelf());
  EXPECT_FALSE(card->isObjectCreated);
  EXPECT_FALSE(card->interactable);
}

}  // namespace
}  // namespace KIVO
