// The free 3D circuit assembly through `kivo app`, on the learner's road to the lobby: the lobby's
// free-circuit button, the parts list and its cards, placing a part and cancelling it, and the way back.
#include <gtest/gtest.h>

#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace {

using kivo_test::RunApp;
using kivo_test::Today;

const std::string LEARNER = std::string(KIVO_SOURCE_DIR) + "/tools/kivo/fixtures/learner";

// The text of out from the first occurrence of marker on (empty when it is missing).
std::string From(const std::string& out, const std::string& marker) {
  size_t at = out.find(marker);
  return at == std::string::npos ? "" : out.substr(at);
}

// The learner's road to the lobby, the lobby's free-circuit button, then the commands.
kivo_test::Outcome RunAssembly(const std::string& commands) {
  return RunApp("wait 3\\ntap btn_touchToStart\\nwait 5\\nlog\\ntap btn_freeCircuitAssemble\\nwait 5\\n" + commands,
                "--server '" + LEARNER + "' --pref UserToken=learner-token --pref notShowDate=" + Today());
}

TEST(KivoAppFreeCircuit, TheLobbysButtonOpensTheAssemblyAndAPartCanBePlacedCancelledAndLeft) {
  auto r = RunAssembly(
      "screens\\ntap Page_3DSimulation/btn_partsList\\nwait 2\\nscreens\\ndump stepContents\\n"
      "tap stepContents/PartCard(Clone)[2]\\nwait 1\\nscreens\\ndump Page_3DSimulation\\n"
      "tap Page_3DSimulation/btn_cancel\\nframes 2\\ndump Page_3DSimulation\\n"
      "tap Page_3DSimulation/btn_back\\nwait 3\\nscreens\\nlog\\nquit\\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.find("error"), std::string::npos) << r.out;
  const std::string opened = From(r.out, "current: PAGE_FREE_CIRCUIT_ASSEMBLE\n");
  ASSERT_FALSE(opened.empty()) << "the assembly is on top once the scene has loaded: " << r.out;
  const std::string list = From(opened, "current: PAGE_SIMULATION_PART_LIST\n");
  ASSERT_FALSE(list.empty()) << r.out;
  EXPECT_NE(list.find("text_title \"Breadboard\""), std::string::npos) << "the cards of the parts data: " << r.out;
  EXPECT_NE(list.find("text_title \"Photoresistor\""), std::string::npos) << r.out;
  // The card closes the list and the new part's check and cancel buttons show; delete does not.
  const std::string placed = From(list, "current: PAGE_FREE_CIRCUIT_ASSEMBLE\n");
  ASSERT_FALSE(placed.empty()) << r.out;
  const size_t firstDump = placed.find("Page_3DSimulation\n");
  const size_t secondDump = placed.find("Page_3DSimulation\n", firstDump + 1);
  ASSERT_NE(secondDump, std::string::npos) << r.out;
  const std::string withPart = placed.substr(firstDump, secondDump - firstDump);
  EXPECT_NE(withPart.find("btn_check [Button]"), std::string::npos) << withPart;
  EXPECT_NE(withPart.find("btn_cancel [Button]"), std::string::npos) << withPart;
  EXPECT_EQ(withPart.find("btn_delete"), std::string::npos) << "no delete while a new part is placed: " << withPart;
  const std::string afterCancel = placed.substr(secondDump, placed.find("pages:", secondDump) - secondDump);
  EXPECT_EQ(afterCancel.find("btn_check"), std::string::npos) << afterCancel;
  EXPECT_EQ(afterCancel.find("btn_cancel"), std::string::npos) << afterCancel;
  const std::string back = From(placed, "pages:");
  EXPECT_NE(back.find("current: PAGE_LOBBY_START\n"), std::string::npos) << "back returns to the lobby: " << r.out;
}

TEST(KivoAppFreeCircuit, AResistorIsLaidOnTwoBoardPinsItsValueShortenedAndTheSurveySubmitted) {
  auto r = RunAssembly(
      "tap Page_3DSimulation/btn_partsList\\nwait 2\\ntap stepContents/PartCard(Clone)[0]\\nwait 1\\n"
      "tap Page_3DSimulation/btn_check\\nframes 2\\n"
      "touch Breadboard(Clone)/Body\\nframes 2\\ndump Page_3DSimulation\\ntap Page_3DSimulation/btn_cancel\\nframes 2\\n"
      "tap Page_3DSimulation/btn_partsList\\nwait 2\\ntap stepContents/PartCard(Clone)[6]\\nwait 1\\n"
      "touch Breadboard(Clone)/pin1_1\\nframes 2\\ntouch Breadboard(Clone)/pin1_4\\nframes 2\\n"
      "tap Page_3DSimulation/btn_menu\\ntype resistorSetting/inputField_resistance 4799\\n"
      "submit resistorSetting/inputField_resistance\\nframes 2\\ndump resistorSetting\\n"
      "tap Page_3DSimulation/btn_check\\nframes 2\\ndump Page_3DSimulation\\n"
      "tap Page_3DSimulation/btn_feedback\\nframes 3\\nscreens\\ntap Popup_Survey/Window/toggle_good\\nframes 1\\ntap Popup_Survey/Window/btn_submit\\nframes 3\\n"
      "screens\\nlog\\nquit\\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.find("error"), std::string::npos) << r.out;
  // A tap on the confirmed board selects it again: delete shows beside check and cancel.
  const std::string selected = From(r.out, "Page_3DSimulation\n");
  EXPECT_NE(selected.substr(0, selected.find("resistorSetting")).find("btn_delete [Button]"), std::string::npos) << r.out;
  // Two pin taps link the resistor; its panel shortens 4799 to two significant digits.
  EXPECT_NE(r.out.find("inputField_resistance [InputField]\n    Text \"4700\""), std::string::npos) << r.out;
  const std::string confirmed = From(From(r.out, "resistorSetting\n"), "Page_3DSimulation\n");
  EXPECT_EQ(confirmed.substr(0, confirmed.find("pages:")).find("btn_check"), std::string::npos)
      << "the linked resistor was confirmed: " << r.out;
  const std::string survey = From(r.out, "popups: POPUP_SURVEY\n");
  ASSERT_FALSE(survey.empty()) << "feedback opens the survey: " << r.out;
  EXPECT_NE(survey.find("popups:\ntoasts:"), std::string::npos) << "its submit closes it: " << r.out;
}

}  // namespace
