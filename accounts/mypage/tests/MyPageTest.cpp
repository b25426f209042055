// The account page against the fake account server: what a guest, a member and a temporary class
// account see, the class period, the deletion agreement, deletion and sign-out, the kit card, the
// nickname change, and leaving a class (awaited, checked, and safe when the confirmation closed).
#include <gtest/gtest.h>

#include "accounts/mypage/MyPage.h"
#include "accounts/popups/ChangeNickname.h"
#include "accounts/testing/AccountsTestSupport.h"
#include "app/network/AppConfig.h"
#include "app/popups/twobutton/TwoButtonPopups.h"
#include "app/ui/palette/KIVOColor.h"
#include "app/user/UserManager.h"
#include "platform/cloud/Analytics.h"
#include "platform/core/device/Application.h"
#include "platform/device/i18n/Localization.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/testing/LoopbackServer.h"

namespace KIVO {
namespace {

using testing::AccountsTest;
using testing::FakeAccountServer;
using testing::Toasts;
using Provider = Enum::AUTH_PROVIDER;

// In the page's confirmations the second button carries out the action and the first cancels.
constexpr const char* SECOND_BUTTON = "Popup_TwoBtnDefault/Window/btn_secondBtn";
constexpr const char* FIRST_BUTTON = "Popup_TwoBtnDefault/Window/btn_firstBtn";
// SetUp puts this address into the configuration, so the kit test can recognise it among the
// opened addresses.
constexpr const char* KIT_SHOP = "https://shop.kivo.test/starter-kit";

// Reads the object's own flag, not whether its parents are visible, so a group can be checked
// while its tab is hidden. A missing object counts as not shown, which also means that an
// EXPECT_FALSE passes for a reference that was never bound.
bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }
bool Shown(const engine::Ref<engine::Button>& button) { return button && button->gameObject()->activeSelf(); }
bool Shown(const engine::Ref<engine::Toggle>& toggle) { return toggle && toggle->gameObject()->activeSelf(); }

// Runs the real account page over recorded neighbours. The screens listed as recorded just note
// how they were opened, and OpensOf returns those notes with their arguments.
class MyPage : public AccountsTest {
 protected:
  void SetUp() override {
    testing::ShippedScreens() = {FRAME_KEY::PAGE_MY_PAGE};
    testing::RecordedScreens() = {FRAME_KEY::PAGE_APP_TITLE, FRAME_KEY::PAGE_APP_START, FRAME_KEY::PAGE_LINK_ACCOUNT};
    AccountsTest::SetUp();
    // Works on a copy of the current configuration and then makes the copy current, so the object
    // that others may hold is not modified.
    auto config = std::make_shared<AppConfig>(*AppConfig::Current());
    config->kitShopUrl = KIT_SHOP;
    AppConfig::SetCurrent(config);
  }

  // Sets the guest state in all three places: the stored token, the token in memory and the user
  // record. The page decides by the record, while requests take the token from memory.
  void SignInAsGuest() {
    engine::Prefs::SetString(UserManager::USER_TOKEN_KEY, "anonymous");
    UserManager::Instance()->UserToken = "anonymous";
    UserManager::Instance()->SetUserAnonymous();
  }
  // The lobby (a recorder) with the account page over it.
  Page_MyPage* Open() {
    OpenPage<Frame>(FRAME_KEY::PAGE_LOBBY_START);
    page = OpenPage<Page_MyPage>(FRAME_KEY::PAGE_MY_PAGE);
    // A page that failed to open prints the collected log, since the null pointer alone would not
    // tell why.
    EXPECT_NE(page, nullptr) << ::testing::PrintToString(log.Texts());
    return page;
  }
  // Null while no such popup is on top, which is what the RunUntil calls wait on.
  Popup_TwoBtnDefault* Confirmation() { return TopPopup<Popup_TwoBtnDefault>(); }
  // Goes as far as confirming the leave and returns without waiting for its outcome, so a caller
  // can act while the requests are still running. A failed ASSERT ends this helper, not the test
  // that called it.
  void Leave() {
    Tap("Tabs/toggle_myClass");  // the class panel shows under its tab
    Tap("gameObj_myClass/gameObj_class/btn_exitClass");
    ASSERT_TRUE(RunUntil([this] { return Confirmation() != nullptr; }, 120));
    Tap(SECOND_BUTTON);
  }
  // Turns the requests from index from onwards into text such as "PUT
  // /user/users/department/17/out". Passing an earlier request count leaves out whatever was sent
  // before it.
  std::vector<std::string> RequestLines(size_t from = 0) {
    std::vector<std::string> lines;
    std::vector<engine::testing::ReceivedRequest> requests = accounts.Requests();
    for (size_t i = from; i < requests.size(); ++i) lines.push_back(requests[i].method + " " + requests[i].path);
    return lines;
  }

  Page_MyPage* page = nullptr;
};

// Walks a guest through the two places that ask for a sign-in, the class code and the kit card,
// and then checks all requests sent on the way.
TEST_F(MyPage, AGuestSeesTheGuestProfileAndIsSentToSignInWithoutAnyGuestBearer) {
  SignInAsGuest();
  ASSERT_TRUE(Open());
  EXPECT_TRUE(Shown(page->gameObj_anonymousProfile));
  EXPECT_FALSE(Shown(page->gameObj_defalutProfile));
  EXPECT_FALSE(Shown(page->btn_signOut));
  EXPECT_FALSE(Shown(page->toggle_account));
  EXPECT_TRUE(Shown(page->gameObj_noClass));

  Tap("Tabs/toggle_myClass");  // the class panel shows under its tab

  Tap("gameObj_myClass/gameObj_noClass/btn_classCode");
  ASSERT_TRUE(RunUntil([] { return !OpensOf(FRAME_KEY::PAGE_APP_TITLE).empty(); }, 120));
  std::vector<testing::RecordedOpen> titles = OpensOf(FRAME_KEY::PAGE_APP_TITLE);
  ASSERT_EQ(titles[0].args.size(), 1u);
  // The argument tells the title page that the guest came from the class code button.
  EXPECT_EQ(titles[0].args.GetEnum<Enum::ANONYMOUS_CLOSE_TYPE>(0), Enum::ANONYMOUS_CLOSE_TYPE::CLASS_CODE);

  // Closes the recorded title page, which brings the account page back for the second half of the
  // test.
  Manager().CloseFrame(false);
  ASSERT_TRUE(RunUntil([] { return CurrentPageKey() == FRAME_KEY::PAGE_MY_PAGE; }, 120));
  Tap("Tabs/toggle_profile");
  Tap("gameObj_profile/btn_purcahseKit");
  ASSERT_TRUE(RunUntil([this] { return Confirmation() != nullptr; }, 120));
  EXPECT_EQ(Confirmation()->txt_title->text, Text("message_signInNeed"));
  // A guest's tap must end at the sign-in popup, with no shop opened behind it.
  EXPECT_TRUE(engine::Application::openedUrls().empty());
  Settle();
  // "anonymous" is a local marker and not a token the server issued, so no request may carry it as
  // a bearer.
  for (const auto& request : accounts.Requests())
    EXPECT_FALSE(FakeAccountServer::CarriesBearer(request, "anonymous")) << request.method << " " << request.path;
}

TEST_F(MyPage, ShowsOneProviderIconForEachProvider) {
  struct Case {
    Provider provider;
    const char* shown;
  };
  // The last case is the fallback: ANONYMOUS has no icon of its own and shows the e-mail one.
  for (const Case& c : {Case{Provider::GOOGLE, "google"}, Case{Provider::APPLE, "apple"},
                        Case{Provider::MICROSOFT, "microsoft"}, Case{Provider::EMAIL, "email"},
                        Case{Provider::ANONYMOUS, "email"}}) {
    SCOPED_TRACE(c.shown);
    Data::User::User user;
    user.name = "Kim";
    user.email = "kim@kivo.test";
    user.authProvider = c.provider;
    UserManager::Instance()->UserToken = "unknown-token";
    // The user record is written directly, because signing in could not supply every provider.
    UserManager::Instance()->SetCurrentUser(user);
    Page_MyPage* view = OpenPage<Page_MyPage>(FRAME_KEY::PAGE_MY_PAGE);
    ASSERT_NE(view, nullptr);
    // Fills the profile again from the record set above, so the check does not depend on what
    // opening the page did.
    view->GetComponent<Controller_MyPage>()->UpdateProfileContent();
    // Joins the names of all visible icons. Two at once would give a text such as "googleemail"
    // and none an empty one, so a single comparison proves that exactly one is shown.
    std::string shown;
    for (const auto& [name, icon] : {std::pair{"google", &view->gameObj_googleIcon}, std::pair{"apple", &view->gameObj_appleIcon},
                                     std::pair{"microsoft", &view->gameObj_microsoftIcon},
                                     std::pair{"email", &view->gameObj_emailIcon}})
      if (Shown(*icon)) shown += name;
    EXPECT_EQ(shown, c.shown);
    // Closes the page so that the next provider starts from a newly opened one and not from icons
    // switched in this round.
    Manager().CloseAllFrames();
    Settle();
  }
}

TEST_F(MyPage, AMemberSeesProfileAndClassAndATemporaryAccountTheLinkButton) {
  SignInAs(FakeAccountServer::MEMBER_TOKEN);
  ASSERT_TRUE(Open());
  EXPECT_TRUE(Shown(page->gameObj_defalutProfile));
  EXPECT_EQ(page->text_userNickname->text, "Kim");
  EXPECT_EQ(page->text_userEmail->text, "member@kivo.test");
  EXPECT_TRUE(Shown(page->gameObj_userEmail));
  EXPECT_FALSE(Shown(page->btn_linkAccount));
  EXPECT_TRUE(Shown(page->btn_signOut));
  EXPECT_TRUE(Shown(page->toggle_account));
  EXPECT_TRUE(Shown(page->gameObj_class));
  EXPECT_EQ(page->text_className->text, FakeAccountServer::CLASS_NAME);
  // The language is not Korean here, so the English card is the visible one; the Korean case has
  // its own test.
  EXPECT_TRUE(Shown(page->gameObj_kitCardEn));
  EXPECT_FALSE(Shown(page->gameObj_kitCardKr));
  // The member's pages have to go before the temporary account signs in, because the link button
  // is chosen when the page opens.
  Manager().CloseAllFrames();

  SignInAs(FakeAccountServer::TEMP_TOKEN);
  ASSERT_TRUE(Open());
  EXPECT_FALSE(Shown(page->gameObj_userEmail));
  EXPECT_TRUE(Shown(page->btn_linkAccount));
  Tap("gameObj_profile/gameObj_defalutProfile/btn_linkAccount");
  // The link page is recorded, not run, in this fixture, so one noted opening is all that can be
  // checked here.
  EXPECT_TRUE(RunUntil([] { return OpensOf(FRAME_KEY::PAGE_LINK_ACCOUNT).size() == 1; }, 120));
}

TEST_F(MyPage, ThePeriodKeepsEachDatesBlankAndEndsAtTheTildeWithoutEndDate) {
  // The first half needs neither server nor page, since PeriodText is static and works on any
  // class room.
  Data::User::ClassRoom room;
  room.classRoomId = "17";
  room.startDate = *engine::DateTime::Make(2024, 3, 2);
  room.endDate = *engine::DateTime::Make(2025, 2, 28);
  // Both dates keep their closing blank, so one stands before the tilde and one at the very end.
  // The months 3 and 2 and the day 2 also check the padding.
  EXPECT_EQ(Controller_MyPage::PeriodText(room), "2024. 03. 02 ~2025. 02. 28 ");
  room.endDate = engine::DateTime::MinValue;
  EXPECT_EQ(Controller_MyPage::PeriodText(room), "2024. 03. 02 ~");

  SignInAs(FakeAccountServer::MEMBER_TOKEN);
  ASSERT_TRUE(Open());
  // The member's class has no end date, so the page must stop at the tilde as well.
  EXPECT_EQ(page->text_period->text, "2024. 03. 02 ~");
}

TEST_F(MyPage, WithoutClassOnlyTheNoClassGroupShowsAndTheClassTextsStay) {
  SignInAs(FakeAccountServer::MEMBER_TOKEN);
  ASSERT_TRUE(Open());
  ASSERT_EQ(page->text_className->text, FakeAccountServer::CLASS_NAME);
  // Empties the class in memory without telling the page; the refresh below is what makes the page
  // notice.
  UserManager::Instance()->CurrentClassRoom().Exit();
  page->GetComponent<Controller_MyPage>()->OnRefresh();
  EXPECT_TRUE(Shown(page->gameObj_noClass));
  EXPECT_FALSE(Shown(page->gameObj_class));
  // The texts sit in the hidden group and are deliberately not cleared, so the old name and period
  // are expected here.
  EXPECT_EQ(page->text_className->text, FakeAccountServer::CLASS_NAME);
  EXPECT_EQ(page->text_period->text, "2024. 03. 02 ~");
}

TEST_F(MyPage, TheAgreementEnablesDeletionAndColoursTheMark) {
  SignInAs(FakeAccountServer::MEMBER_TOKEN);
  ASSERT_TRUE(Open());
  Tap("Tabs/toggle_account");
  ASSERT_TRUE(Shown(page->gameObj_account));
  EXPECT_FALSE(Shown(page->gameObj_profile));
  // The button is disabled before the toggle has been touched, which checks the starting state set
  // by the controller's Initialize and not a reaction to a change.
  EXPECT_FALSE(page->btn_deleteAccount->interactable());
  Tap("gameObj_account/toggle_accountAgreement");
  EXPECT_TRUE(page->btn_deleteAccount->interactable());
  EXPECT_EQ(page->img_checkMark->color, KIVOColor::primary_500());
  // The second tap takes the agreement back, and both the button and the colour have to follow.
  Tap("gameObj_account/toggle_accountAgreement");
  EXPECT_FALSE(page->btn_deleteAccount->interactable());
  EXPECT_EQ(page->img_checkMark->color, KIVOColor::gray_150());
}

// Runs a refused deletion and then an accepted one through the same confirmation, which also shows
// that the deletion flag is released after a failure.
TEST_F(MyPage, DeletionEndsTheSignInOnTheTitlePageAndARefusalKeepsThePopup) {
  SignInAs(FakeAccountServer::MEMBER_TOKEN);
  ASSERT_TRUE(Open());
  Tap("Tabs/toggle_account");
  Tap("gameObj_account/toggle_accountAgreement");
  // Changes the token in memory alone. The stored one stays, so the later check on the preferences
  // can show that a refusal does not sign the user out.
  UserManager::Instance()->UserToken = "expired-token";  // the server refuses it
  Tap("gameObj_account/btn_deleteAccount");
  ASSERT_TRUE(RunUntil([this] { return Confirmation() != nullptr; }, 120));
  EXPECT_EQ(Confirmation()->txt_title->text, Text("text_delete_account_title"));
  Tap(SECOND_BUTTON);
  ASSERT_TRUE(RunUntil([] { return !Toasts().empty(); }));
  EXPECT_EQ(Toasts().back(), Error("text_delete_account_fail"));
  EXPECT_TRUE(LogHolds("fail to delete account"));
  // The same popup is still open, which the second tap below relies on.
  EXPECT_NE(Confirmation(), nullptr);
  EXPECT_TRUE(engine::Prefs::HasKey(UserManager::USER_TOKEN_KEY));

  UserManager::Instance()->UserToken = FakeAccountServer::MEMBER_TOKEN;
  Tap(SECOND_BUTTON);
  ASSERT_TRUE(RunUntil([] { return CurrentPageKey() == FRAME_KEY::PAGE_APP_TITLE; }));
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_TRUE(Manager().PageStack().empty());
  // An ordinary end of the sign-in passes no argument to the title page, in contrast to the
  // guest's class code path.
  EXPECT_TRUE(OpensOf(FRAME_KEY::PAGE_APP_TITLE)[0].args.empty());
  EXPECT_FALSE(engine::Prefs::HasKey(UserManager::USER_TOKEN_KEY));
  // The server no longer knows the account, so the deletion took place there and not merely on the
  // device.
  EXPECT_FALSE(accounts.UserOf(FakeAccountServer::MEMBER_TOKEN).has_value());
}

// Checks everything EndSignIn has to clear: popups, the pages beneath, the token in the
// preferences and in memory, and the class room.
TEST_F(MyPage, SignOutLeavesOnlyTheTitlePageAndNoToken) {
  SignInAs(FakeAccountServer::MEMBER_TOKEN);
  ASSERT_TRUE(Open());
  Tap("gameObj_profile/btn_signOut");
  ASSERT_TRUE(RunUntil([this] { return Confirmation() != nullptr; }, 120));
  EXPECT_EQ(Confirmation()->txt_title->text, Text("title_popup_SignOut"));
  Tap(SECOND_BUTTON);
  ASSERT_TRUE(RunUntil([] { return CurrentPageKey() == FRAME_KEY::PAGE_APP_TITLE; }));
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_TRUE(Manager().PageStack().empty());
  EXPECT_FALSE(engine::Prefs::HasKey(UserManager::USER_TOKEN_KEY));
  EXPECT_TRUE(UserManager::Instance()->UserToken.empty());
  EXPECT_FALSE(UserManager::Instance()->CurrentClassRoom().HasClassRoom());
}

TEST_F(MyPage, TheKitCardFollowsTheLanguage) {
  SignInAs(FakeAccountServer::MEMBER_TOKEN);
  // The language must be set before the page opens, because OnOpen reads it and OnRefresh does not
  // look at it again.
  engine::Localization::SetCurrentLanguage("Korean");
  ASSERT_TRUE(Open());
  EXPECT_TRUE(Shown(page->gameObj_kitCardKr));
  EXPECT_FALSE(Shown(page->gameObj_kitCardEn));
}

TEST_F(MyPage, TheKitCardOpensTheShopAndLogsKitOneAsAWholeNumber) {
  SignInAs(FakeAccountServer::MEMBER_TOKEN);
  ASSERT_TRUE(Open());
  Tap("gameObj_profile/btn_purcahseKit");
  ASSERT_EQ(engine::Application::openedUrls().size(), 1u);
  EXPECT_EQ(engine::Application::openedUrls()[0], KIT_SHOP);
  std::vector<engine::cloud::AnalyticsEvent> events = engine::cloud::Analytics::events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().name, "clicked_purchaseKit");
  // The kit id has to arrive as the number 1 and not as the text "1", so the parameter is compared
  // with an integer.
  EXPECT_EQ(events.back().parameters,
            (std::vector<engine::cloud::Parameter>{{"pageName", "myPage"}, {"kitId", 1}, {"form", "banner"}}));
}

TEST_F(MyPage, ANicknameChangeLogsBothNamesAndShowsTheNewOne) {
  SignInAs(FakeAccountServer::MEMBER_TOKEN);
  ASSERT_TRUE(Open());
  Tap("gameObj_profile/gameObj_defalutProfile/btn_changeNickname");
  ASSERT_TRUE(RunUntil([] { return TopPopup<Popup_ChangeNickname>() != nullptr; }, 120));
  TypeInto("Window/inputField_nickname", "Kimmy");
  Tap("Popup_ChangeNickname/Window/btn_ok");
  ASSERT_TRUE(RunUntil([] { return PopupKeys().empty(); }));
  EXPECT_EQ(page->text_userNickname->text, "Kimmy");
  std::vector<engine::cloud::AnalyticsEvent> events = engine::cloud::Analytics::events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().name, "kivo_action_change_nickname");
  // "Kim" as the previous name shows that the event was built before the label changed to "Kimmy".
  EXPECT_EQ(events.back().parameters,
            (std::vector<engine::cloud::Parameter>{{"previous_name", "Kim"}, {"changed_name", "Kimmy"}}));
}

// ---- leaving a class ----

TEST_F(MyPage, LeavingReadsTheUserThenLeavesAndShowsNoClass) {
  SignInAs(FakeAccountServer::MEMBER_TOKEN);
  ASSERT_TRUE(Open());
  // Lets the work started by opening the page finish, including its background load of the user,
  // so the requests counted from here on belong to the leave.
  Settle();
  size_t before = accounts.Requests().size();
  Leave();
  ASSERT_TRUE(RunUntil([this] { return Shown(page->gameObj_noClass); }));
  // The order matters: the user is read first, and the class with id 17 is left after that.
  EXPECT_EQ(RequestLines(before),
            (std::vector<std::string>{"GET /user/users", "PUT /user/users/department/17/out"}));
  EXPECT_FALSE(Shown(page->gameObj_class));
  EXPECT_FALSE(UserManager::Instance()->CurrentClassRoom().HasClassRoom());
  // The confirmation closes itself after the reply, and the account page beneath it must remain
  // current.
  EXPECT_TRUE(RunUntil([] { return PopupKeys().empty(); }, 60));
  EXPECT_EQ(CurrentPageKey(), FRAME_KEY::PAGE_MY_PAGE);
}

// A temporary account goes to the app start when it leaves its class, and not back to the account
// page. That closes the page while the controller is still waiting for the result.
TEST_F(MyPage, ATemporaryAccountLeavingItsClassEndsSignedOutOnTheAppStart) {
  SignInAs(FakeAccountServer::TEMP_TOKEN);
  ASSERT_TRUE(Open());
  Leave();
  ASSERT_TRUE(RunUntil([] { return CurrentPageKey() == FRAME_KEY::PAGE_APP_START; }));
  EXPECT_TRUE(OpensOf(FRAME_KEY::PAGE_APP_START)[0].args.empty());
  EXPECT_TRUE(Manager().PageStack().empty());
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_FALSE(engine::Prefs::HasKey(UserManager::USER_TOKEN_KEY));
}

TEST_F(MyPage, ARefusedLeaveOrAFailedReadShowsTheToastAndKeepsTheClass) {
  struct Case {
    const char* what;
    const char* method;
    const char* pattern;
  };
  // The two cases fail at different steps: the read succeeds and the leave is refused, or the read
  // itself gets no reply. The pattern [^/]* matches the class id in the path, here 17.
  for (const Case& c : {Case{"refused leave", "PUT", "/user/users/department/[^/]*/out"},
                        Case{"failed read", "GET", "/user/users"}}) {
    SCOPED_TRACE(c.what);
    SignInAs(FakeAccountServer::MEMBER_TOKEN);
    ASSERT_TRUE(Open());
    Settle();
    Toasts().clear();
    // The refusal is an answered request whose body says "success": false, while the failed read
    // loses its connection and has no body at all.
    if (std::string(c.method) == "PUT")
      accounts.server().OverrideBody(c.method, c.pattern, R"({"success": false, "code": 500})");
    else
      accounts.server().DropConnection(c.method, c.pattern);
    Leave();
    ASSERT_TRUE(RunUntil([] { return !Toasts().empty(); }, 900));
    EXPECT_EQ(Toasts().back(), Error("message_load_failed"));
    EXPECT_TRUE(Shown(page->gameObj_class));
    EXPECT_FALSE(Shown(page->gameObj_noClass));
    // The record must keep its class too, since the panel is drawn from it and would lose the
    // class at the next refresh.
    EXPECT_EQ(UserManager::Instance()->CurrentClassRoom().classRoomId, "17");
    // The faults are removed before the next round, which has to sign in and open the page
    // undisturbed.
    accounts.server().ClearFaults();
    Manager().CloseAllFrames();
    Settle();
  }
}

TEST_F(MyPage, AConfirmationClosedBeforeTheRepliesLeavesTheAccountPageOpen) {
  SignInAs(FakeAccountServer::MEMBER_TOKEN);
  ASSERT_TRUE(Open());
  Settle();
  // Holds the reply to the read, the first request of a leave, so the leave is certainly
  // unfinished when the confirmation is closed by hand.
  accounts.server().Hold("GET", "/user/users");
  Leave();
  Frames(2);
  Tap(FIRST_BUTTON);  // the first button closes the confirmation
  ASSERT_TRUE(RunUntil([] { return PopupKeys().empty(); }, 60));
  accounts.server().Release("GET", "/user/users");
  // The leave goes on after its confirmation is gone, and the page still shows its result.
  ASSERT_TRUE(RunUntil([this] { return Shown(page->gameObj_noClass); }));
  Settle();
  // Closing whatever frame is on top would have closed the account page here, as the confirmation
  // had already gone.
  EXPECT_EQ(CurrentPageKey(), FRAME_KEY::PAGE_MY_PAGE);
  EXPECT_EQ(Manager().PageStack().size(), 1u);  // the lobby beneath
}

}  // namespace
}  // namespace KIVO
