/*
 * Runs the real start-up until a page is current, then checks what that page shows and how it
 * reacts. The loop is reset around each test, so work left by one start-up does not run on in the
 * next. Waiting for the page comes first in both tests, since it opens asynchronously.
 */
#include <gtest/gtest.h>

#include "app/framework/UIManager.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/startup/TitleScene.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/ui/driver/UiDriver.h"

namespace KIVO {
namespace {

// The real start-up on the shipped assets: frame list and template from the asset store.
class AppStartPage : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Loop::Reset();
    engine::Log::SetConsoleEnabled(false);
  }
  void TearDown() override { engine::Loop::Reset(); }
  engine::LogCapture log;
};

TEST_F(AppStartPage, OpensFromItsTemplateWithTheVersionAndHidesTheTitleWhenCovered) {
  Core::StartApp();
  ASSERT_TRUE(engine::Loop::RunUntil([] { return UIManager::Instance()->CurrentPage() != nullptr; }, 30))
      << ::testing::PrintToString(log.Texts());
  auto* page = dynamic_cast<Page_AppStart*>(UIManager::Instance()->CurrentPage());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->gameObject()->name, "Page_AppStart");
  EXPECT_NE(engine::ui::Dump().find("txt_version \"v"), std::string::npos) << engine::ui::Dump();
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u) << ::testing::PrintToString(log.Texts());

  auto* controller = page->GetComponent<Controller_AppStart>();
  ASSERT_TRUE(controller->titleSceneConfig);
  engine::GameObject* title = controller->titleSceneConfig->titleObject.Get();
  // The controller's hooks are called directly, so the title object's switching is tested without
  // opening another page on top.
  controller->OnClose();
  EXPECT_FALSE(title->activeSelf());
  controller->OnRefresh();
  EXPECT_TRUE(title->activeSelf());
}

TEST_F(AppStartPage, TheBackKeyDoesNothingOnIt) {
  Core::StartApp();
  ASSERT_TRUE(engine::Loop::RunUntil([] { return UIManager::Instance()->CurrentPage() != nullptr; }, 30));
  Frame* page = UIManager::Instance()->CurrentPage();
  engine::ui::Back();
  // Two frames give a reaction to the key time to take effect before the page is compared.
  engine::Loop::RunFrames(2);
  EXPECT_EQ(UIManager::Instance()->CurrentPage(), page);
  EXPECT_FALSE(page->OnClickAndroidBackButton);
}

}  // namespace
}  // namespace KIVO
