// The coding games' roads on the learner fixture, each from a fresh data folder through the lobby's
// games hub: algorithm travel to the clear popup and its stored round, a whole hamburger game to its
// clear popup and the ranking board, paint-by-code from the level page through level 1 to its stars,
// and the grid paint scene (which no screen opens) loaded over the lobby, every block dragged in.
#include <gtest/gtest.h>

#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace kivo_test {
namespace {

const std::string TO_THE_HUB = "wait 3\ntap btn_touchToStart\nwait 5\ntap btn_codingGame\nwait 3\n";

Outcome RunRoad(const std::string& commands, const TempDir& data) {
  return RunApp(commands + "server\nquit\n", "--data-dir '" + data / "data" +
                                                 "' --server tools/kivo/fixtures/learner --pref UserToken=learner-token "
                                                 "--pref notShowDate=" + Today());
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

TEST(GamesRoad, AlgorithmTravelClearsTheFirstRoundAndTheNextRunFindsTheSecondOpen) {
  TempDir data;
  const std::string grid = "Area_Content/ScrollRect_Chapters/Content/Base_Grid";
  const std::string toTheRounds = TO_THE_HUB + "tap btn_algorithmTravelGame\nwait 3\n";
  auto r = RunRoad(toTheRounds + "tap " + grid + "/AlgorithmTravelRoundCard(Clone)/btn_level\nwait 1\n"
                             "tap btn_blockForward\ntap btn_blockForward\ntap btn_blockInteraction\ntap btn_controllState\n"
                             "wait 4\nscreens\ndump txt_clear\n",
               data);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
  ExpectInOrder(r.out, {"current: PAGE_ALGORITHM_TRAVEL_GAME_UI\n", "popups: POPUP_ALGORITHM_TRAVEL_CLEAR\n",
                        "txt_clear \"Perfect!\"", "GET /user/users 200\n"});

  auto again = RunRoad(toTheRounds + "dump " + grid + "\n", data);
  EXPECT_EQ(again.status, 0) << again.out;
  const size_t second = again.out.find("txt_round \"Round 2\"");
  const size_t third = again.out.find("txt_round \"Round 3\"");
  ASSERT_TRUE(second != std::string::npos && third != std::string::npos) << again.out;
  EXPECT_EQ(again.out.substr(second, third - second).find("lockObject"), std::string::npos)
      << "round 2 is open\n" << again.out;
}

TEST(GamesRoad, AWholeHamburgerGameEndsInItsClearPopupAndTheRankingBoardListsTheLearner) {
  TempDir data;
  const std::string blocks = "Area_BlockCodingSpace/BlockDropSpace/Blocks";
  auto r = RunRoad(TO_THE_HUB + "tap btn_hamburgerGame\nwait 3\ntap btn_play\nwait 1\ntap Window/Button_Skip\nwait 1\n"
                            "tap Button_TutorialClear\nwait 3\ntap Area_ingredients/Block_Patty\ntap Button_Submit\n"
                            "wait 120\nscreens\ndump text_score\ntap button_home\ntap btn_ranking\nwait 2\nscreens\ndump myRecord\n",
               data);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
  ExpectInOrder(r.out, {"popups: POPUP_HAMBURGER_CLEAR\n", "text_score \"", "current: PAGE_HAMBURGER_RANKING_BOARD\n",
                        "txt_nicknameHighlighted \"learner1(Top 100.00 %)\""});

  // The record is the learner's own in the cloud store: the next run's board still lists it.
  auto again = RunRoad(TO_THE_HUB + "tap btn_hamburgerGame\nwait 3\ntap btn_ranking\nwait 2\ndump myRecord\n", data);
  EXPECT_NE(again.out.find("txt_nicknameHighlighted \"learner1(Top 100.00 %)\""), std::string::npos) << again.out;
}

TEST(GamesRoad, PaintByCodeFromTheLevelPageThroughLevelOneToItsStars) {
  TempDir data;
  const std::string cards = "Area_Content/ScrollRect_CardContainer/Content/GridLayout/TintabelLevelCard(Clone)";
  const std::string toTheLevels = TO_THE_HUB + "tap btn_paintGame\nwait 3\n";
  auto r = RunRoad(toTheLevels + "screens\ntap " + cards + "/Button_Card\nwait 1\ntap tutorial/btn_skip\nwait 2\n"
                             "tap toolbox/colorBlockBox\ntap toolbox/colorBlockBox\ntap toolbox/colorBlockBox\n"
                             "tap btn_play\nwait 2\nscreens\ndump Popup_TintabelClear\n",
               data);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
  ExpectInOrder(r.out, {"current: PAGE_TINTABEL_LEVEL\n", "current: PAGE_TINTABEL_GAME\n", "popups: POPUP_TINTABEL_CLEAR\n",
                        "txt_message \"Perfect painting!\""});

  auto again = RunRoad(toTheLevels + "dump " + cards + "[1]\n", data);
  EXPECT_NE(again.out.find("Button_Card [Button]"), std::string::npos) << "level 2 is open\n" << again.out;
}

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
  const size_t list = r.out.find("BlockList [ScrollRect");
  ASSERT_NE(list, std::string::npos) << r.out;
  ExpectInOrder(r.out.substr(list), {"Title \"Paint\"", "Title \"New line\"", "Title \"If column\"", "Title \"If row\"",
                                     "Toggle_Run [Toggle on]", "Toggle_Run [Toggle off]"});
  EXPECT_EQ(Count(r.out.substr(list), "Block(Clone)"), 4u) << r.out;
}

}  // namespace
}  // namespace kivo_test
