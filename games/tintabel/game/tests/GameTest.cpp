// The paint-by-code game page on the shipped template, opened as the level page opens it, with
// fixture level lists: the labels and speeds, the run and its locks, the verdict and stars, the flow
// between records, and the chapter tutorials. Runs on the virtual clock at 60 frames a second.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/tintabel/Controller_TintabelGame.h"
#include "games/tintabel/Controller_TintabelTutorial.h"
#include "games/tintabel/MissionCanvas.h"
#include "games/tintabel/Model_TintabelGame.h"
#include "games/tintabel/NewLoopBlock.h"
#include "games/tintabel/editor/BlockPalette.h"
#include "games/tintabel/editor/Toolbox.h"
#include "games/tintabel/game/Page_TintabelGame.h"
#include "games/tintabel/game/Subpage_TintabelTutorial.h"
#include "games/tintabel/tests/TintabelTestSupport.h"
#include "platform/cloud/Analytics.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/ui/driver/UiDriver.h"

namespace KIVO::testing {
namespace {

using Box = Enum::TINTABEL_BLOCK_BOX_TYPE;

// The last field is the same for every fixture; the tests vary only the chapter, level, target and
// block count.
TintabelMapData Record(std::string chapter, int level, std::vector<int32_t> map, int blockCount) {
  return {std::move(chapter), level, std::move(map), blockCount, "color"};
}

// A missing label yields a marker text, so a comparison fails with a readable message instead of
// reading through null.
std::string Text(const engine::Ref<Typography>& label) { return label ? label->text : "<none>"; }
// Asks for visibility in the hierarchy: a widget that is on beneath a hidden parent counts as
// hidden, and so does a null one.
bool Shown(engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
bool Shown(engine::GameObject* o) { return o && o->activeInHierarchy(); }
// Expected texts go through the translation table, so the tests check which key is used and not
// its wording.
std::string L(const std::string& key) { return engine::Localization::GetTranslation(key); }

// Open fills the pointers below for the page it has just opened. They belong to that page, so
// after closing it a test must call Open again before reading through them.
class Game : public TintabelTest {
 protected:
  void SetUp() override {
    TintabelTest::SetUp();
    // Clear flags and stars go to memory, so the tests neither read nor change the values stored
    // on the machine.
    engine::Prefs::UseInMemory();
  }

  // Opens the page on the list at index and lets its set-up run.
  void Open(std::vector<TintabelMapData> list, int index = 0) {
    // The opening is asynchronous and its result is dropped, so the next line has to wait for the
    // page to become current, for at most 120 frames or 2 s.
    UIManager::Instance()->OpenPageAsync(FRAME_KEY::PAGE_TINTABEL_GAME, engine::Args{list, static_cast<int32_t>(index)}).Forget();
    ASSERT_TRUE(engine::Loop::RunUntil([] { return dynamic_cast<Page_TintabelGame*>(UIManager::Instance()->CurrentPage()); }, 120));
    page = dynamic_cast<Page_TintabelGame*>(UIManager::Instance()->CurrentPage());
    controller = page->GetComponent<Controller_TintabelGame>();
    palette = page->GetBlockPaletteController();
    toolbox = page->GetToolBoxController();
    tutorial = page->GetTutorialController();
    view = dynamic_cast<Subpage_TintabelTutorial*>(tutorial->GetFrame());
    Frames(2);
  }
  // A level list whose chapter's tutorial has already been seen.
  void OpenSeen(std::vector<TintabelMapData> list, int index = 0) {
    // The flag must be stored before Open, because the page reads it while opening; otherwise the
    // tutorial starts and the target is not drawn. The chapter is also read here, before the list
    // is moved away.
    engine::Prefs::SetInt(ClearStateKey(list[static_cast<size_t>(index)].chapter), 1);
    Open(std::move(list), index);
    DrawTarget();
  }
  // Allows 25 frames for each target cell and 5 spare: a target of three cells waits 80 frames,
  // about 1.3 s, and an empty one just 5.
  void DrawTarget() { Frames(static_cast<int>(controller->model_TintabelGame->GetCurrentLevelMapData().map.size()) * 25 + 5); }

  // Adds through the toolbox's own button handler, then takes the list's last child as the new
  // block. This relies on new blocks being appended at the end.
  NewBlock* Add(Box type) {
    toolbox->OnClickBlockBoxButton(type);
    engine::Transform* list = palette->GetContentTransform();
    return list->GetChild(list->childCount() - 1)->gameObject()->GetComponent<NewBlock>();
  }
  void AddColours(int n) {
    for (int i = 0; i < n; ++i) Add(Box::COLOR);
  }
  // Plays and runs the program to its end.
  void Run() {
    // The same call stops a run that is already going, so Run may be used only while none is.
    controller->OnClickPlay();
    // The limit is 3600 frames, a minute on the virtual clock. It only keeps a run that does not
    // end from hanging the test.
    ASSERT_TRUE(engine::Loop::RunUntil([this] { return !controller->isGamePlaying; }, 60 * 60));
    Frames(3);  // the popup's template
  }
  // Looks at the top popup alone. Null means that there is none or that the top one is of another
  // type, so a test for one popup also fails on the wrong one.
  template <class T>
  T* Popup() const {
    auto stack = UIManager::Instance()->PopupStack();
    return stack.empty() ? nullptr : dynamic_cast<T*>(stack.back());
  }
  void Close() {
    UIManager::Instance()->CloseFrame(false);
    Frames(2);
  }
  // The editor's lock is read from the image on the parent of the block list: while the editor is
  // locked, that image takes no touches.
  bool TouchesOn() const {
    engine::Transform* zone = palette->GetContentTransform()->parent();
    return zone->gameObject()->GetComponent<engine::Image>()->raycastTarget;
  }
  // Counts every matching event recorded so far, so a test takes the number beforehand and
  // compares against it.
  static int Viewed() {
    int n = 0;
    for (const auto& e : engine::cloud::Analytics::events()) n += e.name == "viewed_paintGamePlay";
    return n;
  }

  Page_TintabelGame* page = nullptr;
  Controller_TintabelGame* controller = nullptr;
  Controller_BlockPalette* palette = nullptr;
  Controller_Toolbox* toolbox = nullptr;
  Controller_TintabelTutorial* tutorial = nullptr;
  Subpage_TintabelTutorial* view = nullptr;
};

// --- the verdict ---

TEST(TintabelDrawing, TheRecordedSequenceMatchesTheTargetWithOnlyNewLinesAfterIt) {
  // Drives the comparison directly, with no page open. The value 0 is a new line, and other
  // numbers are colours.
  struct Case { std::vector<int> target, recorded; bool correct; };
  // After the target's own length only zeros may follow. In the last case the tail is 0 and 5, and
  // the 5 makes it wrong although a new line comes first; an empty target likewise accepts a lone
  // 0.
  const Case cases[] = {
      {{1, 2, 3}, {1, 2, 3}, true},
      {{1, 2, 3}, {1, 2, 3, 0, 0}, true},   // two extra new lines
      {{1, 2, 3}, {1, 2, 3, 4}, false},     // one extra colour
      {{1, 2, 3}, {1, 2, 4}, false},        // one colour wrong
      {{1, 2, 3}, {1, 2}, false},           // shorter
      {{}, {}, true},
      {{}, {0}, true},
      {{1, 0, 2}, {1, 0, 2, 0, 5}, false},
  };
  // All the cases share one assertion, so the recorded list is printed to show which of them
  // failed.
  for (const Case& c : cases)
    EXPECT_EQ(Controller_TintabelGame::CheckDrawingCorrect(c.target, c.recorded), c.correct)
        << ::testing::PrintToString(c.recorded);
}

// blockCount 3, chapter "iteration" (its signature block is the repeat block).
TEST_F(Game, StarsCountTheDrawingTheBlockCountAndTheChaptersBlock) {
  OpenSeen({Record("iteration", 41, {1, 1, 1}, 3)});
  // Runs the palette as built, checks the popup and the stored best, closes and empties the palette.
  auto expectClear = [this](const char* messageKey, int stored) {
    // The message key says what this run earned and the stored number what the best is. They are
    // separate arguments because they part ways in the last case.
    Run();
    auto* clear = Popup<Popup_TintabelClear>();
    ASSERT_NE(clear, nullptr) << messageKey;
    EXPECT_EQ(Text(clear->txt_message), L(messageKey));
    EXPECT_EQ(engine::Prefs::GetInt("StarScore41"), stored) << messageKey;
    EXPECT_EQ(engine::Prefs::GetInt("ClearState41"), 1);
    Close();
    // The verdict leaves the blocks in place, so they are deleted by hand, and the frames after it
    // let the removal finish before the next case builds its own.
    palette->DeletaAllBlocks();
    Frames(12);
  };
  // The three colours match the target and the two new lines at the end are allowed, but five
  // blocks exceed the recommended three, so only the drawing's star is earned.
  AddColours(3);
  Add(Box::NEW_LINE);
  Add(Box::NEW_LINE);
  Run();
  auto* clear = Popup<Popup_TintabelClear>();
  ASSERT_NE(clear, nullptr);
  // The first star lit and the second dark is how one star looks.
  EXPECT_EQ(clear->starImages[0]->sprite, clear->starOn);
  EXPECT_EQ(clear->starImages[1]->sprite, clear->starOff);
  EXPECT_EQ(palette->GetUsingBlockCount(), 5) << "the blocks stay after the verdict";
  Close();
  // Running the same blocks twice also shows that a verdict does not disturb the program in the
  // palette.
  expectClear("tintabel_result_star_one", 1);  // the same five blocks again

  // Three blocks meet the count of 3, which adds the second star; without a repeat block the third
  // is missing.
  AddColours(3);
  expectClear("tintabel_result_star_two", 2);

  // A loop of 3 around one colour paints 1, 1, 1 with two blocks, within the limit of 3, and uses
  // the chapter's own block, so all three stars are earned.
  auto* loop = dynamic_cast<NewLoopBlock*>(Add(Box::LOOP));
  ASSERT_NE(loop, nullptr);
  loop->loopNum = 3;
  Make("Prefabs/Tintabel/Blocks/NewColorBlock", loop->transform()->Find("Content"));
  // The inner block was made straight under the loop and not through the toolbox, so the count has
  // to be refreshed by hand.
  palette->UpdateBlockUsingCount();
  expectClear("tintabel_result_star_three", 3);

  // A weaker clear keeps the best; the popup shows what this run earned.
  AddColours(3);
  // The plain colours earn two stars again, while the stored best stays at 3.
  expectClear("tintabel_result_star_two", 3);
}

TEST_F(Game, AWrongDrawingFailsAndStoresNothing) {
  OpenSeen({Record("sequence", 42, {1, 1, 1}, 3)});
  // One colour more than the target has: the first three cells match, yet the extra one makes the
  // drawing wrong.
  AddColours(4);
  Run();
  auto* failed = Popup<Popup_TintabelFailed>();
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(Text(failed->txt_message), L("tintabel_result_failed"));
  // HasKey tells "nothing stored" apart from a stored 0, which GetInt could not be relied on to
  // do.
  EXPECT_FALSE(engine::Prefs::HasKey("StarScore42"));
  EXPECT_FALSE(engine::Prefs::HasKey("ClearState42"));
  EXPECT_EQ(palette->GetUsingBlockCount(), 4);
}

TEST_F(Game, PlayWithAnEmptyPaletteOpensTheFailedPopupAndStartsNoRun) {
  OpenSeen({Record("sequence", 43, {1}, 1)});
  // Calls the handler directly instead of Run: no run starts here, so there is no end to wait for.
  controller->OnClickPlay();
  Frames(3);
  EXPECT_FALSE(controller->isGamePlaying);
  auto* failed = Popup<Popup_TintabelFailed>();
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(Text(failed->txt_message), L("tintabel_result_no_block_in_pallete"));
}

TEST_F(Game, AFreeDrawingRunOpensNoPopupAndStoresNothing) {
  // The target is empty and the count 0, so there is nothing to judge the two colours against.
  OpenSeen({Record("free_drawing", 44, {}, 0)});
  EXPECT_TRUE(controller->IsFreeDrawing());
  AddColours(2);
  Run();
  EXPECT_TRUE(UIManager::Instance()->PopupStack().empty());
  EXPECT_FALSE(engine::Prefs::HasKey("StarScore44"));
  EXPECT_FALSE(engine::Prefs::HasKey("ClearState44"));
}

TEST_F(Game, PaintingPastTheNinthColumnStopsTheRunWithOverGrid) {
  OpenSeen({Record("sequence", 45, {1, 1, 1}, 3)});
  // Ten colours with no new line between them: nine fill the row and the tenth has no column left.
  AddColours(10);
  controller->OnClickPlay();
  ASSERT_TRUE(engine::Loop::RunUntil([this] { return !controller->isGamePlaying; }, 60 * 30));
  Frames(3);
  auto* failed = Popup<Popup_TintabelFailed>();
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(Text(failed->txt_message), L("tintabel_result_over_grid"));
  // A run stopped by an error must clean up as a finished one does, with the play face back and
  // the editor unlocked.
  EXPECT_TRUE(Shown(page->img_play.Get()));
  EXPECT_FALSE(Shown(page->img_stop.Get()));
  EXPECT_TRUE(TouchesOn());
  // Two more seconds give a late verdict time to appear. A stack of exactly one shows that none
  // was added to the error popup.
  Frames(120);
  EXPECT_EQ(UIManager::Instance()->PopupStack().size(), 1u) << "no verdict follows the stopped run";
}

// --- labels and speed ---

TEST_F(Game, TheStageLabelAndTheRecommendedCountShowOnceTheLevelIsCleared) {
  // The second record gives the replay check its meaning: with a following level available, the
  // stage label must still read 7.
  OpenSeen({Record("sequence", 7, {1, 1, 1}, 3), Record("sequence", 8, {2}, 1)});
  EXPECT_EQ(Text(page->txt_currentStage), "Stage 7   ");
  EXPECT_EQ(Text(page->txt_recommendedCount), "/?");
  EXPECT_EQ(Text(page->txt_title), L("tintabel_game_chapter_title_sequence"));
  AddColours(3);
  EXPECT_EQ(Text(page->txt_usingBlockCount), "3");
  Run();
  // The clear is already stored, but the label keeps "/?" while the popup is open and changes only
  // once the level is set up again.
  EXPECT_EQ(Text(page->txt_recommendedCount), "/?");
  engine::ui::Click("btn_replay");
  Frames(2);
  EXPECT_TRUE(UIManager::Instance()->PopupStack().empty());
  EXPECT_EQ(Text(page->txt_recommendedCount), "/3");
  EXPECT_EQ(Text(page->txt_currentStage), "Stage 7   ") << "replay stays on the level";

  UIManager::Instance()->CloseFrame(false);
  Frames(3);
  // Plain Open is enough, because the first opening left the chapter's flag stored. The level's
  // clear is stored as well, so the count shows from the start.
  Open({Record("sequence", 7, {1, 1, 1}, 3)});
  EXPECT_EQ(Text(page->txt_recommendedCount), "/3");
}

TEST_F(Game, SpeedCyclesThroughThreePacesAndAChangeDuringARunCountsFromTheNextStep) {
  OpenSeen({Record("sequence", 46, {1, 1, 1, 1, 1, 1}, 6)});
  EXPECT_EQ(Text(page->txt_speed), "x1");
  EXPECT_FLOAT_EQ(controller->gameSpeed, 0.4f);
  // Pairs of step time and label after each press. The third press wraps round to the slowest
  // pace, which is where the run below starts.
  const std::pair<float, const char*> expected[] = {{0.2f, "x2"}, {0.1f, "x3"}, {0.4f, "x1"}};
  for (const auto& [speed, label] : expected) {
    controller->OnClickSpeed();
    EXPECT_FLOAT_EQ(controller->gameSpeed, speed);
    EXPECT_EQ(Text(page->txt_speed), label);
  }
  // An index outside 1 to 3 must leave the label from the last press in place.
  page->ConvertSpeedButton(7);
  EXPECT_EQ(Text(page->txt_speed), "x1");

  AddColours(6);
  auto* mine = page->GetMyCanvasController();
  controller->OnClickPlay();
  Frames(2);
  // The first cell is painted as the run starts, so the cursor is at 1 with that step's wait still
  // going.
  ASSERT_EQ(mine->GetCursor(), 1);
  controller->OnClickSpeed();  // 0.2 s from the next step on
  // The wait under way keeps its old length. 0.4 s is 24 frames, and with the 2 before it that
  // makes 26, enough for the second cell.
  Frames(24);                  // the first step's 0.4 s runs out
  EXPECT_EQ(mine->GetCursor(), 2);
  // 0.2 s is 12 frames, so 13 are enough for the new pace; at the old one the third cell would
  // need 24.
  Frames(13);
  EXPECT_EQ(mine->GetCursor(), 3) << "the second step took 0.2 s";
}

TEST_F(Game, TheViewedEventCarriesTheStageAtOpeningOnly) {
  // Taken before opening, since only the difference counts.
  const int before = Viewed();
  OpenSeen({Record("sequence", 47, {1}, 1), Record("sequence", 48, {1}, 1)}, 0);
  ASSERT_EQ(Viewed(), before + 1);
  const auto events = engine::cloud::Analytics::events();
  // Another event may have been recorded after the viewed one, so it is looked for in the last two
  // places.
  const auto& last = events.back().name == "viewed_paintGamePlay" ? events.back() : events[events.size() - 2];
  ASSERT_EQ(last.parameters.size(), 1u);
  EXPECT_EQ(last.parameters[0].name, "stage");
  // The record has level 47 and sits at index 0, yet the value is 1, so the event does not carry
  // the number the stage label shows. The expected value is wrapped in the same variant with an
  // int64_t, because variants holding different types do not compare equal.
  EXPECT_EQ(last.parameters[0].value, (std::variant<std::string, int64_t>(int64_t{1})));
  AddColours(1);
  Run();
  engine::ui::Click("btn_next");
  Frames(5);
  EXPECT_EQ(Text(page->txt_currentStage), "Stage 48   ");
  EXPECT_EQ(Viewed(), before + 1) << "advancing sends no event";
}

// --- flow ---

TEST_F(Game, NextShowsTheFollowingRecordWithTheSpeedKeptAndItsTargetDrawn) {
  OpenSeen({Record("sequence", 51, {1}, 1), Record("sequence", 52, {2, 3}, 2)});
  // Leaves the starting pace on purpose: a level change that reset the speed would show "x1"
  // below.
  controller->OnClickSpeed();
  AddColours(1);
  Run();
  engine::ui::Click("btn_next");
  Frames(2);
  EXPECT_EQ(controller->model_TintabelGame->CurrentIndex, 1);
  EXPECT_EQ(Text(page->txt_currentStage), "Stage 52   ");
  EXPECT_EQ(Text(page->txt_speed), "x2");
  EXPECT_EQ(Text(page->txt_recommendedCount), "/?");
  Frames(30);
  // A cursor of 2 means that both cells of the new target, 2 and 3, have been drawn.
  EXPECT_EQ(page->GetMissionCanvasController()->GetCursor(), 2);
  EXPECT_EQ(palette->GetUsingBlockCount(), 0) << "the new level starts on an empty palette";
}

TEST_F(Game, NextOnTheLastRecordClosesThePage) {
  // Remembered before the game page opens, to check later that closing leads back to this very
  // page.
  Frame* beneath = UIManager::Instance()->CurrentPage();
  OpenSeen({Record("sequence", 53, {1}, 1)});
  AddColours(1);
  Run();
  engine::ui::Click("btn_next");
  Frames(5);
  // The old pointer is only compared here and not read through, as its page has been closed.
  EXPECT_NE(dynamic_cast<Page_TintabelGame*>(UIManager::Instance()->CurrentPage()), page);
  EXPECT_EQ(UIManager::Instance()->CurrentPage(), beneath);
}

TEST_F(Game, TheExitAlertsConfirmClosesThePageAndItsCancelStays) {
  OpenSeen({Record("sequence", 54, {1}, 1)});
  // Back only asks. The alert is cancelled first and then opened again, so both of its answers are
  // tried on the same page.
  controller->OnClickBack();
  Frames(3);
  auto* alert = Popup<Popup_TintabelAlert>();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(Text(alert->txt_message), L("tintabel_result_exit_alert"));
  EXPECT_EQ(Text(alert->txt_okButtonLabel), L("tintabel_result_exit"));
  EXPECT_EQ(Text(alert->txt_cancelButtonLabel), L("tintabel_result_cancel_button"));
  engine::ui::Click("btn_cancel");
  Frames(2);
  EXPECT_EQ(UIManager::Instance()->CurrentPage(), page);
  EXPECT_TRUE(UIManager::Instance()->PopupStack().empty());
  controller->OnClickBack();
  Frames(3);
  engine::ui::Click("btn_ok");
  Frames(3);
  EXPECT_TRUE(UIManager::Instance()->PopupStack().empty());
  EXPECT_NE(dynamic_cast<Page_TintabelGame*>(UIManager::Instance()->CurrentPage()), page);
}

TEST_F(Game, ARunStartedWhileTheTargetIsDrawnStaysLockedAfterTheDrawing) {
  // Sets the flag by hand and calls Open, because OpenSeen would wait until the target is drawn
  // and this test needs to start a run before that.
  engine::Prefs::SetInt(ClearStateKey("sequence"), 1);
  Open({Record("sequence", 55, {1, 1, 1}, 3)});
  EXPECT_FALSE(TouchesOn()) << "the target is being drawn";
  AddColours(3);
  // Six blocks make the run outlast the drawing: six steps of 0.4 s are about 144 frames, against
  // the 60 waited below.
  AddColours(3);
  controller->OnClickPlay();
  Frames(60);  // the drawing ends meanwhile
  // Confirms that the run is still going, since otherwise the lock check after it would prove
  // nothing. Drawing and run share one lock, and the end of the drawing must not open it for the
  // run.
  ASSERT_TRUE(controller->isGamePlaying);
  EXPECT_FALSE(TouchesOn());
  ASSERT_TRUE(engine::Loop::RunUntil([this] { return !controller->isGamePlaying; }, 60 * 30));
  EXPECT_TRUE(TouchesOn());
}

TEST_F(Game, StopEndsTheRunAndUnlocksTheEditor) {
  OpenSeen({Record("sequence", 56, {1, 1, 1}, 3)});
  AddColours(3);
  controller->OnClickPlay();
  // Ten frames are well within the first step of 24, so the next press meets a running program and
  // stops it.
  Frames(10);
  EXPECT_TRUE(Shown(page->img_stop.Get()));
  controller->OnClickPlay();
  EXPECT_FALSE(controller->isGamePlaying);
  EXPECT_TRUE(Shown(page->img_play.Get()));
  EXPECT_TRUE(TouchesOn());
  // The cursor is noted after the stop. If a step were still waiting, it would move within the
  // next 120 frames.
  const int cursor = page->GetMyCanvasController()->GetCursor();
  Frames(120);
  EXPECT_EQ(page->GetMyCanvasController()->GetCursor(), cursor);
  EXPECT_TRUE(UIManager::Instance()->PopupStack().empty());
}

TEST_F(Game, DeleteAllConfirmedDuringARunStopsItAndLeavesTheTwoFixedChildren) {
  OpenSeen({Record("sequence", 57, {1, 1, 1}, 3)});
  AddColours(3);
  controller->OnClickPlay();
  Frames(10);
  // The request comes in mid-run, and the program is deleted only after the alert is confirmed.
  controller->OnClickResetPalette();
  Frames(3);
  auto* alert = Popup<Popup_TintabelAlert>();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(Text(alert->txt_message), L("tintabel_result_delete_alert"));
  EXPECT_EQ(Text(alert->txt_okButtonLabel), L("tintabel_result_delete_button"));
  engine::ui::Click("btn_ok");
  Frames(15);
  EXPECT_FALSE(controller->isGamePlaying);
  EXPECT_TRUE(Shown(page->img_play.Get()));
  EXPECT_TRUE(TouchesOn());
  // The list holds two fixed children besides the blocks, so 2 is what an empty palette looks
  // like.
  EXPECT_EQ(palette->GetContentTransform()->childCount(), 2);
  EXPECT_EQ(Text(page->txt_usingBlockCount), "0");
  Frames(120);
  EXPECT_TRUE(UIManager::Instance()->PopupStack().empty()) << "no verdict";
}

// --- tutorials ---

TEST_F(Game, TheFirstSequenceLevelPlaysItsTutorialAndMarksTheChapterAtOnce) {
  Open({Record("sequence", 61, {1, 1}, 2)});
  // The flag is stored on opening, before any step is tapped, so it does not depend on the
  // tutorial being finished.
  EXPECT_EQ(engine::Prefs::GetInt("ClearStatesequence"), 1);
  EXPECT_EQ(tutorial->currentOrder, 0);
  EXPECT_TRUE(Shown(view->outGameTutorial.Get()));
  EXPECT_TRUE(Shown(view->btn_skip.Get()));
  EXPECT_EQ(Text(view->txt_tintabelSpeechBubbleOut), L("tintabel_tutorial_sequence_case_0"));
  EXPECT_FALSE(Shown(page->txt_title.Get()));
  EXPECT_FALSE(Shown(page->img_blockCount.Get()));
  EXPECT_EQ(page->GetMissionCanvasController()->GetCursor(), 0) << "no target before the tutorial ends";

  // The speakers of steps 1 to 3. Step 0 was Tintabel's and has been checked above, so the array
  // is read at step - 1.
  const char* speakers[] = {"quillo", "tintabel", "quillo"};
  for (int step = 1; step <= 3; ++step) {
    ASSERT_TRUE(engine::ui::Click("tutorial/outGameTutorial/btn_foregroundOut"));
    EXPECT_EQ(tutorial->currentOrder, step);
    const bool quillo = std::string(speakers[step - 1]) == "quillo";
    EXPECT_EQ(Shown(view->image_quilloOut.Get()), quillo);
    EXPECT_EQ(Shown(view->image_tintabelOut.Get()), !quillo);
    EXPECT_EQ(Text(quillo ? view->txt_quilloSpeechBubbleOut : view->txt_tintabelSpeechBubbleOut),
              L("tintabel_tutorial_sequence_case_" + std::to_string(step)));
  }
  // Step 4 has no speech: the tap starts the switch of layers, and the cover is up at once, with
  // no frame in between.
  ASSERT_TRUE(engine::ui::Click("tutorial/outGameTutorial/btn_foregroundOut"));
  EXPECT_EQ(tutorial->currentOrder, 4);
  EXPECT_FALSE(Shown(view->outGameTutorial.Get()));
  EXPECT_TRUE(Shown(view->inGameTutorial.Get()));
  EXPECT_TRUE(Shown(view->img_foregroundIn.Get()));
  EXPECT_FALSE(Shown(view->btn_skip.Get()));
  // 55 frames stay short of the 60 that the cover lasts. The 10 after it make 65, past the cover
  // and the one extra frame, so step 5 must have begun without a tap.
  Frames(55);
  EXPECT_EQ(tutorial->currentOrder, 4);
  EXPECT_FALSE(Shown(view->btn_skip.Get())) << "hidden for the whole second";
  Frames(10);
  EXPECT_EQ(tutorial->currentOrder, 5) << "goes on by itself";
  EXPECT_TRUE(Shown(view->btn_skip.Get()));
  EXPECT_FALSE(Shown(view->img_foregroundIn.Get()));
  EXPECT_TRUE(Shown(view->highlight_toolbox.Get()));
  EXPECT_EQ(Text(view->txt_tintabelSpeechBubbleIn), L("tintabel_tutorial_sequence_case_5"));
}

TEST_F(Game, TheSequenceTutorialFollowsTheLearnersDragsOnThePalette) {
  Open({Record("sequence", 62, {1}, 1)});
  // Four direct calls go from step 0 to step 4, where the switch starts; the story itself is
  // checked in the test above.
  for (int i = 0; i < 4; ++i) tutorial->OnClickTutorial();
  Frames(70);  // the switch of layers
  ASSERT_TRUE(engine::ui::Click("tutorial/inGameTutorial/highlight_toolbox/btn_toolbox"));
  ASSERT_TRUE(engine::ui::Click("tutorial/inGameTutorial/highlight_pallete/btn_pallete"));
  ASSERT_EQ(tutorial->currentOrder, 7);
  EXPECT_TRUE(Shown(view->img_pointerColorBlockOnToolbox.Get()));

  // Dragged off and dropped outside the palette: back to step 7.
  ASSERT_TRUE(engine::ui::Drag("toolbox/colorBlockBox", {0, -150}));
  Frames(3);
  EXPECT_EQ(tutorial->currentOrder, 7);
  EXPECT_EQ(tutorial->GetBlockCountInPallete(), 0);
  EXPECT_TRUE(Shown(view->img_pointerColorBlockOnToolbox.Get()));

  // Dropped on the palette: on to step 9.
  engine::GameObject* box = engine::ui::Resolve("toolbox/colorBlockBox");
  engine::GameObject* zone = engine::ui::Resolve("blockPalette/Scroll/BlockContainer");
  ASSERT_TRUE(box && zone);
  // Drag takes a movement and not a destination, so the offset is the palette's centre minus the
  // box's centre.
  ASSERT_TRUE(engine::ui::Drag("toolbox/colorBlockBox", *engine::ui::ScreenCentre(zone) - *engine::ui::ScreenCentre(box), 20));
  Frames(3);
  EXPECT_EQ(tutorial->GetBlockCountInPallete(), 1);
  EXPECT_EQ(tutorial->currentOrder, 9);
  EXPECT_FALSE(view->btn_pallete->interactable()) << "set inactive at step 8";
  EXPECT_TRUE(Shown(view->img_pointerPallete.Get()));

  // The block pressed and released where it is, not on the delete zone: back to step 9.
  const std::string block = "blockPalette/Scroll/BlockContainer/Content/NewColorBlock(Clone)";
  ASSERT_TRUE(engine::ui::Press(block));
  // The press alone moves on to step 10 and hides the skip button, so a step can hang on a block
  // that is held and not yet dropped.
  EXPECT_EQ(tutorial->currentOrder, 10);
  EXPECT_FALSE(Shown(view->btn_skip.Get()));
  ASSERT_TRUE(engine::ui::Release(block));
  Frames(3);
  EXPECT_EQ(tutorial->currentOrder, 9);
}

TEST_F(Game, SkipAtAnyStepHidesTheInGameLayerAndSetsTheLevelUp) {
  // Step 0 lies in the story layer and the others in the in-game one, so skipping is tried from
  // both sides of the switch.
  for (int step : {0, 5, 9, 13}) {
    // The opening in the previous round stored the flag, and with it still set this round would
    // open without a tutorial.
    engine::Prefs::DeleteKey("ClearStatesequence");
    Open({Record("sequence", 63, {1, 2}, 2)});
    // Put there so that the empty palette further down proves a reset; without them it would be
    // empty anyway.
    AddColours(2);
    // The click moves on by one, so starting from step - 1 runs exactly the wanted step without
    // playing those before it. For step 0 this sets -1.
    tutorial->currentOrder = step - 1;
    tutorial->OnClickTutorial();
    ASSERT_EQ(tutorial->currentOrder, step);
    tutorial->OnClickSkip();
    EXPECT_EQ(tutorial->currentOrder, Controller_TintabelTutorial::SKIP_ORDER);
    // The list mixes images and a button, so its element type is spelled out as their common base;
    // it could not be deduced.
    for (engine::Component* c : std::initializer_list<engine::Component*>{
             view->img_backgroundIn.Get(), view->img_foregroundIn.Get(), view->img_tintabelIn.Get(),
             view->img_tintabelSpeechBubbleIn.Get(), view->img_pointerPallete.Get(),
             view->img_pointerColorBlockOnToolbox.Get(), view->img_palleteBackground.Get(), view->btn_skip.Get()})
      EXPECT_FALSE(Shown(c)) << c->gameObject()->name << " at step " << step;
    for (engine::GameObject* h : {view->highlight_toolbox.Get(), view->highlight_pallete.Get(),
                                  view->highlight_colorBlockOnToolbox.Get(), view->highlight_playButton.Get(),
                                  view->highlight_myCanvas.Get(), view->highlight_speedButton.Get()})
      EXPECT_FALSE(h->activeSelf()) << h->name << " at step " << step;
    EXPECT_FALSE(Shown(view->outGameTutorial.Get()));
    EXPECT_FALSE(Shown(view->inGameTutorial.Get()));
    EXPECT_TRUE(Shown(page->txt_title.Get()));
    Frames(12);
    EXPECT_EQ(palette->GetUsingBlockCount(), 0) << "GameReset ran";
    // By now 72 frames have passed since the skip, time for the target's two cells to be drawn.
    Frames(60);
    EXPECT_EQ(page->GetMissionCanvasController()->GetCursor(), 2) << "GameSetting drew the target";
    UIManager::Instance()->CloseFrame(false);
    Frames(3);
  }
}

TEST_F(Game, TheShorterScriptsSpeakTheirOwnKeysAndHandOver) {
  Open({Record("iteration", 64, {2}, 1)});
  for (int i = 0; i < 4; ++i) tutorial->OnClickTutorial();
  Frames(70);
  ASSERT_EQ(tutorial->currentOrder, 5);
  // Step 5 speaks the key numbered 4 here, while in the sequence script step 5 speaks key 5. The
  // number in a key is therefore not the step number in every chapter.
  EXPECT_EQ(Text(view->txt_tintabelSpeechBubbleIn), L("tintabel_tutorial_iteration_case_4"));
  EXPECT_TRUE(Shown(view->highlight_loopBlockOnToolbox.Get()));
  // One more tap ends this script, and the level is set up without a skip.
  tutorial->OnClickTutorial();
  EXPECT_FALSE(Shown(view->inGameTutorial.Get()));
  EXPECT_FALSE(Shown(view->highlight_loopBlockOnToolbox.Get()));
  Frames(30);
  EXPECT_EQ(page->GetMissionCanvasController()->GetCursor(), 1);
  UIManager::Instance()->CloseFrame(false);
  Frames(3);

  Open({Record("free_drawing", 65, {}, 0)});
  EXPECT_EQ(Text(view->txt_tintabelSpeechBubbleOut), L("tintabel_tutorial_free_drawing_case_0"));
  // Two taps finish this chapter's script, which ends in the story layer and gives the title back.
  tutorial->OnClickTutorial();
  tutorial->OnClickTutorial();
  EXPECT_FALSE(Shown(view->outGameTutorial.Get()));
  EXPECT_TRUE(Shown(page->txt_title.Get()));
  tutorial->OnClickTutorial();  // a step without an entry shows nothing
  EXPECT_FALSE(Shown(view->outGameTutorial.Get()));
}

TEST_F(Game, ReopeningAChapterSkipsItsTutorialEvenUnfinished) {
  Open({Record("condition", 66, {1}, 1)});
  EXPECT_TRUE(Shown(view->outGameTutorial.Get()));
  // Closed at the first step with nothing tapped, so only the flag stored on opening can hold the
  // tutorial back next time.
  UIManager::Instance()->CloseFrame(false);
  Frames(3);
  // Another level of the same chapter: the flag belongs to the chapter, so level 67 opens without
  // the tutorial that was seen on 66.
  Open({Record("condition", 67, {1}, 1)});
  EXPECT_FALSE(Shown(view->outGameTutorial.Get()));
  EXPECT_TRUE(Shown(page->txt_title.Get()));
  EXPECT_EQ(Text(page->txt_title), L("tintabel_game_chapter_title_condition"));
}

}  // namespace
}  // namespace KIVO::testing
