// The paint-by-code level page through the shell, on the hub's road: the title, the lobby of a
// signed-in learner, the coding-game button, then the paint game's button.
#include <gtest/gtest.h>

#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace kivo_test {
namespace {

const std::string LEARNER = std::string(KIVO_SOURCE_DIR) + "/tools/kivo/fixtures/learner";
const std::string ROAD = "wait 3\ntap btn_touchToStart\nwait 5\ntap btn_codingGame\nwait 3\ntap btn_paintGame\nwait 3\n";

// Whatever is passed as extra must begin with its own space, because it is joined directly to the
// date.
std::string Options(const TempDir& data, const std::string& extra = "") {
  return "--data-dir '" + data.path().string() + "' --server '" + LEARNER +
         "' --pref UserToken=learner-token --pref notShowDate=" + Today() + extra;
}

// The states of the card buttons in dump order.
std::vector<std::string> CardStates(const std::string& out) {
  // The 12 skipped characters are "Button_Card ", so a state keeps its brackets: the line
  // "Button_Card [Button]" gives "[Button]". The search resumes one character past each match,
  // which finds every card once.
  std::vector<std::string> states;
  for (size_t at = out.find("Button_Card ["); at != std::string::npos; at = out.find("Button_Card [", at + 1))
    states.push_back(out.substr(at + 12, out.find('\n', at) - at - 12));
  return states;
}

TEST(KivoAppTintabelLevel, TheLevelPageOpensAboveTheHubShowsItsCardsAndObjectiveAndBackReturnsToTheHub) {
  // A new data directory holds no saved progress, which is why only the first card may be enabled
  // below.
  TempDir data;
  auto r = RunApp(ROAD + "screens\ndump Area_Content/ScrollRect_CardContainer/Content\n"
                         "tap Area_Header/Button_LearningObjective\nframes 2\nscreens\ntap btn_ok\n"
                         "tap Area_Header/Button_Back\nwait 1\nscreens\nquit\n",
                  Options(data));
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
  // The whole stack is matched, so the level page must lie above the hub and not replace it. The
  // position found then bounds the later searches, keeping them off earlier output.
  const size_t level = r.out.find("pages: PAGE_APP_START PAGE_LOBBY_START PAGE_CODING_GAME_WORLD PAGE_TINTABEL_LEVEL\n"
                                  "current: PAGE_TINTABEL_LEVEL");
  ASSERT_NE(level, std::string::npos) << r.out;
  for (const char* chapter : {"Text_Chapter \"Sequence\"", "Text_Chapter \"Iteration\"", "Text_Chapter \"Condition\"",
                              "Text_Chapter \"Free drawing\""})
    EXPECT_NE(r.out.find(chapter, level), std::string::npos) << chapter;
  std::vector<std::string> states = CardStates(r.out);
  // This stops the test before states[0] is read from an empty list, and makes sure that the loop
  // below checks at least one disabled card.
  ASSERT_GE(states.size(), 2u) << r.out;
  EXPECT_EQ(states[0], "[Button]");
  for (size_t i = 1; i < states.size(); ++i) EXPECT_EQ(states[i], "[Button disabled]") << i;
  // The first lock in the whole output must also be the first one after the first disabled card. A
  // lock dumped with the enabled card would come earlier and make the two positions differ.
  EXPECT_EQ(r.out.find("Icon_Lock"), r.out.find("Icon_Lock", r.out.find("Button_Card [Button disabled]")))
      << "the first card shows no lock";
  const size_t objective = r.out.find("popups: POPUP_TINTABEL_LEARNING_OBJECTIVE", level);
  ASSERT_NE(objective, std::string::npos) << r.out;
  // The empty popup list after the objective was seen shows that btn_ok closed it before Back was
  // tapped.
  EXPECT_NE(r.out.find("current: PAGE_CODING_GAME_WORLD\npopups:\n", objective), std::string::npos) << r.out;
}

TEST(KivoAppTintabelLevel, AClearedFirstLevelEnablesTheSecondCard) {
  TempDir data;
  auto r = RunApp(ROAD + "dump Area_Content/ScrollRect_CardContainer/Content\nquit\n",
                  Options(data, " --pref-int ClearState1=1"));
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
  std::vector<std::string> states = CardStates(r.out);
  ASSERT_GE(states.size(), 3u) << r.out;
  EXPECT_EQ(states[0], "[Button]");
  EXPECT_EQ(states[1], "[Button]");
  // The third card must stay disabled: clearing level 1 opens one more level, not all of them.
  EXPECT_EQ(states[2], "[Button disabled]");
}

}  // namespace
}  // namespace kivo_test
