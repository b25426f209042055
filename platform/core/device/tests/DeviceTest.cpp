#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/device/Application.h"
#include "platform/core/device/Clipboard.h"
#include "platform/core/device/Permission.h"
#include "platform/core/device/Screen.h"
#include "platform/core/device/Vibration.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/GameObject.h"

namespace engine {
namespace {

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { Loop::Reset(); }
  // Handlers set in a test capture its local variables by reference, so they have to be dropped
  // before a later test could trigger them.
  void TearDown() override { Loop::Reset(); }
};

TEST_F(DeviceTest, TurningToPortraitSwapsSizeAtOnce) {
  Screen::SetResolution(1920, 1080);
  // Leaves 40 pixels outside the area along both long edges (40 + 1000 + 40 = 1080), so a turn
  // that forgot to exchange the axes would show in the check below.
  Screen::SetSafeArea({0, 40, 1920, 1000});
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::LANDSCAPE_LEFT);
  Screen::SetOrientation(ScreenOrientation::LANDSCAPE_RIGHT);  // still landscape: no swap
  EXPECT_EQ(Screen::width(), 1920);
  Screen::SetOrientation(ScreenOrientation::PORTRAIT);
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::height(), 1920);
  EXPECT_EQ(Screen::safeArea(), Rect(40, 0, 1000, 1920));
  // The same orientation again must not swap the size back, yet it must still add an entry to the
  // history.
  Screen::SetOrientation(ScreenOrientation::PORTRAIT);
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::orientationHistory(), (std::vector<ScreenOrientation>{ScreenOrientation::LANDSCAPE_RIGHT, ScreenOrientation::PORTRAIT,
                                                                          ScreenOrientation::PORTRAIT}))
      << "every call, a repeated one too";
  Screen::ClearOrientationHistory();
  EXPECT_TRUE(Screen::orientationHistory().empty());
  // Gives the reset something to undo: a portrait orientation and one entry in the history that
  // was just cleared.
  Screen::SetOrientation(ScreenOrientation::PORTRAIT);
  Loop::Reset();
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::LANDSCAPE_LEFT);
  EXPECT_TRUE(Screen::orientationHistory().empty()) << "a reset forgets the history";
  // The safe area set at the start is forgotten too, so the whole screen is reported again.
  EXPECT_EQ(Screen::safeArea(), Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())));
}

TEST_F(DeviceTest, ApplicationRecordsRequestsAndHandsThemToTheShell) {
  std::vector<std::string> performed;
  // Sent before a handler exists, so it appears in openedUrls() but not in performed; setting a
  // handler later does not replay it.
  Application::OpenURL("mailto:help@example.com");
  Application::SetUrlHandler([&](const std::string& url) { performed.push_back(url); });
  Application::SetQuitHandler([&] { performed.push_back("quit"); });
  Application::OpenURL("https://example.com/store");
  Application::OpenAppSettings();
  Application::Quit();
  EXPECT_EQ(Application::openedUrls(), (std::vector<std::string>{"mailto:help@example.com", "https://example.com/store"}));
  // Opening the app settings has no handler, so it shows only in its count and adds nothing here.
  EXPECT_EQ(performed, (std::vector<std::string>{"https://example.com/store", "quit"}));
  EXPECT_EQ(Application::appSettingsOpenCount(), 1);
  EXPECT_EQ(Application::quitCount(), 1);
  Loop::Reset();
  EXPECT_TRUE(Application::openedUrls().empty());
  Application::Quit();
  EXPECT_EQ(performed.size(), 2u);  // the handler went with the reset
}

TEST_F(DeviceTest, PauseReachesComponentsAndIsRemembered) {
  struct Pausable : Behaviour {
    std::vector<bool> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused); }
  };
  // SimulatePause is given no component, so the listener can only hear of the pause by being found
  // through the scene.
  Pausable* listener = GameObject::Create("Listener")->AddComponent<Pausable>();
  Application::SimulatePause(true);
  EXPECT_TRUE(Application::isPaused());
  Application::SimulatePause(false);
  EXPECT_FALSE(Application::isPaused());
  // The exact list shows that each call arrived once, in order, with its own value.
  EXPECT_EQ(listener->seen, (std::vector<bool>{true, false}));
}

// What one test sets on the device stand-ins never leaks into the next: a reset starts them again.
TEST_F(DeviceTest, EveryStandInStartsAgainAtReset) {
  const std::string mic = "android.permission.RECORD_AUDIO";
  Application::SetInternetReachability(NetworkReachability::NOT_REACHABLE);
  SystemInfo::SetDeviceModel("Tablet X");
  Clipboard::SetText("error: line 3");
  Vibration::Vibrate(50);
  Permission::SetAuthorized(mic, false);
  Loop::Reset();
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::LOCAL_AREA);
  EXPECT_NE(SystemInfo::deviceModel(), "Tablet X");
  EXPECT_EQ(Clipboard::text(), "");
  EXPECT_TRUE(Vibration::requests().empty());
  // The denial was an entry in the permission map; with the entry gone, the name counts as granted
  // again.
  EXPECT_TRUE(Permission::HasUserAuthorizedPermission(mic));
  // These two defaults come from the environment and the host system, so only their being
  // non-empty can be expected on every machine.
  EXPECT_FALSE(Application::persistentDataPath().empty());
  EXPECT_FALSE(SystemInfo::operatingSystem().empty());
}

TEST_F(DeviceTest, VibrationAndPermissionRequestsAreRecordedAndPerformed) {
  std::vector<long> performed;
  Vibration::SetHandler([&](long ms) { performed.push_back(ms); });
  Vibration::Vibrate(50);
  Vibration::Vibrate(200);
  EXPECT_EQ(Vibration::requests(), (std::vector<long>{50, 200}));
  // The handler got the same values in the same order as the record, once for each call.
  EXPECT_EQ(performed, Vibration::requests());

  const std::string mic = "android.permission.RECORD_AUDIO";
  EXPECT_TRUE(Permission::HasUserAuthorizedPermission(mic));
  // The denial has to come first: a name without an entry counts as granted, so a refused request
  // alone would change nothing that could be seen.
  Permission::SetAuthorized(mic, false);
  Permission::SetGrantOnRequest(false);
  Permission::RequestUserPermission(mic);
  EXPECT_FALSE(Permission::HasUserAuthorizedPermission(mic));
  Permission::SetGrantOnRequest(true);
  Permission::RequestUserPermission(mic);
  EXPECT_TRUE(Permission::HasUserAuthorizedPermission(mic));
  // The refused request is counted as well as the granted one.
  EXPECT_EQ(Permission::requests().size(), 2u);
}

}  // namespace
}  // namespace engine
