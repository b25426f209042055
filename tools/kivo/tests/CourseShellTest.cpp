// The learning course through the shell, on the course fixture (course/testing/fixture): the road to
// the lobby of the signed-in learner with a fresh data folder, then the lobby's course button. Before a
// course is chosen it opens the course selection above the lobby; a tap on the toggle chooses the
// highlighted block course and stores it.
#include <gtest/gtest.h>

#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace kivo_test {
namespace {

const std::string COURSE_FIXTURE = std::string(KIVO_SOURCE_DIR) + "/course/testing/fixture";

// The course road of every course feature, then the given commands.
Outcome RunCourseRoad(const std::string& commands, const std::string& dataDir) {
  return RunApp("wait 3\ntap btn_touchToStart\nwait 5\ntap btn_learningCourse\nwait 5\n" + commands + "quit\n",
                "--data-dir '" + dataDir + "' --server '" + COURSE_FIXTURE +
                    "' --pref UserToken=learner-token --pref notShowDate=$(date +%F)");  // the lobby's notice stays away today
}

TEST(CourseShell, TheFirstCourseVisitOpensTheSelectionAboveTheLobbyAndATapStoresTheBlockCourse) {
  TempDir data;
  auto r = RunCourseRoad("screens\ndump Page_SelectCourse\nserver\npref SelectedCourseId\ntap toggle_blockCoding\nwait 3\n"
                         "pref SelectedCourseId\n",
                         data.path().string());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("pages: PAGE_APP_START PAGE_LOBBY_START PAGE_SELECT_COURSE\ncurrent: PAGE_SELECT_COURSE\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("  panel_blockCoding\n    gmo_blockCodingHighlighted\n  panel_cLanguage\n    gmo_cLanguageUnhighlighted\n"
                       "  toggle_blockCoding [Toggle off]\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("GET /user/users 200\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("/user/courses"), std::string::npos) << "the selection asks the server nothing";
  const size_t before = r.out.find("SelectedCourseId: none\n");
  ASSERT_NE(before, std::string::npos) << "nothing stored before the tap\n" << r.out;
  EXPECT_NE(r.out.find("SelectedCourseId = 1\n", before), std::string::npos) << r.out;
}

TEST(CourseShell, BackOnTheSelectionReturnsToTheLobbyWithoutAChoice) {
  TempDir data;
  auto r = RunCourseRoad("tap btn_back\nwait 1\nscreens\npref SelectedCourseId\n", data.path().string());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("current: PAGE_LOBBY_START\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("SelectedCourseId: none\n"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace kivo_test
