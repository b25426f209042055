// The smart farm's play page through the shell: the PLAY card, the humidity slider dragged to its end
// and the brightness slider to the hint's target with the README's finger scripts. The labels read
// "0" and "0" under the hint, then 1023 for the humidity, then the hint is gone with the new light
// reading; a second run on the same data folder shows no hint.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace kivo_test {
namespace {

const std::string LEARNER = std::string(KIVO_SOURCE_DIR) + "/tools/kivo/fixtures/learner";

// makerspace/README.md, "Playing the smart farm".
constexpr const char* HUMIDITY_TO_END =
    "down 0 180 160; frame 2; move 0 400 160; frame 2; move 0 600 160; frame 2; move 0 800 160; frame 2; up 0";
constexpr const char* BRIGHTNESS_TO_TARGET =
    "down 0 1740 160; frame 2; move 0 1600 160; frame 2; move 0 1450 160; frame 2; move 0 1320 160; frame 2; up 0";

std::string Road() {
  return std::string("wait 3\ntap Page_AppStart/btn_touchToStart\nwait 5\ntap btn_making\nwait 2\ntap btn_more\nwait 2\n"
                     "tap button_download\nwait 5\ntap ExploringContentCard(Clone)[3]\nwait 3\n"
                     "tap ExploringSubContentCard(Clone)[3]\nwait 5\nscreens\ndump\nfingers ") +
         HUMIDITY_TO_END + "\nframes 10\ndump\nfingers " + BRIGHTNESS_TO_TARGET + "\nframes 10\ndump\nquit\n";
}

// The part of out between the n-th "dump" block start (MainCanvas) and the next one.
std::string Dump(const std::string& out, int n) {
  size_t at = 0;
  for (int i = 0; i <= n; ++i) {
    at = out.find("MainCanvas\n", i == 0 ? 0 : at + 1);
    if (at == std::string::npos) return "";
  }
  const size_t end = out.find("MainCanvas\n", at + 1);
  return out.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

bool Has(const std::string& dump, const std::string& line) { return dump.find(line) != std::string::npos; }

TEST(MakerSpaceShell, TheSmartFarmsSlidersDriveItsReadingsAndTheHintEndsAtItsTarget) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / ("kivo_smartfarm_" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  const std::string args = "--data-dir '" + data.string() + "' --server '" + LEARNER +
                           "' --pref UserToken=learner-token --pref notShowDate=" + Today();
  Outcome r = RunApp(Road(), args);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("current: PAGE_MAKING_CONTENT_RESULT\n"), std::string::npos) << r.out;
  const std::string first = Dump(r.out, 0), humid = Dump(r.out, 1), dimmed = Dump(r.out, 2);
  EXPECT_TRUE(Has(first, "text_humidity \"0\"\n")) << r.out;
  EXPECT_TRUE(Has(first, "text_brightness \"0\"\n")) << r.out;
  EXPECT_TRUE(Has(first, "Tutorial_Slide\n")) << r.out;
  EXPECT_TRUE(Has(humid, "text_humidity \"1023\"\n")) << r.out;
  EXPECT_TRUE(Has(humid, "Tutorial_Slide\n")) << "the humidity slider is not the hint's\n" << r.out;
  EXPECT_FALSE(Has(dimmed, "Tutorial_Slide")) << "the brightness reached the hint's target\n" << r.out;
  EXPECT_TRUE(Has(dimmed, "slider_brightness [Slider 0.3]\n")) << r.out;
  EXPECT_TRUE(Has(dimmed, "text_brightness \"127\"\n")) << r.out;

  Outcome again = RunApp(Road(), args);
  EXPECT_EQ(again.status, 0) << again.out;
  EXPECT_TRUE(Has(Dump(again.out, 0), "text_humidity \"0\"\n")) << again.out;
  EXPECT_EQ(again.out.find("Tutorial_Slide"), std::string::npos) << "the hint is done on this device\n" << again.out;
  std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace kivo_test
