// The competition's roads on the learner fixture, from a fresh data folder through the lobby's
// competition button: the training match played to its record and its ranking board; the school match
// registered by its entry code, its play screen with the run's record opened, its ranking board and
// its certificate saved to the gallery.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace kivo_test {
namespace {

const std::string TO_THE_MATCHES = "wait 3\ntap btn_touchToStart\nwait 5\ntap btn_voltiad\nwait 3\ntap btn_primary_fc1\nwait 3\n";

Outcome RunRoad(const std::string& commands, const TempDir& data) {
  return RunApp(commands + "server\nquit\n", "--data-dir '" + data / "data" +
                                                 "' --server tools/kivo/fixtures/learner --pref UserToken=learner-token "
                                                 "--pref notShowDate=" + Today());
}

TEST(CompetitionRoad, TheTrainingMatchIsPlayedToItsRecordWhichItsRankingBoardShows) {
  TempDir data;
  auto r = RunRoad(TO_THE_MATCHES + "tap tr_trainingMatch/VoltiadMatchCard(Clone)/btn_enter\nwait 3\nscreens\n"
                                    "tap playCard\nwait 2\nweb send kivo://meditor?target=loading\nwait 3\n"
                                    "tap btn_matchStart\nwait 1\ntap btn_tutorialDone_001\nwait 1\ntap btn_tutorialDone_002\nwait 1\n"
                                    "tap btn_tutorialDone\nwait 1\ntap btn_tutorialDone_003\nwait 1\n"
                                    "web send kivo://simulate?code=fc1_forward.ino\nwait 30\nscreens\n"
                                    "dump Popup_TwoBtnTimerRecord\ntap btn_second\nwait 3\nscreens\ntap rankingCard\nwait 3\n"
                                    "screens\ndump tr_rankingBoard\n",
                   data);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
  ExpectInOrder(r.out, {"current: PAGE_VOLTIAD_MATCH\n", "current: PAGE_VOLTIAD_SIMULATION\n",
                        "popups: POPUP_TWO_BTN_TIMER_RECORD\n", "txt_secondBtn \"Done\"", "current: PAGE_VOLTIAD_MATCH\n",
                        "current: PAGE_VOLTIAD_RANKING_BOARD\n", "txt_ranking \"1\"", "txt_nicknameHighlighted \"learner1\"",
                        "txt_scoreHighlighted \"00:00:26.50\"",
                        "GET /user/competitions/1/matches 200\n", "POST /user/matches/1/fc-missions/101/records 201\n",
                        "GET /arduino/fc1_forward.ino 200\n", "DELETE /arduino 200\n",
                        "PATCH /user/matches/1/fc-missions/101/records/500 200\n", "GET /user/matches/1/ranks 200\n"});
}

TEST(CompetitionRoad, TheSchoolMatchIsJoinedByItsCodePlayedRankedAndItsCertificateSaved) {
  TempDir data;
  auto r = RunRoad(TO_THE_MATCHES + "tap tr_matches/VoltiadMatchCard(Clone)/btn_enter\nwait 1\ntap btn_reset\n"
                                    "type inputField_main 012345\ntap btn_ok\nwait 2\ntap toggle_korea\ntap btn_next\n"
                                    "type inputField_top Ann\ntype inputField_bottom Kivo School\ntap btn_next\nwait 3\nscreens\n"
                                    "tap playCard\nwait 2\ndump Popup_TwoBtnDefault\ntap btn_secondBtn\nwait 2\n"
                                    "web send kivo://meditor?target=loading\nwait 3\ntap btn_matchStart\nwait 1\nscreens\n"
                                    "web send kivo://simulate?code=fc1_forward.ino\nwait 5\ndump tr_taskGroup\n"
                                    "tap tr_upperTab/btn_back\nwait 1\ndump Popup_TwoBtnDefault\ntap btn_secondBtn\nwait 3\n"
                                    "tap rankingCard\nwait 3\nscreens\ndump myRecord\ntap btn_back\nwait 2\n"
                                    "tap certificationCard\nwait 3\nscreens\ndump tr_certificate\ntap btn_download\nwait 1\n"
                                    "dump Popup_Toast\n",
                   data);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
  ExpectInOrder(r.out, {"current: PAGE_VOLTIAD_MATCH\n", "txt_title \"Join the match?\"", "current: PAGE_VOLTIAD_SIMULATION\n",
                        "TaskCard(Clone)", "txt_title \"Do you really want to leave?\"",
                        "current: PAGE_VOLTIAD_RANKING_BOARD\n", "txt_ranking \"2\"",
                        "txt_nicknameHighlighted \"learner1(TOP 40%)\"", "current: PAGE_VOLTIAD_CERTIFICATE\n",
                        "txt_match \"School Level\"", "txt_name \"learner1\"", "txt_school \"Kivo School\"",
                        "txt_record \"00:01:23.25\"", "Popup_Toast\n",
                        "POST /user/matches/2/participants/school 201\n", "GET /user/matches/2/progress 200\n",
                        "/records 201\n", "GET /arduino/fc1_forward.ino 200\n", "GET /user/matches/2/ranks 200\n",
                        "GET /user/matches/2/certificates/school 200\n"});
  EXPECT_FALSE(std::filesystem::is_empty(data.path() / "data/gallery")) << "the certificate is saved";
}

}  // namespace
}  // namespace kivo_test
