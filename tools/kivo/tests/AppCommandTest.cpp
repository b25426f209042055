/*
 * Short command scripts are fed to the app, and the printed text and the exit status are checked.
 * A bad command costs one error line and leaves the shell running with status 0, while an
 * unreadable script file ends the program with status 2. Several tests count how often a message
 * occurs, so one extra or missing line fails them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace {

using kivo_test::RunApp;

TEST(KivoApp, BadCommandsAndPathsPrintAnErrorAndTheShellGoesOn) {
  // One screens stands before quit and one after it. Exactly one "pages:" in the output therefore
  // shows both that the errors did not end the shell and that quit did.
  auto r = RunApp("tap Nowhere/Button_X\\nbogus 3\\nframes x\\ntype OnlyAPath\\nscreens\\nquit\\nscreens\\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("error: \"Nowhere/Button_X\" not found"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("error: unknown command \"bogus\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("error: frames takes a whole number"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("error: type takes a path and a text"), std::string::npos) << r.out;
  size_t first = r.out.find("pages:");
  ASSERT_NE(first, std::string::npos) << "the shell went on after the errors";
  EXPECT_EQ(r.out.find("pages:", first + 1), std::string::npos) << "nothing runs after quit";
}

TEST(KivoApp, StartsOnTheAppStartPage) {
  auto r = RunApp("frames 5\\nscreens\\nquit\\n");
  EXPECT_EQ(r.status, 0);
  // The popups and toasts lines are printed even when there is nothing to list.
  EXPECT_NE(r.out.find("pages: PAGE_APP_START\ncurrent: PAGE_APP_START\npopups:\ntoasts:\n"), std::string::npos) << r.out;
}

TEST(KivoApp, DumpShowsTheActiveWidgetsUnderAPath) {
  // After two frames the start button is not active yet, so the second dump reports an error
  // instead of a widget.
  auto r = RunApp("frames 2\\ndump Page_AppStart\\ndump Page_AppStart/btn_touchToStart\\n");
  EXPECT_NE(r.out.find("Page_AppStart\n  txt_version \"v"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("error: "), std::string::npos) << "the hidden button is no active path: " << r.out;
}

TEST(KivoApp, LogPrintsTheEngineLogSinceTheLastCall) {
  auto r = RunApp("log\\nlog\\n");
  EXPECT_NE(r.out.find("[info] Initialized ResourceManager"), std::string::npos) << r.out;
  // First and last position are equal only if the text occurs once; the check above rules out that
  // both are npos.
  EXPECT_EQ(r.out.find("Initialized ResourceManager"), r.out.rfind("Initialized ResourceManager"));
}

TEST(KivoApp, WebCommandsPlayThePageSideAndRefuseWithoutAView) {
  auto r = RunApp("web\\nweb send kivo://language?key=en\\nweb raw token=x\\nweb close\\nweb result onlyfragment\\n"
                  "web result saveButton saved\\nweb bogus\\nscreens\\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("web view: none\n"), std::string::npos) << r.out;
  size_t refused = 0;
  for (size_t at = r.out.find("error: no web view is open"); at != std::string::npos;
       at = r.out.find("error: no web view is open", at + 1))
    ++refused;
  // A bare web and web result are not refused for the lack of a view, so they stay out of this
  // count.
  EXPECT_EQ(refused, 3u) << "send, raw and close need a view: " << r.out;
  EXPECT_NE(r.out.find("error: web result takes a script fragment and a payload"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("error: web takes send URL, raw TEXT, result FRAGMENT PAYLOAD or close"), std::string::npos)
      << r.out;
  size_t errors = 0;
  for (size_t at = r.out.find("error: "); at != std::string::npos; at = r.out.find("error: ", at + 1)) ++errors;
  // Three refusals, one for the result without a payload and one for the unknown subcommand make
  // 5; the complete web result adds none.
  EXPECT_EQ(errors, 5u) << "a script rule needs no view: " << r.out;
  EXPECT_NE(r.out.find("pages:"), std::string::npos) << "the shell went on";
}

TEST(KivoApp, AMissingScriptOrADirectoryIsRefused) {
  for (const std::string& path : {std::string("/nonexistent/script.txt"), std::string(KIVO_SOURCE_DIR) + "/tools"}) {
    SCOPED_TRACE(path);
    auto r = RunApp("", "--script " + path);
    EXPECT_EQ(r.status, 2);
    // The whole output is compared, so nothing else may be printed before the refusal.
    EXPECT_EQ(r.out, "kivo app: cannot read the script " + path + "\n");
  }
}

TEST(KivoApp, EchoesOfWhatWasTypedHaveTheirControlBytesEscaped) {
  // An octal escape ends after three digits, so the b of bogus stays a letter; written as \x07 it
  // would be read as a further hex digit.
  auto r = RunApp("\033[2J\007bogus\\ntap Nowhere\033[31m/X\\ndump Gone\007\\npref K\033]0;t\\nquit\\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("error: unknown command \"\\u001b[2J\\u0007bogus\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("error: \"Nowhere\\x1b[31m/X\" not found"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Gone\\x07"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("K\\x1b]0;t: none"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find('\033'), std::string::npos) << "no raw escape byte reaches the terminal";
  EXPECT_EQ(r.out.find('\007'), std::string::npos);
}

}  // namespace
