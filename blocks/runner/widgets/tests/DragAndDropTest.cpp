// Drag and drop in the block editor with injected pointer input (frames of 0.01 s): the long press,
// the hand-over to the scroll view, the placeholder, palette entries becoming list blocks, the
// trash zone, auto-scroll near the list's edges and delete-all.
#include "app/popups/alert/Alerts.h"
#include "blocks/runner/testing/BlockListFixture.h"
#include "blocks/runner/widgets/DragAndDrop.h"
#include "platform/core/device/Vibration.h"
#include "platform/ui/canvas/Layout.h"
#include "platform/ui/driver/UiDriver.h"
#include "platform/ui/events/Input.h"
#include "platform/ui/widgets/ScrollRect.h"

namespace KIVO::testing {
namespace {

// Drives the block editor through whole gestures with injected mouse input and then reads the
// object tree to see what the drag did. The fixture loads the editor and keeps the last injected
// position in pointer, so a gesture runs PressAt, then Hold or moves, then Lift. Time advances
// through engine ticks, which makes every duration a count of frames. Results are read from the
// zone's child blocks, from the last child of the main canvas, where the dragged copy appears, and
// from the recorded vibration requests.
constexpr double kFrame = 0.01;

// Moves are relative to the stored pointer, so MoveBy and MoveTo need a PressAt before them in the
// test.
class DragAndDrop : public BlockListTest {
 protected:
  void SetUp() override {
    BlockListTest::SetUp();
    LoadEditor();
    engine::Loop::Tick(kFrame);  // layout
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Loop::Tick(kFrame);
  }
  // Canvases are updated first so that blocks added or reordered since the last frame report their
  // new place. The result is dereferenced unchecked, so the object must have a screen centre.
  static engine::Vector2 CentreOf(engine::GameObject* object) {
    engine::Canvas::ForceUpdateCanvases();
    return *engine::ui::ScreenCentre(object);
  }
  // The position goes in before the button, so the press lands on the target and not where the
  // previous gesture ended. The frame run here comes on top of those a following Hold runs.
  void PressAt(engine::Vector2 at) {
    pointer = at;
    engine::Input::InjectMousePosition(at);
    engine::Input::InjectMouseButton(0, true);
    Frames(1);
  }
  // Rounds because a quotient such as 0.19 / 0.01 need not be exactly 19 in binary; a plain cast
  // would lose a frame if it fell just below.
  void Hold(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }
  // Moves the held pointer by delta in steps, a frame each.
  void MoveBy(engine::Vector2 delta, int steps = 10) {
    for (int i = 0; i < steps; ++i) {
      // The step size per frame matters as much as the total: {0, 60} in 10 steps is 6 px a frame,
      // while {12, 3} in 4 steps is 3 px across and 0.75 px up.
      pointer = pointer + delta / static_cast<float>(steps);
      engine::Input::InjectMousePosition(pointer);
      Frames(1);
    }
  }
  void MoveTo(engine::Vector2 to, int steps = 10) { MoveBy(to - pointer, steps); }
  // Runs two frames after the release, so callers can check the outcome of the drop at once. The
  // pointer stays where it was.
  void Lift() {
    engine::Input::InjectMouseButton(0, false);
    Frames(2);
  }
  // The path is followed without a null check, so the name must be that of an existing palette
  // entry.
  engine::GameObject* Entry(const std::string& name) const {
    return editor->transform()->Find("Palette/Content/" + name)->gameObject();
  }
  // Gives the zone's direct blocks in list order. During a drag this includes the placeholder,
  // which lets tests check the target index before the release.
  std::vector<std::string> ListNames() const {
    std::vector<std::string> names;
    for (Block* block : zone->GetBlocksInChild()) names.push_back(block->gameObject()->name);
    return names;
  }
  engine::GameObject* Trash() const { return editor->transform()->Find("DeleteBlockZone")->gameObject(); }
  // With no drag running the editor is the canvas's last child, so null means nothing was placed
  // after it. Anything that is placed there counts as the copy.
  engine::GameObject* FloatingCopy() const {
    engine::Transform* canvas = mainCanvas->transform();
    engine::Transform* last = canvas->GetChild(canvas->childCount() - 1);
    return last->gameObject() != editor ? last->gameObject() : nullptr;
  }
  // The name is what ListNames returns, so order checks need a distinct one for each block.
  engine::GameObject* AddNamedWrite(const std::string& name) {
    engine::GameObject* block = AddWrite(4, false);
    block->name = name;
    return block;
  }

  engine::Vector2 pointer;
};

TEST_F(DragAndDrop, APressOfNineteenHundredthsDoesNotLiftAndTwoTenthsLiftWithOneVibration) {
  engine::GameObject* block = AddNamedWrite("a");
  Frames(1);
  PressAt(CentreOf(block));
  // 19 frames, one short of the 20 that lift the block in the second half of the test.
  Hold(0.19);
  EXPECT_EQ(FloatingCopy(), nullptr);
  Lift();
  EXPECT_TRUE(engine::Vibration::requests().empty());

  PressAt(CentreOf(block));
  Hold(0.2);
  engine::GameObject* copy = FloatingCopy();
  ASSERT_NE(copy, nullptr);
  EXPECT_NEAR(copy->transform()->localEulerAngles().z, 8, 1e-3);
  // Neither the copy nor the faded original catches raycasts, so the pointer can find what lies
  // beneath them.
  EXPECT_FALSE(copy->GetComponent<engine::CanvasGroup>()->blocksRaycasts);
  auto* group = block->GetComponent<engine::CanvasGroup>();
  EXPECT_FLOAT_EQ(group->alpha, 0.4f);
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_TRUE(Trash()->activeSelf());
  // Holding on for another 50 frames must not add a request: the list still has the single 40 from
  // the lift.
  Hold(0.5);
  EXPECT_EQ(engine::Vibration::requests(), std::vector<long>{40});

  Lift();
  EXPECT_EQ(FloatingCopy(), nullptr);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  EXPECT_TRUE(group->blocksRaycasts);
  EXPECT_FALSE(Trash()->activeSelf());
  EXPECT_EQ(ListNames(), std::vector<std::string>{"a"});
}

TEST_F(DragAndDrop, AVerticalStepOfMoreThanFourPixelsBeforeTheLiftScrollsTheListInstead) {
  for (int i = 0; i < 15; ++i) AddNamedWrite("w" + std::to_string(i));
  Frames(2);
  auto* content = dynamic_cast<engine::RectTransform*>(List());
  // Read before the press, so any scrolling during the gesture shows as a difference.
  const float before = content->anchoredPosition.y;
  PressAt(CentreOf(List()->GetChild(3)->gameObject()));
  MoveBy({0, 60}, 10);  // 6 px a frame: past the drag threshold, then one step over 4 px
  // Waits longer than the 0.2 s a lift takes, which shows that scrolling cancelled the countdown
  // and did not merely delay it.
  Hold(0.3);
  EXPECT_EQ(FloatingCopy(), nullptr);
  EXPECT_GT(content->anchoredPosition.y, before);
  Lift();
  EXPECT_TRUE(engine::Vibration::requests().empty());
  EXPECT_EQ(ListNames().size(), 15u);
}

TEST_F(DragAndDrop, APaletteEntryMovedVerticallyBeforeTheLiftHandsTheDragToThePalette) {
  // Four entries of 400 px ask for 1600 px together; without the overflow the palette would have
  // nothing to scroll. The two frames below let the layout take the new heights.
  for (const char* name : {"Write", "Buzzer", "Delay", "Loop"})  // a palette taller than its view
    Entry(name)->GetComponent<engine::LayoutElement>()->preferredHeight = 400;
  engine::GameObject* entry = Entry("Write");
  Frames(2);
  auto* palette = entry->GetComponent<CreatorBlock>()->cachedScrollRect.Get();
  ASSERT_NE(palette, nullptr);
  bool scrolled = false;
  // The palette's own change event is the evidence that it received the drag, since the entry
  // itself stays in place in the hierarchy.
  palette->onValueChanged.AddListener([&](engine::Vector2) { scrolled = true; });
  PressAt(CentreOf(entry));
  MoveBy({0, 60}, 10);
  Hold(0.3);
  EXPECT_EQ(FloatingCopy(), nullptr);
  EXPECT_TRUE(scrolled);
  Lift();
  EXPECT_TRUE(engine::Vibration::requests().empty());
  EXPECT_TRUE(ListNames().empty());
}

TEST_F(DragAndDrop, SmallStepsBeforeTheLiftKeepTheCountdown) {
  engine::GameObject* block = AddNamedWrite("a");
  Frames(1);
  PressAt(CentreOf(block));
  MoveBy({12, 3}, 4);  // 3 px a frame horizontally, under 1 px vertically
  // With the press frame and the four moves, 25 frames pass in all, enough for the lift if the
  // small steps did not cancel it.
  Hold(0.2);
  EXPECT_NE(FloatingCopy(), nullptr);
  Lift();
}

TEST_F(DragAndDrop, TheLiftedBlocksPlaceholderTakesTheIndexUnderThePointer) {
  engine::GameObject* a = AddNamedWrite("a");
  engine::GameObject* b = AddNamedWrite("b");
  engine::GameObject* c = AddNamedWrite("c");
  Frames(2);
  // Taken before the press, because the blocks shift as soon as the placeholder changes its index.
  const engine::Vector2 between = (CentreOf(a) + CentreOf(b)) / 2.0f;
  PressAt(CentreOf(c));
  Hold(0.2);
  MoveTo(between);
  // Checked with the button still down: the dragged block itself takes the new index during the
  // move, and the release merely keeps it.
  EXPECT_EQ(ListNames(), (std::vector<std::string>{"a", "c", "b"}));
  MoveTo(CentreOf(a) + engine::Vector2(0, 30));
  EXPECT_EQ(ListNames(), (std::vector<std::string>{"c", "a", "b"}));
  Lift();
  EXPECT_EQ(ListNames(), (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_FLOAT_EQ(c->GetComponent<engine::CanvasGroup>()->alpha, 1);
  EXPECT_TRUE(c->GetComponent<CreatedBlock>()->IsBlockCreated());
}

TEST_F(DragAndDrop, APaletteEntryBecomesAListBlockWhereItIsDropped) {
  engine::GameObject* entry = Entry("Write");
  EXPECT_EQ(entry->transform()->Find("Title")->gameObject()->GetComponent<engine::Text>()->text, "Pin write");
  AddNamedWrite("a");
  Frames(2);
  PressAt(CentreOf(entry));
  Hold(0.2);
  ASSERT_NE(FloatingCopy(), nullptr);
  EXPECT_EQ(engine::Vibration::requests(), std::vector<long>{40});
  // 200 px below the zone's centre lies under the single block "a", so the placeholder is expected
  // at index 1.
  MoveTo(CentreOf(zone->gameObject()) + engine::Vector2(0, -200), 20);
  ASSERT_EQ(ListNames().size(), 2u) << "the placeholder arrived with the pointer";
  auto* placeholder = List()->GetChild(1)->gameObject();
  EXPECT_FLOAT_EQ(placeholder->GetComponent<engine::CanvasGroup>()->alpha, 0.4f);
  Lift();
  EXPECT_EQ(FloatingCopy(), nullptr);
  ASSERT_EQ(ListNames().size(), 2u);
  // Fetched again after the drop, so the test does not depend on whether the placeholder object
  // itself becomes the block.
  engine::GameObject* made = List()->GetChild(1)->gameObject();
  EXPECT_NE(made->GetComponent<BlockWrite>(), nullptr);
  EXPECT_FLOAT_EQ(made->GetComponent<engine::CanvasGroup>()->alpha, 1);
  EXPECT_TRUE(made->GetComponent<engine::CanvasGroup>()->blocksRaycasts);
  EXPECT_TRUE(made->activeSelf());
  EXPECT_EQ(made->GetComponent<Block>()->UploadData(), "6_0_");
}

TEST_F(DragAndDrop, APaletteEntryTakenOutOfTheListAgainLeavesNothing) {
  engine::GameObject* entry = Entry("Delay");
  Frames(1);
  PressAt(CentreOf(entry));
  Hold(0.2);
  // The first move creates a placeholder in the list; the move back to the palette must remove it
  // while the button is still down, before the release can play a part.
  MoveTo(CentreOf(zone->gameObject()), 20);
  EXPECT_EQ(ListNames().size(), 1u);
  MoveTo(CentreOf(entry), 20);
  Frames(1);
  EXPECT_TRUE(ListNames().empty());
  Lift();
  Frames(1);
  EXPECT_TRUE(ListNames().empty());
  EXPECT_EQ(FloatingCopy(), nullptr);
}

TEST_F(DragAndDrop, AListBlockDroppedOnTheTrashZoneIsDestroyed) {
  AddNamedWrite("a");
  engine::GameObject* b = AddNamedWrite("b");
  Frames(2);
  PressAt(CentreOf(b));
  Hold(0.2);
  // The zone is shown during a drag, so its centre is taken after the lift. The object outlives
  // the drop and is just deactivated, which is why zoneView can still be read at the end, while b
  // is not touched again.
  engine::GameObject* trash = Trash();
  MoveTo(CentreOf(trash), 20);
  auto* zoneView = trash->GetComponent<DeleteBlockZone>();
  EXPECT_TRUE(b->GetComponent<CreatedBlock>()->onDeleteBlockZone);
  EXPECT_TRUE(zoneView->openedTrashcanIcon->activeSelf());
  EXPECT_FALSE(zoneView->closedTrashcanIcon->activeSelf());
  Lift();
  EXPECT_EQ(ListNames(), std::vector<std::string>{"a"});
  EXPECT_FALSE(trash->activeSelf());
  EXPECT_TRUE(zoneView->closedTrashcanIcon->activeSelf());
}

TEST_F(DragAndDrop, ALoopTakesABlockDroppedOnItsContentButNeverItself) {
  engine::GameObject* loop = AddLoop("2", nullptr, "loop");
  engine::GameObject* a = AddNamedWrite("a");
  Frames(3);
  PressAt(CentreOf(a));
  Hold(0.2);
  MoveTo(CentreOf(ContentOf(loop)->gameObject()), 20);
  Lift();
  // The list reports direct children, so a block that moved into the loop no longer appears here
  // and is counted through the loop instead.
  EXPECT_EQ(ListNames(), std::vector<std::string>{"loop"});
  ASSERT_EQ(loop->GetComponent<Block>()->GetBlocksInChild().size(), 1u);
  EXPECT_EQ(loop->GetComponent<Block>()->UploadData(), "1_6_0_2_1_");

  Frames(3);
  // Pressed on the header because the loop now holds a block that could otherwise take the press.
  PressAt(CentreOf(loop->transform()->Find("Header")->gameObject()));
  Hold(0.2);
  MoveTo(CentreOf(ContentOf(loop)->gameObject()) + engine::Vector2(0, -5), 20);
  Lift();
  // The loop's own content is under the pointer at the drop, yet the loop must stay a child of the
  // list; becoming its own descendant would break the hierarchy.
  EXPECT_EQ(loop->transform()->parent(), List());
}

TEST_F(DragAndDrop, AutoScrollMovesTheContentByEightAFrameBeyondTheTwoLines) {
  for (int i = 0; i < 15; ++i) AddNamedWrite("w" + std::to_string(i));
  Frames(2);
  auto* content = dynamic_cast<engine::RectTransform*>(List());
  // Starts away from the top so that there is a distance to scroll back.
  content->anchoredPosition = {0, 100};
  PressAt(CentreOf(List()->GetChild(5)->gameObject()));
  Hold(0.2);
  MoveTo({900, 880}, 5);  // above the upper line at 900 − 55
  // Measured after the move, since frames of the approach may already have scrolled. Three frames
  // at 8 make 24, with 0 as the lower limit.
  const float atTop = content->anchoredPosition.y;
  Frames(3);
  EXPECT_NEAR(content->anchoredPosition.y, std::max(0.0f, atTop - 24), 1e-3);
  // 20 frames cover up to 160, more than the starting 100, so the content must have come to rest
  // at 0.
  Frames(20);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);
  EXPECT_FLOAT_EQ(zone->aboveLine, 900 - 55);
  EXPECT_FLOAT_EQ(zone->belowLine, 55);

  MoveTo({900, 30}, 5);  // below the lower line at 55
  const float atBottom = content->anchoredPosition.y;
  Frames(3);
  EXPECT_NEAR(content->anchoredPosition.y, atBottom + 24, 1e-3);
  // 450 lies between 55 and 845, where the content must stand still even though the drag goes on.
  MoveTo({900, 450}, 5);
  const float between = content->anchoredPosition.y;
  Frames(3);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, between);
  Lift();
}

TEST_F(DragAndDrop, TheHintShowsExactlyWhileTheListIsEmpty) {
  engine::GameObject* hint = zone->infoText.Get();
  Frames(1);
  EXPECT_TRUE(hint->activeSelf());
  AddNamedWrite("a");
  Frames(1);
  EXPECT_FALSE(hint->activeSelf());
  // Emptying the list must bring the hint back, not just an untouched start.
  zone->DeleteAllImmediately();
  Frames(2);
  EXPECT_TRUE(hint->activeSelf());
}

TEST_F(DragAndDrop, DeleteAllAsksAndItsOkDeletesEveryBlock) {
  AddNamedWrite("a");
  AddLoop("2");
  zone->DeleteAll();
  // Looks at the top of the popup stack on each call, so it follows popups opening and closing; it
  // gives null for an empty stack or another kind of popup.
  auto alert = [] {
    auto popups = UIManager::Instance()->PopupStack();
    return popups.empty() ? nullptr : dynamic_cast<Popup_AlertTwoButton*>(popups.back());
  };
  engine::Loop::RunUntil([&] { return alert() != nullptr; }, 60);
  // Stops the test here if no alert came, before the lines below dereference it.
  ASSERT_NE(alert(), nullptr);
  EXPECT_EQ(alert()->txt_title->text, "KIVO");
  EXPECT_EQ(alert()->txt_message->text, "Delete every block?");
  EXPECT_EQ(alert()->txt_okButtonLabel->text, "Delete");
  EXPECT_EQ(alert()->txt_cancelBtnLabel->text, "No");
  alert()->btn_cancel->Press();
  Frames(3);
  // The loop counts as one block beside "a", and cancelling leaves both.
  EXPECT_EQ(ListNames().size(), 2u);
  EXPECT_EQ(alert(), nullptr);

  zone->DeleteAll();
  engine::Loop::RunUntil([&] { return alert() != nullptr; }, 60);
  alert()->btn_OK->Press();
  Frames(3);
  EXPECT_TRUE(ListNames().empty());
  EXPECT_TRUE(UIManager::Instance()->PopupStack().empty());
}

TEST_F(DragAndDrop, TheListIsTheFirstLiveZone) {
  auto* second = engine::GameObject::Create("Second")->AddComponent<MainBlockZone>();
  // A later zone does not displace the one that is already registered.
  EXPECT_EQ(MainBlockZone::Instance(), zone);
  engine::Object::Destroy(editor);
  Frames(1);
  // The second zone is still alive here but is not promoted when the first goes; a zone created
  // afterwards takes the place, as the end of the test shows.
  EXPECT_EQ(MainBlockZone::Instance(), nullptr);
  engine::Object::Destroy(second->gameObject());
  Frames(1);
  auto* third = engine::GameObject::Create("Third")->AddComponent<MainBlockZone>();
  EXPECT_EQ(MainBlockZone::Instance(), third);
}

}  // namespace
}  // namespace KIVO::testing
