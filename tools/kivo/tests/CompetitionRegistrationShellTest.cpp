// Registration, the ranking board and the certificate through the shell, on the learner's road to the
// school match: the entry code, the registration steps, the match page, its ranking and certificate
// cards, and the certificate saved into the data folder's gallery.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace kivo_test {
namespace {

const std::string LEARNER = std::string(KIVO_SOURCE_DIR) + "/tools/kivo/fixtures/learner";
// Leads from the title to the first registration step, through the school match's entry code. The
// code is typed as text and keeps its leading zero. Both tests append their own commands, so the
// string has to end with a line break.
const std::string TO_REGISTRATION =
    "wait 3\ntap btn_touchToStart\nwait 5\ntap btn_voltiad\nwait 3\ntap btn_primary_fc1\nwait 3\n"
    "tap tr_matches/VoltiadMatchCard(Clone)/btn_enter\nwait 1\ntap btn_reset\ntype inputField_main 012345\n"
    "tap btn_ok\nwait 2\n";

// Takes the Korean path, which has a single form for name and school, then visits the ranking
// board and the certificate from the match page in one run, so each later step depends on the
// registration having gone through.
TEST(KivoAppCompetitionRegistration, RegisteringOpensTheMatchPageWithItsRankingAndCertificate) {
  TempDir data;
  auto r = RunApp(TO_REGISTRATION +
                      "screens\ntap toggle_korea\ntap btn_next\ndump Page_VoltiadUserInfo\n"
                      "type inputField_top Ann Lee\ntype inputField_bottom Kivo School\nsubmit inputField_bottom\n"
                      "dump btn_next\ntap btn_next\nwait 3\nscreens\n"
                      "tap rankingCard\nwait 3\ndump Page_VoltiadRankingBoard\ntap btn_back\nwait 2\n"
                      "tap certificationCard\nwait 3\ndump Page_VoltiadCertification\ntap btn_download\nwait 1\n"
                      "screens\nquit\n",
                  "--data-dir '" + data.path().string() + "' --server '" + LEARNER +
                      "' --pref UserToken=learner-token --pref notShowDate=" + Today());
  EXPECT_EQ(r.status, 0) << r.out;
  // btn_next is first seen disabled, in the dump of the empty form, and then enabled, in the dump
  // taken after both fields are filled and submitted. The certificate is expected to carry
  // "learner1" although the form was given "Ann Lee", and its record is the same 00:01:23.25 that
  // the board highlights for the learner.
  ExpectInOrder(r.out, {"current: PAGE_VOLTIAD_USER_INFO", "txt_title \"Enter your name and school\"",
                        "btn_next [Button disabled]", "btn_next [Button]", "current: PAGE_VOLTIAD_MATCH",
                        // the board: the fixture's rows, medals on the first three, names as typed
                        "txt_ranking \"1\"", "txt_nickname \"Mina\"", "txt_score \"00:01:15.50\"",
                        "txt_nicknameHighlighted \"learner1\"", "txt_nickname \"<b>Joon</b>\"", "txt_ranking \"4\"",
                        "txt_score \"01:02:03.50\"", "myRecord", "img_medal", "txt_ranking \"2\"",
                        "txt_nicknameHighlighted \"learner1(TOP 40%)\"", "txt_scoreHighlighted \"00:01:23.25\"",
                        // the certificate
                        "txt_title \"Voltiad : FC-1\"", "txt_match \"School Level\"", "txt_name \"learner1\"",
                        "txt_school \"Kivo School\"", "txt_record \"00:01:23.25\"", "txt_date \"2026-03-02\"",
                        "current: PAGE_VOLTIAD_CERTIFICATE", "toasts: POPUP_TOAST"});
  // The search for the rows starts at the board's own dump, so text printed earlier in the run
  // cannot be taken for a row.
  const size_t board = r.out.find("Page_VoltiadRankingBoard");
  ASSERT_NE(board, std::string::npos) << r.out;
  // Compares two positions: the first medal after rank 3 and the first medal after myRecord. They
  // are equal only if no medal is printed between them. This relies on a row's medal being dumped
  // before its rank text, as the learner's own record shows with img_medal ahead of rank 2.
  EXPECT_EQ(r.out.find("img_medal", r.out.find("txt_ranking \"3\"", board)), r.out.find("img_medal", r.out.find("myRecord", board)))
      << "no medal on rows 4 and 5";
  EXPECT_EQ(r.out.find("txt_icNoTag"), std::string::npos) << "an empty IC number hides its tag";
  EXPECT_TRUE(std::filesystem::exists(data.path() / "gallery" / "ScreenShots" / "newPic.png")) << r.out;
}

// Malaysia adds a second form after name and school, so btn_next leads on to the IC number instead
// of registering. The three taps on btn_previous then walk back one step each: to the filled name
// form, to the country choice, and out to the match list. Nothing is registered in this run.
TEST(KivoAppCompetitionRegistration, MalaysiaAsksForTheICNumberAndBackRestoresTheNameAndSchool) {
  TempDir data;
  auto r = RunApp(TO_REGISTRATION +
                      "tap toggle_malaysia\ntap btn_next\ntype inputField_top Ali\ntype inputField_bottom SK Kivo\n"
                      "submit inputField_bottom\ntap btn_next\ndump Page_VoltiadUserInfo\ntap btn_previous\n"
                      "dump Page_VoltiadUserInfo\ntap btn_previous\ndump btn_next\ntap btn_previous\nwait 1\nscreens\nquit\n",
                  "--data-dir '" + data.path().string() + "' --server '" + LEARNER +
                      "' --pref UserToken=learner-token --pref notShowDate=" + Today());
  EXPECT_EQ(r.status, 0) << r.out;
  ExpectInOrder(r.out, {"txt_title \"Enter your IC number and state\"", "txt_topInputLabel \"IC number\"",
                        "txt_btnLabel \"Register\"", "txt_title \"Enter your name and school\"", "Text \"Ali\"",
                        "Text \"SK Kivo\"", "btn_next [Button]", "current: PAGE_VOLTIAD_CONTENT"});
}

}  // namespace
}  // namespace kivo_test
