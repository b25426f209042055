// The competition's roads on the learner fixture, from a fresh data folder through the lobby's
// competition button: the training match played to its record and its ranking board; the school match
// registered by its entry code, its drawn map cleared by the learner's solution for that map, its
// ranking board and its certificate saved to the gallery; the played map is kept for the next run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace kivo_test {
namespace {

const std::string TO_THE_MATCHES = "wait 3\ntap btn_touchToStart\nwait 5\ntap btn_voltiad\nwait 3\ntap btn_primary_fc1\nwait 3\n";

Outcome RunRoad(const std::string& commands, const TempDir& data) {
  return RunLearnerRoad(commands, data, SIGNED_IN_LEARNER);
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

  // The training's draw (among 0 to 4, though it always plays map 0) is kept for the next run.
  auto again = RunRoad("pref VoltiadRandomNumberByLevel\n", data);
  const size_t list = again.out.find("{\"primaryNumberList\":{\"training\":[");
  ASSERT_NE(list, std::string::npos) << again.out;
  const char drawn = again.out[list + 34];
  EXPECT_TRUE(drawn >= '0' && drawn <= '4' && again.out[list + 35] == ']') << again.out;
}

// The school match draws one of its five maps at random; the learner reads the drawn map's first
// destination off the task cards and runs the solution written for that map.
struct SchoolMap {
  const char* firstPlace;
  int taskGroup;
};
constexpr SchoolMap SCHOOL_MAPS[] = {{"Library", 201}, {"Hospital", 202}, {"Park", 203}, {"Market", 204}, {"Station", 205}};

// Talks to one `kivo app` run on the learner fixture: each batch of commands ends with a marker line
// whose answer the test waits for (the reply itself, however long the machine takes).
class Road {
 public:
  explicit Road(const TempDir& data)
      : app_({"--data-dir", data / "data", "--server", "tools/kivo/fixtures/learner", "--pref", "UserToken=learner-token",
              "--pref", "notShowDate=" + Today()},
             data / "xdg") {}
  // Sends the commands and waits until the app has run them all; what they printed.
  std::string Run(const std::string& commands) {
    const size_t from = app_.out().size();
    const std::string marker = "RoadStep" + std::to_string(++step_);
    for (size_t at = 0, end; at < commands.size(); at = end + 1) {
      end = commands.find('\n', at);
      if (end == std::string::npos) end = commands.size();
      if (end > at) app_.Send(commands.substr(at, end - at));
    }
    app_.Send("pref " + marker);
    EXPECT_TRUE(app_.ReadUntil(marker + ": none\n", 100000)) << app_.out();
    return app_.out().substr(from);
  }
  std::string Finish() {
    app_.Send("quit");
    app_.ReadUntil("\x04", 60000);  // to the end of the output
    return app_.out();
  }

 private:
  AppChild app_;
  int step_ = 0;
};

// The first destination of the drawn map, off the first task card of the play screen.
const SchoolMap* DrawnMap(const std::string& cards) {
  const size_t first = cards.find("txt_endPoint \"");
  if (first == std::string::npos) return nullptr;
  const std::string place = cards.substr(first + 14, cards.find('"', first + 14) - first - 14);
  for (const SchoolMap& map : SCHOOL_MAPS)
    if (place == map.firstPlace) return &map;
  return nullptr;
}

TEST(CompetitionRoad, TheSchoolMatchIsJoinedByItsCodeClearedRankedAndItsCertificateSaved) {
  TempDir data;
  Road road(data);
  const std::string play = road.Run(TO_THE_MATCHES + "tap tr_matches/VoltiadMatchCard(Clone)/btn_enter\nwait 1\ntap btn_reset\n"
                                    "type inputField_main 012345\ntap btn_ok\nwait 2\ntap toggle_korea\ntap btn_next\n"
                                    "type inputField_top Ann\ntype inputField_bottom Kivo School\ntap btn_next\nwait 3\nscreens\n"
                                    "tap playCard\nwait 2\ndump Popup_TwoBtnDefault\ntap btn_secondBtn\nwait 2\n"
                                    "web send kivo://meditor?target=loading\nwait 3\ntap btn_matchStart\nwait 1\nscreens\n"
                                    "dump tr_taskGroup\n");
  ExpectInOrder(play, {"current: PAGE_VOLTIAD_MATCH\n", "txt_title \"Join the match?\"", "current: PAGE_VOLTIAD_SIMULATION\n",
                       "TaskCard(Clone)"});
  const SchoolMap* map = DrawnMap(play.substr(play.find("tr_taskGroup")));
  ASSERT_NE(map, nullptr) << play;
  const std::string mission = "/user/matches/2/fc-missions/" + std::to_string(map->taskGroup) + "/records";
  const std::string sketch = "fc1_school_" + std::to_string(map->taskGroup) + ".ino";

  const std::string end = road.Run("web send kivo://simulate?code=" + sketch + "\nwait 60\nscreens\ndump tr_taskGroup\n"
                                   "dump Popup_TwoBtnTimerRecord\ntap btn_second\nwait 3\nscreens\n"
                                   "tap rankingCard\nwait 3\nscreens\ndump myRecord\ntap btn_back\nwait 2\n"
                                   "tap certificationCard\nwait 3\nscreens\ndump tr_certificate\ntap btn_download\nwait 1\n"
                                   "dump Popup_Toast\nserver\npref VoltiadRandomNumberByLevel\n");
  const std::string out = road.Finish();
  EXPECT_EQ(out.find("error:"), std::string::npos) << out;
  // Every task card checked, the run's record popup, the board and the certificate.
  const size_t cards = end.find("tr_taskGroup");
  ASSERT_NE(cards, std::string::npos) << end;
  const std::string taskGroup = end.substr(cards, end.find("Popup_TwoBtnTimerRecord", cards) - cards);
  EXPECT_EQ(taskGroup.find("gmo_checkOff"), std::string::npos) << "every destination is reached\n" << end;
  ExpectInOrder(end, {"popups: POPUP_TWO_BTN_TIMER_RECORD\n", "txt_secondBtn \"Done\"", "current: PAGE_VOLTIAD_MATCH\n",
                      "current: PAGE_VOLTIAD_RANKING_BOARD\n", "txt_ranking \"2\"",
                      "txt_nicknameHighlighted \"learner1(TOP 40%)\"", "current: PAGE_VOLTIAD_CERTIFICATE\n",
                      "txt_match \"School Level\"", "txt_name \"learner1\"", "txt_school \"Kivo School\"",
                      "txt_record \"00:01:23.25\"", "Popup_Toast\n"});
  ExpectInOrder(out, {"POST /user/matches/2/participants/school 201\n", "GET /user/matches/2/progress 200\n",
                      "POST " + mission + " 201\n", "GET /arduino/" + sketch + " 200\n", "DELETE /arduino 200\n",
                      "PATCH " + mission + "/501 200\n", "GET /user/matches/2/ranks 200\n",
                      "GET /user/matches/2/certificates/school 200\n"});
  EXPECT_FALSE(std::filesystem::is_empty(data.path() / "data/gallery")) << "the certificate is saved";

  // The played map is stored: the next run on the data folder knows it, so its draw avoids it.
  const std::string played = "\"school\":[" + std::to_string(map->taskGroup - 201) + "]";
  EXPECT_NE(end.find(played), std::string::npos) << end;
  auto again = RunRoad("pref VoltiadRandomNumberByLevel\n", data);
  EXPECT_NE(again.out.find(played), std::string::npos) << again.out;
}

}  // namespace
}  // namespace kivo_test
