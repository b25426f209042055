/*
 * Drives the title page through taps, typed text and direct handler calls against a fake account
 * server, then checks the shown area, toasts, analytics events, stored preferences and received
 * requests. Open sets the page and controller pointers that the other helpers use without a null
 * check, so it has to succeed first. SignIn and Fill only submit their forms; the test then waits
 * with RunUntil for the reply to take effect. Table tests restart the fixture for a row where
 * stored state would leak into the next one. The derived fixtures add the sign-up form and the
 * real lobby.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "accounts/password/PasswordReset.h"
#include "accounts/testing/AccountsTestSupport.h"
#include "accounts/title/Controller_AppTitle.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/user/UserManager.h"
#include "platform/device/i18n/Localization.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/net/Http.h"
#include "platform/net/UrlEncoding.h"

namespace KIVO {
namespace {

using testing::AccountsTest;
using testing::FakeAccountServer;
using testing::ShownToast;
using testing::Toasts;
using CloseType = Enum::ANONYMOUS_CLOSE_TYPE;

// A null reference counts as hidden, so an unbound area reads the same as an inactive one.
bool Active(const engine::Ref<engine::GameObject>& area) { return area && area->activeSelf(); }

class TitlePage : public AccountsTest {
 protected:
  // Failure is reported with EXPECT and a null return, because a fatal assertion cannot be used in
  // a function that returns a value. Callers therefore wrap the call in ASSERT_TRUE, which stops
  // the test before a null page is used.
  Page_AppTitle* Open(engine::Args args = {}) {
    page = OpenPage<Page_AppTitle>(FRAME_KEY::PAGE_APP_TITLE, std::move(args));
    EXPECT_NE(page, nullptr) << ::testing::PrintToString(log.Texts());
    controller = page ? page->GetComponent<Controller_AppTitle>() : nullptr;
    return page;
  }
  // Opens the page over the account page, so that closing it shows what it refreshed.
  Page_AppTitle* OpenOverAccountPage(engine::Args args = {}) {
    Manager().OpenPageAsync(FRAME_KEY::PAGE_MY_PAGE, {}).Forget();
    // The open above is not awaited, so this wait makes the account page current before the title
    // page is put over it.
    RunUntil([] { return CurrentPageKey() == FRAME_KEY::PAGE_MY_PAGE; }, 120);
    return Open(std::move(args));
  }
  bool BackShown() const { return page->btn_back && page->btn_back->gameObject()->activeSelf(); }
  // Joins the names of all active areas with "+", so comparing with a single name also proves that
  // the other five are hidden. If the list and the welcome were both active the result would be
  // "language+welcome"; with none active it is empty.
  std::string ShownArea() const {
    const std::pair<const char*, const engine::Ref<engine::GameObject>*> areas[] = {
        {"language", &page->tr_languageSelection}, {"welcome", &page->tr_welcome},
        {"signIn", &page->tr_signIn},              {"signUp", &page->tr_signUp},
        {"classCode", &page->tr_signInClassCode},  {"nickname", &page->tr_inputNickname}};
    std::string shown;
    for (const auto& [name, area] : areas)
      if (Active(*area)) shown += (shown.empty() ? "" : "+") + std::string(name);
    return shown;
  }
  // The lobby opened with one action, which the recorder ran once the overlay was done.
  void ExpectLobbyEntered() {
    // A fatal assertion here leaves only this helper, not the test that called it, so lines after
    // the call still run.
    ASSERT_TRUE(RunUntil([] { return !OpensOf(FRAME_KEY::PAGE_LOBBY_START).empty(); }, 300)) << ::testing::PrintToString(log.Texts());
    std::vector<testing::RecordedOpen> opens = OpensOf(FRAME_KEY::PAGE_LOBBY_START);
    // An exact count, so that entering the lobby twice fails too.
    ASSERT_EQ(opens.size(), 1u);
    ASSERT_EQ(opens[0].args.size(), 1u);
    EXPECT_TRUE(opens[0].args.Get<engine::Box::Action>(0).has_value());
    EXPECT_EQ(opens[0].loadingOverlay, FRAME_KEY::POPUP_LOADING_NILO);
  }
  // Calls the handler directly instead of tapping the welcome button, so it works while the
  // language list is still showing. The fields are emptied first because a test may submit several
  // times on one page. It returns right after the tap, before a reply has been handled.
  void SignIn(const std::string& email, const std::string& password) {
    page->OnClickAlreadyMaker();
    page->SetSignInEmail("");
    page->SetSignInPassword("");
    TypeInto("tr_signIn/inputField_signInEmail", email);
    TypeInto("tr_signIn/inputField_signInPassword", password);
    Tap("tr_signIn/btn_emailSignIn");
  }

  Page_AppTitle* page = nullptr;
  Controller_AppTitle* controller = nullptr;
};

TEST_F(TitlePage, WithoutAStoredLanguageItOpensOnTheListWithoutBack) {
  ASSERT_TRUE(Open());
  EXPECT_EQ(ShownArea(), "language");
  EXPECT_FALSE(BackShown());
  EXPECT_FALSE(controller->isLanguageCodeExist);
  // The welcome event belongs to the welcome area, so opening on the list must not record it.
  EXPECT_TRUE(EventNames().empty());
  // Fixed to the number of languages offered; adding or removing one means changing this count.
  ASSERT_EQ(page->languageButtons.size(), 13u);
  EXPECT_FALSE(page->btn_appleSignIn->gameObject()->activeSelf());
  EXPECT_FALSE(page->btn_appleSignUp->gameObject()->activeSelf());
}

TEST_F(TitlePage, WithAStoredLanguageTheWelcomeSlidesInAndBackClosesOnlyForAGuest) {
  struct Case {
    const char* name;
    bool guest;
    engine::Args args;
    bool backShown;
    bool refreshed;
  };
  // Two things are decided separately: being a guest brings the back button, and only REFRESH
  // makes closing refresh the page below. The member row has no button to tap and ends early.
  const Case cases[] = {
      {"a member", false, {}, false, false},
      {"a guest", true, {}, true, false},
      {"a guest sent with REFRESH", true, {CloseType::REFRESH}, true, true},
      {"a guest sent with NONE", true, {CloseType::NONE}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Restarts the fixture so that the language, user and recorded events of one row do not reach
    // the next. The calls stay balanced: the first TearDown ends the SetUp that gtest ran before
    // the body, and gtest's own TearDown ends the last SetUp.
    TearDown();
    SetUp();
    // Has to be stored before the page opens, since opening is when the page picks between the
    // list and the welcome.
    engine::Prefs::SetString("LanguageCode", "Korean");
    if (c.guest) UserManager::Instance()->SetUserAnonymous();
    ASSERT_TRUE(OpenOverAccountPage(c.args));
    EXPECT_EQ(engine::Localization::currentLanguage(), "Korean");
    EXPECT_EQ(ShownArea(), "welcome");
    EXPECT_EQ(BackShown(), c.backShown);
    EXPECT_EQ(EventNames(), std::vector<std::string>{"viewed_welcome"});
    // The language in use cannot be chosen again, so its button is disabled while the others stay
    // enabled.
    EXPECT_FALSE(page->languageButtons.at("Korean")->interactable());
    EXPECT_TRUE(page->languageButtons.at("English")->interactable());
    if (!c.backShown) continue;
    Tap("btn_back");
    Settle();
    EXPECT_EQ(CurrentPageKey(), FRAME_KEY::PAGE_MY_PAGE);
    EXPECT_EQ(testing::Refreshes().size(), c.refreshed ? 1u : 0u);
  }
}

TEST_F(TitlePage, SentForTheClassCodeItShowsThatAreaAndBackClosesWithoutRefresh) {
  engine::Prefs::SetString("LanguageCode", "Korean");
  UserManager::Instance()->SetUserAnonymous();
  ASSERT_TRUE(OpenOverAccountPage({CloseType::CLASS_CODE}));
  EXPECT_EQ(ShownArea(), "classCode");
  EXPECT_TRUE(BackShown());
  // Korean is in the preferences, yet the current language stays at English because this entry
  // goes straight to the class code area.
  EXPECT_EQ(engine::Localization::currentLanguage(), "English") << "the stored language is not read";
  EXPECT_TRUE(EventNames().empty());
  Tap("btn_back");
  Settle();
  EXPECT_EQ(CurrentPageKey(), FRAME_KEY::PAGE_MY_PAGE);
  EXPECT_TRUE(testing::Refreshes().empty());
}

TEST_F(TitlePage, ChoosingKoreanStoresItAndSlidesTheWelcomeInWithABackToTheList) {
  ASSERT_TRUE(Open());
  Tap("tr_languageSelection/btn_korean");
  EXPECT_EQ(engine::Prefs::GetString("LanguageCode"), "Korean");
  EXPECT_EQ(engine::Localization::currentLanguage(), "Korean");
  // Recorded at the choice itself, before the slide has run, since no time has passed since the
  // tap.
  EXPECT_EQ(EventNames(), std::vector<std::string>{"viewed_welcome"});
  // The change runs in two halves, list out and then welcome in. After 1.1 seconds the list is
  // still the active area, and after 2.2 the welcome is. Other tests wait 2.3 seconds to get past
  // both halves.
  Seconds(1.1);
  EXPECT_EQ(ShownArea(), "language") << "the list slides out first";
  Seconds(1.1);
  EXPECT_EQ(ShownArea(), "welcome");
  EXPECT_TRUE(BackShown());
  Tap("btn_back");
  // The button goes at once, before the slide back to the list has finished.
  EXPECT_FALSE(BackShown());
  Seconds(2.3);
  EXPECT_EQ(ShownArea(), "language");
  for (const auto& [name, button] : page->languageButtons)
    EXPECT_EQ(button->interactable(), name != "Korean") << name;
}

TEST_F(TitlePage, AnUnknownLanguageIsLoggedAndChangesNothing) {
  ASSERT_TRUE(Open());
  controller->OnClickLanguage("Klingon");
  EXPECT_TRUE(LogHolds("Language Code(Klingon) is not exist"));
  EXPECT_FALSE(engine::Prefs::HasKey("LanguageCode"));
  EXPECT_EQ(engine::Localization::currentLanguage(), "English");
  // Longer than the 2.2 seconds after which a valid choice shows the welcome, so a slide started
  // by mistake would be seen here.
  Seconds(2.5);
  EXPECT_EQ(ShownArea(), "language");
  EXPECT_TRUE(EventNames().empty());
}

// Goes into an area and back, then checks what the welcome's own back does. A guest opened without
// arguments now closes with a refresh of the account page, whereas the same guest who goes back
// straight from the welcome closes without one.
TEST_F(TitlePage, BackFromAnAreaAppliesTheWelcomeBackState) {
  struct Case {
    const char* name;
    bool guest;
    bool storedLanguage;
    const char* area;  // the welcome button that leaves
    bool backShown;
    const char* afterBack;  // "closed", "language" or "none"
  };
  const Case cases[] = {
      {"a guest closes with a refresh", true, true, "tr_welcome/btn_alreadyMaker", true, "closed"},
      {"a stored language leaves no back", false, true, "tr_welcome/btn_usingFirst", false, "none"},
      {"a language chosen now goes back to the list", false, false, "tr_welcome/btn_classCodeSignIn", true, "language"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.storedLanguage) engine::Prefs::SetString("LanguageCode", "English");
    if (c.guest) UserManager::Instance()->SetUserAnonymous();
    ASSERT_TRUE(OpenOverAccountPage());
    // With no stored language the page starts on the list, so English is chosen first and both
    // halves of the slide are waited out before a welcome button can be tapped.
    if (!c.storedLanguage) {
      Tap("tr_languageSelection/btn_english");
      Seconds(2.3);
    }
    // Lets the welcome finish sliding in; with a stored language this is the only slide to wait
    // for.
    Seconds(1.1);
    Tap(c.area);
    EXPECT_TRUE(BackShown());
    Tap("btn_back");
    // Returning from an area needs no waiting, unlike the slide between the welcome and the list.
    EXPECT_EQ(ShownArea(), "welcome");
    EXPECT_EQ(BackShown(), c.backShown);
    // The "none" row ends here, as there is no back button left to tap.
    if (!c.backShown) continue;
    Tap("btn_back");
    // Covers both outcomes that follow: closing the page, and the two-part slide back to the list.
    Seconds(2.5);
    if (std::string(c.afterBack) == "closed") {
      EXPECT_EQ(CurrentPageKey(), FRAME_KEY::PAGE_MY_PAGE);
      EXPECT_EQ(testing::Refreshes(), std::vector<FRAME_KEY>{FRAME_KEY::PAGE_MY_PAGE});
    } else {
      EXPECT_EQ(ShownArea(), "language");
    }
  }
}

TEST_F(TitlePage, BackFromSignInEmptiesBothFields) {
  engine::Prefs::SetString("LanguageCode", "English");
  ASSERT_TRUE(Open());
  Seconds(1.1);
  Tap("tr_welcome/btn_alreadyMaker");
  EXPECT_EQ(EventNames().back(), "viewed_login");
  TypeInto("tr_signIn/inputField_signInEmail", "a@b.c");
  TypeInto("tr_signIn/inputField_signInPassword", "123456");
  Tap("btn_back");
  EXPECT_EQ(page->SignInEmail(), "");
  EXPECT_EQ(page->SignInPassword(), "");
}

TEST_F(TitlePage, AVerifiedSignInStoresTheTokenAndEntersTheLobby) {
  ASSERT_TRUE(Open());
  // Puts a guest token in memory, so the test shows both that the login request does not send it
  // along and that the reply replaces it.
  UserManager::Instance()->UserToken = "anonymous";
  SignIn(FakeAccountServer::VERIFIED, FakeAccountServer::PASSWORD);
  // Checked right after the tap, while the reply is still outstanding.
  EXPECT_TRUE(Active(page->gmo_loader));
  ExpectLobbyEntered();
  EXPECT_EQ(engine::Prefs::GetString("UserToken"), FakeAccountServer::VERIFIED_TOKEN);
  EXPECT_EQ(UserManager::Instance()->UserToken, FakeAccountServer::VERIFIED_TOKEN);
  EXPECT_TRUE(Toasts().empty());

  std::vector<engine::testing::ReceivedRequest> logins = accounts.Requests("/user/users/auth/login");
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_FALSE(engine::testing::HasHeader(logins[0], "Authorization"));  // absent, not empty
  // rfind with position 0 is a prefix test. The rest of the body is the encrypted password, which
  // is checked by decrypting it on the next line. In this form body the "@" is escaped as %40.
  EXPECT_EQ(logins[0].body.rfind("email=verified%40kivo.test&password=", 0), 0u) << logins[0].body;
  EXPECT_EQ(accounts.DecryptedPasswords(), std::vector<std::string>{FakeAccountServer::PASSWORD});
  // Skips the 9 characters of "password=" and undoes the URL escaping, giving the cipher text as
  // it was before it was put into the body.
  std::string cipher = engine::net::UnEscapeURL(logins[0].body.substr(logins[0].body.find("password=") + 9));
  // Gives late log lines time to arrive, otherwise the search for secrets could pass too early.
  Settle();
  for (const std::string& secret : {std::string(FakeAccountServer::PASSWORD), cipher, std::string(FakeAccountServer::VERIFIED_TOKEN)})
    EXPECT_FALSE(LogHolds(secret)) << "the log shows a secret";
}

TEST_F(TitlePage, EachSignInRefusalHasItsToast) {
  struct Case {
    const char* name;
    std::function<void(engine::testing::LoopbackServer&)> fault;
    const char* key;
  };
  // Three statuses have a toast of their own. 418 stands for a status without one, and it shares
  // the general failure toast with a dropped connection.
  const Case cases[] = {
      {"400", [](auto& s) { s.ForceStatus("POST", "/user/users/auth/login", 400); }, "message_wrongRequest"},
      {"403", [](auto& s) { s.ForceStatus("POST", "/user/users/auth/login", 403); }, "message_emailNotFound"},
      {"500", [](auto& s) { s.ForceStatus("POST", "/user/users/auth/login", 500); }, "message_wrongPassword"},
      {"another status", [](auto& s) { s.ForceStatus("POST", "/user/users/auth/login", 418); }, "message_signInFailed"},
      {"no reply", [](auto& s) { s.DropConnection("POST", "/user/users/auth/login"); }, "message_signInFailed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // Set after the restart and before the tap, so that it is in place when this row's request
    // arrives.
    c.fault(accounts.server());
    ASSERT_TRUE(Open());
    SignIn(FakeAccountServer::VERIFIED, FakeAccountServer::PASSWORD);
    ASSERT_TRUE(RunUntil([] { return !Toasts().empty(); }, 900));
    EXPECT_EQ(Toasts(), std::vector<ShownToast>{Error(c.key)});
    // The loader has to be hidden after a failure too, or the form would stay covered.
    EXPECT_FALSE(Active(page->gmo_loader));
    EXPECT_FALSE(engine::Prefs::HasKey("UserToken"));
    EXPECT_EQ(ShownArea(), "signIn");
  }
}

// Six characters is the shortest password that is sent: "12345" is refused on the page, while
// "123456" reaches the server, which then answers that it is wrong.
TEST_F(TitlePage, ShortPasswordsAndEmptyAddressesAreRefusedBeforeAnyRequest) {
  ASSERT_TRUE(Open());
  SignIn("", "123456");
  SignIn(FakeAccountServer::VERIFIED, "12345");
  Settle();
  EXPECT_EQ(Toasts(), (std::vector<ShownToast>{Error("message_signIn_invalid_email"), Error("message_signIn_wrong_password")}));
  EXPECT_TRUE(accounts.Requests().empty());
  SignIn(FakeAccountServer::VERIFIED, "123456");
  // Waits for the request and for the third toast, because the first two toasts came from the
  // local checks and are still in the list.
  ASSERT_TRUE(RunUntil([this] { return !accounts.Requests().empty() && Toasts().size() == 3; }));
  EXPECT_EQ(accounts.DecryptedPasswords(), std::vector<std::string>{"123456"});
  EXPECT_EQ(Toasts().back(), Error("message_wrongPassword"));
}

TEST_F(TitlePage, ASocialAccountOpensItsAlertWithoutAToken) {
  for (const auto& [email, letter] : {std::pair{FakeAccountServer::GOOGLE, "G"}, std::pair{FakeAccountServer::MICROSOFT, "M"}}) {
    SCOPED_TRACE(letter);
    TearDown();
    SetUp();
    ASSERT_TRUE(Open());
    SignIn(email, FakeAccountServer::PASSWORD);
    ASSERT_TRUE(RunUntil([] { return !OpensOf(FRAME_KEY::POPUP_SNS_SIGN_IN_ALERT).empty(); }));
    EXPECT_EQ(OpensOf(FRAME_KEY::POPUP_SNS_SIGN_IN_ALERT)[0].args.Get<std::string>(0), letter);
    // Leaves time for a token or a lobby opening that should not come, so that the two checks
    // below mean something.
    Settle();
    EXPECT_FALSE(engine::Prefs::HasKey("UserToken"));
    EXPECT_TRUE(OpensOf(FRAME_KEY::PAGE_LOBBY_START).empty());
  }
}

TEST_F(TitlePage, AnUnverifiedAccountOpensThePasswordResetWithTheTypedAddress) {
  ASSERT_TRUE(Open());
  SignIn(FakeAccountServer::UNVERIFIED, FakeAccountServer::PASSWORD);
  ASSERT_TRUE(RunUntil([] { return TopPopup<Popup_PasswordReset>() != nullptr; }));
  EXPECT_EQ(TopPopup<Popup_PasswordReset>()->GetComponent<Controller_PasswordReset>()->email, FakeAccountServer::UNVERIFIED);
  EXPECT_FALSE(engine::Prefs::HasKey("UserToken"));
  EXPECT_EQ(ShownArea(), "signIn");
}

TEST_F(TitlePage, ADoubleTapSendsOneSignIn) {
  // Holding the reply keeps the first sign-in pending while the second tap is made.
  accounts.server().Hold("POST", "/user/users/auth/login");
  ASSERT_TRUE(Open());
  SignIn(FakeAccountServer::VERIFIED, FakeAccountServer::PASSWORD);
  // The condition is never true, so this simply runs until the limit of 10 is used up, and "||
  // true" keeps that timeout from failing the test. It lets the first sign-in get under way before
  // the second tap.
  ASSERT_TRUE(RunUntil([] { return false; }, 10) || true);
  Tap("tr_signIn/btn_emailSignIn");
  ASSERT_TRUE(RunUntil([this] { return accounts.server().heldCount() == 1; }));
  accounts.server().Release("POST", "/user/users/auth/login");
  ExpectLobbyEntered();
  EXPECT_EQ(accounts.Requests("/user/users/auth/login").size(), 1u);
}

// The request is held until the page is gone, then released, so the reply arrives with no page to
// act on. After the close the test looks only at shared state and leaves the page and controller
// pointers alone.
TEST_F(TitlePage, AReplyAfterThePageClosedDoesNothing) {
  accounts.server().Hold("POST", "/user/users/auth/login");
  ASSERT_TRUE(OpenOverAccountPage());
  SignIn(FakeAccountServer::VERIFIED, FakeAccountServer::PASSWORD);
  ASSERT_TRUE(RunUntil([this] { return accounts.server().heldCount() == 1; }));
  // Closes the frame directly, since the back button in the sign-in area would only return to the
  // welcome.
  Manager().CloseFrame(false);
  Settle();
  accounts.server().Release("POST", "/user/users/auth/login");
  Seconds(2);
  EXPECT_TRUE(OpensOf(FRAME_KEY::PAGE_LOBBY_START).empty());
  EXPECT_FALSE(engine::Prefs::HasKey("UserToken"));
  EXPECT_EQ(CurrentPageKey(), FRAME_KEY::PAGE_MY_PAGE);
}

TEST_F(TitlePage, PasswordEyesFlipTheFieldAndClearButtonsEmptyIt) {
  ASSERT_TRUE(Open());
  page->OnClickAlreadyMaker();
  TypeInto("tr_signIn/inputField_signInPassword", "hidden1");
  EXPECT_EQ(page->SignInPasswordType(), Page_AppTitle::ContentType::PASSWORD);
  Tap("tr_signIn/toggle_signInPasswordState");
  EXPECT_EQ(page->SignInPasswordType(), Page_AppTitle::ContentType::STANDARD);
  Tap("tr_signIn/toggle_signInPasswordState");
  EXPECT_EQ(page->SignInPasswordType(), Page_AppTitle::ContentType::PASSWORD);
  Tap("tr_signIn/btn_clearSignInPassword");
  EXPECT_EQ(page->SignInPassword(), "");
  // After clearing, the field must be ready for typing again; being selected or being focused both
  // count.
  EXPECT_TRUE(page->inputField_signInPassword->currentSelectionState() == engine::SelectionState::SELECTED ||
              page->inputField_signInPassword->isFocused());
}

TEST_F(TitlePage, TheClassCodeFieldShowsUpperCase) {
  ASSERT_TRUE(Open());
  page->OnClickClassCodeSignIn();
  TypeInto("tr_signInClassCode/inputField_classCode", "ab12cd");
  EXPECT_EQ(page->ClassCode(), "AB12CD");
}

class SignUp : public TitlePage {
 protected:
  // The sign-up counterpart of SignIn, with the same direct handler call and the same emptying of
  // fields, since the tests below submit several addresses on one page. The caller waits for the
  // existence query to be answered.
  void Fill(const std::string& email, const std::string& password) {
    page->OnClickUsingFirst();
    page->SetSignUpEmail("");
    page->SetSignUpPassword("");
    TypeInto("tr_signUp/inputField_signUpEmail", email);
    TypeInto("tr_signUp/inputField_signUpPassword", password);
    Tap("tr_signUp/btn_signUp");
  }
};

TEST(SignUpEmailFormat, TakesTheCommonFormAndRefusesWhatIsNoAddress) {
  for (const char* email : {"kim@example.com", "first.last@example.com", "first_last+kivo@mail.example.co.kr",
                            "a-b@my-school.ac.kr", "a@b.c.d", "under_score@x.io", "A1@B2.C3"})
    EXPECT_TRUE(Model_AppTitle::IsSignUpEmailFormat(email)) << email;
  // Made only of allowed letters, so nothing but the length can cause the refusal, once before the
  // "@" and once as a domain label.
  const std::string longLabel(300, 'a');
  // Covers missing parts, spaces, a domain without a dot, a doubled "@", misplaced dots and a
  // hyphen at the edge of a domain label. Inside a label a hyphen is fine, as "my-school" in the
  // list above shows.
  for (const std::string& email :
       {std::string("a@"), std::string("@b.c"), std::string("a b@c.d"), std::string("a@b"), std::string("ab.c"),
        std::string("a@@b.c"), std::string(".a@b.c"), std::string("a.@b.c"), std::string("a..b@c.d"),
        std::string("a@b..c"), std::string("a@.b.c"), std::string("a@b.c."), std::string("a@-b.c"),
        std::string("a@b-.c"), std::string("a@b.c "), std::string(""), longLabel + "@b.c", "a@" + longLabel + ".c"})
    EXPECT_FALSE(Model_AppTitle::IsSignUpEmailFormat(email)) << email;
}

TEST_F(SignUp, CommonAddressesAreCheckedAndOpenTheNicknameStep) {
  ASSERT_TRUE(Open());
  struct Case {
    const char* email;
    const char* query;  // the "+" escaped, so that it is not read as a space
  };
  for (const Case& c : {Case{"first.last@example.com", "email=first.last@example.com"},
                        Case{"first_last+kivo@mail.example.co.kr", "email=first_last%2Bkivo@mail.example.co.kr"}}) {
    SCOPED_TRACE(c.email);
    // The page and server are kept between rows, so the count before the tap is the baseline for
    // finding exactly one new query.
    const size_t sent = accounts.Requests("/user/users/exists").size();
    Toasts().clear();
    Fill(c.email, "123456");
    ASSERT_TRUE(RunUntil([this] { return ShownArea() == "nickname"; }));
    EXPECT_TRUE(Toasts().empty());
    ASSERT_EQ(accounts.Requests("/user/users/exists").size(), sent + 1);
    EXPECT_EQ(accounts.Requests("/user/users/exists").back().query, c.query);
    Tap("btn_back");
    EXPECT_EQ(ShownArea(), "signUp");
  }
}

// The existence query goes out in any case; the format decides once it is answered, even when the
// reply calls the address free.
TEST_F(SignUp, AnAddressFailingThePatternIsRefusedOnceItsQueryIsAnswered) {
  ASSERT_TRUE(Open());
  struct Case {
    const char* email;
    const char* query;  // escaped, so that the typing cannot change the query
  };
  // In the last row "&" becomes %26 and "=" becomes %3D, so the server reads one long email value
  // and not a second email parameter.
  for (const Case& c : {Case{"a@", "email=a@"}, Case{"@b.c", "email=@b.c"}, Case{"a b@c.d", "email=a%20b@c.d"},
                        Case{"a@b", "email=a@b"}, Case{"x@y.z&email=other@e.com", "email=x@y.z%26email%3Dother@e.com"}}) {
    SCOPED_TRACE(c.email);
    const size_t sent = accounts.Requests("/user/users/exists").size();
    // Emptied before submitting, or the wait below would end at once on the toast of the previous
    // row.
    Toasts().clear();
    Fill(c.email, "123456");
    ASSERT_TRUE(RunUntil([] { return !Toasts().empty(); }));
    EXPECT_EQ(Toasts(), std::vector<ShownToast>{Error("message_signUp_invalid_emailFormat")});
    ASSERT_EQ(accounts.Requests("/user/users/exists").size(), sent + 1);
    EXPECT_EQ(accounts.Requests("/user/users/exists").back().query, c.query);
    EXPECT_EQ(ShownArea(), "signUp");
  }
}

// Each step back empties only the step being left: leaving the nickname clears the nickname but
// keeps the address, and leaving the sign-up then clears the address.
TEST_F(SignUp, AFreeAddressOpensTheNicknameStepWhoseBackReturnsToSignUp) {
  ASSERT_TRUE(Open());
  Fill("kim@example.com", "123456");
  ASSERT_TRUE(RunUntil([this] { return ShownArea() == "nickname"; }));
  EXPECT_EQ(accounts.Requests("/user/users/exists").at(0).query, "email=kim@example.com");
  TypeInto("tr_inputNickname/inputField_nickname", "Kim");
  Tap("btn_back");
  EXPECT_EQ(ShownArea(), "signUp");
  EXPECT_EQ(page->Nickname(), "");
  EXPECT_EQ(EventNames().back(), "viewed_SignUp");
  EXPECT_EQ(page->SignUpEmail(), "kim@example.com");
  Tap("btn_back");
  EXPECT_EQ(ShownArea(), "welcome");
  EXPECT_EQ(page->SignUpEmail(), "");
}

TEST_F(SignUp, ATakenAddressOrNoReplyHaveTheirToasts) {
  ASSERT_TRUE(Open());
  accounts.server().OverrideBody("GET", "/user/users/exists", R"({"success": false})");
  Toasts().clear();
  Fill("taken@example.com", "123456");
  ASSERT_TRUE(RunUntil([] { return !Toasts().empty(); }));
  EXPECT_EQ(Toasts(), std::vector<ShownToast>{Error("message_signUp_email_already_inuse")});
  // Removes the changed body first, so that the second half tests the lost connection alone. Its
  // toast differs from the one a dropped sign-in request gets.
  accounts.server().ClearFaults();
  accounts.server().DropConnection("GET", "/user/users/exists");
  Toasts().clear();
  Fill("nobody@example.com", "123456");
  ASSERT_TRUE(RunUntil([] { return !Toasts().empty(); }));
  EXPECT_EQ(Toasts(), std::vector<ShownToast>{Error("message_signIn_network_unstable")});
  EXPECT_EQ(ShownArea(), "signUp");
}

TEST_F(SignUp, CompletingSendsTheRawBodyStoresTheTokenAndEntersTheLobby) {
  ASSERT_TRUE(Open());
  Fill("kim@example.com", "123456");
  ASSERT_TRUE(RunUntil([this] { return ShownArea() == "nickname"; }));
  TypeInto("tr_inputNickname/inputField_nickname", "Kim");
  // Set before the two taps, so the second comes while the first sign-up is still unanswered.
  accounts.server().Hold("POST", "/user/users");
  Tap("tr_inputNickname/btn_complete");
  Tap("tr_inputNickname/btn_complete");
  ASSERT_TRUE(RunUntil([this] { return accounts.server().heldCount() == 1; }));
  accounts.server().Release("POST", "/user/users");
  ExpectLobbyEntered();
  std::vector<engine::testing::ReceivedRequest> signUps = accounts.Requests("/user/users");
  // Keeps only the POST requests, so that others recorded for this path do not disturb the count.
  signUps.erase(std::remove_if(signUps.begin(), signUps.end(), [](const auto& r) { return r.method != "POST"; }), signUps.end());
  ASSERT_EQ(signUps.size(), 1u) << "a double tap sends one sign-up";
  // Parsed just to get the encrypted password. The expected text is then rebuilt around it and
  // compared as a whole, which also fixes the order of the fields, the absence of spaces and the
  // empty values.
  nlohmann::ordered_json body = nlohmann::ordered_json::parse(signUps[0].body);
  std::string cipher = body["password"];
  EXPECT_EQ(signUps[0].body, R"({"email":"kim@example.com","name":"Kim","password":")" + cipher +
                                 R"(","social":false,"thumbnail":"","authProvider":""})");
  EXPECT_EQ(FakeAccountServer::DecryptPassword(cipher), "123456");
  EXPECT_FALSE(engine::testing::HasHeader(signUps[0], "Authorization"));  // absent, not empty
  // Only the start is compared, as the rest of the issued token is not known to the test.
  EXPECT_EQ(engine::Prefs::GetString("UserToken").rfind("signup-token-", 0), 0u);
}

TEST_F(SignUp, ARefusedSignUpKeepsTheNicknameStep) {
  ASSERT_TRUE(Open());
  Fill("kim@example.com", "123456");
  ASSERT_TRUE(RunUntil([this] { return ShownArea() == "nickname"; }));
  // Set after the address was accepted, so only the sign-up itself is refused.
  accounts.server().OverrideBody("POST", "/user/users", R"({"success": false})");
  Tap("tr_inputNickname/btn_complete");
  ASSERT_TRUE(RunUntil([] { return !Toasts().empty(); }));
  EXPECT_EQ(Toasts(), std::vector<ShownToast>{Error("message_signUp_failed")});
  EXPECT_EQ(ShownArea(), "nickname");
  EXPECT_FALSE(engine::Prefs::HasKey("UserToken"));
}

TEST_F(TitlePage, AGuestEntersWithoutARequestAndTheLobbyRemovesTheGuestData) {
  // Steps 0 to 2 are consecutive and 3 is missing. The removal takes 0, 1 and 2, finds no 3 and
  // stops, so 4 survives.
  for (const char* key : {"localLearningStepProgressData_0", "localLearningStepProgressData_1",
                          "localLearningStepProgressData_2", "localLearningContentProgressData_0", "AlgorithmTravelUserData",
                          "localLearningStepProgressData_4"})
    engine::Prefs::SetString(key, "{}");
  engine::Prefs::SetString("LanguageCode", "English");
  ASSERT_TRUE(Open());
  Seconds(1.1);
  Tap("tr_welcome/btn_anonymous");
  EXPECT_EQ(engine::Prefs::GetString("UserToken"), "anonymous");
  EXPECT_EQ(UserManager::Instance()->UserToken, "anonymous");
  EXPECT_EQ(EventNames().back(), "clicked_guestLogin");
  ExpectLobbyEntered();
  // Waits for this one key; the checks below expect the other guest data to be gone by the same
  // moment.
  ASSERT_TRUE(RunUntil([] { return !engine::Prefs::HasKey("AlgorithmTravelUserData"); }, 300));
  for (const char* key : {"localLearningStepProgressData_0", "localLearningStepProgressData_1",
                          "localLearningStepProgressData_2", "localLearningContentProgressData_0"})
    EXPECT_FALSE(engine::Prefs::HasKey(key)) << key;
  EXPECT_TRUE(engine::Prefs::HasKey("localLearningStepProgressData_4")) << "the removal stops at the first gap";
  EXPECT_TRUE(accounts.Requests().empty());
}

// The same road into the real lobby, which runs the removal once its scene has loaded.
class TitlePageAndLobby : public TitlePage {
 protected:
  void SetUp() override {
    // Switched on before the base SetUp, so the choice already holds while the fixture is built.
    testing::UseShippedLobby() = true;
    TitlePage::SetUp();
  }
  void TearDown() override {
    TitlePage::TearDown();
    // The switch outlives the fixture, so it is put back after the base TearDown; otherwise later
    // tests would open the real lobby as well.
    testing::UseShippedLobby() = false;
  }
};

TEST_F(TitlePageAndLobby, TheLobbyRemovesTheGuestDataOnceItHasLoaded) {
  for (const char* key : {"localLearningStepProgressData_0", "localLearningStepProgressData_1",
                          "localLearningStepProgressData_2", "localLearningContentProgressData_0", "AlgorithmTravelUserData"})
    engine::Prefs::SetString(key, "{}");
  ASSERT_TRUE(Open());
  Tap("tr_languageSelection/btn_english");
  Seconds(2.3);
  Tap("tr_welcome/btn_anonymous");
  ASSERT_TRUE(RunUntil([] { return CurrentPageKey() == FRAME_KEY::PAGE_LOBBY_START; }, 600))
      << ::testing::PrintToString(log.Texts());
  // A separate wait, because the lobby can already be the current page while the removal has yet
  // to run.
  ASSERT_TRUE(RunUntil([] { return !engine::Prefs::HasKey("AlgorithmTravelUserData"); }, 900))
      << ::testing::PrintToString(log.Texts());
  for (const char* key : {"localLearningStepProgressData_0", "localLearningStepProgressData_1",
                          "localLearningStepProgressData_2", "localLearningContentProgressData_0"})
    EXPECT_FALSE(engine::Prefs::HasKey(key)) << key;
  EXPECT_TRUE(accounts.Requests().empty()) << "a guest asks the server nothing";
}

}  // namespace
}  // namespace KIVO
