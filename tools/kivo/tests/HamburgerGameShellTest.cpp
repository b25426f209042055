// The hamburger game through the shell, as a signed-in learner plays a first game: the hub road, the
// lobby, the tutorial skipped, two patties tapped in and one dragged out, a wrong burger, the end of
// the clock, home, and the ranking board with the own record.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace kivo_test {
namespace {

// Built from the source folder, so the fixture is found from whatever directory the test is
// started in.
const std::string LEARNER = std::string(KIVO_SOURCE_DIR) + "/tools/kivo/fixtures/learner";

// The text of a dump line "name \"text\"" after from.
std::string TextAfter(const std::string& out, const std::string& name, size_t from) {
  std::smatch m;
  // The match results point into the searched string, so the tail is kept in a named variable that
  // outlives them. The start must not lie behind the end of out, since substr would throw; the
  // callers assert their markers first.
  std::string rest = out.substr(from);
  if (!std::regex_search(rest, m, std::regex(name + " \"([^\"]*)\""))) return "<none>";
  return m[1];
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(KivoAppHamburgerGame, AFirstGameFromTheHubToTheRankingBoard) {
  TempDir data;
  const std::string blocks = "Area_BlockCodingSpace/BlockDropSpace/Blocks";
  // The drag names no index and so takes the first of the two patties. The same list is dumped
  // before and after it to make the removal visible. The 120 seconds at the end outlast the game
  // clock.
  auto r = RunApp("wait 3\ntap btn_touchToStart\nwait 5\ntap btn_codingGame\nwait 3\n"
                  "tap btn_hamburgerGame\nwait 3\nscreens\ntap btn_play\nwait 1\nscreens\n"
                  "tap Window/Button_Skip\nwait 1\ntap Button_TutorialClear\nwait 3\n"
                  "tap Area_ingredients/Block_Patty\ntap Area_ingredients/Block_Patty\ndump " + blocks + "\n"
                  "drag " + blocks + "/BlockOnCodingSpace(Clone) Area_OrderView 0.3\ndump " + blocks + "\n"
                  "tap Button_Submit\nwait 2\ndump Image_Info\nwait 120\nscreens\ndump text_score\n"
                  "tap button_home\ntap btn_ranking\nwait 2\ndump myRecord\nquit\n",
                  "--data-dir '" + data.path().string() + "' --server '" + LEARNER +
                      "' --pref UserToken=learner-token --pref notShowDate=" + Today());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;

  const size_t lobby = r.out.find("current: PAGE_HAMBURGER_LOBBY");
  ASSERT_NE(lobby, std::string::npos) << r.out;
  const size_t game = r.out.find("current: PAGE_HAMBURGER_GAME", lobby);
  ASSERT_NE(game, std::string::npos) << r.out;
  // Both searches must stop at the same place: the first popup line after the game page has to be
  // the one that begins with the tutorial.
  EXPECT_EQ(r.out.find("popups: POPUP_HAMBURGER_TUTORIAL", game), r.out.find("popups:", game)) << r.out;

  // The line breaks on both sides match only a dump header that consists of the whole word, not
  // the "Blocks" inside a longer name. The second search starts one character further to get past
  // the first header.
  const size_t first = r.out.find("\nBlocks\n", game);
  const size_t second = r.out.find("\nBlocks\n", first + 1);
  const size_t info = r.out.find("\nImage_Info\n", second);
  ASSERT_NE(info, std::string::npos) << r.out;
  // Two taps give two blocks, and dragging one out to the order view leaves one.
  EXPECT_EQ(Count(r.out.substr(first, second - first), "BlockOnCodingSpace(Clone)"), 2) << r.out;
  EXPECT_EQ(Count(r.out.substr(second, info - second), "BlockOnCodingSpace(Clone)"), 1) << r.out;
  // Searched from the info dump on, which is taken after the submit: the single patty was a wrong
  // burger and earned nothing.
  EXPECT_EQ(TextAfter(r.out, "Text_Money", info), "0");

  const size_t clear = r.out.find("popups: POPUP_HAMBURGER_CLEAR", info);
  ASSERT_NE(clear, std::string::npos) << r.out;
  // With no money earned the game ends at a score of 0.
  EXPECT_EQ(TextAfter(r.out, "text_score", clear), "0");
  const size_t own = r.out.find("myRecord", clear);
  ASSERT_NE(own, std::string::npos) << r.out;
  // A score of 0 is still recorded. In the fresh data folder the learner's own entry takes rank 1
  // with it.
  EXPECT_EQ(TextAfter(r.out, "txt_ranking", own), "1");
  EXPECT_EQ(TextAfter(r.out, "txt_nicknameHighlighted", own), "learner1(Top 100.00 %)");
  EXPECT_EQ(TextAfter(r.out, "txt_scoreHighlighted", own), "0");
}

}  // namespace
}  // namespace kivo_test
