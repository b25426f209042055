/*
 * These tests run the real start-up path and check what it leaves behind. Most call StartApp,
 * which builds the title scene and runs the managers' initialisation before it returns. The
 * app-start page opens asynchronously, so a test that looks at it calls Settle first. Results are
 * read from the log, the scene's objects, the current page and the arguments its probe controller
 * received.
 */
#include <gtest/gtest.h>

#include "app/audio/AudioManager.h"
#include "app/cloud/FirebaseManager.h"
#include "app/framework/UIManager.h"
#include "app/framework/tests/ScreenTestSupport.h"
#include "app/network/NetworkManager.h"
#include "app/resources/ResourceManager.h"
#include "app/startup/AppInitializer.h"
#include "app/startup/TitleScene.h"
#include "app/startup/TitleSceneConfig.h"
#include "app/user/UserManager.h"
#include "platform/core/device/Screen.h"
#include "platform/core/objects/Scene.h"

namespace KIVO::testing {
namespace {

using Core::Title::TitleSceneConfig;

class Startup : public ScreenTest {
 protected:
  // Registers a template under the key that AppInitializer::Start opens, in addition to the base
  // fixture's set-up.
  void SetUp() override {
    ScreenTest::SetUp();
    templates->Add(FRAME_KEY::PAGE_APP_START, {.name = "AppStart"});
  }
  // Searches the scene on each call, so it gives null once the title scene has been replaced.
  static TitleSceneConfig* Config() { return engine::GameObject::FindObjectOfType<TitleSceneConfig>(); }
};

// No frame runs before the first checks, so the four managers checked at once must be ready when
// StartApp returns.
TEST_F(Startup, ManagersInitialiseInTheFixedOrderUnderManagers) {
  Core::StartApp();
  std::vector<std::string> order;
  for (const std::string& text : log.Texts())
    if (text.rfind("Initialized ", 0) == 0) order.push_back(text.substr(12));
  EXPECT_EQ(order, (std::vector<std::string>{"ResourceManager", "FirebaseManager", "AudioManager", "UserManager",
                                             "NetworkManager"}));
  EXPECT_TRUE(ResourceManager::Instance()->IsAlreadyInitialized());
  EXPECT_TRUE(AudioManager::Instance()->IsAlreadyInitialized());
  EXPECT_TRUE(UserManager::Instance()->IsAlreadyInitialized());
  EXPECT_TRUE(NetworkManager::Instance()->IsAlreadyInitialized());
  engine::GameObject* managers = engine::GameObject::Find("Managers");
  ASSERT_NE(managers, nullptr);
  std::vector<std::string> children;
  for (int i = 0; i < managers->transform()->childCount(); ++i)
    children.push_back(managers->transform()->GetChild(i)->gameObject()->name);
  // FirebaseManager has no object here; the other four appear in initialisation order.
  EXPECT_EQ(children, (std::vector<std::string>{"KIVO.ResourceManager", "KIVO.AudioManager", "KIVO.UserManager",
                                                "KIVO.NetworkManager"}));
  // The cloud set-up is started, not awaited: it ends once the dependency check has answered.
  engine::Loop::RunFrames(5);
  EXPECT_TRUE(FirebaseManager::Instance().IsAlreadyInitialized());
}

TEST_F(Startup, OpensTheAppStartPageWithTheSceneSettings) {
  Core::StartApp();
  Settle();
  Frame* page = UIManager::Instance()->CurrentPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(UIManager::Instance()->KeyOf(page), FRAME_KEY::PAGE_APP_START);
  EXPECT_EQ(ControllerCalls(), (std::vector<std::string>{"AppStart.Initialize", "AppStart.OnOpen"}));
  ProbeController* controller = ControllerOf(page);
  // Compares pointers: the page must receive the scene's own settings object as argument 0.
  EXPECT_EQ(controller->ObjectArgOf<TitleSceneConfig>(controller->lastArgs, 0), Config());
}

TEST_F(Startup, ManagersAndScreensSurviveASceneLoad) {
  Core::StartApp();
  Settle();
  // Both pointers are taken before the load, so the later checks prove that the same objects
  // survived and were not rebuilt.
  ResourceManager* resources = ResourceManager::Instance();
  Frame* page = UIManager::Instance()->CurrentPage();
  // The new scene's builder is empty, so whatever is found afterwards was carried over.
  engine::SceneManager::ReplaceScenes("Lobby", [](engine::Scene&) {});
  Settle(2);
  EXPECT_EQ(ResourceManager::Instance(), resources);
  EXPECT_NE(engine::GameObject::Find("Managers"), nullptr);
  EXPECT_EQ(UIManager::Instance()->CurrentPage(), page) << "the main canvas survives with its screens";
  EXPECT_EQ(Config(), nullptr) << "the title scene itself is gone";
}

TEST_F(Startup, TheAppStartPageOpensOnceALateFrameListArrives) {
  // Must be set before StartApp, which already sends the request to open the page.
  templates->frameList = ScriptedTemplates::FrameList::LATE;
  Core::StartApp();
  // A long settle shows that the request stays pending without a page while the list is
  // outstanding.
  Settle(60);
  EXPECT_EQ(UIManager::Instance()->CurrentPage(), nullptr);
  templates->lateFrameList.TrySetResult(templates->frameData);
  Settle(2);
  Frame* page = UIManager::Instance()->CurrentPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(UIManager::Instance()->KeyOf(page), FRAME_KEY::PAGE_APP_START);
}

TEST_F(Startup, WithoutTheSettingsObjectThePageGetsNone) {
  // Builds a smaller title scene by hand: a canvas for the page and an AppInitializer whose
  // titleSceneConfig is left unset.
  engine::SceneManager::ReplaceScenes("Title", [](engine::Scene&) {
    engine::GameObject::Create("MainCanvas")->AddComponent<engine::Canvas>();
    engine::GameObject::Create("AppInitializer")->AddComponent<Core::AppInitializer>();
  });
  Settle();
  Frame* page = UIManager::Instance()->CurrentPage();
  ASSERT_NE(page, nullptr);
  const engine::Args& args = ControllerOf(page)->lastArgs;
  // The page still gets one argument, which is null, rather than an empty list; controllers can
  // count on index 0 being present.
  ASSERT_EQ(args.Size(), 1);
  EXPECT_TRUE(args.IsNull(0));
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u) << ::testing::PrintToString(log.Texts());
}

TEST_F(Startup, TheTitleCameraFitsTheScreenRatio) {
  struct Case {
    int width, height;
    float size;
  };
  // For 1024x768, 768 / 1024 = 0.75, times 4.4 is 3.3, times 1.7778 is 5.8667.
  for (Case c : {Case{1920, 1080, 4.4f}, Case{1024, 768, 5.8667f}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // The resolution has to change before StartApp, because the settings object reads it only in
    // Awake.
    engine::Screen::SetResolution(c.width, c.height);
    Core::StartApp();
    EXPECT_NEAR(Config()->sceneCamera->orthographicSize, c.size, 1e-3);
  }
}

TEST_F(Startup, TheTitleArtworkIsHiddenAndShownThroughTheSettings) {
  Core::StartApp();
  TitleSceneConfig* config = Config();
  // The argument goes straight to SetActive, so false hides the artwork and true shows it.
  config->SetTitleObjectInactive(false);
  EXPECT_FALSE(config->titleObject->activeSelf());
  config->SetTitleObjectInactive(true);
  EXPECT_TRUE(config->titleObject->activeSelf());
}

}  // namespace
}  // namespace KIVO::testing
