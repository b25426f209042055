// The training match through the shell on the learner's road: the match page, the play screen with
// the editor, the first-play tutorial, the route sketch run on the map, the result popup and back to
// the match page.
#include <gtest/gtest.h>

#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace kivo_test {
namespace {

const std::string LEARNER = std::string(KIVO_SOURCE_DIR) + "/tools/kivo/fixtures/learner";

TEST(KivoAppCompetitionPlay, TheTrainingRouteEndsWithTheRecordPopupAndBackOnTheMatchPage) {
  TempDir data;
  auto r = RunApp("wait 3\ntap btn_touchToStart\nwait 5\ntap btn_voltiad\nwait 3\ntap btn_primary_fc1\nwait 3\n"
                  "tap tr_trainingMatch/VoltiadMatchCard(Clone)/btn_enter\nwait 3\nscreens\n"
                  "tap playCard\nwait 2\nweb\nweb send kivo://meditor?target=loading\nwait 3\nscreens\n"
                  "tap btn_matchStart\nwait 1\ntap btn_tutorialDone_001\nwait 1\ntap btn_tutorialDone_002\nwait 1\n"
                  "screens\ntap btn_tutorialDone\nwait 1\ntap btn_tutorialDone_003\nwait 1\n"
                  "web send kivo://simulate?code=fc1_forward.ino\nwait 30\nscreens\ndump txt_timer\n"
                  "tap btn_second\nwait 3\nscreens\nquit\n",
                  "--data-dir '" + data.path().string() + "' --server '" + LEARNER +
                      "' --pref UserToken=learner-token --pref notShowDate=" + Today());
  EXPECT_EQ(r.status, 0) << r.out;
  ExpectInOrder(r.out, {"current: PAGE_VOLTIAD_MATCH", "competition=fc1", "current: PAGE_VOLTIAD_SIMULATION",
                        "popups: PAGE_VOLTIAD_SIMULATION_HELP", "popups: POPUP_TWO_BTN_TIMER_RECORD", "Text_Hours \"00\"",
                        "Text_Minutes \"00\"", "Text_Seconds", "current: PAGE_VOLTIAD_MATCH"});
}

}  // namespace
}  // namespace kivo_test
