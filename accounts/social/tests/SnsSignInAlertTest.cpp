/*
 * Drives the alert through each provider letter on top of a real title page, with taps and
 * scripted web view messages in place of a user and a Microsoft page. The user-data popup is only
 * recorded, which lets a test take the callback from its arguments and call it with chosen status
 * codes. Open must come before SendCallback, because the message goes to the opened alert's view.
 */
#include <gtest/gtest.h>

#include "accounts/popups/FetchUserData.h"
#include "accounts/social/MicrosoftSignIn.h"
#include "accounts/social/SnsSignInAlert.h"
#include "accounts/testing/AccountsTestSupport.h"
#include "accounts/title/Controller_AppTitle.h"
#include "app/network/AppConfig.h"
#include "app/user/UserManager.h"
#include "platform/cloud/GoogleSignIn.h"
#include "platform/device/i18n/Localization.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/web/WebViewDriver.h"

namespace KIVO {
namespace {

using testing::AccountsTest;
using testing::FakeAccountServer;
using testing::Toasts;

// A null object counts as not shown.
bool Shown(const engine::GameObject* object) { return object && object->activeSelf(); }
template <class T>
bool Shown(const engine::Ref<T>& component) {
  return component && component->gameObject()->activeSelf();
}

class SnsAlert : public AccountsTest {
 protected:
  // Both screen lists are filled before the base SetUp runs. The title page has to be open because
  // the Google road looks it up as the current page.
  void SetUp() override {
    testing::ShippedScreens().insert(FRAME_KEY::POPUP_SNS_SIGN_IN_ALERT);
    testing::RecordedScreens().insert(FRAME_KEY::POPUP_FETCH_USER_DATA);
    AccountsTest::SetUp();
    engine::Prefs::SetString("LanguageCode", "English");
    title = OpenPage<Page_AppTitle>(FRAME_KEY::PAGE_APP_TITLE);
    ASSERT_NE(title, nullptr);
    title->GetComponent<Controller_AppTitle>()->OnClickAlreadyMaker();
  }
  Popup_SnsSignInAlert* Open(engine::Args args) {
    alert = OpenPopup<Popup_SnsSignInAlert>(FRAME_KEY::POPUP_SNS_SIGN_IN_ALERT, std::move(args));
    EXPECT_NE(alert, nullptr) << ::testing::PrintToString(log.Texts());
    return alert;
  }
  std::string StoredToken() const { return engine::Prefs::GetString(UserManager::USER_TOKEN_KEY, ""); }
  // Settle lets the reply's follow-up work, such as opening a popup or showing a toast, finish
  // before the test checks it.
  void SendCallback(const std::string& text) {
    engine::web::WebViewDriver::SendRawMessage(text, alert->WebView());
    Settle();
  }
  std::string Site() const { return AppConfig::Current()->projectSiteUrl + "/callback/microsoft"; }

  Page_AppTitle* title = nullptr;
  Popup_SnsSignInAlert* alert = nullptr;
};

// Follows one whole success: texts and marks, the URL with the alert's own id, the stored token,
// the hidden view, and the callback that clears guest data.
TEST_F(SnsAlert, MicrosoftShowsItsMarkAndSignsInWithTheAlertsOwnId) {
  ASSERT_TRUE(Open({std::string("M")}));
  EXPECT_TRUE(Shown(alert->gmo_microsoft.Get()));
  EXPECT_FALSE(Shown(alert->gmo_google.Get()));
  EXPECT_FALSE(Shown(alert->btn_appleKo));
  EXPECT_FALSE(Shown(alert->btn_appleEn));
  EXPECT_EQ(alert->txt_title->text, Text("title_account_registered_microsoft"));
  EXPECT_EQ(alert->txt_continueSns->text, Text("text_continue_login_microsoft"));
  EXPECT_FALSE(Text("title_account_registered_microsoft").empty());

  Tap("Window/btn_sns");
  Frames(2);
  engine::web::WebView* view = alert->WebView();
  ASSERT_TRUE(Shown(view->gameObject()));
  EXPECT_EQ(view->url(), Accounts::MicrosoftAuthorizationUrl("66666666-7777-4888-8999-000000000000"));
  // The id must appear twice, as client_id and as the resource in front of "/.default" in the
  // scope.
  EXPECT_NE(view->url().find("client_id=66666666-7777-4888-8999-000000000000&scope=66666666-7777-4888-8999-000000000000/.default"),
            std::string::npos);

  // Guest data on the device, which the sign-in's callback removes.
  engine::Prefs::SetString("localLearningStepProgressData_0", "x");
  engine::Prefs::SetString("AlgorithmTravelUserData", "y");
  SendCallback(Site() + "?email=microsoft@kivo.test&token=alert-token-0072");
  EXPECT_EQ(StoredToken(), "alert-token-0072");
  EXPECT_FALSE(Shown(view->gameObject()));
  std::vector<testing::RecordedOpen> opens = OpensOf(FRAME_KEY::POPUP_FETCH_USER_DATA);
  ASSERT_EQ(opens.size(), 1u);
  ASSERT_EQ(opens[0].args.size(), 1u);
  // Reading it back works only if the alert passed exactly this type.
  std::optional<LoginStatusCallback> callback = opens[0].args.Get<LoginStatusCallback>(0);
  ASSERT_TRUE(callback.has_value() && *callback);
  (*callback)(Enum::LOGIN_STATUS_CODE::FAIL);
  // FAIL is tried before SIGN_IN because the successful call removes the keys that this check
  // needs.
  EXPECT_TRUE(engine::Prefs::HasKey("AlgorithmTravelUserData")) << "a failed load keeps them";
  (*callback)(Enum::LOGIN_STATUS_CODE::SIGN_IN);
  EXPECT_FALSE(engine::Prefs::HasKey("localLearningStepProgressData_0"));
  EXPECT_FALSE(engine::Prefs::HasKey("AlgorithmTravelUserData"));
  EXPECT_TRUE(Toasts().empty());
  EXPECT_FALSE(LogHolds("alert-token-0072"));
}

// "null" becomes NEW_ACCOUNT, while an empty or missing token stays FAILED; the alert answers all
// three with the same toast. One alert serves every round, which also shows that a message ends
// its attempt: were it still pending, the next click would be ignored.
TEST_F(SnsAlert, MicrosoftWithoutAnAccountOrTokenToastsAndStays) {
  const std::string site = Site();
  ASSERT_TRUE(Open({std::string("M")}));
  for (const std::string& message : {site + "?email=a@b.c&token=null", site + "?email=a@b.c&token=", site + "?email=a@b.c"}) {
    SCOPED_TRACE(message);
    // Emptied so that the count of one below belongs to this round alone.
    Toasts().clear();
    alert->OnClickSns();
    Frames(2);
    SendCallback(message);
    ASSERT_EQ(Toasts().size(), 1u);
    EXPECT_EQ(Toasts()[0], Error("message_signIn_failed_general"));
    EXPECT_EQ(StoredToken(), "");
    EXPECT_EQ(TopPopup<Popup_SnsSignInAlert>(), alert);
    EXPECT_FALSE(Shown(alert->WebView()->gameObject()));
  }
  EXPECT_TRUE(OpensOf(FRAME_KEY::POPUP_FETCH_USER_DATA).empty());
}

TEST_F(SnsAlert, AppleShowsTheButtonOfTheLanguage) {
  for (const char* language : {"Korean", "English"}) {
    SCOPED_TRACE(language);
    // Set before Open, since OnOpen picks the button from the current language.
    engine::Localization::SetCurrentLanguage(language);
    ASSERT_TRUE(Open({std::string("A")}));
    bool korean = std::string(language) == "Korean";
    EXPECT_EQ(Shown(alert->btn_appleKo), korean);
    EXPECT_EQ(Shown(alert->btn_appleEn), !korean);
    EXPECT_FALSE(Shown(alert->btn_sns));
    EXPECT_EQ(alert->txt_title->text, Text("title_account_registered_apple"));
    // Invoked in the English round too, where this button is hidden; both Apple buttons lead to
    // the same empty handler.
    alert->btn_appleKo->onClick.Invoke();  // does nothing
    Manager().CloseAllPopups();
    Settle();
  }
  EXPECT_TRUE(Toasts().empty());
}

TEST_F(SnsAlert, GoogleClosesTheAlertAndStartsTheTitlePagesGoogleRoad) {
  // The account is scripted before the tap, because the tap closes the alert and starts the Google
  // sign-in in one go.
  engine::cloud::GoogleSignIn::ScriptAccount({FakeAccountServer::GOOGLE_EXISTING_CODE, "old@gmail.test"});
  ASSERT_TRUE(Open({std::string("G")}));
  EXPECT_TRUE(Shown(alert->gmo_google.Get()));
  EXPECT_FALSE(Shown(alert->gmo_microsoft.Get()));
  EXPECT_EQ(alert->txt_title->text, Text("title_account_registered_google"));
  Tap("Window/btn_sns");
  Settle();
  EXPECT_TRUE(PopupKeys().empty());
  ASSERT_TRUE(RunUntil([] { return !OpensOf(FRAME_KEY::PAGE_LOBBY_START).empty(); }, 600));
  EXPECT_EQ(StoredToken(), FakeAccountServer::GOOGLE_SESSION_TOKEN);
  // A single token request shows that the tap started the road once.
  EXPECT_EQ(accounts.Requests("/token").size(), 1u);
}

TEST_F(SnsAlert, AnUnknownLetterOnlyClosesAndCloseClosesEveryPopup) {
  // A second popup lies under the alert, so the empty list at the end proves that close removes
  // every popup and not just the alert.
  Manager().OpenPopupAsync(FRAME_KEY::POPUP_FIND_PASSWORD, {}).Forget();
  Settle();
  ASSERT_TRUE(Open({std::string("X")}));
  EXPECT_FALSE(alert->OnClickSns);
  EXPECT_FALSE(alert->OnClickApple);
  // With no handler set, the tap must neither open the web view nor close the alert.
  Tap("Window/btn_sns");
  Settle();
  EXPECT_EQ(TopPopup<Popup_SnsSignInAlert>(), alert);
  EXPECT_FALSE(Shown(alert->WebView()->gameObject()));
  Tap("Window/btn_close");
  Settle();
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_EQ(CurrentPageKey(), FRAME_KEY::PAGE_APP_TITLE);
  EXPECT_TRUE(title->tr_signIn->activeSelf());
}

}  // namespace
}  // namespace KIVO
