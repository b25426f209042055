// The kit course and the project coding page through the shell, as a learner walks them: the kit list's
// mood lamp with its two practice groups and three marked missions, the circuit card's lesson; the candy
// dispenser's coding card with the editor's address and the serial monitor; and the kit coding mission
// screen, which no road reaches, opened by its key.
#include <gtest/gtest.h>

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace kivo_test {
namespace {

// The fixture folder is handed to --server in place of an address. Its path hangs on the source
// root compiled in as KIVO_SOURCE_DIR, so the tests run from any working directory.
const std::string LEARNER = std::string(KIVO_SOURCE_DIR) + "/tools/kivo/fixtures/learner";

// Local date as year-month-day. The text takes 10 characters and a terminator, which fit the 16
// bytes.
std::string Today() {
  std::time_t now = std::time(nullptr);
  char text[16];
  std::strftime(text, sizeof text, "%F", std::localtime(&now));
  return text;
}

std::string Args(const std::filesystem::path& data) {
  return "--data-dir '" + data.string() + "' --server '" + LEARNER + "' --pref UserToken=learner-token --pref notShowDate=" + Today();
}

// Counts matches that do not overlap, since the search resumes behind the last match: "aa" is
// found twice in "aaaa". The fragment must not be empty, or the search would stay at the same
// place forever.
size_t Count(const std::string& text, const std::string& fragment) {
  size_t n = 0;
  for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + fragment.size())) ++n;
  return n;
}

TEST(MakerSpaceShell, TheMoodLampsCourseShowsItsPracticesAndItsCircuitCardOpensTheLesson) {
  // The process id keeps test processes running at the same time out of each other's data.
  const std::filesystem::path data = std::filesystem::temp_directory_path() / ("kivo_kitcourse_" + std::to_string(::getpid()));
  // Process ids come round again, and a failed ASSERT returns before the removal at the end of the
  // test, so a folder of the same name may still be there. The road needs a fresh one.
  std::filesystem::remove_all(data);
  Outcome r = RunApp(
      "wait 3\ntap Page_AppStart/btn_touchToStart\nwait 5\ntap btn_making\nwait 3\ntap btn_moodLamp\nwait 5\nscreens\n"
      "dump Page_KivoKitContent\ntap PracticeCardGroup(Clone)[0]/tr_practiceGroupParent/PracticeCard(Clone)[0]/btn_card\n"
      "wait 5\nscreens\nquit\n",
      Args(data));
  EXPECT_EQ(r.status, 0) << r.out;
  // From here each search starts where the last one matched, so the page, its title and the two
  // group titles must come in this order.
  size_t at = r.out.find("current: PAGE_KIVO_KIT_CONTENT\n");
  ASSERT_NE(at, std::string::npos) << r.out;
  at = r.out.find("txt_title \"Mood lamp kit\"", at);
  ASSERT_NE(at, std::string::npos) << r.out;
  const size_t groups = r.out.find("txt_title \"Build the mood lamp's circuit\"", at);
  ASSERT_NE(groups, std::string::npos) << r.out;
  const size_t second = r.out.find("txt_title \"Code the mood lamp\"", groups);
  ASSERT_NE(second, std::string::npos) << r.out;
  // Cuts out the cards of both groups: from the first group's title to the "current:" line that
  // the second screens command prints after the card was tapped. The counts below therefore see
  // nothing of the header or of the lesson page.
  const std::string cards = r.out.substr(groups, r.out.find("current:", second) - groups);
  EXPECT_EQ(Count(cards, "txt_title \"3D circuit\""), 1u) << cards;
  EXPECT_EQ(Count(cards, "txt_title \"Coding mission\""), 3u) << cards;
  EXPECT_EQ(Count(cards, "img_isComplete"), 3u) << "three marked mission cards\n" << cards;
  // Starting at the second group's title skips the first screens output, so this is the page
  // reached by tapping the circuit card.
  EXPECT_NE(r.out.find("current: PAGE_CIRCUIT_ASSEMBLE\n", second), std::string::npos) << r.out;
  std::filesystem::remove_all(data);
}

TEST(MakerSpaceShell, TheCandyDispensersCodingCardOpensTheEditorAndItsSerialMonitor) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / ("kivo_codingpage_" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  Outcome r = RunApp(
      "wait 3\ntap Page_AppStart/btn_touchToStart\nwait 5\ntap btn_making\nwait 3\ntap btn_more\nwait 2\ntap button_download\n"
      "wait 5\ntap ExploringContentCard(Clone)[0]\nwait 3\ntap ExploringSubContentCard(Clone)[1]\nwait 3\nscreens\nweb\n"
      "web send kivo://serial\nwait 3\nscreens\nquit\n",
      Args(data));
  EXPECT_EQ(r.status, 0) << r.out;
  size_t at = r.out.find("current: PAGE_MAKING_CONTENT_CODING\n");
  ASSERT_NE(at, std::string::npos) << r.out;
  // The match stops before the port, which the test leaves open.
  at = r.out.find("load: http://127.0.0.1:", at);
  ASSERT_NE(at, std::string::npos) << r.out;
  // Only the rest of this one line, so the address checks cannot be met by text printed later.
  const std::string load = r.out.substr(at, r.out.find('\n', at) - at);
  EXPECT_NE(load.find("/?projectId=kivo-candy-dispenser&userId=1001&lang=en-US"), std::string::npos) << load;
  EXPECT_EQ(load.find("//?"), std::string::npos) << "one slash before the query\n" << load;
  EXPECT_NE(r.out.find("current: PAGE_SERIAL_MONITOR\n", at), std::string::npos) << r.out;
  std::filesystem::remove_all(data);
}

TEST(MakerSpaceShell, TheKitCodingMissionScreenOpensByItsKeyAndItsInputTabShowsTheInputArea) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / ("kivo_kitmission_" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  Outcome r = RunApp(
      "wait 3\ntap Page_AppStart/btn_touchToStart\nwait 5\nopen PAGE_KIT_CODING_MISSION\ndump MissionList\n"
      "tap MissionList/tabs/toggle_input\ndump MissionList\nscreens\nquit\n",
      Args(data));
  EXPECT_EQ(r.status, 0) << r.out;
  size_t at = r.out.find("tr_codingContentsGroup");
  ASSERT_NE(at, std::string::npos) << "the coding area first\n" << r.out;
  // The first dump has shown the coding area, so the search goes on from there to the second dump,
  // where the tapped tab is on.
  at = r.out.find("toggle_input [Toggle on]", at);
  ASSERT_NE(at, std::string::npos) << r.out;
  // The rest of the second dump, from the tab to the screens output. The first dump still lists
  // the coding area and must stay outside, or the check for its absence would fail.
  const std::string after = r.out.substr(at, r.out.find("current:", at) - at);
  EXPECT_NE(after.find("tr_inputContentsViewPort"), std::string::npos) << after;
  EXPECT_EQ(after.find("tr_codingContentsGroup"), std::string::npos) << after;
  EXPECT_NE(r.out.find("current: PAGE_KIT_CODING_MISSION\n", at), std::string::npos) << r.out;
  std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace kivo_test
