/*
 * Plays the grid paint scene by script, loaded by name without a sign-in, and judges it by the
 * text the run prints. Both tests start with the same commands, which dump the level window and
 * then choose Unit_1, so whatever a test appends runs with a level chosen. The first test cuts the
 * output at the block list's dump: the window before the choice lies in front of it, the filled
 * list and the finished run behind it. The second watches the run toggle over time and then taps
 * into the closed window.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace {

using kivo_test::ExpectInOrder;
using kivo_test::RunApp;

// Moves on by one character after a match, so overlapping occurrences would count as well.
size_t Count(const std::string& text, const std::string& fragment) {
  size_t n = 0;
  for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
  return n;
}

const std::string kOpenAndChoose =
    "wait 3\\nscene Scenes/CodingGame_GridPaint\\nwait 1\\ndump GridPaint/LevelSelect\\n"
    "tap GridPaint/LevelSelect/SelectLevelWindow/ScrollRect_Levels/Content/Session_1/Unit_1\\nwait 1\\n";

// The grid paint scene as a learner plays it: the level window, two blocks dragged from the palette
// into the list, and a run that ends by itself.
TEST(KivoAppGridPaint, ALevelChoiceTwoDraggedBlocksAndARunThatTurnsTheToggleOffAtItsEnd) {
  auto r = RunApp(kOpenAndChoose +
                  "drag GridPaint/Palette/BlockPaintColor GridPaint/BlockList 0.3\\n"
                  "drag GridPaint/Palette/BlockNewLine GridPaint/BlockList 0.3\\n"
                  "dump GridPaint/BlockList\\ndump GridPaint/LevelSelect\\n"
                  "tap GridPaint/Toggle_Run\\nwait 4\\ndump GridPaint/Toggle_Run\\nquit\\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;

  const size_t list = r.out.find("BlockList [ScrollRect");
  ASSERT_NE(list, std::string::npos) << r.out;
  const std::string window = r.out.substr(0, list);
  // Thirteen units of which twelve are disabled leave exactly one open, and the next check names
  // it as Unit_1. The space behind the name keeps Unit_10 and the like from matching.
  EXPECT_EQ(Count(window, "Unit_"), 13u) << window;
  EXPECT_EQ(Count(window, "[Button disabled]"), 12u) << window;
  EXPECT_NE(window.find("Unit_1 [Button]\n"), std::string::npos) << window;

  // The LevelSelect header is followed directly by the next dump, which means that nothing below
  // it is shown any more.
  ExpectInOrder(r.out.substr(list), {"  Content\n    Block(Clone)\n      Title \"Paint\"\n", "    Block(Clone)\n      Title \"New line\"\n",
                                     "LevelSelect\nToggle_Run [Toggle off]"});
  EXPECT_EQ(r.out.find("SelectLevelWindow", list), std::string::npos) << "the window is gone after the choice: " << r.out;
  EXPECT_EQ(r.out.find("Button_Overlay", list), std::string::npos) << r.out;
}

TEST(KivoAppGridPaint, TheRunToggleStaysOnWhileTheRunGoesAndTheClosedWindowsButtonsAreOutOfReach) {
  auto r = RunApp(kOpenAndChoose +
                  "drag GridPaint/Palette/BlockPaintColor GridPaint/BlockList 0.3\\n"
                  "tap GridPaint/Toggle_Run\\nwait 1.5\\ndump GridPaint/Toggle_Run\\nwait 1\\ndump GridPaint/Toggle_Run\\n"
                  "tap GridPaint/LevelSelect/SelectLevelWindow/ScrollRect_Levels/Content/Session_1/Unit_1\\n"
                  "quit\\n");
  EXPECT_EQ(r.status, 0);
  // With a single block the toggle is still on after 1.5 seconds and off one second later. The tap
  // on the hidden level button is meant to fail, and its error leaves the exit status at 0.
  ExpectInOrder(r.out, {"Toggle_Run [Toggle on]", "Toggle_Run [Toggle off]",
                        "error: \"GridPaint/LevelSelect/SelectLevelWindow/ScrollRect_Levels/Content/Session_1/Unit_1\""});
}

}  // namespace
