// Kit slot assembly with injected pointer input (frames of 0.01 s): the long press, the list's
// scrolling, the lifted picture and the ghost, the drop rules, undo and arrange, stand and NeoPixel
// slots, the quarter turn and the two registries.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "blocks/board/kit/Kit.h"
#include "blocks/board/modules/NeoPixel.h"
#include "platform/assets/Assets.h"
#include "platform/core/device/Vibration.h"
#include "platform/templates/Instantiate.h"
#include "platform/templates/Template.h"
#include "platform/ui/driver/UiDriver.h"
#include "platform/ui/events/Input.h"
#include "platform/ui/testing/UiTestSupport.h"
#include "platform/ui/widgets/ScrollRect.h"

namespace KIVO::testing {
namespace {

using engine::Color;
// The step of each simulated frame; Hold divides by it, so Hold(0.19) runs 19 frames and Hold(0.2)
// runs 20.
constexpr double kFrame = 0.01;
// White with zero alpha. Whole colours are compared, so a cleared slot must be white as well as
// transparent.
constexpr Color kClear{1, 1, 1, 0};

// Build makes the scene and fills the pointers below; the template test skips Build and takes
// manager and parts from the two registries instead.
class KitTest : public engine::testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Needed by the tests that load a template with LoadSync.
    engine::Assets::SetRoot(std::string(KIVO_SOURCE_DIR) + "/assets");
  }

  // The board on the left with `slotCount` slots in a row, each with a wire below it and a drop-zone
  // marker beside it; the part list on the right, taller than its view, with `partCount` parts.
  void Build(int slotCount = 5, int partCount = 5) {
    engine::RectTransform* screen = engine::testing::MakeBox("KitScreen", root(), {1920, 1080});
    // The screen stays inactive until slots, markers, parts and scroll content are wired, so
    // nothing starts on a half-built hierarchy.
    screen->gameObject()->SetActive(false);
    board = engine::testing::MakeBox("Board", screen, {1000, 600}, {-400, 0});
    for (int i = 0; i < slotCount; ++i) {
      // Five slots stand at −400 to 400; the last ends at 400 + 75 = 475, inside the board's half
      // width of 500.
      const float x = -400.0f + 200 * static_cast<float>(i);
      auto* slot = engine::testing::MakeImageBox("Slot" + std::to_string(i), board, {150, 150}, {x, 0});
      engine::testing::MakeImageBox("Wire", slot, {10, 100}, {0, -150});
      auto* marker = engine::testing::MakeImageBox("Range" + std::to_string(i), board, {170, 170}, {x, 200});
      // The marker must not catch the pointer, and it starts hidden so that a test can see the
      // lift show it.
      marker->GetComponent<engine::Image>()->raycastTarget = false;
      marker->gameObject()->SetActive(false);
      slot->gameObject()->AddComponent<KitSlot>()->range = marker->GetComponent<engine::Image>();
    }
    manager = board->gameObject()->AddComponent<KitManager>();

    auto* list = engine::testing::MakeImageBox("PartList", screen, {300, 1000}, {750, 0});
    // Content twice as tall as the view leaves room to scroll. Shifted by −500, its top meets the
    // list's: Part0 sits at 900 − 500 = 400 and Part4 at −400, both in view.
    auto* content = engine::testing::MakeBox("Content", list, {300, 2000}, {0, -500});
    for (int i = 0; i < partCount; ++i) {
      auto* part = engine::testing::MakeImageBox("Part" + std::to_string(i), content, {280, 180},
                                                 {0, 900.0f - 200 * static_cast<float>(i)});
      part->gameObject()->AddComponent<DesignSystem::CustomButton>();
      part->gameObject()->AddComponent<KitDraggable>();
    }
    scroll = list->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    // Without inertia the content stops with the pointer, so no leftover motion moves the parts
    // between steps.
    scroll->inertia = false;
    parts = list->gameObject()->AddComponent<KitDraggableManager>();
    screen->gameObject()->SetActive(true);
    Frames(1);  // Start gathers the slots and numbers the parts
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Loop::Tick(kFrame);
  }
  // The path must name an existing object that has a screen centre, because the result is
  // dereferenced directly.
  static engine::Vector2 CentreOf(const std::string& path) { return *engine::ui::ScreenCentre(engine::ui::Resolve(path)); }
  // The position goes in before the button, so the press lands at the new place. It is also kept
  // as the start of the next MoveTo. The frame run here comes on top of those of a following Hold.
  void PressAt(engine::Vector2 at) {
    pointer = at;
    engine::Input::InjectMousePosition(at);
    engine::Input::InjectMouseButton(0, true);
    Frames(1);
  }
  // Rounded, because a quotient such as 0.19 ÷ 0.01 may fall just below a whole number and a plain
  // cast would then lose a frame, which matters right at the long-press limit.
  static void Hold(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }
  void MoveTo(engine::Vector2 to, int steps = 10) {
    // A copy is needed because pointer changes in the loop. Each position is worked out from this
    // fixed start, so rounding does not build up and the last step, at a fraction of 1, ends on
    // the target.
    const engine::Vector2 from = pointer;
    for (int i = 1; i <= steps; ++i) {
      pointer = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
      engine::Input::InjectMousePosition(pointer);
      Frames(1);
    }
  }
  // Releases at the last injected position, then runs two frames so that the drop and its clean-up
  // are done before a test looks.
  static void Lift() {
    engine::Input::InjectMouseButton(0, false);
    Frames(2);
  }
  // Part i lifted by a long press, carried onto slot j and let go there.
  void Carry(int part, int slot) {
    PressAt(CentreOf("PartList/Content/Part" + std::to_string(part)));
    // The full long-press time has to pass before the move; moving earlier would scroll the list
    // instead of carrying the part.
    Hold(0.2);
    MoveTo(CentreOf("Board/Slot" + std::to_string(slot)));
    Lift();
  }

  KitSlot* Slot(int i) const { return manager->SlotAt(i); }
  KitDraggable* Part(int i) const { return parts->Kits()[static_cast<size_t>(i)].Get(); }
  // Finds the lifted picture by its place and name: it must be the canvas's last child, hence
  // drawn on top, with "(Lifted)" in its name. Anything else gives null, which the tests read as
  // nothing lifted.
  engine::GameObject* Lifted() const {
    engine::Transform* canvas = canvasObject->transform();
    engine::Transform* last = canvas->GetChild(canvas->childCount() - 1);
    return last->gameObject()->name.find("(Lifted)") != std::string::npos ? last->gameObject() : nullptr;
  }
  // One entry per part in list order, so a comparison with a whole vector also proves that no
  // other part is enabled.
  std::vector<bool> Enabled() const {
    std::vector<bool> out;
    for (const auto& kit : parts->Kits()) out.push_back(kit->Button()->interactable());
    return out;
  }
  // Its length follows SlotCount, so a comparison checks the number of slots too.
  std::vector<bool> Filled() const {
    std::vector<bool> out;
    for (int i = 0; i < manager->SlotCount(); ++i) out.push_back(Slot(i)->isAssembled);
    return out;
  }
  // Reads the wire's own active flag, whatever the state of its parents.
  static bool WireShown(KitSlot* slot) { return slot->transform()->Find("Wire")->gameObject()->activeSelf(); }

  engine::RectTransform* board = nullptr;
  KitManager* manager = nullptr;
  KitDraggableManager* parts = nullptr;
  engine::ScrollRect* scroll = nullptr;
  // The last injected position, kept by PressAt and MoveTo.
  engine::Vector2 pointer;
};

TEST_F(KitTest, AtTheStartEverySlotIsEmptyClearUntouchableAndUnwiredAndPartsAreNumbered) {
  Build();
  ASSERT_EQ(manager->SlotCount(), 5);
  for (int i = 0; i < 5; ++i) {
    // Adds the slot's index to a failure message.
    SCOPED_TRACE(i);
    EXPECT_EQ(Slot(i)->image->color, kClear);
    EXPECT_FALSE(Slot(i)->image->raycastTarget);
    EXPECT_FALSE(WireShown(Slot(i)));
    EXPECT_EQ(Part(i)->kitNum, i);
  }
  EXPECT_EQ(KitManager::Instance(), manager);
  EXPECT_EQ(KitDraggableManager::Instance(), parts);
}

TEST_F(KitTest, APressOfNineteenHundredthsLiftsNothingAndTwoTenthsLiftsWithOneVibration) {
  Build();
  PressAt(CentreOf("PartList/Content/Part0"));
  Hold(0.19);
  EXPECT_EQ(Lifted(), nullptr);
  // Released one frame short of the limit: the press must leave no vibration behind.
  Lift();
  EXPECT_TRUE(engine::Vibration::requests().empty());

  PressAt(CentreOf("PartList/Content/Part0"));
  Hold(0.2);
  ASSERT_NE(Lifted(), nullptr);
  EXPECT_TRUE(Part(0)->IsImageCreated());
  EXPECT_EQ(Lifted()->GetComponent<engine::Image>()->color, Color::white);
  EXPECT_EQ(Slot(0)->image->color, (Color{1, 1, 1, 0.5f})) << "the ghost";
  EXPECT_TRUE(Slot(0)->range->gameObject()->activeSelf());
  EXPECT_TRUE(Slot(0)->image->raycastTarget);
  Hold(0.5);
  // Still a single request of 40 after half a second more of holding: the vibration belongs to the
  // lift, not to each held frame.
  EXPECT_EQ(engine::Vibration::requests(), std::vector<long>{40});

  Lift();  // let go on the list
  EXPECT_EQ(Lifted(), nullptr);
  EXPECT_FALSE(Part(0)->IsImageCreated());
  EXPECT_EQ(Slot(0)->image->color, kClear);
  EXPECT_FALSE(Slot(0)->range->gameObject()->activeSelf());
  EXPECT_FALSE(Slot(0)->image->raycastTarget);
  // A drop outside the board clears the ghost and does not advance the step.
  EXPECT_EQ(manager->currentNum, 0);
}

TEST_F(KitTest, AVerticalSwipeStartingOnAPartScrollsTheListAndLiftsNothing) {
  Build();
  auto* content = dynamic_cast<engine::RectTransform*>(scroll->content.Get());
  const float before = content->anchoredPosition.y;
  PressAt(CentreOf("PartList/Content/Part2"));
  // Ten frames take 0.1 s, so the list has taken the drag before the long press could be reached.
  MoveTo(pointer + engine::Vector2{0, 60});  // 6 px a frame
  // Resting beyond 0.2 s shows that the swipe cancelled the long press rather than delaying it.
  Hold(0.3);
  EXPECT_EQ(Lifted(), nullptr);
  EXPECT_GT(content->anchoredPosition.y, before);
  Lift();
  EXPECT_TRUE(engine::Vibration::requests().empty());
}

TEST_F(KitTest, TheLiftedPictureMatchesTheBoardsScaleAndTurnAndFollowsTheFinger) {
  Build();
  // Scale and turn are changed before the press, so the picture has to take them from the board as
  // it is at the lift.
  board->SetLocalScale({0.8f, 0.8f, 0.8f});
  manager->RotateCircuit();
  EXPECT_NEAR(board->localEulerAngles().z, 270, 1e-3) << "a quarter turn clockwise";
  PressAt(CentreOf("PartList/Content/Part0"));
  Hold(0.2);
  engine::GameObject* lifted = Lifted();
  ASSERT_NE(lifted, nullptr);
  // The picture hangs under the canvas and inherits nothing from the board, so it must carry the
  // 0.8 itself.
  EXPECT_FLOAT_EQ(lifted->transform()->localScale().x, 0.8f);
  EXPECT_NEAR(lifted->transform()->eulerAngles().z, 270, 1e-3);
  // The picture stays under the pointer; if it blocked raycasts, the slot beneath could not
  // receive the hover or the drop.
  EXPECT_FALSE(lifted->GetComponent<engine::CanvasGroup>()->blocksRaycasts);
  EXPECT_NE(lifted->transform()->Find("Wire"), nullptr) << "children included";
  MoveTo({300, 700});
  // Brings the layout up to date before the centre is measured.
  engine::Canvas::ForceUpdateCanvases();
  const engine::Vector2 centre = *engine::ui::ScreenCentre(lifted);
  EXPECT_NEAR(centre.x, 300, 1);
  EXPECT_NEAR(centre.y, 700, 1);
  Lift();
}

TEST_F(KitTest, OverItsOwnSlotOnItsTurnTheGhostBrightensAndDims) {
  Build();
  PressAt(CentreOf("PartList/Content/Part0"));
  Hold(0.2);
  MoveTo(CentreOf("Board/Slot0"));
  EXPECT_EQ(Slot(0)->image->color, (Color{1, 1, 1, 0.8f}));
  // 300 up is well clear of the slot, whose half height is 75.
  MoveTo(CentreOf("Board/Slot0") + engine::Vector2{0, 300});
  EXPECT_EQ(Slot(0)->image->color, (Color{1, 1, 1, 0.5f}));
  Lift();
  EXPECT_EQ(Slot(0)->image->color, kClear);
}

TEST_F(KitTest, DropsOnAnotherSlotOrOutOfTurnDoNothing) {
  Build();
  // Part 0 is on its turn, but slot 1 is not its own, so neither slot fills.
  Carry(0, 1);
  EXPECT_EQ(Filled(), (std::vector<bool>{false, false, false, false, false}));
  EXPECT_EQ(manager->currentNum, 0);

  Carry(0, 0);
  EXPECT_EQ(Filled(), (std::vector<bool>{true, false, false, false, false}));
  EXPECT_EQ(Slot(0)->image->color, Color::white);
  EXPECT_TRUE(WireShown(Slot(0)));
  // With the step at 1, only part 1 can be pressed as a button.
  EXPECT_EQ(Enabled(), (std::vector<bool>{false, true, false, false, false}));

  // Part 2 out of turn: its button is disabled but it still lifts, with no ghost, and its own slot refuses it.
  PressAt(CentreOf("PartList/Content/Part2"));
  Hold(0.2);
  ASSERT_NE(Lifted(), nullptr);
  EXPECT_EQ(Slot(2)->image->color, kClear) << "no ghost";
  EXPECT_FALSE(Slot(2)->range->gameObject()->activeSelf());
  MoveTo(CentreOf("Board/Slot2"));
  Lift();
  // Still 1 from the earlier drop of part 0; the refused drop did not count.
  EXPECT_EQ(manager->currentNum, 1);
  EXPECT_FALSE(Slot(2)->isAssembled);
  EXPECT_EQ(Slot(2)->image->color, kClear);
}

TEST_F(KitTest, FillingTheFifthSlotFinishesAndUndoAndArrangeStepAnywhere) {
  Build();
  int finished = 0;
  manager->OnFinishModuleAssemble.AddListener([&finished] { ++finished; });
  // Carried in order, because each slot accepts its part only when currentNum has reached it.
  for (int i = 0; i < 4; ++i) Carry(i, i);
  EXPECT_EQ(finished, 0);
  Carry(4, 4);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(manager->currentNum, 5);
  // At step 5 no part is next, as the numbers end at 4, so every button is disabled.
  EXPECT_EQ(Enabled(), (std::vector<bool>(5, false)));

  // Stepping from 5 to 4 empties slot 4 and makes part 4 the next one again.
  manager->KitUndo();
  EXPECT_EQ(manager->currentNum, 4);
  EXPECT_EQ(Filled(), (std::vector<bool>{true, true, true, true, false}));
  EXPECT_EQ(Slot(4)->image->color, kClear);
  EXPECT_FALSE(WireShown(Slot(4)));
  EXPECT_EQ(Enabled(), (std::vector<bool>{false, false, false, false, true}));

  // Step 2 means slots 0 and 1 are filled and the rest empty, with part 2 next, reached from step
  // 4 in one call.
  manager->SetKitArrange(2);
  EXPECT_EQ(Filled(), (std::vector<bool>{true, true, false, false, false}));
  EXPECT_TRUE(WireShown(Slot(1)));
  EXPECT_FALSE(WireShown(Slot(2)));
  EXPECT_EQ(Enabled(), (std::vector<bool>{false, false, true, false, false}));
  manager->SetKitArrange(0);
  manager->KitUndo();
  EXPECT_EQ(manager->currentNum, 0) << "undo at step 0 does nothing";
  // Neither undo nor arrange has raised the finish event again.
  EXPECT_EQ(finished, 1);
}

TEST_F(KitTest, AStandSlotStaysInvisibleWhenFilledButShowsItsWiring) {
  Build();
  // Set after the slots were gathered, so the flag has to be read when the slot is filled.
  Slot(0)->isStandModule = true;
  Carry(0, 0);
  EXPECT_TRUE(Slot(0)->isAssembled);
  EXPECT_EQ(Slot(0)->image->color, kClear);
  EXPECT_TRUE(WireShown(Slot(0)));
}

TEST_F(KitTest, FillingANeoPixelSlotSwitchesItsPixelsOff) {
  Build();
  auto original = std::static_pointer_cast<engine::Template>(
      engine::Assets::LoadSync("blocks/modules/NeoPixel", "", typeid(engine::Template)));
  ASSERT_TRUE(original);
  engine::GameObject* strip = engine::Instantiate(*original, Slot(0)->transform());
  auto* pixels = strip->GetComponent<NeoPixel>();
  ASSERT_NE(pixels, nullptr);
  // With an empty list the colour loops below would pass without checking anything.
  ASSERT_FALSE(pixels->colors.empty());
  // Painted red first, so that finding them clear afterwards proves that filling the slot changed
  // them.
  for (const auto& picture : pixels->colors) picture->color = Color{1, 0, 0, 1};
  // Fills slot 0, the strip's parent, without any pointer input.
  manager->SetKitArrange(1);
  for (const auto& picture : pixels->colors) EXPECT_EQ(picture->color, kClear);
  // Only the colours are cleared; the strip's object stays active.
  EXPECT_TRUE(strip->activeSelf());
}

TEST_F(KitTest, AKitWithFewerPartsThanSlotsOrFewerSlotsThanPartsIsBounded) {
  // Parts 3 and 4 have no slot with their number.
  Build(3, 5);
  EXPECT_EQ(manager->SlotCount(), 3);
  PressAt(CentreOf("PartList/Content/Part4"));
  Hold(0.2);
  EXPECT_EQ(Lifted(), nullptr) << "no slot to copy";
  EXPECT_TRUE(engine::Vibration::requests().empty());
  Lift();
  for (int i = 0; i < 3; ++i) Carry(i, i);
  EXPECT_EQ(manager->currentNum, 3);
  // A step beyond both counts fills the three existing slots and enables none of the five parts.
  manager->SetKitArrange(7);
  EXPECT_EQ(Filled(), (std::vector<bool>(3, true)));
  EXPECT_EQ(Enabled(), (std::vector<bool>(5, false)));
}

TEST_F(KitTest, ASecondManagerWaitsUntilTheFirstIsDestroyed) {
  Build();
  // These two sit on objects of their own outside the screen, so they outlive its destruction
  // below.
  auto* second = engine::GameObject::Create("Board2")->AddComponent<KitManager>();
  auto* secondList = engine::GameObject::Create("List2")->AddComponent<KitDraggableManager>();
  EXPECT_EQ(KitManager::Instance(), manager);
  EXPECT_EQ(KitDraggableManager::Instance(), parts);
  // The board's parent is the whole screen, which also holds the part list, so both first managers
  // go together.
  engine::Object::Destroy(manager->gameObject()->transform()->parent()->gameObject());
  Frames(1);
  // The second managers are still alive but do not take over; the registry stays empty until a
  // newly created one fills it.
  EXPECT_EQ(KitManager::Instance(), nullptr);
  EXPECT_EQ(KitDraggableManager::Instance(), nullptr);
  auto* third = engine::GameObject::Create("Board3")->AddComponent<KitManager>();
  EXPECT_EQ(KitManager::Instance(), third);
  (void)second;
  (void)secondList;
}

}  // namespace
}  // namespace KIVO::testing

namespace KIVO::testing {
namespace {

TEST_F(KitTest, TheKitScreenTemplateAssemblesItsFiveParts) {
  auto original = std::static_pointer_cast<engine::Template>(
      engine::Assets::LoadSync("blocks/kit/KitScreen", "", typeid(engine::Template)));
  ASSERT_TRUE(original);
  engine::Instantiate(*original, root());
  // Gives the new components time to start and to register before the instances are read.
  Frames(2);
  manager = KitManager::Instance();
  parts = KitDraggableManager::Instance();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(parts, nullptr);
  ASSERT_EQ(manager->SlotCount(), 5);
  ASSERT_EQ(parts->Kits().size(), 5u);
  int finished = 0;
  manager->OnFinishModuleAssemble.AddListener([&finished] { ++finished; });
  // Listed in step order, since a part carried out of turn would be refused and the finish event
  // would not come.
  const std::vector<std::string> names = {"Shield", "LED", "Buzzer", "ServoMotor", "Button"};
  for (const std::string& name : names) {
    PressAt(CentreOf("PartList/Content/Part_" + name));
    Hold(0.2);
    MoveTo(CentreOf("Board/Slot_" + name));
    Lift();
  }
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(Slot(0)->image->color, kClear) << "the shield is a stand slot";
  EXPECT_TRUE(WireShown(Slot(0)));
  // Instantiate adds "(Clone)" to the name, so the path must include it.
  ASSERT_TRUE(engine::ui::Click("KitScreen(Clone)/Button_Undo"));
  EXPECT_EQ(manager->currentNum, 4);
  ASSERT_TRUE(engine::ui::Click("KitScreen(Clone)/Button_Rotate"));
  EXPECT_NEAR(manager->transform()->localEulerAngles().z, 270, 1e-3);
}

}  // namespace
}  // namespace KIVO::testing
