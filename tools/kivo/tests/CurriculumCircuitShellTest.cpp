// The curriculum circuit page through the shell: the learner's road to the third unit of "First
// steps", the circuit page with its tutorial on a fresh device, four Assembles to completion and the
// part-list tutorial that follows.
#include <gtest/gtest.h>

#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace kivo_test {
namespace {

// Progress is read from the same slider before the first Assemble and after the fourth, so the run
// has to show it going from 0 to 100.
TEST(CurriculumCircuitShell, TheTrafficLightCircuitAssemblesToOneHundredWithBothTutorials) {
  TempDir data;
  // Unit indexes count from zero, so Card_unit(Clone)[2] is the third unit. The template tutorial
  // is closed by its Button_Next before the Assembles, while the list tutorial is only dumped and
  // stays open to the end.
  const std::string commands =
      "wait 3\ntap btn_touchToStart\nwait 5\ntap btn_learning\nwait 3\n"
      "tap PanelArea/Area_Curriculum/ScrollRect_Curriculum/Content/CurriculumGrid(Clone)/Card_learn_curriculum(Clone)\n"
      "wait 3\n"
      "tap Page_Curriculum/Area_Contents/ScrollRect_CurriculumUnits/Content/Card_unit(Clone)[2]\n"
      "wait 5\ntap NavigationArea/Button_Next\ntap NavigationArea/Button_Next\nwait 1\nscreens\n"
      "dump SubPage_CircuitTemplateTutorial\n"
      "tap SubPage_CircuitTemplateTutorial/Button_Next\n"
      "dump TemplateContainer/SubPage_CircuitTemplate(Clone)/Slider_AssembleProgress\n"
      "tap CircuitModuleItemContainer/CircuitButtons/Button_Assemble\n"
      "tap CircuitModuleItemContainer/CircuitButtons/Button_Assemble\n"
      "tap CircuitModuleItemContainer/CircuitButtons/Button_Assemble\n"
      "tap CircuitModuleItemContainer/CircuitButtons/Button_Assemble\n"
      "wait 1\nscreens\ndump SubPage_CircuitListTutorial\n"
      "dump TemplateContainer/SubPage_CircuitTemplate(Clone)/Slider_AssembleProgress\n"
      "pref complete_circuit_template_tutorial\npref complete_circuit_list_tutorial\nquit\n";
  // The fixture path is relative, so it depends on the directory the run starts in.
  Outcome r = RunApp(commands, "--data-dir '" + data.path().string() +
                                   "' --server tools/kivo/fixtures/learner --pref UserToken=learner-token " +
                                   "--pref notShowDate=" + Today());
  EXPECT_EQ(r.status, 0) << r.out;
  // The same page and popup pair is expected twice, once for each tutorial, so the order tells
  // them apart. The list tutorial's pref must already be true although nothing closed it.
  ExpectInOrder(r.out, {"current: PAGE_CURRICULUM_UNIT_MAIN\npopups: POPUP_CURRICULUM_UNIT_TUTORIAL\n",
                        "SubPage_CircuitTemplateTutorial\n", "Slider_AssembleProgress [Slider 0 disabled]\n",
                        "current: PAGE_CURRICULUM_UNIT_MAIN\npopups: POPUP_CURRICULUM_UNIT_TUTORIAL\n",
                        "SubPage_CircuitListTutorial\n", "Slider_AssembleProgress [Slider 100 disabled]\n",
                        "complete_circuit_template_tutorial = \"true\"\n", "complete_circuit_list_tutorial = \"true\"\n"});
  // A failed command can print an error and still leave the exit status at 0, so the status check
  // alone would miss it.
  EXPECT_EQ(r.out.find("error: "), std::string::npos) << r.out;
}

}  // namespace
}  // namespace kivo_test
