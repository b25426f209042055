// The curriculum tutorial popup as the shell opens it by key: each value shows its own page, Next
// walks the contents and the last one closes the popup; a value that selects no tutorial is logged.
#include <gtest/gtest.h>

#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace {

using kivo_test::ExpectInOrder;

TEST(KivoAppCurriculumTutorials, TheBlockCodingAndBoardSelectTutorialsRunToTheirEnd) {
  const std::string blockCoding = "tap Popup_CurriculumUnitTutorial/SubPage_BlockCodingTemplateTutorial/Button_Next\\nframes 2\\n";
  std::string commands = "open POPUP_CURRICULUM_UNIT_TUTORIAL 3\\nframes 5\\nscreens\\n";
  commands += blockCoding + "dump Popup_CurriculumUnitTutorial/SubPage_BlockCodingTemplateTutorial\\n";
  for (int i = 0; i < 5; ++i) commands += blockCoding;
  commands += "wait 1\\nscreens\\n";
  commands += "open POPUP_CURRICULUM_UNIT_TUTORIAL 4\\nframes 5\\nscreens\\n"
              "tap Popup_CurriculumUnitTutorial/SubPage_SelectSimulationTutorial/Button_Next\\nwait 1\\nscreens\\n"
              "open POPUP_CURRICULUM_UNIT_TUTORIAL 7\\nwait 1\\nscreens\\nquit\\n";
  kivo_test::Outcome r = kivo_test::RunApp(commands);
  EXPECT_EQ(r.status, 0) << r.out;
  ExpectInOrder(r.out, {"popups: POPUP_CURRICULUM_UNIT_TUTORIAL\n", "SubPage_BlockCodingTemplateTutorial\n",
                        "  PressAndHoldBlock\n", "popups:\n", "popups: POPUP_CURRICULUM_UNIT_TUTORIAL\n",
                        "popups:\n", "popups:\n"});  // 7 selects none: closed at once
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
}

}  // namespace
