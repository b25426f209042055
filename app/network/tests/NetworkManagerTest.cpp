/*
 * Checks how the network manager loads its URL list, passes the web app bases to the web view
 * manager and warns about a lost connection. The list's build type switch is tested alone with
 * made-up values; the other tests use a fixture that obtains the manager and steps the loop until
 * the expected state appears. The configuration, server base and reachability are set through
 * static calls, so a test puts its override in place before the step that reads it.
 */
#include "app/network/NetworkManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/common/Constants.h"
#include "app/framework/tests/ScreenTestSupport.h"
#include "app/network/AppConfig.h"
#include "app/network/UrlList.h"
#include "app/resources/ResourceManager.h"
#include "app/util/UtilMethod.h"
#include "app/webview/WebViewManager.h"
#include "platform/core/device/Application.h"

namespace KIVO {
namespace {

using engine::Application;
using engine::NetworkReachability;

// Each pair of URLs differs in its "p-" or "d-" prefix, so a getter's result shows which of the
// two fields it read. The build type comes in as an int so that a test can loop over plain
// numbers.
UrlList DistinctSets(int buildType) {
  UrlList list;
  list.buildType = static_cast<BUILD_TYPE>(buildType);
  list.productKivoApiUrl = "p-api", list.devKivoApiUrl = "d-api";
  list.productCompileUrl = "p-compile", list.devCompileUrl = "d-compile";
  list.productBlockEditorUrl = "p-block", list.devBlockEditorUrl = "d-block";
  list.productCeditorUrl = "p-c", list.devCeditorUrl = "d-c";
  list.productProjectUrl = "p-project", list.devProjectUrl = "d-project";
  return list;
}

TEST(UrlList, TheBuildTypeSelectsProductOnlyForZero) {
  struct Case {
    int buildType;
    const char* prefix;
  };
  for (Case c : {Case{0, "p-"}, Case{1, "d-"}, Case{2, "d-"}}) {
    SCOPED_TRACE(c.buildType);
    UrlList list = DistinctSets(c.buildType);
    // Searching backwards from position 0 can match at the very start or not at all, so a result
    // of 0 means that the URL begins with the prefix.
    for (const std::string& url :
         {list.kivoApiUrl(), list.compileUrl(), list.blockEditorUrl(), list.ceditorUrl(), list.projectUrl()})
      EXPECT_EQ(url.rfind(c.prefix, 0), 0u) << url;
  }
}

class NetworkManagerTest : public testing::ScreenTest {
 protected:
  void SetUp() override {
    testing::ScreenTest::SetUp();
    // The offline warning appears as a toast, which needs a registered template to open.
    templates->Add(FRAME_KEY::POPUP_TOAST, {.name = "Toast"});
  }
  NetworkManager* Network() { return NetworkManager::Instance(); }
  // Gives up quietly after 30 steps, so a test that needs the list asserts Urls itself before
  // dereferencing it.
  static void Loaded(NetworkManager* network) {
    for (int i = 0; i < 30 && !network->Urls; ++i) Settle(1);
  }
};

TEST_F(NetworkManagerTest, LoadsTheShippedListWithoutWaitingAndTrustsItsWebApps) {
  NetworkManager* network = Network();
  network->Initialize();
  EXPECT_EQ(network->Urls, nullptr);  // started, not awaited
  Loaded(network);
  ASSERT_NE(network->Urls, nullptr);
  EXPECT_EQ(network->Urls->buildType, BUILD_TYPE::DEV);
  EXPECT_EQ(network->Urls->kivoApiUrl().rfind("http://127.0.0.1:", 0), 0u);
  const std::vector<std::string>& bases = WebViewManager::Instance()->webAppBases;
  for (const std::string& base : {network->Urls->blockEditorUrl(), network->Urls->ceditorUrl(), network->Urls->projectUrl()})
    EXPECT_NE(std::find(bases.begin(), bases.end(), base), bases.end()) << base;
  // Trust is checked with a page below the base, not with the registered base string itself.
  EXPECT_TRUE(WebViewManager::Instance()->IsTrustedPage(network->Urls->ceditorUrl() + "editor/index.html"));
  EXPECT_FALSE(AppConfig::Current()->botControl.empty());  // the configuration came with it
}

TEST_F(NetworkManagerTest, InitializeTwiceStartsOneLoad) {
  NetworkManager* network = Network();
  network->Initialize();
  Loaded(network);
  ASSERT_NE(network->Urls, nullptr);
  // Clearing the list makes a second load visible: had the second Initialize started one, Urls
  // would be filled again while the loop settles.
  network->Urls = nullptr;
  network->Initialize();
  Settle(30);
  EXPECT_EQ(network->Urls, nullptr);
}

TEST_F(NetworkManagerTest, TheConfigurationGivesTheLiveEditorAndFileBases) {
  auto config = std::make_shared<AppConfig>();
  config->blockEditorUrl = "https://blocks.example/";
  config->compiledFileDownloadUrl = "https://files.example/";
  AppConfig::SetCurrent(config);
  // Both getters are read before Initialize, so the values come from the configuration set above
  // and not from a loaded list.
  EXPECT_EQ(Path::BlockEditorUrl(), "https://blocks.example/");
  EXPECT_EQ(Path::CompiledFileDownloadUrl(), "https://files.example/");
  Network()->Initialize();
  Settle(5);
  EXPECT_TRUE(WebViewManager::Instance()->IsTrustedPage("https://blocks.example/index.html"));
}

TEST_F(NetworkManagerTest, AServerGivenByTheShellIsEveryBase) {
  Path::SetServerBaseUrl("http://127.0.0.1:9999");
  NetworkManager* network = Network();
  network->Initialize();
  Loaded(network);
  // Cleared before the assertion, because a failed ASSERT leaves the test at once and the override
  // would stay in place for later tests.
  Path::SetServerBaseUrl("");
  ASSERT_NE(network->Urls, nullptr);
  UrlList& urls = *network->Urls;
  // The API bases keep the server address as given, while the other bases end in a slash.
  EXPECT_EQ(urls.productKivoApiUrl, "http://127.0.0.1:9999");
  EXPECT_EQ(urls.devKivoApiUrl, "http://127.0.0.1:9999");
  for (const std::string& url : {urls.productCompileUrl, urls.devCompileUrl, urls.productBlockEditorUrl,
                                 urls.devBlockEditorUrl, urls.productCeditorUrl, urls.devCeditorUrl,
                                 urls.productProjectUrl, urls.devProjectUrl})
    EXPECT_EQ(url, "http://127.0.0.1:9999/");
}

TEST_F(NetworkManagerTest, WarnsOnceAboutTheFirstOfflineFrame) {
  Application::SetInternetReachability(NetworkReachability::LOCAL_AREA);
  // Initialize is not called here, so the warning is shown to work without the URL list.
  NetworkManager* network = Network();
  EXPECT_TRUE(NetworkManager::IsNetworkOn());
  Settle(5);
  EXPECT_TRUE(Manager().ToastStack().empty());
  EXPECT_FALSE(network->IsNetworkWarningOpened);

  Application::SetInternetReachability(NetworkReachability::NOT_REACHABLE);
  EXPECT_FALSE(NetworkManager::IsNetworkOn());
  Settle(5);
  ASSERT_EQ(Manager().ToastStack().size(), 1u);
  EXPECT_EQ(ControllerOf(Manager().ToastStack()[0])->lastArgs.GetEnum<TOAST_CODE>(1), TOAST_CODE::NETWORK_ERROR);
  EXPECT_TRUE(network->IsNetworkWarningOpened);

  Application::SetInternetReachability(NetworkReachability::CARRIER);
  Settle(5);
  // The second loss of connection adds no toast, although the network was back in between.
  Application::SetInternetReachability(NetworkReachability::NOT_REACHABLE);
  Settle(5);
  EXPECT_EQ(Manager().ToastStack().size(), 1u);
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u);
}

}  // namespace
}  // namespace KIVO
