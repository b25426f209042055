/*
 * Drives both password popups by taps over the title page and checks requests, toasts and which
 * popups remain. The reset tests talk to a fake account server that can drop or hold a reply; the
 * find-password tests build on the same fixture and also bring up the cloud services. Replies come
 * later than the tap, so a test waits for a toast or for a held request before it checks. The
 * toast list is shared and grows, so tests that tap repeatedly clear it first.
 */
#include <gtest/gtest.h>

#include "accounts/password/FindPassword.h"
#include "accounts/password/PasswordReset.h"
#include "accounts/testing/AccountsTestSupport.h"
#include "accounts/title/Page_AppTitle.h"
#include "app/cloud/FirebaseManager.h"
#include "platform/cloud/Cloud.h"
#include "platform/cloud/CloudError.h"
#include "platform/net/Http.h"
#include "platform/net/UrlEncoding.h"

namespace KIVO {
namespace {

using testing::AccountsTest;
using testing::FakeAccountServer;
using testing::ShownToast;
using testing::Toasts;

class PasswordReset : public AccountsTest {
 protected:
  // The title page is opened first because the popups lie over it and one test opens its popup
  // from there.
  void SetUp() override {
    AccountsTest::SetUp();
    ASSERT_NE(OpenPage<Page_AppTitle>(FRAME_KEY::PAGE_APP_TITLE), nullptr);
  }
  Popup_PasswordReset* Open(const std::string& email) {
    return OpenPopup<Popup_PasswordReset>(FRAME_KEY::POPUP_PASSWORD_RESET, {email});
  }
  // Asks the server anew at each call, so a test sees the requests received up to that moment.
  std::vector<engine::testing::ReceivedRequest> Resets() const { return accounts.Requests("/email/user/reset-password"); }
};

TEST_F(PasswordReset, SendPostsHostAndAddressWithoutTokenAnd201ClosesWithSuccess) {
  ASSERT_NE(Open(FakeAccountServer::UNVERIFIED), nullptr);
  Tap("button_sendEmail");
  ASSERT_TRUE(RunUntil([] { return !Toasts().empty(); }));
  // Compares the whole list, so a second toast would fail as well.
  EXPECT_EQ(Toasts(), (std::vector<ShownToast>{{Text("message_sendResetLinkSuccess"), TOAST_CODE::SUCCESS}}));
  Settle();
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_EQ(CurrentPageKey(), FRAME_KEY::PAGE_APP_TITLE);
  ASSERT_EQ(Resets().size(), 1u);
  // Form fields in the order they were added, with escaped values: the "://" of the host becomes
  // %3A%2F%2F.
  EXPECT_EQ(Resets()[0].body, "host=" + engine::net::EscapeURL("https://project.kivo.test") + "&email=" +
                                  engine::net::EscapeURL(FakeAccountServer::UNVERIFIED));
  EXPECT_FALSE(engine::testing::HasHeader(Resets()[0], "Authorization"));  // absent, not empty
}

TEST_F(PasswordReset, AnUnknownUserOrNoReplyKeepsThePopupWithItsToast) {
  struct Case {
    const char* name;
    const char* email;
    bool drop;
    const char* key;
  };
  const Case cases[] = {{"404", "nobody@kivo.test", false, "message_userNotFound"},
                        {"no reply", FakeAccountServer::UNVERIFIED, true, "message_sendResetLinkFailed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lifts faults left from an earlier round, so each case meets only its own.
    accounts.server().ClearFaults();
    // With the connection dropped there is no HTTP status, which takes the general failure branch.
    if (c.drop) accounts.server().DropConnection("POST", "/email/user/reset-password");
    Popup_PasswordReset* popup = Open(c.email);
    ASSERT_NE(popup, nullptr);
    // Cleared before the tap; otherwise the toast of the round before would end the wait at once.
    Toasts().clear();
    Tap("button_sendEmail");
    ASSERT_TRUE(RunUntil([] { return !Toasts().empty(); }));
    EXPECT_EQ(Toasts(), std::vector<ShownToast>{Error(c.key)});
    Settle();
    // The same object must still be on top, not one opened anew.
    EXPECT_EQ(TopPopup<Popup_PasswordReset>(), popup);
    Tap("button_cancel");
    Settle();
    EXPECT_TRUE(PopupKeys().empty());
  }
}

TEST_F(PasswordReset, ClosedBeforeTheReplyItClosesNothing) {
  accounts.server().Hold("POST", "/email/user/reset-password");
  ASSERT_NE(Open(FakeAccountServer::UNVERIFIED), nullptr);
  Tap("button_sendEmail");
  // Waits until the server has the request, so that Cancel surely falls between request and reply.
  ASSERT_TRUE(RunUntil([this] { return accounts.server().heldCount() == 1; }));
  Tap("button_cancel");
  Settle();
  // Another popup is on top now; the late 201 must not close it.
  ASSERT_NE(OpenPopup<Popup_FindPassword>(FRAME_KEY::POPUP_FIND_PASSWORD), nullptr);
  accounts.server().Release("POST", "/email/user/reset-password");
  // Nothing visible is expected, so there is no event to wait for; a second passes to let the late
  // reply arrive.
  Seconds(1);
  EXPECT_EQ(PopupKeys(), std::vector<FRAME_KEY>{FRAME_KEY::POPUP_FIND_PASSWORD});
  // The late success is dropped as a whole: no close and no toast either.
  EXPECT_TRUE(Toasts().empty());
}

TEST_F(PasswordReset, ANonTextAddressLeavesItNone) {
  Popup_PasswordReset* popup = OpenPopup<Popup_PasswordReset>(FRAME_KEY::POPUP_PASSWORD_RESET, {42});
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->GetComponent<Controller_PasswordReset>()->email.has_value());
}

class FindPassword : public PasswordReset {
 protected:
  void SetUp() override {
    PasswordReset::SetUp();
    FirebaseManager::Instance().Initialize();
    // The services come up over several frames, and the model takes its sign-in service from
    // there, so the tests wait for it before opening the popup.
    ASSERT_TRUE(RunUntil([] { return FirebaseManager::Instance().Auth != nullptr; }, 300)) << "the cloud services came up";
  }
  // Empties the field first, so nothing of the previous case is left; an empty address is then
  // simply not typed. A failed assertion leaves only this helper, not the test that called it.
  void Send(const std::string& email) {
    Popup_FindPassword* popup = TopPopup<Popup_FindPassword>();
    ASSERT_NE(popup, nullptr);
    popup->SetEmail("");
    if (!email.empty()) TypeInto("inputField_sendEmail", email);
    Toasts().clear();
    Tap("button_send");
  }
};

TEST_F(FindPassword, EachOutcomeHasItsToast) {
  // Code 17 is not the invalid-address code 11, so this address must end in the general message.
  engine::cloud::Auth::ScriptPasswordReset("down@kivo.test", engine::cloud::CloudError(17, "internal error"));
  ASSERT_NE(OpenPopup<Popup_FindPassword>(FRAME_KEY::POPUP_FIND_PASSWORD), nullptr);
  struct Case {
    const char* email;
    ShownToast toast;
  };
  const Case cases[] = {
      {"", Error("message_FindPassword_Check_email")},
      {"not-an-address", Error("message_find_password_invalid_email")},
      {"down@kivo.test", Error("message_FindPassword_error_occurred")},
      {"learner@kivo.test", {Text("message_popup_check_email"), TOAST_CODE::SUCCESS}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.email);
    Send(c.email);
    ASSERT_TRUE(RunUntil([] { return !Toasts().empty(); }));
    EXPECT_EQ(Toasts(), std::vector<ShownToast>{c.toast});
    EXPECT_NE(TopPopup<Popup_FindPassword>(), nullptr) << "the popup stays";
  }
  // Four cases but three calls: the empty address was stopped before the service.
  EXPECT_EQ(engine::cloud::Auth::passwordResets(),
            (std::vector<std::string>{"not-an-address", "down@kivo.test", "learner@kivo.test"}));
}

TEST_F(FindPassword, OpenedAgainTheFieldIsEmpty) {
  ASSERT_NE(OpenPopup<Popup_FindPassword>(FRAME_KEY::POPUP_FIND_PASSWORD), nullptr);
  // Leaves text behind on closing, so the empty field at the second opening has to come from the
  // opening itself.
  TypeInto("inputField_sendEmail", "kim@kivo.test");
  Tap("button_back");
  Settle();
  EXPECT_TRUE(PopupKeys().empty());
  Popup_FindPassword* again = OpenPopup<Popup_FindPassword>(FRAME_KEY::POPUP_FIND_PASSWORD);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetEmail(), "");
}

// Needs no cloud services, as nothing is sent; the plain reset fixture with its title page is
// enough.
TEST_F(PasswordReset, TheSignInAreaOpensFindPassword) {
  auto* page = dynamic_cast<Page_AppTitle*>(Manager().CurrentPage());
  ASSERT_NE(page, nullptr);
  page->ShowSignInArea();
  Tap("tr_signIn/btn_findPassword");
  ASSERT_TRUE(RunUntil([] { return TopPopup<Popup_FindPassword>() != nullptr; }, 120));
}

}  // namespace
}  // namespace KIVO
