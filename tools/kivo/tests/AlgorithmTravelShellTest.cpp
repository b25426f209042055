// The algorithm travel game through the shell, on the games hub's road: the round cards, a cleared
// first round with its popup, the second round's tutorial, and the progress kept for the next start.
#include <gtest/gtest.h>

#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace kivo_test {
namespace {

// Two scripted runs of the app share one data directory, and the checks read nothing but the text
// the runs print. The first run opens the card list, plays a short block program and moves on to
// the tutorial; the second goes back to the cards to see what was stored. The runs must stay in
// that order, because the second list is right only after the first run has cleared a round.
const std::string LEARNER = std::string(KIVO_SOURCE_DIR) + "/tools/kivo/fixtures/learner";
const std::string GRID = "Area_Content/ScrollRect_Chapters/Content/Base_Grid";
const std::string TO_THE_CARDS = "wait 3\ntap btn_touchToStart\nwait 5\ntap btn_codingGame\nwait 3\n"
                                 "tap btn_algorithmTravelGame\nwait 3\n";

// The token is set as a preference, so the road in TO_THE_CARDS needs no sign-in. Passing the same
// TempDir again gives the next run the progress of the one before.
std::string Args(const TempDir& data) {
  return "--data-dir '" + data.path().string() + "' --server '" + LEARNER +
         "' --pref UserToken=learner-token --pref notShowDate=" + Today();
}

// The card lines of a grid dump, one "Round n" or "Round n locked" each.
std::vector<std::string> Cards(const std::string& out) {
  std::vector<std::string> cards;
  // The newline after the name picks the dump's own line; the path in an error message is followed
  // by a quote instead. Without a grid this is npos and the result is empty.
  size_t at = out.find("Base_Grid\n");
  // The next screens output closes the grid. A script with no later screens leaves npos here, and
  // the grid then runs to the end of the output.
  const size_t end = out.find("\npages:", at);
  while (at != std::string::npos && at < end) {
    const size_t round = out.find("txt_round \"", at);
    if (round == std::string::npos || round > end) break;
    const size_t close = out.find('"', round + 11);
    // 11 is the length of the searched text with its opening quote, so txt_round "Round 2" gives
    // Round 2.
    cards.push_back(out.substr(round + 11, close - round - 11));
    const size_t next = out.find("AlgorithmTravelRoundCard(Clone)", round);
    const size_t lock = out.find("lockObject", round);
    // A lock counts only before the next card starts. From Round 1, which has none, the search
    // finds the lock of Round 2, and the bound on next rejects it.
    if (lock != std::string::npos && lock < std::min(next, end)) cards.back() += " locked";
    at = next;
  }
  return cards;
}

TEST(KivoAppAlgorithmTravel, TheFirstRoundIsClearedPerfectlyAndTheSecondStartsItsTutorial) {
  TempDir data;
  auto r = RunApp(TO_THE_CARDS + "screens\ndump " + GRID + "\ntap " + GRID +
                      "/AlgorithmTravelRoundCard(Clone)/btn_level\nwait 1\n"
                      "tap btn_blockForward\ntap btn_blockForward\ntap btn_blockInteraction\ntap btn_controllState\n"
                      "wait 4\nscreens\ndump txt_clear\ntap btn_next\nwait 1\ndump go_tutorialPopup\nquit\n",
                  Args(data));
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("pages: PAGE_APP_START PAGE_LOBBY_START PAGE_CODING_GAME_WORLD PAGE_ALGORITHM_TRAVEL_LEVEL\n"
                       "current: PAGE_ALGORITHM_TRAVEL_LEVEL"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(Cards(r.out), (std::vector<std::string>{"Round 1", "Round 2 locked", "Round 3 locked", "Round 4 locked",
                                                    "Round 5 locked"}))
      << r.out;
  // The later search for txt_clear starts at this offset, so the text must come after the popup is
  // listed.
  const size_t popup = r.out.find("popups: POPUP_ALGORITHM_TRAVEL_CLEAR");
  ASSERT_NE(popup, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("current: PAGE_ALGORITHM_TRAVEL_GAME_UI"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("txt_clear \"Perfect!\"", popup), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("go_tutorialPopup\n  txt_tutorialMessage \"Move the character with the forward block.\""),
            std::string::npos)
      << r.out;

  // No screens command here, so Cards reads to the end of the output.
  auto again = RunApp(TO_THE_CARDS + "dump " + GRID + "\nquit\n", Args(data));
  EXPECT_EQ(again.status, 0) << again.out;
  EXPECT_EQ(again.out.find("error:"), std::string::npos) << again.out;
  EXPECT_EQ(Cards(again.out), (std::vector<std::string>{"Round 1", "Round 2", "Round 3 locked", "Round 4 locked",
                                                        "Round 5 locked"}))
      << again.out;
}

}  // namespace
}  // namespace kivo_test
