// The block editor on a fixture game page: a toolbox with the four boxes, the palette's list with
// its two fixed leading children and a background button, and the delete area. The shipped block
// and pad templates fill it; the pointer is driven frame by frame at 60 frames a second.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/tintabel/NewColorBlock.h"
#include "games/tintabel/NewConditionBlock.h"
#include "games/tintabel/NewLoopBlock.h"
#include "games/tintabel/editor/BlockDragAndDrop.h"
#include "games/tintabel/editor/BlockPads.h"
#include "games/tintabel/editor/BlockPalette.h"
#include "games/tintabel/editor/HighlightBlockInTintabel.h"
#include "games/tintabel/editor/Toolbox.h"
#include "games/tintabel/tests/TintabelTestSupport.h"
#include "platform/core/device/Vibration.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/ui/driver/UiDriver.h"
#include "platform/ui/events/Input.h"

namespace KIVO::testing {

// The game page's side of the editor: the counts it is handed and the free-drawing answer.
class EditorGame : public Controller_TintabelGame {
 public:
  // Starts at -1 so that a count that was not handed over differs from a real count of 0.
  int usingBlockCount = -1;
  bool freeDrawing = false;
  void UpdateUsingBlockCount(int count) override { usingBlockCount = count; }
  bool IsFreeDrawing() const override { return freeDrawing; }
};
// The fixture's JSON asks for "EditorGame" by name, so the type is registered. EditorTutorial is
// added in code instead.
KIVO_COMPONENT(EditorGame);

// The tutorial's side of the hooks: its moves recorded, its palette count given by the test.
class EditorTutorial : public Controller_TintabelTutorial {
 public:
  // Keeps the calls in order. The overrides leave currentOrder alone, so a test stays at the step
  // it set until it sets another.
  std::vector<std::string> moves;
  int blocks = 0;
  void SetNextOrder() override { moves.push_back("next"); }
  void SetPreviousOrder() override { moves.push_back("previous"); }
  int GetBlockCountInPallete() const override { return blocks; }
};

namespace {

using Box = Enum::TINTABEL_BLOCK_BOX_TYPE;

// Writes position and size only; anchors and pivot are left at the component's defaults.
std::string RectJson(double x, double y, double w, double h) {
  return R"({"type": "RectTransform", "fields": {"anchoredPosition": [)" + std::to_string(x) + ", " + std::to_string(y) +
         R"(], "sizeDelta": [)" + std::to_string(w) + ", " + std::to_string(h) + "]}}";
}
// Boxes share one column at x = -700 and differ in y. The type goes in as the enum's number, and
// the block name completes the asset path of the template to create.
std::string BoxJson(const std::string& name, int type, const std::string& block, double y) {
  return R"({"name": ")" + name + R"(", "layer": 5, "components": [)" + RectJson(-700, y, 200, 100) +
         R"(, {"type": "Image"}, {"type": "CustomButton"}, {"type": "BlockBox", "fields": {"type": )" + std::to_string(type) +
         R"(, "blockToReplace": {"asset": "Prefabs/Tintabel/Blocks/)" + block + R"("}}}]})";
}

// References are written as paths from a named object, so renaming a node means changing the paths
// that pass through it. Content already holds Fixed_Start and Fixed_Gap, which puts the first real
// block at child index 2. The layout group leaves the blocks' own sizes alone, and the content
// hangs from the top edge, so added blocks extend it downwards. The background button starts
// inactive, which lets the tests see a number pad switch it on.
const std::string FIXTURE = R"({"name": "Page_TintabelGame", "layer": 5, "components": [
  {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
  {"type": "EditorGame"}],
 "children": [
  {"name": "SubPage_Toolbox", "layer": 5, "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
    {"type": "SubPage_Toolbox", "fields": {"colorBlockBox": {"ref": "SubPage_Toolbox/Box_Color"},
      "newLineBlockBox": {"ref": "SubPage_Toolbox/Box_NewLine"}, "loopBlockBox": {"ref": "SubPage_Toolbox/Box_Loop"},
      "conditionBlockBox": {"ref": "SubPage_Toolbox/Box_Condition"}}},
    {"type": "Controller_Toolbox"}],
   "children": [)" + BoxJson("Box_Color", 0, "NewColorBlock", 300) + ", " +
                            BoxJson("Box_NewLine", 1, "NewLineBlock", 150) + ", " +
                            BoxJson("Box_Loop", 2, "NewLoopBlock", 0) + ", " +
                            BoxJson("Box_Condition", 3, "NewConditionBlock", -150) + R"(]},
  {"name": "SubPage_BlockPalette", "layer": 5, "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
    {"type": "SubPage_BlockPalette", "fields": {"content": {"ref": "SubPage_BlockPalette/Scroll/BlockContainer/Content"},
      "button_background": {"ref": "SubPage_BlockPalette/Button_Background"},
      "scrollRect_blockContainer": {"ref": "SubPage_BlockPalette/Scroll"}}},
    {"type": "Controller_BlockPalette"}],
   "children": [
    {"name": "Scroll", "layer": 5, "components": [)" + RectJson(200, 0, 400, 1000) + R"(,
      {"type": "ScrollRect", "fields": {"content": {"ref": "SubPage_BlockPalette/Scroll/BlockContainer/Content"},
        "viewport": {"ref": "SubPage_BlockPalette/Scroll/BlockContainer"}, "horizontal": false, "vertical": true}}],
     "children": [
      {"name": "BlockContainer", "layer": 5, "tag": "Block Container Zone", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "Image"}, {"type": "BlockContainer"}],
       "children": [
        {"name": "Content", "layer": 5, "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]}},
          {"type": "VerticalLayoutGroup", "fields": {"spacing": 10, "childAlignment": 1, "childControlWidth": false,
            "childControlHeight": false, "childForceExpandWidth": false, "childForceExpandHeight": false}},
          {"type": "ContentSizeFitter", "fields": {"verticalFit": 2}}],
         "children": [
          {"name": "Fixed_Start", "layer": 5, "components": [{"type": "RectTransform", "fields": {"sizeDelta": [360, 40]}}]},
          {"name": "Fixed_Gap", "layer": 5, "components": [{"type": "RectTransform", "fields": {"sizeDelta": [360, 10]}}]}]}]}]},
    {"name": "Button_Background", "layer": 5, "active": false, "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"type": "Image", "fields": {"color": [0, 0, 0, 0.01]}}, {"type": "CustomButton"}]}]},
  {"name": "DeleteBlockArea", "layer": 5, "components": [)" + RectJson(-300, -400, 200, 150) + R"(,
    {"type": "Image"}, {"type": "DeleteBlockArea"}]}]})";

constexpr float FRAME = 1.0f / 60;

// Builds a new page for each test and offers pointer helpers that run the frames they need. The
// helpers advance time, so their frames count towards long presses, animations and delays.
class Editor : public TintabelTest {
 protected:
  // The base set-up comes first because the page is placed under the UIManager's frame parent.
  void SetUp() override {
    TintabelTest::SetUp();
    auto tpl = engine::Template::Parse(FIXTURE, "Page_TintabelGame");
    ASSERT_NE(tpl, nullptr);
    page = engine::Instantiate(*tpl, UIManager::Instance()->FrameParent());
    editorGame = page->GetComponent<EditorGame>();
    palettePage = page->GetComponentInChildren<SubPage_BlockPalette>();
    toolboxPage = page->GetComponentInChildren<SubPage_Toolbox>();
    UIManager::Instance()->InitializeFrame(palettePage);
    UIManager::Instance()->InitializeFrame(toolboxPage);
    palette = page->GetComponentInChildren<Controller_BlockPalette>();
    toolbox = page->GetComponentInChildren<Controller_Toolbox>();
    // Must follow the initialisation of the toolbox page: the handlers are attached to boxes found
    // in the map that it fills.
    toolbox->LinkEventButtonAction();
    Frames(2);  // the pad templates
  }

  engine::Transform* List() const { return palette->GetContentTransform(); }
  // Appends a block of the box as a tap on it does.
  template <class T>
  T* Add(Box type) {
    // Calls the tap handler directly, without a pointer, so the layout and the count are updated
    // as well. The new block is the last child; the result is null if T is not the kind that the
    // box makes.
    toolbox->OnClickBlockBoxButton(type);
    return List()->GetChild(List()->childCount() - 1)->gameObject()->template GetComponent<T>();
  }
  static engine::Vector2 Centre(engine::GameObject* obj) { return *engine::ui::ScreenCentre(obj); }
  static engine::Vector2 Centre(engine::Component* c) { return Centre(c->gameObject()); }
  // A point on the block's face, left of its inputs.
  static engine::Vector2 Grip(engine::Component* block) {
    // The height terms cancel the pivot, leaving a point 30 below the top edge. With height 100, a
    // pivot of 0.5 gives 0 + 50 - 30 = 20 above the position, and a pivot of 1 gives -50 + 50 - 30
    // = 30 below it. In a tall loop block the point therefore stays near the top and does not
    // slide into the body.
    engine::Vector3 p = block->transform()->position();
    auto* rect = block->gameObject()->GetComponent<engine::RectTransform>();
    return {p.x - 120, p.y + rect->rect().height * (0.5f - rect->pivot.y) + rect->rect().height / 2 - 30};
  }
  static void PointerAt(engine::Vector2 p) {
    engine::Input::InjectMousePosition(p);
    Frames(1);
  }
  static void Press(engine::Vector2 p) {
    // Position and button are both set before the single frame runs, so the press is seen at p and
    // not at the pointer's former place.
    engine::Input::InjectMousePosition(p);
    engine::Input::InjectMouseButton(0, true);
    Frames(1);
  }
  static void MoveTo(engine::Vector2 from, engine::Vector2 to, int steps = 10) {
    // Starts at step 1 because the pointer is already at the start, and ends exactly on the
    // target. Each step takes a frame, so 20 steps last a third of a second, which matters when a
    // long press is being timed.
    for (int i = 1; i <= steps; ++i) PointerAt(from + (to - from) * (static_cast<float>(i) / steps));
  }
  static void Release() {
    engine::Input::InjectMouseButton(0, false);
    Frames(1);
  }
  // Adding 0.5 rounds to the nearest frame, so a quotient just under a whole number does not lose
  // one. 0.1 s gives 6 frames, 0.15 s gives 9 and 0.35 s gives 21.
  static void Hold(float seconds) { Frames(static_cast<int>(seconds / FRAME + 0.5f)); }
  // Starts at 2 to skip the list's fixed children; pass 0 for a loop's body, which has none.
  // Colour blocks carry their index in the name, so the order of two colours can be told apart. An
  // unknown child, such as a leftover indicator, appears under its own name and makes the
  // comparison fail.
  std::vector<std::string> Names(engine::Transform* list, int from = 2) const {
    std::vector<std::string> names;
    for (int i = from; i < list->childCount(); ++i) {
      engine::GameObject* child = list->GetChild(i)->gameObject();
      if (child->GetComponent<NewColorBlock>()) names.push_back("color" + std::to_string(child->GetComponent<NewColorBlock>()->colorIndex));
      else if (child->GetComponent<NewLoopBlock>()) names.push_back("loop");
      else if (child->GetComponent<NewLineBlock>()) names.push_back("line");
      else if (child->GetComponent<NewConditionBlock>()) names.push_back("condition");
      else names.push_back(child->name);
    }
    return names;
  }
  bool Shown(Box type) const { return toolboxPage->GetBlockBox(type)->gameObject()->activeSelf(); }
  // Looked up through the page because the area is inactive outside a drag, and its hidden state
  // is itself tested.
  engine::GameObject* DeleteArea() const { return page->transform()->Find("DeleteBlockArea")->gameObject(); }

  // Plain pointers into the page that SetUp creates. A test that expects an object to be destroyed
  // uses a Ref for it instead.
  engine::GameObject* page = nullptr;
  EditorGame* editorGame = nullptr;
  SubPage_BlockPalette* palettePage = nullptr;
  SubPage_Toolbox* toolboxPage = nullptr;
  Controller_BlockPalette* palette = nullptr;
  Controller_Toolbox* toolbox = nullptr;
};

// The two "condition" rows differ only in what precedes them: after "sequence" the loop box is
// hidden and stays so, after "iteration" it is shown and stays so.
TEST_F(Editor, TheToolboxShowsTheChapterBoxesAndConditionKeepsTheLoopBoxAsItWas) {
  struct Case {
    const char* chapter;
    bool color, newLine, loop, condition;
  };
  // In order: each set-up starts from the one before it.
  const Case cases[] = {{"sequence", true, true, false, false},  {"condition", true, true, false, true},
                        {"iteration", true, true, true, false},  {"condition", true, true, true, true},
                        {"free_drawing", true, true, true, true}, {"sequence", true, true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chapter);
    toolbox->InializeToolBox(c.chapter);
    EXPECT_EQ(Shown(Box::COLOR), c.color);
    EXPECT_EQ(Shown(Box::NEW_LINE), c.newLine);
    EXPECT_EQ(Shown(Box::LOOP), c.loop);
    EXPECT_EQ(Shown(Box::CONDITION), c.condition);
  }
}

TEST_F(Editor, ABoxTapAppendsItsBlockAtTheEndEvenWhenScrolledAndCountsIt) {
  for (int i = 0; i < 8; ++i) toolbox->OnClickBlockBoxButton(Box::NEW_LINE);
  // Moves the list to one end of its scroll range, to show that the place of the new block does
  // not depend on what is in view.
  palettePage->scrollRect_blockContainer->SetVerticalNormalizedPosition(0);
  Frames(2);
  ASSERT_TRUE(engine::ui::Click("SubPage_Toolbox/Box_Color"));
  Frames(2);
  std::vector<std::string> names = Names(List());
  // Eight line blocks plus the tapped colour block make 9; with the two fixed children the list
  // has 11.
  ASSERT_EQ(names.size(), 9u);
  EXPECT_EQ(names.back(), "color1");
  EXPECT_EQ(editorGame->usingBlockCount, 9);
  EXPECT_EQ(List()->childCount(), 11) << "the tap's drag copy is gone and left no block";
}

TEST_F(Editor, ABoxDraggedBetweenTheFirstTwoBlocksInsertsThereAndOutsideAddsNothing) {
  Add<NewLineBlock>(Box::NEW_LINE);
  Add<NewLoopBlock>(Box::LOOP);
  Frames(2);
  engine::Transform* list = List();
  const engine::Vector2 first = Centre(list->GetChild(2)->gameObject());
  const engine::Vector2 second = Centre(list->GetChild(3)->gameObject());
  // Halfway between the positions of the line block and the loop block, so the drop belongs at
  // child index 3, between them.
  const engine::Vector2 between{first.x, (list->GetChild(2)->position().y + list->GetChild(3)->position().y) / 2};
  (void)second;
  const engine::Vector2 box = Centre(toolboxPage->GetBlockBox(Box::COLOR));
  Press(box);
  MoveTo(box, between, 20);
  // Two fixed children, two blocks and the indicator make 5. The dragged block itself is not in
  // the list yet.
  EXPECT_EQ(list->childCount(), 5) << "the indicator stands in the list";
  Release();
  Frames(2);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"line", "color1", "loop"}));
  EXPECT_EQ(editorGame->usingBlockCount, 3);
  // The inserted block must be fully opaque, with none of the fading used during a drag left on
  // it.
  EXPECT_EQ(list->GetChild(3)->gameObject()->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);

  Press(box);
  // At one screen unit per layout unit this ends at x = -400, y = 100. That is left of the scroll
  // area, whose left edge is at 0, and above the delete area, whose top edge is at -325.
  MoveTo(box, {box.x + 300, box.y - 200}, 10);
  Release();
  Frames(2);
  EXPECT_EQ(Names(list).size(), 3u);
  EXPECT_EQ(editorGame->usingBlockCount, 3);
}

TEST_F(Editor, ABoxDraggedOverALoopBodyGoesIntoTheBodyBeforeTheFirstBlockBelowThePointer) {
  NewLoopBlock* loop = Add<NewLoopBlock>(Box::LOOP);
  engine::Transform* body = loop->content.Get();
  for (int code : {5, 6}) {
    engine::GameObject* color = engine::Instantiate(*toolboxPage->GetBlockBox(Box::COLOR)->blockToReplace, body);
    // Indices 5 and 6 differ from the default 1, so the final order shows that neither block was
    // moved or replaced.
    color->GetComponent<NewColorBlock>()->colorIndex = code;
  }
  // The colours were put into the body directly, bypassing the tap handler that would have updated
  // the layout. Without this the positions read below could be out of date.
  palette->UpdateLayout();
  Frames(2);
  engine::Transform* bodyFirst = body->GetChild(0);
  // 20 above the first body block's position, so that block counts as below the pointer and the
  // new one goes in before it.
  const engine::Vector2 target{bodyFirst->position().x - 100, bodyFirst->position().y + 20};
  const engine::Vector2 box = Centre(toolboxPage->GetBlockBox(Box::NEW_LINE));
  Press(box);
  MoveTo(box, target, 20);
  Release();
  Frames(2);
  EXPECT_EQ(Names(body, 0), (std::vector<std::string>{"line", "color5", "color6"}));
  EXPECT_EQ(Names(List()), (std::vector<std::string>{"loop"}));
  // The loop, its two colours and the new line: nested blocks count like top-level ones.
  EXPECT_EQ(editorGame->usingBlockCount, 4);
}

TEST_F(Editor, ALongPressLiftsAPlacedBlockAndTheDeleteAreaDestroysItAfterItsAnimation) {
  Add<NewLineBlock>(Box::NEW_LINE);
  NewColorBlock* color = Add<NewColorBlock>(Box::COLOR);
  Frames(2);
  ASSERT_EQ(editorGame->usingBlockCount, 2);
  EXPECT_FALSE(DeleteArea()->activeSelf());
  // Requests pile up in a shared list, so the test compares its growth and not its absolute size.
  const size_t vibrations = engine::Vibration::requests().size();
  const engine::Vector2 grip = Grip(color);
  Press(grip);
  // With the frame of the press this makes 7 frames, about 0.12 s, which is too short to lift. The
  // second hold brings it to 13 frames, about 0.22 s, by which time the block must be lifted.
  Hold(0.1f);
  EXPECT_EQ(engine::Vibration::requests().size(), vibrations) << "not yet lifted";
  Hold(0.1f);
  ASSERT_EQ(engine::Vibration::requests().size(), vibrations + 1);
  EXPECT_EQ(engine::Vibration::requests().back(), 40);
  EXPECT_TRUE(DeleteArea()->activeSelf());
  EXPECT_FLOAT_EQ(color->GetComponent<engine::CanvasGroup>()->alpha, 0.4f);
  // A Ref turns false when its block is destroyed, whereas the plain pointer would be left
  // dangling.
  engine::Ref<NewColorBlock> lifted(color);
  MoveTo(grip, Centre(DeleteArea()), 20);
  Release();
  EXPECT_FALSE(DeleteArea()->activeSelf());
  // The release ran one frame, so this is frame 7, about 0.12 s, and the block still exists. The
  // next hold reaches frame 16, about 0.27 s, past the 0.2 s at which it is destroyed.
  Hold(0.1f);
  EXPECT_TRUE(lifted) << "destroyed only after 0.2 s";
  Hold(0.15f);
  EXPECT_FALSE(lifted);
  // The block is already gone, but the game page still has the old count. A further 12 frames must
  // bring the new one.
  EXPECT_EQ(editorGame->usingBlockCount, 2) << "the count waits for the end of the animation";
  Hold(0.2f);
  EXPECT_EQ(editorGame->usingBlockCount, 1);
  // Only the lift vibrates; the deletion adds no second request.
  EXPECT_EQ(engine::Vibration::requests().size(), vibrations + 1);
}

TEST_F(Editor, AVerticalStepBeforeTheLongPressScrollsTheListInstead) {
  // Twelve blocks give the list something to scroll; a list that fits its view would leave the
  // position unchanged.
  for (int i = 0; i < 12; ++i) toolbox->OnClickBlockBoxButton(Box::NEW_LINE);
  Frames(2);
  NewBlock* block = palette->GetAllBlocks()[1];
  const size_t vibrations = engine::Vibration::requests().size();
  const float before = palettePage->scrollRect_blockContainer->verticalNormalizedPosition();
  const engine::Vector2 grip = Grip(block);
  Press(grip);
  // Six steps of 10 upwards, one per frame. With the press that is 7 frames, a time at which the
  // test above shows a resting press not yet lifted.
  MoveTo(grip, {grip.x, grip.y + 60}, 6);
  // Keeps the button down well past the long-press time, to show that the scroll has cancelled the
  // lift and not merely come before it.
  Hold(0.3f);
  Release();
  Frames(2);
  EXPECT_EQ(engine::Vibration::requests().size(), vibrations);
  EXPECT_FALSE(DeleteArea()->activeSelf());
  EXPECT_FLOAT_EQ(block->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
  EXPECT_NE(palettePage->scrollRect_blockContainer->verticalNormalizedPosition(), before) << "the list scrolled";
  EXPECT_EQ(palette->GetAllBlocks().size(), 12u);
}

TEST_F(Editor, CountsNestedBlocksDeletesAllButTheFixedChildrenAndChecksTheChapterBlock) {
  NewLoopBlock* loop = Add<NewLoopBlock>(Box::LOOP);
  // Placed straight into the loop's body without a count update, so the 3 expected below must come
  // from a fresh count of one loop and two colours.
  for (int i = 0; i < 2; ++i) engine::Instantiate(*toolboxPage->GetBlockBox(Box::COLOR)->blockToReplace, loop->content.Get());
  EXPECT_EQ(palette->GetUsingBlockCount(), 3);
  EXPECT_TRUE(palette->CheckUsingCorrectBlock("sequence")) << "a nested colour block counts";
  EXPECT_TRUE(palette->CheckUsingCorrectBlock("iteration"));
  EXPECT_FALSE(palette->CheckUsingCorrectBlock("condition"));
  // Free drawing asks for no particular block; the last line of this test shows that it accepts
  // even an empty program.
  EXPECT_TRUE(palette->CheckUsingCorrectBlock("free_drawing"));
  palette->DeletaAllBlocks();
  // 0.1 s is short of the 0.15 s delay, so the game page must not have been told 0 yet. The second
  // hold reaches 0.2 s, past it.
  Hold(0.1f);
  EXPECT_NE(editorGame->usingBlockCount, 0);
  Hold(0.1f);
  EXPECT_EQ(editorGame->usingBlockCount, 0);
  // The fixed children must survive, because the code that reads the program expects blocks from
  // index 2 on.
  EXPECT_EQ(List()->childCount(), 2);
  EXPECT_EQ(List()->GetChild(0)->gameObject()->name, "Fixed_Start");
  EXPECT_FALSE(palette->CheckUsingCorrectBlock("sequence"));
  EXPECT_TRUE(palette->CheckUsingCorrectBlock("free_drawing"));
}

TEST_F(Editor, ALockedEditorIgnoresTapsOnBoxesAndBlocks) {
  NewColorBlock* color = Add<NewColorBlock>(Box::COLOR);
  Frames(2);
  palette->SetRaycastTarget(false);
  toolbox->SetRaycastTarget(false);
  // Nothing takes the pointer there any more: a tap reaches nothing.
  for (engine::GameObject* target : {toolboxPage->GetBlockBox(Box::COLOR)->gameObject(), color->toggle_SelectColor->gameObject()}) {
    // Uses the raw pointer, which has to find its target by raycast, so a locked image can let the
    // tap through to nothing.
    Press(Centre(target));
    Release();
  }
  Frames(2);
  EXPECT_EQ(palette->GetAllBlocks().size(), 1u);
  EXPECT_EQ(color->colorIndex, 1);
  palette->SetRaycastTarget(true);
  toolbox->SetRaycastTarget(true);
  // The same swatch reacts once unlocked, which shows that the lock, and not a badly aimed tap,
  // kept the index at 1.
  ASSERT_TRUE(engine::ui::Click("Toggle_SelectColor"));
  EXPECT_EQ(color->colorIndex, 2);
}

TEST_F(Editor, TheTutorialHooksMoveOnAtAPressAndDecideOneFrameAfterTheRelease) {
  // Added before the box's hook and before the colour block, because the hooks look for the
  // tutorial when they are enabled and would otherwise hold an empty reference.
  auto* tutorial = page->AddComponent<EditorTutorial>();
  tutorial->currentChapter = "sequence";
  engine::GameObject* box = toolboxPage->GetBlockBox(Box::COLOR)->gameObject();
  box->AddComponent<HighlightBlockInTintabelToolbox>();
  NewColorBlock* color = Add<NewColorBlock>(Box::COLOR);
  ASSERT_NE(color->GetComponent<HighlightBlockInTintabelPallete>(), nullptr) << "the colour block carries the hook";
  Frames(2);

  // Step 8 is PLACE_ORDER, where the release is judged by the palette count that the test sets in
  // blocks.
  tutorial->currentOrder = 8;
  tutorial->blocks = 0;
  Press(Centre(box));
  EXPECT_EQ(tutorial->moves, (std::vector<std::string>{"next"}));
  Release();
  EXPECT_EQ(tutorial->moves.size(), 1u) << "decided one frame after the release";
  Frames(1);
  // Changed only after the first release has been judged with 0 blocks; setting it earlier would
  // turn that "previous" into "next".
  tutorial->blocks = 1;
  Press(Centre(box));
  Release();
  Frames(1);
  // In pairs: a press moves on and its release with 0 blocks steps back, then a press moves on and
  // its release with 1 block moves on again.
  EXPECT_EQ(tutorial->moves, (std::vector<std::string>{"next", "previous", "next", "next"}));

  // The placed block at step 10: released away from the delete area steps back.
  tutorial->moves.clear();
  // Step 10 is DELETE_ORDER. The short press does not lift the block, so it is not over the delete
  // area at the release and the tutorial steps back.
  tutorial->currentOrder = 10;
  Press(Grip(color));
  Release();
  Frames(2);
  EXPECT_EQ(tutorial->moves, (std::vector<std::string>{"next", "previous"}));
  tutorial->moves.clear();
  // Step 3 is neither PLACE_ORDER nor DELETE_ORDER, so the release leaves the tutorial where it
  // is.
  tutorial->currentOrder = 3;
  Press(Grip(color));
  Release();
  Frames(2);
  EXPECT_EQ(tutorial->moves, (std::vector<std::string>{"next"})) << "other steps only move on at the press";
}

// ---- parameter inputs ----

TEST_F(Editor, TheColourSwatchCyclesRedGreenBlue) {
  NewColorBlock* color = Add<NewColorBlock>(Box::COLOR);
  Frames(2);
  EXPECT_EQ(color->colorIndex, 1);
  std::vector<int> seen;
  for (int tap = 0; tap < 3; ++tap) {
    ASSERT_TRUE(engine::ui::Click("Toggle_SelectColor"));
    seen.push_back(color->colorIndex);
  }
  // From the starting index 1 three taps give 2, 3 and then 1 again, so the cycle wraps after
  // three colours and the swatch ends on red.
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(color->image_colorToDraw->color, engine::Color(1, 0, 0, 1));
}

TEST_F(Editor, InFreeDrawingTheSwatchOpensTheColourPadWherePinkPaints10) {
  // Set before the block is created, so the answer is in place whenever the block asks for it.
  editorGame->freeDrawing = true;
  NewColorBlock* color = Add<NewColorBlock>(Box::COLOR);
  Frames(2);
  ASSERT_TRUE(color->isFreeDrawing);
  ASSERT_TRUE(engine::ui::Click("Toggle_SelectColor"));
  engine::GameObject* pad = color->colorPad.Get();
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(pad->name, "ColorPad");
  // The pad hangs under the palette and not under the block, so it is not part of the block list.
  // Its place is therefore checked against the swatch's position.
  EXPECT_EQ(pad->transform()->parent(), palette->transform());
  const engine::Vector3 swatch = color->toggle_SelectColor->transform()->position();
  const engine::Vector3 at = pad->transform()->position();
  EXPECT_FLOAT_EQ(at.x, swatch.x - 63.5f);
  EXPECT_FLOAT_EQ(at.y, swatch.y - 32);
  ASSERT_EQ(color->colorPadButtons.size(), 12u);
  ASSERT_TRUE(engine::ui::Click("ColorPad/Button_Pink"));
  // Gives the closed pad a frame to be destroyed before the checks that it is gone.
  Frames(1);
  EXPECT_EQ(color->colorIndex, 10);
  EXPECT_FALSE(color->toggle_SelectColor->isOn());
  EXPECT_EQ(color->colorPad.Get(), nullptr);
  EXPECT_EQ(palette->transform()->Find("ColorPad"), nullptr);
}

TEST_F(Editor, ThePadButtonColourIsRoundedHalfToEven) {
  // 0.5 x 255 = 127.5 lies exactly between 127 and 128 and goes to the even 128.
  const engine::Color32 half = ColorPadButton::ToColor32({0.5f, 0.5f, 0.5f, 0.5f});
  EXPECT_EQ(half, (engine::Color32{128, 128, 128, 128}));
  // Channels outside 0 to 1 are limited first: -1 gives 0 and 2 gives 255, with no wrap-around in
  // the byte.
  EXPECT_EQ(ColorPadButton::ToColor32({-1, 2, 1, 0}), (engine::Color32{0, 255, 255, 0}));
}

TEST_F(Editor, TheNumberPadTakesAtMostTwoDigitsAndTheCountWhenItCloses) {
  NewLoopBlock* loop = Add<NewLoopBlock>(Box::LOOP);
  Frames(2);
  auto open = [&] { ASSERT_TRUE(engine::ui::Click("Toggle_SetNumber")); };
  open();
  ASSERT_NE(loop->numberPad.Get(), nullptr);
  EXPECT_TRUE(palettePage->button_background->gameObject()->activeSelf());
  const engine::Vector3 toggle = loop->toggle_setNumber->transform()->position();
  EXPECT_FLOAT_EQ(loop->numberPad->transform()->position().y, toggle.y - 55);
  // The third digit is dropped, leaving "12". Delete takes off the last digit, and Return then
  // turns the remaining "1" into the count.
  for (const char* digit : {"NumberPad/Button_1", "NumberPad/Button_2", "NumberPad/Button_3"}) ASSERT_TRUE(engine::ui::Click(digit));
  EXPECT_EQ(loop->inputNum->text, "12");
  ASSERT_TRUE(engine::ui::Click("NumberPad/Button_Delete"));
  EXPECT_EQ(loop->inputNum->text, "1");
  ASSERT_TRUE(engine::ui::Click("NumberPad/Button_Return"));
  Frames(1);
  EXPECT_EQ(loop->loopNum, 1);
  EXPECT_FALSE(palettePage->button_background->gameObject()->activeSelf());
  EXPECT_EQ(loop->numberPad.Get(), nullptr);

  open();
  // Closes the pad with nothing typed. The former count must come back, both as the number and as
  // the text.
  loop->SetNumberPadToggleFalse();
  Frames(1);
  EXPECT_EQ(loop->loopNum, 1) << "closed empty";
  EXPECT_EQ(loop->inputNum->text, "1");
  open();
  // A typed 0 is a valid count and must not be treated like an empty entry, which would have kept
  // the 1.
  ASSERT_TRUE(engine::ui::Click("NumberPad/Button_0"));
  ASSERT_TRUE(engine::ui::Click("NumberPad/Button_Return"));
  EXPECT_EQ(loop->loopNum, 0);
  EXPECT_EQ(loop->CachedLoopNum, 0);
}

TEST_F(Editor, ASecondLoopsPadReplacesTheFirstAndABackgroundTapClosesEveryCount) {
  NewLoopBlock* first = Add<NewLoopBlock>(Box::LOOP);
  NewLoopBlock* second = Add<NewLoopBlock>(Box::LOOP);
  Frames(2);
  first->toggle_setNumber->SetIsOn(true);
  first->OnClickNumber("7", Enum::TINTABEL_NUM_PAD_BUTTON_TYPE::NUMBER);
  // Held separately because the test must see this very pad destroyed when the second loop opens
  // its own.
  engine::Ref<engine::GameObject> firstPad = first->numberPad;
  second->toggle_setNumber->SetIsOn(true);
  Frames(1);
  EXPECT_FALSE(firstPad) << "one pad at a time";
  ASSERT_NE(second->numberPad.Get(), nullptr);
  // Losing its pad does not switch the first toggle off, so two toggles are on and the background
  // tap has to close both.
  EXPECT_TRUE(first->toggle_setNumber->isOn());
  ASSERT_TRUE(engine::ui::Click("SubPage_BlockPalette/Button_Background"));
  Frames(1);
  EXPECT_FALSE(first->toggle_setNumber->isOn());
  EXPECT_FALSE(second->toggle_setNumber->isOn());
  // The 7 typed before the pad was replaced is still in the first loop's text and becomes its
  // count. Nothing was typed in the second, which keeps its 1.
  EXPECT_EQ(first->loopNum, 7) << "taken from the text left in it";
  EXPECT_EQ(second->loopNum, 1);
  EXPECT_EQ(palette->transform()->Find("NumberPad"), nullptr);
}

TEST_F(Editor, TheOddEvenToggleShowsTheLocalisedLabel) {
  NewConditionBlock* condition = Add<NewConditionBlock>(Box::CONDITION);
  Frames(2);
  ASSERT_TRUE(engine::ui::Click("Toggle_SelectOddEven"));
  // The block starts on odd, so the first tap selects even and the second returns to odd.
  EXPECT_TRUE(condition->isEvenLine);
  EXPECT_EQ(condition->text_oddOrEven->text, "Even");
  ASSERT_TRUE(engine::ui::Click("Toggle_SelectOddEven"));
  EXPECT_FALSE(condition->isEvenLine);
  EXPECT_EQ(condition->cachedOddOrEvenLabel, "Odd");
}

TEST_F(Editor, ATapBeforeThePadTemplateArrivesLeavesTheToggleOff) {
  // Created without running a frame afterwards, so the pad template has not arrived yet; the null
  // check two lines on confirms this starting state.
  engine::GameObject* fresh = engine::Instantiate(*toolboxPage->GetBlockBox(Box::LOOP)->blockToReplace, List());
  NewLoopBlock* loop = fresh->GetComponent<NewLoopBlock>();
  ASSERT_EQ(loop->loadedNumberPad, nullptr);
  loop->toggle_setNumber->SetIsOn(true);
  // With no pad to show, the toggle must fall back to off and the background button must stay
  // hidden. Otherwise the loop would look open with nothing to type on.
  EXPECT_FALSE(loop->toggle_setNumber->isOn());
  EXPECT_EQ(loop->numberPad.Get(), nullptr);
  EXPECT_FALSE(palettePage->button_background->gameObject()->activeSelf());
  // The template arrives within these frames, so the early tap has not stopped it from loading.
  Frames(2);
  ASSERT_NE(loop->loadedNumberPad, nullptr);
}

TEST_F(Editor, ADraggedCopyOfUnsetBlocksShowsRedOneAndOdd) {
  NewColorBlock* color = Add<NewColorBlock>(Box::COLOR);
  NewLoopBlock* loop = Add<NewLoopBlock>(Box::LOOP);
  NewConditionBlock* condition = Add<NewConditionBlock>(Box::CONDITION);
  Frames(2);
  // The vector's type is spelled out because a bare list of three different pointer types would
  // not deduce a common one.
  for (NewBlock* block : std::vector<NewBlock*>{color, loop, condition}) {
    SCOPED_TRACE(block->gameObject()->name);
    const engine::Vector2 grip = Grip(block);
    Press(grip);
    // 21 frames, past the long-press time, with some left over for the copy to grow to the 1.3
    // scale checked below.
    Hold(0.35f);
    auto* source = block->GetComponent<CreatedBlockInTintabel>();
    engine::GameObject* copy = source->DraggingBlock.Get();
    ASSERT_NE(copy, nullptr);
    // The copy must sit directly under a canvas, outside the scrolling list, so it is not a child
    // of the program.
    EXPECT_EQ(copy->transform()->parent()->gameObject()->GetComponent<engine::Canvas>() != nullptr, true);
    if (auto* face = copy->GetComponent<NewColorBlock>()) {
      EXPECT_EQ(face->image_colorToDraw->color, engine::Color(1, 0, 0, 1));
    }
    if (auto* face = copy->GetComponent<NewLoopBlock>()) {
      EXPECT_EQ(face->inputNum->text, "1");
      EXPECT_EQ(face->loopNum, 1);
    }
    if (auto* face = copy->GetComponent<NewConditionBlock>()) {
      EXPECT_EQ(face->text_oddOrEven->text, "Odd");
    }
    EXPECT_NEAR(copy->transform()->localScale().x, 1.3f, 0.01f);
    // Released where it was picked up: the block must stay in the program, so the final count is
    // still 3.
    Release();
    Frames(2);
  }
  EXPECT_EQ(palette->GetAllBlocks().size(), 3u);
}

}  // namespace
}  // namespace KIVO::testing
