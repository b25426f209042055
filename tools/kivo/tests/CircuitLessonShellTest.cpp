// The guided circuit lesson's two keys through the shell. Only the learning course and the kit-content
// screens open the lesson with a practice; a learner who reaches it without one is sent back at once,
// and the parts popup opened without a parts list shows no card.
#include <gtest/gtest.h>

#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace kivo_test {
namespace {

const std::string LEARNER = std::string(KIVO_SOURCE_DIR) + "/tools/kivo/fixtures/learner";

TEST(KivoAppCircuitLesson, WithoutAPracticeTheLessonClosesAndThePartsPopupShowsNoCard) {
  Outcome r = RunApp(
      "wait 3\ntap btn_touchToStart\nwait 5\nscreens\nlog\n"
      "open PAGE_CIRCUIT_ASSEMBLE\nframes 5\nscreens\nlog\n"
      "open POPUP_CIRCUIT_ASSEMBLE_PARTS \"LED\"\nframes 3\nscreens\ndump Popup_AssemblyParts\n"
      "tap Popup_AssemblyParts/Window/button_close\nframes 3\nscreens\nquit\n",
      "--server '" + LEARNER + "' --pref UserToken=learner-token --pref notShowDate=" + Today());
  EXPECT_EQ(r.status, 0) << r.out;
  const std::string lobby = "pages: PAGE_APP_START PAGE_LOBBY_START\ncurrent: PAGE_LOBBY_START\npopups:\n";
  const size_t reached = r.out.find(lobby);
  ASSERT_NE(reached, std::string::npos) << r.out;
  const size_t closed = r.out.find("Controller_CircuitAssemble: opened without a circuit practice", reached);
  ASSERT_NE(closed, std::string::npos) << r.out;
  const size_t back = r.out.find(lobby, reached + lobby.size());
  ASSERT_NE(back, std::string::npos) << r.out;  // the lobby is current again
  const size_t popup = r.out.find("popups: POPUP_CIRCUIT_ASSEMBLE_PARTS\n", back);
  ASSERT_NE(popup, std::string::npos) << r.out;
  const size_t dump = r.out.find("Popup_AssemblyParts\n", popup);
  ASSERT_NE(dump, std::string::npos) << r.out;
  const size_t after = r.out.find("pages:", dump);
  const std::string cards = r.out.substr(dump, after - dump);
  EXPECT_NE(cards.find("rtr_ContentRect"), std::string::npos) << cards;
  EXPECT_EQ(cards.find("partCard"), std::string::npos) << cards;  // no card
  EXPECT_NE(r.out.find(lobby, after), std::string::npos) << r.out;    // closed by its button
}

}  // namespace
}  // namespace kivo_test
