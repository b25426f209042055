/*
 * Drives the title page's Google and Microsoft sign-in from the tap to the lobby, with a fake
 * account server, scripted Google results and messages sent into the web view by hand. Each test
 * arranges the outside answers first, then taps, lets the app run with RunUntil, Frames or Settle,
 * and looks at what is left: the stored token, the toasts, the active area and the requests
 * received. The failure cases also check that no token was stored and that the lobby stayed
 * closed.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "accounts/social/MicrosoftSignIn.h"
#include "accounts/testing/AccountsTestSupport.h"
#include "accounts/title/Controller_AppTitle.h"
#include "app/network/AppConfig.h"
#include "app/user/UserManager.h"
#include "platform/cloud/GoogleSignIn.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/net/UrlEncoding.h"
#include "platform/web/WebViewDriver.h"

namespace KIVO {
namespace {

using testing::AccountsTest;
using testing::FakeAccountServer;
using testing::Toasts;
using Json = nlohmann::ordered_json;

// Puts a question mark in front so that a form body such as "code=a&grant_type=b" can be read by
// the parser used for callback addresses.
std::map<std::string, std::string> FormOf(const std::string& text) { return Accounts::CallbackPairs("?" + text); }

// Each test starts with the page open and its "already a maker" action raised, which leads to the
// sign-in area whose buttons the tests tap.
class SocialSignIn : public AccountsTest {
 protected:
  void SetUp() override {
    AccountsTest::SetUp();
    // Set before the page opens, so the page finds a language already chosen.
    engine::Prefs::SetString("LanguageCode", "English");
    page = OpenPage<Page_AppTitle>(FRAME_KEY::PAGE_APP_TITLE);
    // A failed ASSERT leaves SetUp here, before the null page would be used.
    ASSERT_NE(page, nullptr);
    controller = page->GetComponent<Controller_AppTitle>();
    page->OnClickAlreadyMaker();
  }
  bool LoaderShown() const { return page->gmo_loader && page->gmo_loader->activeSelf(); }
  bool LobbyEntered() const { return !OpensOf(FRAME_KEY::PAGE_LOBBY_START).empty(); }
  std::string StoredToken() const { return engine::Prefs::GetString(UserManager::USER_TOKEN_KEY, ""); }
  // Looks for the codes, secrets and tokens of both providers, whichever one the test used. The
  // Microsoft token is a literal that has to match the one sent in the callback test.
  void ExpectNothingSecretLogged() {
    for (const std::string& secret :
         {std::string(FakeAccountServer::GOOGLE_SECRET), std::string(FakeAccountServer::GOOGLE_EXISTING_CODE),
          std::string(FakeAccountServer::GOOGLE_NEW_CODE), FakeAccountServer::AccessTokenFor(FakeAccountServer::GOOGLE_EXISTING_CODE),
          std::string(FakeAccountServer::GOOGLE_SESSION_TOKEN), std::string("ms-token-0071")})
      EXPECT_FALSE(LogHolds(secret)) << secret;
  }
  // Delivers the text as if the page inside the web view had sent it, then lets the work it starts
  // finish before the caller checks anything.
  void SendCallback(const std::string& text) {
    engine::web::WebViewDriver::SendRawMessage(text, page->WebView());
    Settle();
  }
  std::string Site() const { return AppConfig::Current()->projectSiteUrl + "/callback/microsoft"; }

  Page_AppTitle* page = nullptr;
  Controller_AppTitle* controller = nullptr;
};

// Follows the whole chain for a known account: the chooser gives a code, /token turns it into an
// access token, and the account server turns that into the session token that is stored.
TEST_F(SocialSignIn, GoogleExistingAccountExchangesTheCodeAndEntersTheLobby) {
  engine::cloud::GoogleSignIn::ScriptAccount({FakeAccountServer::GOOGLE_EXISTING_CODE, "old@gmail.test"});
  Tap("tr_signIn/btn_googleSignIn");
  // Checked before RunUntil, because the loader is hidden again by the end of the sign-in.
  EXPECT_TRUE(LoaderShown());
  ASSERT_TRUE(RunUntil([&] { return LobbyEntered(); }, 600)) << ::testing::PrintToString(log.Texts());
  Settle();
  const engine::cloud::GoogleSignInConfiguration& options = engine::cloud::GoogleSignIn::configuration();
  EXPECT_EQ(options.webClientId, FakeAccountServer::GOOGLE_CLIENT_ID);
  EXPECT_TRUE(options.requestIdToken && options.requestAuthCode && options.requestEmail);

  std::vector<engine::testing::ReceivedRequest> exchanges = accounts.Requests("/token");
  ASSERT_EQ(exchanges.size(), 1u);
  std::map<std::string, std::string> form = FormOf(exchanges[0].body);
  EXPECT_EQ(form["client_id"], FakeAccountServer::GOOGLE_CLIENT_ID);
  EXPECT_EQ(form["client_secret"], FakeAccountServer::GOOGLE_SECRET);
  EXPECT_EQ(form["code"], FakeAccountServer::GOOGLE_EXISTING_CODE);
  EXPECT_EQ(form["grant_type"], "authorization_code");

  std::vector<engine::testing::ReceivedRequest> signIns = accounts.Requests("/user/users/auth/google");
  ASSERT_EQ(signIns.size(), 1u);
  // The access token travels in the query string, so the expected value is escaped in the same
  // way.
  EXPECT_EQ(signIns[0].query, "access_token=" + engine::net::EscapeQueryComponent(FakeAccountServer::AccessTokenFor(
                                                    FakeAccountServer::GOOGLE_EXISTING_CODE)));
  // The token must be both in the preferences and in UserManager; StoreUserToken writes the two
  // together.
  EXPECT_EQ(StoredToken(), FakeAccountServer::GOOGLE_SESSION_TOKEN);
  EXPECT_EQ(UserManager::Instance()->UserToken, FakeAccountServer::GOOGLE_SESSION_TOKEN);
  EXPECT_FALSE(LoaderShown());
  EXPECT_TRUE(Toasts().empty());
  ExpectNothingSecretLogged();
}

// A code of an unknown account must not store a token or open the lobby yet: the page first asks
// for a nickname and then signs up with the address Google gave.
TEST_F(SocialSignIn, GoogleNewAccountTakesTheNicknameStepWithTheAccountsAddress) {
  engine::cloud::GoogleSignIn::ScriptAccount({FakeAccountServer::GOOGLE_NEW_CODE, "new@gmail.test"});
  Tap("tr_signIn/btn_googleSignIn");
  ASSERT_TRUE(RunUntil([&] { return page->tr_inputNickname->activeSelf(); }, 600));
  Settle();
  EXPECT_FALSE(LoaderShown());
  EXPECT_TRUE(page->tr_signIn && !page->tr_signIn->activeSelf());

  // A refused nickname keeps the step; another one makes the account.
  TypeInto("tr_inputNickname/inputField_nickname", FakeAccountServer::TAKEN_NICKNAME);
  Tap("tr_inputNickname/btn_complete");
  Settle();
  ASSERT_EQ(Toasts().size(), 1u);
  EXPECT_EQ(Toasts()[0], Error("message_signUp_failed"));
  EXPECT_TRUE(page->tr_inputNickname->activeSelf());
  EXPECT_EQ(page->Nickname(), FakeAccountServer::TAKEN_NICKNAME);
  EXPECT_FALSE(LobbyEntered());

  // The refused name is still in the field, as checked above, so it is removed before the new one
  // is typed.
  page->SetNickname("");
  TypeInto("tr_inputNickname/inputField_nickname", "Mina");
  Tap("tr_inputNickname/btn_complete");
  ASSERT_TRUE(RunUntil([&] { return LobbyEntered(); }, 600));
  std::vector<std::string> signUps = accounts.SocialSignUps();
  // The refused attempt was also sent to the server, so the accepted one is the second, at index
  // 1, and its token ends in 2.
  ASSERT_EQ(signUps.size(), 2u);
  // Both sides are ordered_json, which compares members in sequence, so the order of the keys is
  // checked along with their values.
  EXPECT_EQ(Json::parse(signUps[1]), Json::parse(R"({"email":"new@gmail.test","name":"Mina","password":"","social":true,)"
                                                  R"("thumbnail":"","authProvider":"G"})"));
  EXPECT_EQ(StoredToken(), "social-token-2");
  ExpectNothingSecretLogged();
}

// One way for the sign-in to fail; arrange gets the server because some failures happen there and
// not in the chooser.
struct GoogleFailure {
  const char* name;
  std::function<void(FakeAccountServer&)> arrange;
};

TEST_F(SocialSignIn, EveryGoogleFailureGivesTheGeneralMessageAndHidesTheLoader) {
  // The cases fail further and further along the chain: the chooser is cancelled, the chooser
  // breaks, /token refuses an unknown code, and the account server answers 500 after a good
  // exchange.
  const GoogleFailure cases[] = {
      {"cancelled", [](FakeAccountServer&) { engine::cloud::GoogleSignIn::ScriptCancel(); }},
      {"faulted",
       [](FakeAccountServer&) {
         engine::cloud::GoogleSignIn::ScriptFailure(
             engine::cloud::CloudError(engine::cloud::CloudErrorCode::INVALID_ARGUMENT, "the chooser broke"));
       }},
      {"exchange refused", [](FakeAccountServer&) { engine::cloud::GoogleSignIn::ScriptAccount({"unknown-code-0099", "x@gmail.test"}); }},
      {"server not 200",
       [](FakeAccountServer& server) {
         engine::cloud::GoogleSignIn::ScriptAccount({FakeAccountServer::GOOGLE_EXISTING_CODE, "x@gmail.test"});
         server.server().ForceStatus("GET", "/user/users/auth/google", 500);
       }},
  };
  for (const GoogleFailure& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one page and one server, so the toast and the forced status of an earlier
    // case are cleared before the next is arranged.
    Toasts().clear();
    accounts.server().ClearFaults();
    c.arrange(accounts);
    Tap("tr_signIn/btn_googleSignIn");
    ASSERT_TRUE(RunUntil([] { return !Toasts().empty(); }, 600));
    Settle();
    // Exactly one toast: a failure must not be reported at several stages of the chain.
    ASSERT_EQ(Toasts().size(), 1u);
    EXPECT_EQ(Toasts()[0], Error("message_signIn_failed_general"));
    EXPECT_FALSE(LoaderShown());
    EXPECT_TRUE(page->tr_signIn->activeSelf());
    EXPECT_EQ(StoredToken(), "");
    EXPECT_FALSE(LobbyEntered());
  }
  // Checked once after the loop, so it proves that at least one of the failures was logged, not
  // each of them.
  EXPECT_TRUE(LogHolds("Error : ")) << "the failed sign-in is logged";
  ExpectNothingSecretLogged();
}

TEST_F(SocialSignIn, SocialButtonsIgnoreTapsWhileAnAttemptRuns) {
  engine::cloud::GoogleSignIn::ScriptAccount({FakeAccountServer::GOOGLE_EXISTING_CODE, "old@gmail.test"});
  // Holding the reply to /token keeps the first attempt unfinished for as long as the test needs;
  // it has to be set before the tap.
  accounts.server().Hold("POST", "/token");
  Tap("tr_signIn/btn_googleSignIn");
  ASSERT_TRUE(RunUntil([&] { return accounts.server().heldCount() == 1; }, 300));
  Tap("tr_signIn/btn_googleSignIn");
  Tap("tr_signIn/btn_microsoftSignIn");
  // Calls the slot directly, so a second attempt must be refused even when the button itself does
  // not stop it.
  page->OnClickGoogleSignIn();
  Settle();
  EXPECT_FALSE(page->WebView()->gameObject()->activeSelf()) << "no Microsoft page while Google runs";
  accounts.server().Release("POST", "/token");
  ASSERT_TRUE(RunUntil([&] { return LobbyEntered(); }, 600));
  // Counted after the held reply was released and the lobby opened, so an exchange that was merely
  // queued would show up too.
  EXPECT_EQ(accounts.Requests("/token").size(), 1u);
}

// Checks the address and user agent of the page that is loaded, then the way back: the callback
// already carries the session token, which is stored as it is and closes the view.
TEST_F(SocialSignIn, MicrosoftLoadsTheAuthorisationPageInThePagesOwnView) {
  EXPECT_FALSE(page->WebView()->gameObject()->activeSelf());
  Tap("tr_signIn/btn_microsoftSignIn");
  Frames(2);
  engine::web::WebView* view = page->WebView();
  ASSERT_TRUE(view->gameObject()->activeSelf());
  EXPECT_TRUE(view->visible());
  EXPECT_EQ(view->url(),
            "https://login.microsoft.test/common/oauth2/v2.0/authorize?client_id=11111111-2222-4333-8444-555555555555"
            "&scope=11111111-2222-4333-8444-555555555555/.default&response_type=code&response_mode=fragment"
            "&redirect_uri=https://project.kivo.test/callback/microsoft&state=24680");
  EXPECT_EQ(view->GetUserAgent(), std::string(engine::web::WebView::DEFAULT_USER_AGENT) + "KivoApp");

  SendCallback(Site() + "?email=a@b.c&token=ms-token-0071");
  EXPECT_EQ(StoredToken(), "ms-token-0071");
  EXPECT_EQ(UserManager::Instance()->UserToken, "ms-token-0071");
  EXPECT_FALSE(view->visible());
  EXPECT_FALSE(view->gameObject()->activeSelf());
  ASSERT_TRUE(RunUntil([&] { return LobbyEntered(); }, 300));
  EXPECT_TRUE(Toasts().empty());

  // A second attempt does not add "KivoApp" twice.
  Toasts().clear();
  page->OnClickMicrosoftSignIn();
  EXPECT_EQ(view->GetUserAgent(), std::string(engine::web::WebView::DEFAULT_USER_AGENT) + "KivoApp");
  ExpectNothingSecretLogged();
}

// The word "null" as token means that the address has no account yet. It must not be stored as a
// token; the address from the callback and provider "M" go into the sign-up instead.
TEST_F(SocialSignIn, MicrosoftNullTokenOpensTheNicknameStepWithProviderM) {
  Tap("tr_signIn/btn_microsoftSignIn");
  Frames(2);
  SendCallback(Site() + "?email=a@b.c&token=null");
  EXPECT_TRUE(page->tr_inputNickname->activeSelf());
  EXPECT_FALSE(page->WebView()->gameObject()->activeSelf());
  EXPECT_EQ(StoredToken(), "");
  TypeInto("tr_inputNickname/inputField_nickname", "Joon");
  Tap("tr_inputNickname/btn_complete");
  ASSERT_TRUE(RunUntil([&] { return LobbyEntered(); }, 600));
  ASSERT_EQ(accounts.SocialSignUps().size(), 1u);
  Json body = Json::parse(accounts.SocialSignUps()[0]);
  EXPECT_EQ(body["email"], "a@b.c");
  EXPECT_EQ(body["authProvider"], "M");
  EXPECT_EQ(body["social"], true);
}

TEST_F(SocialSignIn, MicrosoftMessagesWithoutAUsableTokenFailAndStoreNothing) {
  const std::string site = Site();
  // An empty token, no token, no query, and a key that merely begins with "token". The last would
  // pass a search for the text "token" but not a comparison of whole keys.
  for (const std::string& message : {site + "?email=a@b.c&token=", site + "?email=a@b.c", std::string("no query at all"),
                                     site + "?email=a@b.c&tokens=T9"}) {
    SCOPED_TRACE(message);
    Toasts().clear();
    // Each message needs a new attempt, since the one before ended with its failure.
    page->OnClickMicrosoftSignIn();
    Frames(2);
    SendCallback(message);
    ASSERT_EQ(Toasts().size(), 1u);
    EXPECT_EQ(Toasts()[0], Error("message_signIn_failed_general"));
    EXPECT_EQ(StoredToken(), "");
    EXPECT_FALSE(page->WebView()->gameObject()->activeSelf());
    EXPECT_TRUE(page->tr_signIn->activeSelf());
  }
  EXPECT_FALSE(LobbyEntered());
}

TEST_F(SocialSignIn, MicrosoftReadsTheQueryPairsNotCharacterPositions) {
  page->OnClickMicrosoftSignIn();
  Frames(2);
  // The path contains "token" before the query does, so a reader that cut at the first "token"
  // would take part of the path. Only the pair token=T1 counts.
  SendCallback("https://project.kivo.test/token-pages/callback/microsoft?email=tok%40b.c&token=T1");
  EXPECT_EQ(StoredToken(), "T1");

  // Here the path holds both key names and the pairs come in the other order, which must change
  // neither the kind nor the address.
  Accounts::MicrosoftReply reply = Accounts::ReadCallbackMessage("https://x.test/email/token?token=null&email=e@f.g");
  EXPECT_EQ(reply.kind, Accounts::MicrosoftReply::Kind::NEW_ACCOUNT);
  EXPECT_EQ(reply.email, "e@f.g");
}

TEST_F(SocialSignIn, OnlyTheFirstMessageOfAPendingAttemptCounts) {
  const std::string site = Site();
  // Before any attempt: nothing happens.
  page->WebView()->gameObject()->SetActive(true);
  SendCallback(site + "?email=a@b.c&token=early-token-0001");
  EXPECT_EQ(StoredToken(), "");
  page->WebView()->gameObject()->SetActive(false);

  // Two attempts leave one handler, and only the newer one's outcome counts.
  page->OnClickMicrosoftSignIn();
  Frames(2);
  int firstCalls = 0, secondCalls = 0;
  Model_AppTitle* model = page->GetComponent<Model_AppTitle>();
  // Calls the model directly, past the controller, to pass in counting callbacks. All three
  // outcomes raise the same counter, so a count of 1 means that exactly one of them ran, once.
  model->SignInWithMicrosoft(page->WebView(), [&](const std::string&) { ++firstCalls; }, [&] { ++firstCalls; },
                             [&](const Json&) { ++firstCalls; }).Forget();
  model->SignInWithMicrosoft(page->WebView(), [&](const std::string&) { ++secondCalls; }, [&] { ++secondCalls; },
                             [&](const Json&) { ++secondCalls; }).Forget();
  // The attempt started through the page and the two started here share one view, yet a single
  // listener remains: each new attempt takes the place of the one before.
  EXPECT_EQ(page->WebView()->onRawMessage.listenerCount(), 1);
  SendCallback(site + "?email=a@b.c&token=T2");
  EXPECT_EQ(firstCalls, 0);
  EXPECT_EQ(secondCalls, 1);
  EXPECT_EQ(StoredToken(), "T2");

  // A message after the attempt ended changes nothing.
  page->WebView()->gameObject()->SetActive(true);
  SendCallback(site + "?email=a@b.c&token=T3");
  EXPECT_EQ(StoredToken(), "T2");
  EXPECT_EQ(secondCalls, 1);
  // The replaced attempts end silently; the one started through the page must not report a failure
  // to the user.
  EXPECT_TRUE(Toasts().empty());
}

}  // namespace
}  // namespace KIVO
