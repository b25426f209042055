// The nickname popup and the user-data popup against the fake account server: the suggestion in the
// explain text, reset, OK that follows the server, and the load that ends in the lobby with the
// caller told SIGN_IN or FAIL.
#include <gtest/gtest.h>

#include "accounts/notice/Notice.h"

#include "accounts/popups/ChangeNickname.h"
#include "accounts/popups/FetchUserData.h"
#include "accounts/testing/AccountsTestSupport.h"
#include "app/common/qUENSeASTEReGGS.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/user/UserManager.h"
#include "platform/core/values/Random.h"
#include "platform/device/prefs/Prefs.h"

namespace KIVO {
namespace {

using testing::AccountsTest;
using testing::FakeAccountServer;
using testing::Toasts;
using Login = Enum::LOGIN_STATUS_CODE;

// The token alone, as a sign-in road leaves it before the user data is read.
void StoreToken(const std::string& token) {
  // The token goes into the stored preferences and into the running UserManager, so both give the
  // same value.
  engine::Prefs::SetString(UserManager::USER_TOKEN_KEY, token);
  UserManager::Instance()->UserToken = token;
}

// Opens the popup as a member named "Kim". The changed action records every name it receives, so
// an empty list means that no accepted change has been reported.
class NicknamePopup : public AccountsTest {
 protected:
  Popup_ChangeNickname* Open() {
    StoreToken(FakeAccountServer::MEMBER_TOKEN);
    // Set before the popup opens, because the placeholder takes the current name at that time.
    UserManager::Instance()->CurrentUser().name = "Kim";
    engine::Box::StringAction changed = [this](std::string name) { names.push_back(name); };
    popup = OpenPopup<Popup_ChangeNickname>(FRAME_KEY::POPUP_CHANGE_NICKNAME, engine::Args{changed});
    EXPECT_NE(popup, nullptr);
    return popup;
  }
  void Ok(const std::string& name) {
    TypeInto("Popup_ChangeNickname/Window/inputField_nickname", name);
    Tap("Popup_ChangeNickname/Window/btn_ok");
  }

  // A plain pointer, for use only while the popup is open; the OK test stops reading it once the
  // popup has closed.
  Popup_ChangeNickname* popup = nullptr;
  std::vector<std::string> names;
};

TEST_F(NicknamePopup, TheExplainTextEndsInOneTeamNickname) {
  // Seeding twice with 7 makes the popup draw the same nickname as the prediction. This depends on
  // the suggestion being the first draw after the second seeding.
  engine::Random::InitState(7);
  std::string expected = qUENSeASTEReGGS::gETtEAMmEMBERSnAME(false);
  engine::Random::InitState(7);
  ASSERT_TRUE(Open());
  EXPECT_EQ(popup->txt_explain->text, Text("explain_popup_changeNickname") + expected);
  EXPECT_EQ(popup->txt_placeHolder->text, "Kim");
}

TEST_F(NicknamePopup, ResetEmptiesTheInputAndKeepsThePlaceholder) {
  ASSERT_TRUE(Open());
  // Text is typed first so that the empty input below comes from the reset button and not from the
  // opening state.
  TypeInto("Popup_ChangeNickname/Window/inputField_nickname", "Kimmy");
  Tap("Popup_ChangeNickname/Window/inputField_nickname/btn_reset");
  EXPECT_EQ(popup->GetNickNameInput(), "");
  EXPECT_EQ(popup->txt_placeHolder->text, "Kim");
}

TEST_F(NicknamePopup, OkSendsTheNameThenClosesAndCallsBack) {
  ASSERT_TRUE(Open());
  // Holding the reply freezes the popup between the tap and the answer, which lets the waiting
  // state be checked.
  accounts.server().Hold("PATCH", "/user/users");
  Ok("Kimmy");
  // One held request proves that the PATCH has reached the server, so the circle, the open popup
  // and the empty list below are all seen during the request.
  ASSERT_TRUE(RunUntil([this] { return accounts.server().heldCount() == 1; }));
  EXPECT_TRUE(popup->loadingCircle->activeSelf());
  EXPECT_NE(TopPopup<Popup_ChangeNickname>(), nullptr) << "the popup waits for the reply";
  EXPECT_TRUE(names.empty());
  accounts.server().Release("PATCH", "/user/users");
  // The reported name is the signal that the reply was handled. Nothing waits again after it, so
  // the popup has to be closed by then.
  ASSERT_TRUE(RunUntil([this] { return !names.empty(); }));
  EXPECT_EQ(names, std::vector<std::string>{"Kimmy"});
  EXPECT_EQ(UserManager::Instance()->CurrentUser().name, "Kimmy");
  EXPECT_EQ(accounts.UserOf(FakeAccountServer::MEMBER_TOKEN)->nickName, "Kimmy");
  EXPECT_TRUE(PopupKeys().empty());
  // The same path also serves the GET that loads a user, so the last request is the one compared
  // with the PATCH.
  std::vector<engine::testing::ReceivedRequest> patches = accounts.Requests("/user/users");
  ASSERT_FALSE(patches.empty());
  EXPECT_EQ(patches.back().method, "PATCH");
  EXPECT_EQ(patches.back().body, "name=Kimmy");
}

TEST_F(NicknamePopup, ARefusalToastsAndStaysOpenWithTheOldName) {
  ASSERT_TRUE(Open());
  // Swapped after opening, so the popup starts normally and only the PATCH carries a token that
  // the server refuses.
  UserManager::Instance()->UserToken = "expired-token";
  Ok("Kimmy");
  ASSERT_TRUE(RunUntil([] { return !Toasts().empty(); }));
  EXPECT_EQ(Toasts().back(), Error("message_load_failed"));
  EXPECT_NE(TopPopup<Popup_ChangeNickname>(), nullptr);
  EXPECT_FALSE(popup->loadingCircle->activeSelf());
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(UserManager::Instance()->CurrentUser().name, "Kim");
}

// Records the login codes given to the caller. Open only starts the popup; the load and the lobby
// follow while ExpectLobbyWith waits.
class UserDataPopup : public AccountsTest {
 protected:
  void Open() {
    LoginStatusCallback callback = [this](Login code) { results.push_back(code); };
    Manager().OpenPopupAsync(FRAME_KEY::POPUP_FETCH_USER_DATA, engine::Args{callback}).Forget();
  }
  void ExpectLobbyWith(Login result) {
    // The callback runs from the lobby's ready action, the last step of the chain, so once it has
    // been called the lobby's opening can be inspected.
    ASSERT_TRUE(RunUntil([this] { return !results.empty(); }, 600)) << ::testing::PrintToString(log.Texts());
    EXPECT_EQ(results, std::vector<Login>{result});
    std::vector<testing::RecordedOpen> lobbies = OpensOf(FRAME_KEY::PAGE_LOBBY_START);
    ASSERT_EQ(lobbies.size(), 1u);
    // The single argument is the ready action; the lobby gets neither the status nor the user
    // data.
    EXPECT_EQ(lobbies[0].args.size(), 1u);
    EXPECT_EQ(lobbies[0].loadingOverlay, FRAME_KEY::POPUP_LOADING_NILO);
    EXPECT_EQ(CurrentPageKey(), FRAME_KEY::PAGE_LOBBY_START);
    // An empty stack and no popups show that the earlier screens were closed and that the loading
    // popup did not survive under the lobby.
    EXPECT_TRUE(Manager().PageStack().empty());
    EXPECT_TRUE(PopupKeys().empty());
  }
  std::vector<Login> results;
};

TEST_F(UserDataPopup, AGuestAsksNothingShowsNoToastAndEntersTheLobby) {
  // With the guest token the model returns before its first await, so the server sees no request
  // although the result is SIGN_IN.
  StoreToken("anonymous");
  Open();
  ExpectLobbyWith(Login::SIGN_IN);
  EXPECT_TRUE(Toasts().empty());
  EXPECT_TRUE(accounts.Requests().empty());
  EXPECT_TRUE(UserManager::Instance()->CurrentUser().IsAnonymous());
}

TEST_F(UserDataPopup, ASignedInUserIsLoadedAndEntersTheLobby) {
  StoreToken(FakeAccountServer::MEMBER_TOKEN);
  Open();
  ExpectLobbyWith(Login::SIGN_IN);
  EXPECT_TRUE(Toasts().empty());
  EXPECT_EQ(UserManager::Instance()->CurrentUser().name, "Kim");
}

TEST_F(UserDataPopup, AnExpiredTokenToastsTheStatusAndStillEntersTheLobby) {
  // The server refuses this token, and the toast ends in the status's number, here "(401)". The
  // lobby opens all the same, with FAIL for the caller.
  StoreToken("expired-token");
  Open();
  ExpectLobbyWith(Login::FAIL);
  ASSERT_FALSE(Toasts().empty());
  EXPECT_EQ(Toasts().back(), (testing::ShownToast{Text("message_fail_fetch_user_data") + "(401)", TOAST_CODE::ERROR}));
}

TEST_F(UserDataPopup, MoreThanOneArgumentHidesTheLoadingCircle) {
  StoreToken(FakeAccountServer::MEMBER_TOKEN);
  // The load is held so that the popup is still on screen when its circle is examined.
  accounts.server().Hold("GET", "/user/users");
  // Two arguments make the count greater than one, which hides the circle. The first is no
  // callback, so the end of this test is recognized by the current page instead of by results.
  Manager().OpenPopupAsync(FRAME_KEY::POPUP_FETCH_USER_DATA, engine::Args{nullptr, true}).Forget();
  ASSERT_TRUE(RunUntil([] { return TopPopup<Popup_FetchUserData>() != nullptr; }, 60));
  EXPECT_FALSE(TopPopup<Popup_FetchUserData>()->loadingCircle->gameObject()->activeSelf());
  accounts.server().Release("GET", "/user/users");
  ASSERT_TRUE(RunUntil([] { return CurrentPageKey() == FRAME_KEY::PAGE_LOBBY_START; }, 600));
}

// Into the shipped lobby: once it is ready it is the only screen.
class UserDataPopupAndLobby : public UserDataPopup {
 protected:
  // The flag is set before the base set-up and cleared after the base tear-down, so it covers the
  // fixture's whole life and does not leak into later tests.
  void SetUp() override {
    testing::UseShippedLobby() = true;
    UserDataPopup::SetUp();
  }
  void TearDown() override {
    UserDataPopup::TearDown();
    testing::UseShippedLobby() = false;
  }
};

TEST_F(UserDataPopupAndLobby, AfterTheLobbyIsReadyItIsTheOnlyPage) {
  StoreToken("anonymous");
  engine::Prefs::SetString(Controller_Notice::NOT_SHOW_DATE_KEY, Controller_Notice::TodayText());  // no notice today
  Open();
  ASSERT_TRUE(RunUntil([this] { return !results.empty(); }, 1200)) << ::testing::PrintToString(log.Texts());
  EXPECT_EQ(results, std::vector<Login>{Login::SIGN_IN});
  // Three more seconds give anything that the lobby opens late the time to appear before the
  // screens are checked.
  Seconds(3);
  EXPECT_EQ(CurrentPageKey(), FRAME_KEY::PAGE_LOBBY_START);
  EXPECT_TRUE(Manager().PageStack().empty());
  EXPECT_TRUE(PopupKeys().empty());
}

}  // namespace
}  // namespace KIVO
