#include <gtest/gtest.h>

#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace {

using kivo_test::RunApp;

// The 2D simulator as a pupil reaches it once its scene is loaded: the scene's initializer opens the
// page, the tutorial cover goes at a tap, the part list slides in and out, the feedback mail opens
// with every blank as "%20", and Exit goes back to the lobby's scene.
TEST(KivoAppSimulator, ItsSceneOpensThePageWhoseButtonsWorkAndExitLeaves) {
  auto r = RunApp(
      "wait 3\\nscene Scenes/Simulator\\nframes 5\\nscreens\\n"
      "tap Page_Simulator/Button_HideTutorial\\n"
      "tap Page_Simulator/CircuitComponentList/Button_ShowList\\nwait 1\\ndump Page_Simulator/CircuitComponentList\\n"
      "tap Page_Simulator/CircuitGround\\nwait 1\\n"
      "fingers down 0 163.5 648; frame 40; move 0 300 648; frame; move 0 460.5 648; frame 4; up 0; frame 2\\n"
      "tap Page_Simulator/Btn_ic_circle_Undo\\ntap Page_Simulator/Btn_ic_circle_Redo\\n"
      "tap Page_Simulator/TopBar/Btn_text_none_hypertext_FeedBack\\n"
      "tap Page_Simulator/TopBar/Btn_ic_circle_Exit\\nframes 10\\nscreens\\nquit\\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
  const size_t opened = r.out.find("current: PAGE_SIMULATOR");
  ASSERT_NE(opened, std::string::npos) << r.out;
  // The list shown: its hide button in place of the show button.
  const size_t list = r.out.find("CircuitComponentList", opened);
  ASSERT_NE(list, std::string::npos) << r.out;
  const std::string shown = r.out.substr(list, r.out.find("pages:", list) - list);
  EXPECT_NE(shown.find("Button_HideList"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Button_ShowList"), std::string::npos) << shown;
  const size_t mail = r.out.find("open url: mailto:support@kivo.invalid?subject=Send%20us%20a%20question&body=");
  ASSERT_NE(mail, std::string::npos) << r.out;
  const std::string url = r.out.substr(mail, r.out.find('\n', mail) - mail);
  EXPECT_EQ(url.find('+'), std::string::npos) << url;
  EXPECT_NE(url.find("Device%20OS%20%3A%20"), std::string::npos) << url;
  const std::string end = "%0A%0D________";
  ASSERT_GT(url.size(), end.size());
  EXPECT_EQ(url.substr(url.size() - end.size()), end) << url;
  // Exit closes the page without leaving it on the stack.
  const size_t after = r.out.find("pages:", mail);
  ASSERT_NE(after, std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("PAGE_SIMULATOR", after), std::string::npos) << r.out;
}

}  // namespace
