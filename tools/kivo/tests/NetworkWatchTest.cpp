// kivo app and the network watch: the first offline frame of a run asks for the one network warning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/kivo/tests/RunKivo.h"

namespace {

std::vector<std::string> ToastLines(const std::string& out) {
  std::vector<std::string> lines;
  for (size_t at = out.find("toasts:"); at != std::string::npos; at = out.find("toasts:", at + 1))
    lines.push_back(out.substr(at, out.find('\n', at) - at));
  return lines;
}

size_t Count(const std::string& text, const std::string& fragment) {
  size_t n = 0;
  for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
  return n;
}

TEST(KivoAppNetwork, GoingOfflineWarnsOnceARun) {
  kivo_test::Outcome r = kivo_test::RunApp(
      "frames 2\nnetwork off\nframes 5\nscreens\nnetwork on\nwait 5\nnetwork off\nframes 5\nscreens\nlog\nquit\n");
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> toasts = ToastLines(r.out);
  ASSERT_EQ(toasts.size(), 2u) << r.out;
  // The warning is asked for once: shown while the toast screen is shipped, else refused by the frame list.
  const size_t shown = toasts[0] == "toasts: POPUP_TOAST" ? 1 : 0;
  if (!shown) EXPECT_EQ(toasts[0], "toasts:") << r.out;
  EXPECT_EQ(shown + Count(r.out, "Cannot open POPUP_TOAST"), 1u) << r.out;
  EXPECT_EQ(toasts[1], "toasts:") << r.out;
}

}  // namespace
