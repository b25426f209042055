// The maker space's road through the shell, as a learner walks it: the lobby's making button with the
// KivoKit download, the smart car's toast, "more" with the Exploring download, the catalogue's five
// cards, the electronic dice's page and its video, and back. A second run on the same data folder
// finds both downloads on the device.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace kivo_test {
namespace {

const std::string LEARNER = std::string(KIVO_SOURCE_DIR) + "/tools/kivo/fixtures/learner";

std::string Today() {
  std::time_t now = std::time(nullptr);
  char text[16];
  std::strftime(text, sizeof text, "%F", std::localtime(&now));
  return text;
}

constexpr const char* ROAD =
    "wait 3\ntap Page_AppStart/btn_touchToStart\nwait 5\ntap btn_making\nwait 2\ntap button_download\nwait 3\n"
    "screens\ntap btn_smartCar\nframes 5\nscreens\ntap btn_more\nwait 2\ndump\ntap button_download\nwait 5\n"
    "screens\ndump\ntap ExploringContentCard(Clone)[1]\nwait 3\ndump\ntap ExploringSubContentCard(Clone)[0]\n"
    "tap Page_ExploringContent/btn_back\nframes 5\nscreens\nsounds\nquit\n";

TEST(MakerSpaceShell, TheRoadFromTheLobbyToAProjectAndBack) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / ("kivo_makerspace_" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  const std::string args = "--data-dir '" + data.string() + "' --server '" + LEARNER +
                           "' --pref UserToken=learner-token --pref notShowDate=" + Today();
  Outcome r = RunApp(ROAD, args);
  EXPECT_EQ(r.status, 0) << r.out;
  const std::string kit = "current: PAGE_KIVO_KIT\npopups:\ntoasts:\n";
  size_t at = r.out.find(kit);
  ASSERT_NE(at, std::string::npos) << r.out;
  at = r.out.find("current: PAGE_KIVO_KIT\npopups:\ntoasts: POPUP_TOAST\n", at);
  ASSERT_NE(at, std::string::npos) << "the smart car's toast\n" << r.out;
  at = r.out.find("text_downloadSize \"0.15MB\"", at);
  ASSERT_NE(at, std::string::npos) << "the Exploring download's size\n" << r.out;
  at = r.out.find("current: PAGE_EXPLORING_MAIN\n", at);
  ASSERT_NE(at, std::string::npos) << r.out;
  for (const char* title : {"\"Candy dispenser\"", "\"Electronic dice\"", "\"Rock-scissors-paper machine\"",
                            "\"Smart farm\"", "\"Smart trash can\""}) {
    at = r.out.find(title, at);
    ASSERT_NE(at, std::string::npos) << title << "\n" << r.out;
  }
  at = r.out.find("Page_ExploringContent\n", at);
  ASSERT_NE(at, std::string::npos) << r.out;
  at = r.out.find("txt_title \"Electronic dice\"", at);
  ASSERT_NE(at, std::string::npos) << r.out;
  at = r.out.find("open url: https://video.example.com/kivo/electronicDice", at);
  ASSERT_NE(at, std::string::npos) << r.out;
  at = r.out.find("current: PAGE_EXPLORING_MAIN\n", at);
  ASSERT_NE(at, std::string::npos) << "the catalogue is current again\n" << r.out;
  EXPECT_NE(r.out.find("playing on clip bgm_making_main", at), std::string::npos) << r.out;

  Outcome again = RunApp("wait 3\ntap Page_AppStart/btn_touchToStart\nwait 5\ntap btn_making\nwait 3\nscreens\n"
                         "tap btn_more\nwait 3\nscreens\nquit\n",
                         args);
  EXPECT_EQ(again.status, 0) << again.out;
  EXPECT_EQ(again.out.find("POPUP_ADDITIONAL_RESOURECS_DOWNLOAD"), std::string::npos) << again.out;
  EXPECT_NE(again.out.find("current: PAGE_EXPLORING_MAIN\n"), std::string::npos) << again.out;
  std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace kivo_test
