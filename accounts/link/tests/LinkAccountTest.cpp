// The link page over the account page of a temporary class account, against the fake account
// server: the PATCH with the temporary token and the encrypted password, the switch to the linked
// e-mail account on 200 only, the title page's checks before any request, Google, and the eye.
#include <gtest/gtest.h>

#include "accounts/link/LinkAccount.h"
#include "accounts/mypage/MyPage.h"
#include "accounts/testing/AccountsTestSupport.h"
#include "app/user/UserManager.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/testing/LoopbackServer.h"

namespace KIVO {
namespace {

using testing::AccountsTest;
using testing::FakeAccountServer;
using testing::Toasts;

constexpr const char* LINK = "/user/users/anonymous/link";
constexpr const char* EMAIL = "pupil@kivo.test";

// Starts from the state a temporary class account reaches by hand: the lobby, the account page
// over it, then the link page opened through its own button. The lobby and account page stay
// beneath, so a test can tell whether one page or both were closed.
class LinkAccount : public AccountsTest {
 protected:
  void SetUp() override {
    testing::ShippedScreens() = {FRAME_KEY::PAGE_MY_PAGE};
    AccountsTest::SetUp();
    SignInAs(FakeAccountServer::TEMP_TOKEN);
    OpenPage<Frame>(FRAME_KEY::PAGE_LOBBY_START);
    ASSERT_NE(OpenPage<Page_MyPage>(FRAME_KEY::PAGE_MY_PAGE), nullptr);
    Tap("gameObj_profile/gameObj_defalutProfile/btn_linkAccount");
    // A failed ASSERT leaves SetUp at this point, so page is looked up only once the link page is
    // current.
    ASSERT_TRUE(RunUntil([] { return CurrentPageKey() == FRAME_KEY::PAGE_LINK_ACCOUNT; }, 120));
    page = dynamic_cast<Page_LinkAccount*>(Manager().CurrentPage());
    Settle();
    // Drops the refreshes recorded while the pages opened, so a test can compare the list with
    // exactly those its own action causes.
    Refreshes().clear();
  }
  static std::vector<FRAME_KEY>& Refreshes() { return testing::Refreshes(); }
  // An empty argument skips the typing and leaves that field as it is, so a test that needs an
  // empty field has to clear it first.
  void Confirm(const std::string& email, const std::string& password) {
    if (!email.empty()) TypeInto("Page_LinkAccount/inputField_email", email);
    if (!password.empty()) TypeInto("Page_LinkAccount/inputField_password", password);
    Tap("Page_LinkAccount/btn_confirm");
  }

  Page_LinkAccount* page = nullptr;
};

// Follows a successful link through the request, the stored sign-in, the user record, the pages
// and the log.
TEST_F(LinkAccount, A200LinksTheEmailAccountAndClosesBothPages) {
  Confirm(EMAIL, "secret1");
  ASSERT_TRUE(RunUntil([] { return CurrentPageKey() == FRAME_KEY::PAGE_LOBBY_START; }));
  std::vector<engine::testing::ReceivedRequest> links = accounts.Requests(LINK);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].method, "PATCH");
  EXPECT_TRUE(FakeAccountServer::CarriesBearer(links[0], FakeAccountServer::TEMP_TOKEN));
  EXPECT_NE(links[0].body.find("email=pupil%40kivo.test"), std::string::npos) << links[0].body;
  EXPECT_EQ(links[0].body.find("secret1"), std::string::npos);
  // The body must not hold the plain password, yet the server has to get it back by decrypting,
  // which shows that the field was sent and is readable there.
  EXPECT_EQ(accounts.DecryptedPasswords(), std::vector<std::string>{"secret1"});

  // The linked token has to replace the temporary one both in the preferences and in memory, since
  // later requests take it from UserManager and the next start from the preferences.
  EXPECT_EQ(engine::Prefs::GetString(UserManager::USER_TOKEN_KEY), FakeAccountServer::LINKED_TOKEN);
  EXPECT_EQ(UserManager::Instance()->UserToken, FakeAccountServer::LINKED_TOKEN);
  const Data::User::User& user = UserManager::Instance()->CurrentUser();
  EXPECT_EQ(user.email, EMAIL);
  EXPECT_EQ(user.uid, "42");
  EXPECT_EQ(user.name, "Pupil");
  EXPECT_FALSE(user.isTemp);
  EXPECT_EQ(user.authProvider, Enum::AUTH_PROVIDER::EMAIL);
  EXPECT_TRUE(Manager().PageStack().empty());
  // One refresh, for the lobby: the account page between the two is closed without being refreshed
  // on the way.
  EXPECT_EQ(Refreshes(), std::vector<FRAME_KEY>{FRAME_KEY::PAGE_LOBBY_START});
  EXPECT_FALSE(LogHolds("secret1"));
  EXPECT_FALSE(LogHolds(FakeAccountServer::LINKED_TOKEN));
}

TEST_F(LinkAccount, AnyOtherStatusToastsAndChangesNothing) {
  // 201 also counts as success in HTTP, so this status proves that the page accepts 200 alone and
  // not the whole 2xx range.
  accounts.server().ForceStatus("PATCH", LINK, 201);
  Confirm(EMAIL, "secret1");
  ASSERT_TRUE(RunUntil([] { return !Toasts().empty(); }));
  EXPECT_EQ(Toasts().back(), Error("text_error_connect_email"));
  EXPECT_EQ(CurrentPageKey(), FRAME_KEY::PAGE_LINK_ACCOUNT);
  EXPECT_EQ(engine::Prefs::GetString(UserManager::USER_TOKEN_KEY), FakeAccountServer::TEMP_TOKEN);
  EXPECT_TRUE(UserManager::Instance()->CurrentUser().isTemp);
  // The typed address stays in the field and the loader is hidden again, so the user can try once
  // more.
  EXPECT_EQ(page->Email()->text(), EMAIL);
  EXPECT_FALSE(page->gmo_loader->activeSelf());
}

TEST_F(LinkAccount, TheTitlePagesChecksComeFirstAndSendNothing) {
  struct Case {
    const char* email;
    const char* password;
    const char* key;
  };
  // One input is bad in each case: an empty e-mail beside a usable password, then a usable e-mail
  // beside a password of five characters. The seven characters of "secret1" pass in the other
  // tests.
  for (const Case& c : {Case{"", "secret1", "message_signIn_invalid_email"},
                        Case{EMAIL, "12345", "message_signIn_wrong_password"}}) {
    SCOPED_TRACE(c.key);
    // Confirm does not touch a field for an empty argument, so text left from an earlier round
    // would otherwise take part in this one.
    page->Email()->SetText("");
    page->Password()->SetText("");
    Toasts().clear();
    Confirm(c.email, c.password);
    Settle();
    ASSERT_FALSE(Toasts().empty());
    EXPECT_EQ(Toasts().back(), Error(c.key));
  }
  EXPECT_TRUE(accounts.Requests(LINK).empty());
}

TEST_F(LinkAccount, ConfirmIsIgnoredWhileTheLinkRuns) {
  // Holding the reply keeps the first link unfinished while the button is tapped again. The single
  // request counted at the end shows that the second tap was dropped, not queued until the
  // release.
  accounts.server().Hold("PATCH", LINK);
  Confirm(EMAIL, "secret1");
  Frames(5);
  Tap("Page_LinkAccount/btn_confirm");
  Frames(5);
  accounts.server().Release("PATCH", LINK);
  ASSERT_TRUE(RunUntil([] { return CurrentPageKey() == FRAME_KEY::PAGE_LOBBY_START; }));
  EXPECT_EQ(accounts.Requests(LINK).size(), 1u);
}

TEST_F(LinkAccount, GoogleReturnsToARefreshedAccountPageAndSendsNothing) {
  // Counts requests of all paths, not just the link path, so any other call caused by the Google
  // button would show too.
  size_t before = accounts.Requests().size();
  Tap("Page_LinkAccount/btn_google");
  ASSERT_TRUE(RunUntil([] { return CurrentPageKey() == FRAME_KEY::PAGE_MY_PAGE; }));
  EXPECT_EQ(accounts.Requests().size(), before);
  auto* account = dynamic_cast<Page_MyPage*>(Manager().CurrentPage());
  ASSERT_NE(account, nullptr);
  // The account is still temporary, so the refreshed account page must go on offering the link
  // button.
  EXPECT_TRUE(account->btn_linkAccount->gameObject()->activeSelf());
}

// Toggles the eye twice, from PASSWORD to STANDARD and back, and checks the text after each step,
// because a change of content type must not lose or alter what was typed.
TEST_F(LinkAccount, TheEyeChangesOnlyTheContentType) {
  TypeInto("Page_LinkAccount/inputField_password", "secret1");
  ASSERT_EQ(page->Password()->contentType, engine::InputField::ContentType::PASSWORD);
  Tap("Page_LinkAccount/inputField_password/toggle_passwordState");
  EXPECT_EQ(page->Password()->contentType, engine::InputField::ContentType::STANDARD);
  EXPECT_EQ(page->Password()->text(), "secret1");
  Tap("Page_LinkAccount/inputField_password/toggle_passwordState");
  EXPECT_EQ(page->Password()->contentType, engine::InputField::ContentType::PASSWORD);
  EXPECT_EQ(page->Password()->text(), "secret1");
  Tap("Page_LinkAccount/inputField_password/btn_clearPassword");
  EXPECT_EQ(page->Password()->text(), "");
  EXPECT_FALSE(page->btn_apple->gameObject()->activeSelf());
}

}  // namespace
}  // namespace KIVO
