/*
 * Starts the app on a folder of gallery assets, pipes a command script into it and compares the
 * text it prints with the expected widget tree. Both tests go through RunGallery, which starts a
 * new process per call, so no widget state passes from one to the other. What a widget did is read
 * from dump blocks: the first test compares the blocks before and after a tap, and the second
 * dumps a field whose edit is still open.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace {

// The design-system gallery: a fixture asset folder whose first page carries the app-start page's
// triple and, as children, a paging view with its buttons and page control, a text field that cuts
// long texts, and a done button.
kivo_test::Outcome RunGallery(const std::string& commands) {
  const std::string assets = std::string(KIVO_SOURCE_DIR) + "/tools/kivo/tests/gallery_assets";
  // The commands are printf's format string inside single quotes. Line ends are therefore written
  // as \\n in the C++ text and turned into newlines by printf, and a script must hold no percent
  // sign or single quote.
  return kivo_test::RunShell("printf '" + commands + "' | KIVO_ASSETS='" + assets + "' " + std::string(KIVO_BINARY) + " app --server none");
}

TEST(KivoKitGallery, PagesStepWithTheButtonsAndALongNameIsCutWithAnEllipsis) {
  auto r = RunGallery(
      "frames 3\\ndump Page_Gallery/Paging\\ntap Page_Gallery/Paging/Btn_Next\\nwait 0.5\\ndump Page_Gallery/Paging\\n"
      "type Page_Gallery/TextField A name far too long for this field\\ntap Page_Gallery/Btn_Done\\n"
      "dump Page_Gallery/TextField\\nquit\\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;

  // The first dump starts at position 0, so searching from 1 finds the second one.
  const size_t second = r.out.find("Paging [ScrollRect", 1);
  ASSERT_NE(second, std::string::npos) << r.out;
  const std::string first = r.out.substr(0, second);
  EXPECT_EQ(first.find("Paging [ScrollRect 0.00 0.00]\n"), 0u) << r.out;
  EXPECT_NE(first.find("  Btn_Prev [Button disabled]\n"), std::string::npos) << r.out;
  EXPECT_NE(first.find("  Btn_Next [Button]\n"), std::string::npos) << r.out;
  EXPECT_NE(first.find("  PageControl\n    Indicator(Clone) [Toggle on]\n    Indicator(Clone) [Toggle off]\n"
                       "    Indicator(Clone) [Toggle off]\n"),
            std::string::npos)
      << r.out;

  const size_t field = r.out.find("TextField [InputField]");
  ASSERT_NE(field, std::string::npos) << r.out;
  const std::string after = r.out.substr(second, field - second);
  // Three pages lie two steps apart, so one step moves the scroll position by 1/2, from 0.00 to
  // 0.50.
  EXPECT_EQ(after.find("Paging [ScrollRect 0.50 0.00]\n"), 0u) << r.out;
  EXPECT_NE(after.find("  Btn_Prev [Button]\n"), std::string::npos) << r.out;
  EXPECT_NE(after.find("  PageControl\n    Indicator(Clone) [Toggle off]\n    Indicator(Clone) [Toggle on]\n"
                       "    Indicator(Clone) [Toggle off]\n"),
            std::string::npos)
      << r.out;

  // The ellipsis is a node of its own behind the text, which keeps all its characters.
  EXPECT_NE(r.out.find("TextField [InputField]\n  Text \"A name far too long for this field\"\n  Text_OverflowEllipsis"),
            std::string::npos)
      << r.out;
}

// No tap on Btn_Done follows the typing, so the field must still report its focus.
TEST(KivoKitGallery, TheEllipsisStaysHiddenUntilTheEditEnds) {
  auto r = RunGallery("frames 3\\ntype Page_Gallery/TextField A name far too long for this field\\n"
                      "dump Page_Gallery/TextField\\nquit\\n");
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("TextField [InputField focused]"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Text_OverflowEllipsis"), std::string::npos) << r.out;
}

}  // namespace
