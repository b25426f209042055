// The games hub through the shell, on the road every games feature takes: the title, the lobby of a
// signed-in learner, then the lobby's coding-game button.
#include <gtest/gtest.h>

#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace kivo_test {
namespace {

const std::string LEARNER = std::string(KIVO_SOURCE_DIR) + "/tools/kivo/fixtures/learner";

TEST(KivoAppGamesHub, TheCodingGameButtonOpensTheHubOnTheGameMusicAndBackReturnsToTheLobby) {
  TempDir data;
  auto r = RunApp("wait 3\ntap btn_touchToStart\nwait 5\ntap btn_codingGame\nwait 3\nsounds\nscreens\n"
                  "tap btn_back\nscreens\nquit\n",
                  "--data-dir '" + data.path().string() + "' --server '" + LEARNER +
                      "' --pref UserToken=learner-token --pref notShowDate=" + Today());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;

  const size_t sounds = r.out.find("BGMPlayer volume");
  ASSERT_NE(sounds, std::string::npos) << r.out;
  const std::string music = r.out.substr(sounds, r.out.find('\n', sounds) - sounds);
  EXPECT_NE(music.find("playing on clip bgm_game"), std::string::npos) << music;

  const size_t hub = r.out.find("current: PAGE_CODING_GAME_WORLD");
  ASSERT_NE(hub, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("current: PAGE_LOBBY_START", hub), std::string::npos) << r.out;
}

}  // namespace
}  // namespace kivo_test
