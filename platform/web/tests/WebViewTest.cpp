/*
 * Drives a headless web view through WebViewDriver and checks what its listeners receive and what
 * the driver logged. Each test gets a new view from the fixture. Messages and script results need
 * a Loop::Tick before they can be checked, while loads, cookies and visibility can be read at
 * once. Some cookie tests call WebCookies directly, as its matching needs no view.
 */
#include "platform/web/WebView.h"

#include <gtest/gtest.h>

#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/GameObject.h"
#include "platform/web/WebCookies.h"
#include "platform/web/WebViewDriver.h"

namespace engine::web {
namespace {

class WebViewTest : public ::testing::Test {
 protected:
  // The reset comes before the view is created. The exact size checks on loads and scripts count
  // on a log without entries from an earlier test.
  void SetUp() override {
    Loop::Reset();
    Log::SetConsoleEnabled(false);
    view = GameObject::Create("WebView")->AddComponent<WebView>();
  }
  void TearDown() override { Loop::Reset(); }

  // Borrowed from its GameObject: not to be used once a test has destroyed that object and the
  // frame has ended.
  WebView* view = nullptr;
};

// The single load at the start is the yardstick: the load count must still be 1 after four
// messages.
TEST_F(WebViewTest, MessageSchemeNavigationBecomesAMessageOnALaterFrameAndIsNotLoaded) {
  view->LoadURL("https://editor.example.com/block?lang=ko");
  std::vector<Message> got;
  view->onMessageReceived.AddListener([&](WebView* from, Message m) {
    EXPECT_EQ(from, view);
    got.push_back(std::move(m));
  });
  WebViewDriver::SendMessageUrl("kivo://language?key=en");
  WebViewDriver::SendMessageUrl("kivo://arduino?mainFile=sketch%20one.hex&arduinoBoardType=uno");
  EXPECT_TRUE(got.empty()) << "messages arrive on a later frame";
  Loop::Tick(0.02);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].Path, "language");
  EXPECT_EQ(got[0].Args, (std::map<std::string, std::string>{{"key", "en"}}));
  EXPECT_EQ(got[1].Args.at("mainFile"), "sketch one.hex");
  EXPECT_EQ(view->url(), "https://editor.example.com/block?lang=ko");
  ASSERT_EQ(WebViewDriver::loads().size(), 1u);

  WebViewDriver::SendMessage("close", {});
  // Holds the characters that have a meaning in a query, an empty value, and non-ASCII bytes in
  // both a key and a value. All must survive being escaped into a URL by SendMessage and parsed
  // back by the view.
  std::map<std::string, std::string> args{{"code", "a b&c=d+e/%"}, {"empty", ""}, {"\xED\x95\x9C key", "\xED\x95\x9C"}};
  WebViewDriver::SendMessage("simulate", args);
  Loop::Tick(0.02);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[2].Path, "close");
  EXPECT_TRUE(got[2].Args.empty());
  EXPECT_EQ(got[3].Path, "simulate");
  EXPECT_EQ(got[3].Args, args) << "arguments arrive exactly as sent";
  EXPECT_EQ(WebViewDriver::loads().size(), 1u) << "no message is loaded";
}

TEST_F(WebViewTest, RawModeDeliversTheWholeText) {
  view->rawMessageMode = true;
  std::vector<std::string> raw;
  int parsed = 0;
  view->onRawMessage.AddListener([&](WebView*, std::string text) { raw.push_back(std::move(text)); });
  view->onMessageReceived.AddListener([&](WebView*, Message) { ++parsed; });
  // This one goes in as a navigation and is passed on whole because of its scheme, with %2F still
  // encoded. The next needs no scheme, since SendRawMessage skips the navigation check.
  WebViewDriver::SendMessageUrl("kivo://signin?code=a%2Fb&state=x");
  WebViewDriver::SendRawMessage("{\"token\":1}");
  Loop::Tick(0.02);
  EXPECT_EQ(raw, (std::vector<std::string>{"kivo://signin?code=a%2Fb&state=x", "{\"token\":1}"}));
  EXPECT_EQ(parsed, 0);
}

TEST_F(WebViewTest, ScriptPayloadComesBackOnALaterFrame) {
  // No script is executed: the rule answers because "saveButton" occurs in the script text. The
  // payload is plain text, so its quotes arrive too.
  WebViewDriver::SetScriptResult("saveButton", "\"saved\"");
  std::string payload = "none";
  view->EvaluateJavaScript("document.getElementById('saveButton').click()", [&](const std::string& p) { payload = p; });
  EXPECT_EQ(payload, "none");
  Loop::Tick(0.02);
  EXPECT_EQ(payload, "\"saved\"");
  ASSERT_EQ(WebViewDriver::scripts().size(), 1u);
  EXPECT_EQ(WebViewDriver::scripts()[0].script, "document.getElementById('saveButton').click()");
}

TEST_F(WebViewTest, LoadsCarryTheStoresCookiesForTheirUrl) {
  // Set only to be cleared: if it survived ClearAll, "old=1" would show in the first header check.
  WebCookies::SetCookie("https://www.example.com/", "old=1");
  WebCookies::ClearAll();
  ASSERT_TRUE(WebCookies::SetCookie("https://www.example.com/", "accessToken=abc; Path=/; Secure"));
  ASSERT_TRUE(WebCookies::SetCookie("https://www.example.com/", "lang=ko; Domain=example.com"));
  // Refused because the Domain does not cover the host that sets it; the next is refused because
  // it has no name.
  EXPECT_FALSE(WebCookies::SetCookie("https://www.example.com/", "evil=1; Domain=other.com"));
  EXPECT_FALSE(WebCookies::SetCookie("https://www.example.com/", "=novalue"));
  view->LoadURL("https://www.example.com/editor");
  EXPECT_EQ(WebViewDriver::cookiesFor("https://www.example.com/editor"), "accessToken=abc; lang=ko");
  view->LoadURL("https://api.example.com/x");
  EXPECT_EQ(WebViewDriver::cookiesFor("https://api.example.com/x"), "lang=ko");
  view->LoadURL("https://other.org/");
  EXPECT_EQ(WebViewDriver::cookiesFor("https://other.org/"), "");

  // A cookie the page sets by script goes with its view.
  ASSERT_TRUE(WebViewDriver::SetPageCookie("https://www.example.com/", "session=s1", view));
  // The same URL is loaded again because cookiesFor reports the newest load of it. The page's
  // cookie comes after the store's.
  view->LoadURL("https://www.example.com/editor");
  EXPECT_EQ(WebViewDriver::cookiesFor("https://www.example.com/editor"), "accessToken=abc; lang=ko; session=s1");
  Object::Destroy(view->gameObject());
  // The destroy is complete after this tick; the next view starts with an empty jar of its own.
  Loop::Tick(0.02);
  WebView* next = GameObject::Create("WebView")->AddComponent<WebView>();
  next->LoadURL("https://www.example.com/editor");
  EXPECT_EQ(WebViewDriver::cookiesFor("https://www.example.com/editor"), "accessToken=abc; lang=ko");
}

// Each row sets k=v at one URL and reads at another, where an empty sent means the cookie must not
// match. Port, user info and the case of the host make no difference, and a slash inside the query
// is not part of the path. In the last row the host merely begins with the cookie's host, which is
// not a match.
TEST_F(WebViewTest, CookiesFollowTheHostAndPathTheUrlParserReads) {
  struct Case {
    const char* setAt;
    const char* readAt;
    const char* sent;
  };
  const Case cases[] = {
      {"http://[::1]:8080/a", "http://[::1]/a/b", "k=v"},  // an IPv6 host keeps its brackets
      {"http://[::1]/", "http://[::2]/", ""},
      {"https://user:pw@www.example.com:8443/x", "https://WWW.Example.com/", "k=v"},
      {"https://www.example.com/app?next=/admin#top", "https://www.example.com/app", "k=v"},
      {"https://www.example.com/app/", "https://www.example.com/other", "k=v"},  // the path is the default "/"
      {"https://a.example.com/", "https://a.example.com.evil.org/", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setAt) + " -> " + c.readAt);
    // The rows share one store, so without this an earlier row's cookie could answer a later one.
    WebCookies::ClearAll();
    ASSERT_TRUE(WebCookies::SetCookie(c.setAt, "k=v"));
    EXPECT_EQ(WebCookies::GetCookies(c.readAt), c.sent);
  }
  // Text that does not parse as a URL is refused when setting and gives an empty header when
  // reading. The second case lacks the closing bracket.
  EXPECT_FALSE(WebCookies::SetCookie("not a url", "k=v"));
  EXPECT_FALSE(WebCookies::SetCookie("http://[::1/", "k=v"));
  EXPECT_EQ(WebCookies::GetCookies("not a url"), "");
}

// GetSetTexts compares the whole URL text, query included, while GetCookies matches by host and
// path, so the two give different answers for the same store.
TEST_F(WebViewTest, TheStoreKeepsTheSetCookieTextsAsTheyWereSetForTheirUrl) {
  const std::string url = "https://editor.example.com/lessons/41?lang=en";
  const std::string full = "t=1; Expires=Sat, 02 Jan 2027 05:32:00 GMT; path=/; Secure; SameSite=None; httponly";
  ASSERT_TRUE(WebCookies::SetCookie(url, full));
  ASSERT_TRUE(WebCookies::SetCookie(url, "lang=ko"));
  ASSERT_TRUE(WebCookies::SetCookie("https://editor.example.com/", "other=1"));
  EXPECT_FALSE(WebCookies::SetCookie(url, "=refused"));
  EXPECT_EQ(WebCookies::GetSetTexts(url), (std::vector<std::string>{full, "lang=ko"}));
  // The same page without its query: nothing was set for exactly this text.
  EXPECT_EQ(WebCookies::GetSetTexts("https://editor.example.com/lessons/41"), std::vector<std::string>{});
  EXPECT_EQ(WebCookies::GetCookies(url), "t=1; lang=ko; other=1") << "the header is unchanged";
  // A cookie of the same name, domain and path replaces the earlier one and its text.
  ASSERT_TRUE(WebCookies::SetCookie(url, "t=2"));
  // A replacement moves to the end: t=1 stood before lang=ko, t=2 stands after it.
  EXPECT_EQ(WebCookies::GetSetTexts(url), (std::vector<std::string>{"lang=ko", "t=2"}));
  WebCookies::ClearAll();
  EXPECT_TRUE(WebCookies::GetSetTexts(url).empty());
}

TEST_F(WebViewTest, RequestCloseAsksEveryShouldCloseHandler) {
  EXPECT_TRUE(WebViewDriver::RequestClose()) << "no handler: may close";
  std::vector<WebView*> asked;
  view->AddOnShouldClose([&](WebView* v) {
    asked.push_back(v);
    return false;
  });
  EXPECT_FALSE(WebViewDriver::RequestClose());
  // The handler ran once, for the second request only, and was given the view itself.
  EXPECT_EQ(asked, (std::vector<WebView*>{view}));
}

TEST_F(WebViewTest, ShowAndHideActAtOnceAndSettingsAreKept) {
  // A view starts hidden. No tick follows anywhere in this test, so each change must show at once.
  EXPECT_FALSE(WebViewDriver::visible());
  view->Show();
  EXPECT_TRUE(WebViewDriver::visible());
  view->Hide();
  EXPECT_FALSE(view->visible());
  view->SetUserAgent(view->GetUserAgent() + " kivo");
  EXPECT_EQ(view->GetUserAgent(), std::string(WebView::DEFAULT_USER_AGENT) + " kivo");
  view->SetCalloutEnabled(false);
  view->SetBackButtonEnabled(false);
  view->SetContentInsetNever();
  EXPECT_FALSE(view->calloutEnabled);
  EXPECT_FALSE(view->backButtonEnabled);
  EXPECT_TRUE(view->contentInsetNever);
}

TEST_F(WebViewTest, ADestroyedViewDeliversNothingAndOwnedViewsAreSeparate) {
  int delivered = 0;
  view->onMessageReceived.AddListener([&](WebView*, Message) { ++delivered; });
  // The page answers during the frame whose end destroys the view.
  bool sent = false;
  // LATE_UPDATE still belongs to the frame that ends with the destroy, so the view can be used
  // here, while what it queues comes due after it is gone. The sent flag keeps a second run from
  // touching the view.
  Loop::HandlerId late = Loop::AddPhaseHandler(FramePhase::LATE_UPDATE, 0, [&] {
    if (sent) return;
    sent = true;
    view->EvaluateJavaScript("x()", [&](const std::string&) { ++delivered; });
    WebViewDriver::SendMessageUrl("kivo://close");
  });
  Object::Destroy(view->gameObject());
  Loop::Tick(0.02);
  Loop::RemovePhaseHandler(late);
  // Without this, a handler that never ran would let the zero below pass for the wrong reason.
  ASSERT_TRUE(sent);
  Loop::Tick(0.02);
  EXPECT_EQ(delivered, 0) << "deliveries due after the destroy find no view";
  EXPECT_EQ(WebViewDriver::current(), nullptr);

  // Two views at once: a load in one leaves the other's URL empty, and the one added last is
  // current even though the older one loaded.
  WebView* owned = GameObject::Create("Owned")->AddComponent<WebView>();
  WebView* shared = GameObject::Create("Shared")->AddComponent<WebView>();
  owned->LoadURL("https://a.example.com/");
  EXPECT_EQ(shared->url(), "");
  EXPECT_EQ(WebViewDriver::current(), shared);
}

}  // namespace
}  // namespace engine::web
