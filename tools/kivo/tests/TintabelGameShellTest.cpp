// The paint-by-code game page through the shell, on the hub's road: the first level's tutorial and
// its skip, three colour blocks, a three-star clear, the exit alert, and the level page after it.
#include <gtest/gtest.h>

#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace kivo_test {
namespace {

const std::string LEARNER = std::string(KIVO_SOURCE_DIR) + "/tools/kivo/fixtures/learner";
const std::string ROAD =
    "wait 3\ntap btn_touchToStart\nwait 5\ntap btn_codingGame\nwait 3\ntap btn_paintGame\nwait 3\n"
    "tap Area_Content/ScrollRect_CardContainer/Content/GridLayout/TintabelLevelCard(Clone)/Button_Card\nwait 1\n";

std::string Options(const TempDir& data) {
  return "--data-dir '" + data.path().string() + "' --server '" + LEARNER +
         "' --pref UserToken=learner-token --pref notShowDate=" + Today();
}

TEST(KivoAppTintabelGame, TheFirstLevelTeachesThenClearsWithThreeStarsAndUnlocksTheSecond) {
  TempDir data;
  // The alert's template loads on a later frame than the tap that opens it.
  auto r = RunApp(ROAD + "dump tutorial\ntap tutorial/btn_skip\nwait 2\n"
                         "tap toolbox/colorBlockBox\ntap toolbox/colorBlockBox\ntap toolbox/colorBlockBox\n"
                         "dump txt_usingBlockCount\ntap btn_play\nwait 2\nscreens\ndump txt_message\ntap btn_replay\n"
                         "dump txt_recommendedCount\ntap btn_back\nframes 3\ntap btn_ok\nwait 1\nscreens\n"
                         "dump Area_Content/ScrollRect_CardContainer/Content\nquit\n",
                  Options(data));
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("txt_tintabelSpeechBubbleOut \"Hi! I am Tintabel, the painter.\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("btn_skip [Button]"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("txt_usingBlockCount \"3\""), std::string::npos) << r.out;
  const size_t clear = r.out.find("popups: POPUP_TINTABEL_CLEAR");
  ASSERT_NE(clear, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("txt_message \"Perfect painting!\"", clear), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("txt_recommendedCount \"/3\"", clear), std::string::npos) << r.out;
  const size_t level = r.out.find("current: PAGE_TINTABEL_LEVEL\npopups:\n", clear);
  ASSERT_NE(level, std::string::npos) << r.out;
  const size_t first = r.out.find("Button_Card [Button]", level);
  ASSERT_NE(first, std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Button_Card [Button]", first + 1), r.out.find("Button_Card [", first + 1))
      << "the second card is enabled: " << r.out;

  // The chapter's tutorial was seen: level 1 opens straight into the game.
  auto again = RunApp(ROAD + "screens\ndump tutorial\ndump txt_recommendedCount\nquit\n", Options(data));
  EXPECT_EQ(again.status, 0) << again.out;
  EXPECT_EQ(again.out.find("error:"), std::string::npos) << again.out;
  EXPECT_NE(again.out.find("current: PAGE_TINTABEL_GAME"), std::string::npos) << again.out;
  EXPECT_EQ(again.out.find("outGameTutorial"), std::string::npos) << again.out;
  EXPECT_NE(again.out.find("txt_recommendedCount \"/3\""), std::string::npos) << again.out;
}

}  // namespace
}  // namespace kivo_test
