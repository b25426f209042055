// The coding games' roads on the learner fixture, each from a fresh data folder through the lobby's
// games hub: algorithm travel from its round cards to the clear popup, the second round's tutorial
// and the stored round; a whole hamburger game to its clear popup and the ranking board; paint-by-code
// from the level page through level 1 to its stars; and the grid paint scene (which no screen opens)
// loaded over the lobby, every block dragged in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/kivo/tests/RunKivo.h"

namespace kivo_test {
namespace {

// The common start of the roads that go through the games hub. It ends with a newline, so further
// commands can be appended as they are.
const std::string TO_THE_HUB = "wait 3\ntap btn_touchToStart\nwait 5\ntap btn_codingGame\nwait 3\n";

// The data folder belongs to the caller, so two calls with the same TempDir act as two starts of
// the app on the same stored data. The tests use this to check what survives a restart.
Outcome RunRoad(const std::string& commands, const TempDir& data) {
  return RunLearnerRoad(commands, data, SIGNED_IN_LEARNER);
}

// Resumes behind each match, so the part must not be empty or the loop would never advance.
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// The card lines of a round grid dump, one "Round n" or "Round n locked" each.
std::vector<std::string> Cards(const std::string& out) {
  std::vector<std::string> cards;
  // Reading starts at the header of the first grid dump, so a "pages:" line printed before it is
  // not taken for the end. Without a grid dump the position is npos, the loop is skipped and the
  // result is empty.
  size_t at = out.find("Base_Grid\n");
  // The grid ends where the next `screens` output begins. A caller therefore needs a `screens`
  // command right after the dump, or text from later dumps could be read as cards.
  const size_t end = out.find("\npages:", at);
  while (at != std::string::npos && at < end) {
    const size_t round = out.find("txt_round \"", at);
    if (round == std::string::npos || round > end) break;
    // The 11 is the length of `txt_round "`, so the search starts on the first character of the
    // text and finds its closing quote. For "Round 1" the substring below is 7 characters long.
    const size_t close = out.find('"', round + 11);
    cards.push_back(out.substr(round + 11, close - round - 11));
    // A card's header line comes before its round text, so the next header found from here belongs
    // to the following card. Behind the last card this is npos, which ends the loop.
    const size_t next = out.find("AlgorithmTravelRoundCard(Clone)", round);
    const size_t lock = out.find("lockObject", round);
    // The lock counts only if it lies before the next card, or before the end of the grid for the
    // last one. With round 1 open and round 2 locked, the search from round 1 finds round 2's
    // lockObject, but that lies behind next and is ignored.
    if (lock != std::string::npos && lock < std::min(next, end)) cards.back() += " locked";
    at = next;
  }
  return cards;
}

// Runs the app twice on one data folder: the first run clears round 1, the second only looks at
// the cards.
TEST(GamesRoad, AlgorithmTravelClearsTheFirstRoundAndTheNextRunFindsTheSecondOpen) {
  TempDir data;
  const std::string grid = "Area_Content/ScrollRect_Chapters/Content/Base_Grid";
  const std::string toTheRounds = TO_THE_HUB + "tap btn_algorithmTravelGame\nwait 3\n";
  // The card path has no index and so takes the first card, round 1. The second `screens` closes
  // the grid dump for Cards. Two forward blocks and one interaction block solve the round, and the
  // wait of 4 seconds gives the character time to finish before the popup is checked.
  auto r = RunRoad(toTheRounds + "screens\ndump " + grid + "\nscreens\ntap " + grid +
                       "/AlgorithmTravelRoundCard(Clone)/btn_level\nwait 1\n"
                       "tap btn_blockForward\ntap btn_blockForward\ntap btn_blockInteraction\ntap btn_controllState\n"
                       "wait 4\nscreens\ndump txt_clear\ntap btn_next\nwait 1\ndump go_tutorialPopup\n",
                   data);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
  // In a fresh folder only the first round is open. Comparing the whole vector also fixes the
  // number and the order of the cards.
  EXPECT_EQ(Cards(r.out), (std::vector<std::string>{"Round 1", "Round 2 locked", "Round 3 locked", "Round 4 locked",
                                                    "Round 5 locked"}))
      << r.out;
  // The pages line lists the stack from the bottom up, with the current page last. After btn_next
  // the tutorial message shows that the second round has been entered.
  ExpectInOrder(r.out, {"pages: PAGE_APP_START PAGE_LOBBY_START PAGE_CODING_GAME_WORLD PAGE_ALGORITHM_TRAVEL_LEVEL\n"
                        "current: PAGE_ALGORITHM_TRAVEL_LEVEL",
                        "current: PAGE_ALGORITHM_TRAVEL_GAME_UI\n", "popups: POPUP_ALGORITHM_TRAVEL_CLEAR\n",
                        "txt_clear \"Perfect!\"",
                        "go_tutorialPopup\n  txt_tutorialMessage \"Move the character with the forward block.\"",
                        "GET /user/users 200\n"});

  // The cleared round is kept: the next run finds round 2 open.
  auto again = RunRoad(toTheRounds + "dump " + grid + "\nscreens\n", data);
  EXPECT_EQ(again.status, 0) << again.out;
  EXPECT_EQ(again.out.find("error:"), std::string::npos) << again.out;
  // Compared with the first run only round 2 has lost its lock. Clearing one round opens just the
  // next one.
  EXPECT_EQ(Cards(again.out), (std::vector<std::string>{"Round 1", "Round 2", "Round 3 locked", "Round 4 locked",
                                                        "Round 5 locked"}))
      << again.out;
}

TEST(GamesRoad, AWholeHamburgerGameEndsInItsClearPopupAndTheRankingBoardListsTheLearner) {
  TempDir data;
  const std::string blocks = "Area_BlockCodingSpace/BlockDropSpace/Blocks";
  // The tutorial is skipped and one patty submitted, then the 120 seconds let the game clock run
  // out. The clear popup comes from the end of the clock, so a shorter wait could miss it.
  auto r = RunRoad(TO_THE_HUB + "tap btn_hamburgerGame\nwait 3\ntap btn_play\nwait 1\ntap Window/Button_Skip\nwait 1\n"
                            "tap Button_TutorialClear\nwait 3\ntap Area_ingredients/Block_Patty\ntap Button_Submit\n"
                            "wait 120\nscreens\ndump text_score\ntap button_home\ntap btn_ranking\nwait 2\nscreens\ndump myRecord\n",
               data);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
  // The score entry stops at its opening quote, so any score is accepted here.
  ExpectInOrder(r.out, {"popups: POPUP_HAMBURGER_CLEAR\n", "text_score \"", "current: PAGE_HAMBURGER_RANKING_BOARD\n",
                        "txt_nicknameHighlighted \"learner1(Top 100.00 %)\""});

  // The record is the learner's own in the cloud store: the next run's board still lists it.
  auto again = RunRoad(TO_THE_HUB + "tap btn_hamburgerGame\nwait 3\ntap btn_ranking\nwait 2\ndump myRecord\n", data);
  // No game is played in this run, so the listed record was not made by it.
  EXPECT_NE(again.out.find("txt_nicknameHighlighted \"learner1(Top 100.00 %)\""), std::string::npos) << again.out;
}

TEST(GamesRoad, PaintByCodeFromTheLevelPageThroughLevelOneToItsStars) {
  TempDir data;
  // Without an index the path means the first level card; the second run appends [1] to reach
  // level 2.
  const std::string cards = "Area_Content/ScrollRect_CardContainer/Content/GridLayout/TintabelLevelCard(Clone)";
  const std::string toTheLevels = TO_THE_HUB + "tap btn_paintGame\nwait 3\n";
  // Three taps on the colour block box make up the whole program that level 1 needs for its clear
  // popup.
  auto r = RunRoad(toTheLevels + "screens\ntap " + cards + "/Button_Card\nwait 1\ntap tutorial/btn_skip\nwait 2\n"
                             "tap toolbox/colorBlockBox\ntap toolbox/colorBlockBox\ntap toolbox/colorBlockBox\n"
                             "tap btn_play\nwait 2\nscreens\ndump Popup_TintabelClear\n",
               data);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
  ExpectInOrder(r.out, {"current: PAGE_TINTABEL_LEVEL\n", "current: PAGE_TINTABEL_GAME\n", "popups: POPUP_TINTABEL_CLEAR\n",
                        "txt_message \"Perfect painting!\""});

  auto again = RunRoad(toTheLevels + "dump " + cards + "[1]\n", data);
  // A locked button would be dumped as "[Button disabled]", so the closing bracket right after
  // "Button" is what shows that the level can be tapped.
  EXPECT_NE(again.out.find("Button_Card [Button]"), std::string::npos) << "level 2 is open\n" << again.out;
}

// Leaves the lobby by loading the scene by name, so it does not start with TO_THE_HUB. One block
// of each of four kinds is dragged, and the list must keep them in the order of the drags.
TEST(GamesRoad, GridPaintLoadedOverTheLobbyTakesEveryDraggedBlockAndRunsToItsEnd) {
  TempDir data;
  auto r = RunRoad("wait 3\ntap btn_touchToStart\nwait 5\nscene Scenes/CodingGame_GridPaint\nwait 1\n"
               "tap GridPaint/LevelSelect/SelectLevelWindow/ScrollRect_Levels/Content/Session_1/Unit_1\nwait 1\n"
               "drag GridPaint/Palette/BlockPaintColor GridPaint/BlockList 0.3\n"
               "drag GridPaint/Palette/BlockNewLine GridPaint/BlockList 0.3\n"
               "drag GridPaint/Palette/BlockColCondition GridPaint/BlockList 0.3\n"
               "drag GridPaint/Palette/BlockLineCondition GridPaint/BlockList 0.3\n"
               "dump GridPaint/BlockList\ntap GridPaint/Toggle_Run\nwait 1\ndump GridPaint/Toggle_Run\nwait 5\n"
               "dump GridPaint/Toggle_Run\n",
               data);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
  // Everything is checked from the list's dump on. The open bracket in the search text leaves room
  // for whatever state follows "ScrollRect".
  const size_t list = r.out.find("BlockList [ScrollRect");
  ASSERT_NE(list, std::string::npos) << r.out;
  // The toggle is dumped twice, about 1 second after the start and 5 seconds later. On and then
  // off shows that the run was under way and ended by itself, as nothing taps the toggle a second
  // time.
  ExpectInOrder(r.out.substr(list), {"Title \"Paint\"", "Title \"New line\"", "Title \"If column\"", "Title \"If row\"",
                                     "Toggle_Run [Toggle on]", "Toggle_Run [Toggle off]"});
  // The list is dumped once, so four matches mean one block for each drag.
  EXPECT_EQ(Count(r.out.substr(list), "Block(Clone)"), 4u) << r.out;
}

}  // namespace
}  // namespace kivo_test
