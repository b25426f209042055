/*
 * Drives WebViewManager through the simulated web view behind WebViewDriver and checks what
 * reaches the host, the language setting and the log. The fixture resets the loop around each test
 * and records received messages and language changes. A typical test opens a page, injects a
 * navigation or message through the driver, runs frames so that it is delivered, and then checks
 * the records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/Constants.h"
#include "app/webview/WebViewManager.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/device/i18n/Localization.h"
#include "platform/web/WebViewDriver.h"

namespace KIVO {
namespace {

using engine::web::Message;
using engine::web::WebView;
using engine::web::WebViewDriver;

constexpr const char* kEditor = "https://editor.kivo.example/block?course=3";

// Plays the hosting screen: Open installs a handler that appends to received, so an empty list
// means that the manager let nothing through to it.
class WebViewHost : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleEnabled(false);
    engine::Loop::Reset();
    // Supplies the languages that the tests switch between, so the results do not depend on the
    // app's own text table.
    engine::Localization::ImportCsv("Key,English,Korean,Japanese\ntitle_hello,Hello,안녕,こんにちは\n");
    engine::Localization::onLanguageChanged.AddListener([this] { ++languageChanges; });
    rect = engine::GameObject::Create("Area_WebView")->AddComponent<engine::RectTransform>();
  }
  void TearDown() override { engine::Loop::Reset(); }

  WebViewManager& Manager() { return *WebViewManager::Instance(); }
  void Open(const std::string& url = kEditor) {
    Manager().OpenWebView(url, rect, [this](WebView*, const Message& message) { received.push_back(message); });
  }
  // Call this after sending a message or navigating and before checking the effect, since delivery
  // happens while the loop runs.
  static void Frames(int n = 2) { engine::Loop::RunFrames(n); }
  std::vector<std::string> ReceivedPaths() const {
    std::vector<std::string> paths;
    for (const Message& m : received) paths.push_back(m.Path);
    return paths;
  }

  engine::RectTransform* rect = nullptr;
  std::vector<Message> received;
  int languageChanges = 0;
  engine::LogCapture log;
};

TEST_F(WebViewHost, OpenWebViewSetsTheViewUpAndLoadsTheUrl) {
  Open();
  WebView* view = Manager().webView();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(Manager().IsWebViewNull());
  EXPECT_TRUE(Manager().IsSameUrl(kEditor));
  EXPECT_EQ(view->url(), kEditor);
  EXPECT_TRUE(view->contentInsetNever);
  EXPECT_EQ(view->referenceRect(), rect);
  EXPECT_FALSE(view->calloutEnabled);
  EXPECT_FALSE(view->backButtonEnabled);
  EXPECT_EQ(view->GetUserAgent(), std::string(WebView::DEFAULT_USER_AGENT) + " KivoApp");
  // Opening only loads the page; the view stays hidden until ShowWebView.
  EXPECT_FALSE(view->visible());
  Manager().ShowWebView();
  EXPECT_TRUE(WebViewDriver::visible());
  Manager().HideWebView();
  EXPECT_FALSE(WebViewDriver::visible());
  EXPECT_EQ(view->url(), kEditor);  // hiding keeps the page
}

TEST_F(WebViewHost, TheMarkerIsASetting) {
  // Must precede Open: OpenWebView reads the marker once, when it builds the new view's user
  // agent.
  Manager().userAgentMarker = "KivoHost/2";
  Open();
  EXPECT_TRUE(Manager().webView()->GetUserAgent().ends_with(" KivoHost/2"));
}

TEST_F(WebViewHost, ASecondOpenLeavesOneView) {
  Open();
  WebView* first = Manager().webView();
  Open("https://editor.kivo.example/code");
  // The frames run before the count below, so that it is taken after the first view's destruction
  // has been processed.
  Frames();
  EXPECT_NE(Manager().webView(), first);
  EXPECT_EQ(engine::GameObject::FindObjectsOfType<WebView>().size(), 1u);
  EXPECT_EQ(WebViewDriver::current(), Manager().webView());
  EXPECT_TRUE(Manager().IsSameUrl("https://editor.kivo.example/code"));
  EXPECT_FALSE(Manager().IsSameUrl(kEditor));
}

TEST_F(WebViewHost, MessagesReachTheHostAndSetOnMessageReceivedReplacesIt) {
  Open();
  WebViewDriver::SendMessageUrl("kivo://simulate?code=void%20setup()%7B%7D");
  Frames();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].Path, "simulate");
  EXPECT_EQ(received[0].Args.at("code"), "void setup(){}");
  std::vector<std::string> other;
  Manager().SetOnMessageReceived([&other](WebView*, const Message& m) { other.push_back(m.Path); });
  WebViewDriver::SendMessage("close", {});
  Frames();
  // Still one message: the new handler replaces the first instead of being added to it.
  EXPECT_EQ(received.size(), 1u);
  EXPECT_EQ(other, (std::vector<std::string>{"close"}));
}

TEST_F(WebViewHost, LanguageSwitchesToTheFirstEnabledCodeOfTheKey) {
  engine::Localization::SetCurrentLanguageCode("ko");
  Open();
  // Clears whatever the setup above counted, so that only switches caused by messages are
  // measured.
  languageChanges = 0;
  // "ko" is contained in the current code "ko", so SwitchLanguage returns before it sets anything.
  WebViewDriver::SendMessage("language", {{"key", "ko"}});
  Frames();
  EXPECT_EQ(engine::Localization::currentLanguageCode(), "ko");
  EXPECT_EQ(languageChanges, 0);  // already shown: nothing changes
  // "en" is not in "ko", so the list of codes is searched and "en-US" is the first to begin with
  // it.
  WebViewDriver::SendMessage("language", {{"key", "en"}});
  Frames();
  EXPECT_EQ(engine::Localization::currentLanguageCode(), "en-US");
  EXPECT_EQ(languageChanges, 1);
  WebViewDriver::SendMessage("language", {{"key", "fr"}});  // no such language: ignored
  WebViewDriver::SendMessage("language", {});                // no key: nothing to switch to
  Frames();
  EXPECT_EQ(engine::Localization::currentLanguageCode(), "en-US");
  EXPECT_EQ(languageChanges, 1);
  // Every "language" message is still the host's too.
  EXPECT_EQ(ReceivedPaths(), (std::vector<std::string>{"language", "language", "language", "language"}));
  EXPECT_FALSE(received[3].Args.contains("key"));
}

TEST_F(WebViewHost, MessagesFromAForeignPageAreDroppedAndLogged) {
  engine::Localization::SetCurrentLanguageCode("ko");
  Open();
  // Moves the view's own url() to the other site while the manager's currentUrl_ stays at kEditor;
  // the check has to follow the former.
  WebViewDriver::SendMessageUrl("https://elsewhere.example/trap?token=secret-value");  // the page follows a link
  Frames();
  WebViewDriver::SendMessage("arduino", {{"mainFile", "x.hex"}, {"arduinoBoardType", "uno"}});
  WebViewDriver::SendMessage("language", {{"key", "ja"}});
  Frames();
  EXPECT_TRUE(received.empty());
  // "ja" is a language of the imported table, so it is the origin check that keeps "ko" here, not
  // an unknown key.
  EXPECT_EQ(engine::Localization::currentLanguageCode(), "ko");
  // The log shows the origin with the default https port filled in, and neither the path nor the
  // query.
  EXPECT_TRUE(log.Contains("Web view message \"arduino\" from https://elsewhere.example:443 dropped"));
  EXPECT_FALSE(log.Contains("secret-value"));
}

TEST_F(WebViewHost, PagesOfTheOpenedOriginAndOfTheAppsWebAppsMaySend) {
  Open();
  struct Case {
    std::string page;
    bool trusted;
  };
  const Case cases[] = {
      {"https://editor.kivo.example/other/page", true},
      {"HTTPS://Editor.Kivo.Example:443/x", true},
      {std::string(Path::BLOCK_EDITOR_URL) + "index.html?lang=ko", true},
      {"http://editor.kivo.example/block", false},        // another scheme
      {"https://editor.kivo.example:8443/block", false},  // another port
      {"https://editor.kivo.example.evil.example/", false},
      {"https://user@evil.example/editor.kivo.example", false},
      {"about:blank", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    EXPECT_EQ(Manager().IsTrustedPage(c.page), c.trusted);
  }
  WebViewDriver::SendMessageUrl(std::string(Path::BLOCK_EDITOR_URL) + "index.html");
  // Lets the navigation finish first, because a message is judged by the page the view is on when
  // it is handled.
  Frames();
  WebViewDriver::SendMessage("onload", {});
  Frames();
  EXPECT_EQ(ReceivedPaths(), (std::vector<std::string>{"onload"}));
}

TEST_F(WebViewHost, ScriptsAndShouldCloseHandlersGoToTheView) {
  Open();
  // The result is registered under "save()", which is only a part of the script sent below.
  WebViewDriver::SetScriptResult("save()", "{\"saved\": true}");
  std::string payload;
  Manager().SendRequest("document.querySelector('#btn').save()", [&payload](const std::string& p) { payload = p; });
  Frames();
  EXPECT_EQ(payload, "{\"saved\": true}");
  // A host may destroy the view from inside its own should-close handler and answer false, so
  // DestroyWebView has to work during that callback.
  Manager().AddOnShouldClose([this](WebView*) {
    Manager().DestroyWebView();
    return false;
  });
  EXPECT_FALSE(WebViewDriver::RequestClose());
  EXPECT_TRUE(Manager().IsWebViewNull());
}

TEST_F(WebViewHost, WithoutAViewEveryOperationDoesNothing) {
  bool called = false;
  Manager().ShowWebView();
  Manager().HideWebView();
  Manager().SendRequest("x()", [&called](const std::string&) { called = true; });
  // The assignment both records the call and supplies the handler's answer.
  Manager().AddOnShouldClose([&called](WebView*) { return called = true; });
  Manager().DestroyWebView();
  Frames();
  EXPECT_FALSE(called);
  EXPECT_TRUE(Manager().IsWebViewNull());
  EXPECT_EQ(WebViewDriver::current(), nullptr);
  EXPECT_TRUE(WebViewDriver::scripts().empty());
}

TEST_F(WebViewHost, AfterDestroyWebViewNoUrlIsTheSame) {
  Open();
  Manager().DestroyWebView();
  EXPECT_TRUE(Manager().IsWebViewNull());
  EXPECT_FALSE(Manager().IsSameUrl(kEditor));
  // currentUrl_ is empty by now and would equal "", so it is the check for a missing view in
  // IsSameUrl that makes this false.
  EXPECT_FALSE(Manager().IsSameUrl(""));
  Frames();
  EXPECT_EQ(engine::GameObject::FindObjectsOfType<WebView>().size(), 0u);
  // DestroyWebView leaves the host's handler in place, yet a message sent afterwards must not
  // reach it.
  WebViewDriver::SendMessage("close", {});
  Frames();
  EXPECT_TRUE(received.empty());
}

}  // namespace
}  // namespace KIVO
