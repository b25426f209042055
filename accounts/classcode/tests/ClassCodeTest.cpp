/*
 * Drives class-code sign-in through the screens against a fake account server. The tests type and
 * tap as a user would, run frames until a condition holds, and then inspect the requests received,
 * the toasts, the stored token and the frames opened. Most of them start on the title page that
 * the fixture opens, and the later ones go on through the nickname step to the confirmation popup.
 * Server faults and held requests stand for refusals, lost replies and slow answers.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "accounts/classcode/CodeSignInAlert.h"
#include "accounts/classcode/SignInClassCode.h"
#include "accounts/testing/AccountsTestSupport.h"
#include "accounts/title/Controller_AppTitle.h"
#include "app/user/UserManager.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/net/Http.h"

namespace KIVO {
namespace {

using testing::AccountsTest;
using testing::FakeAccountServer;
using testing::ShownToast;
using testing::Toasts;

// The helpers build on one another: OpenAlert calls Check, waits for the nickname step and
// completes it. Validations and Joins return the requests received so far, so a test that loops
// must compare counts or start afresh.
class ClassCode : public AccountsTest {
 protected:
  void SetUp() override {
    AccountsTest::SetUp();
    // The CLASS_CODE argument brings the title page up at its class-code area, where Check can
    // type at once.
    page = OpenPage<Page_AppTitle>(FRAME_KEY::PAGE_APP_TITLE, {Enum::ANONYMOUS_CLOSE_TYPE::CLASS_CODE});
    ASSERT_NE(page, nullptr);
  }
  void Check(const std::string& typed) {
    // Emptied first, so that a test which calls Check repeatedly does not add to the text of the
    // round before.
    page->SetClassCode("");
    TypeInto("tr_signInClassCode/inputField_classCode", typed);
    Tap("tr_signInClassCode/btn_verifyingClassCode");
  }
  std::vector<engine::testing::ReceivedRequest> Validations() const { return accounts.Requests("/user/departments/"); }
  bool NicknameShown() const { return page->tr_inputNickname->activeSelf(); }
  // Through a valid code and the nickname step to popup 103.
  Popup_CodeSignInAlert* OpenAlert(const std::string& code, const std::string& nickname) {
    Check(code);
    EXPECT_TRUE(RunUntil([this] { return NicknameShown(); }));
    page->SetNickname("");
    TypeInto("tr_inputNickname/inputField_nickname", nickname);
    Tap("tr_inputNickname/btn_complete");
    // The result of this bounded wait is dropped, because the callers assert on the returned
    // pointer, which is null if the popup did not come up.
    RunUntil([] { return TopPopup<Popup_CodeSignInAlert>() != nullptr; }, 120);
    return TopPopup<Popup_CodeSignInAlert>();
  }
  std::vector<engine::testing::ReceivedRequest> Joins() const { return accounts.Requests("/user/users/anonymous"); }

  Page_AppTitle* page = nullptr;
};

TEST_F(ClassCode, ALowerCaseCodeIsShownUpperCaseAndValidatedWithoutAToken) {
  // With a token already in memory, the missing header below shows that the request leaves it out,
  // not that there was none to send.
  UserManager::Instance()->UserToken = "anonymous";
  Check("ab12cd");
  EXPECT_EQ(page->ClassCode(), "AB12CD");
  EXPECT_TRUE(page->gmo_loader->activeSelf());
  ASSERT_TRUE(RunUntil([this] { return NicknameShown(); }));
  EXPECT_FALSE(page->gmo_loader->activeSelf());
  ASSERT_EQ(Validations().size(), 1u);
  EXPECT_EQ(Validations()[0].path, "/user/departments/AB12CD/validate");
  EXPECT_FALSE(engine::testing::HasHeader(Validations()[0], "Authorization"));  // absent, not empty
  EXPECT_TRUE(Toasts().empty());
}

TEST_F(ClassCode, ABlankCodeSendsNothing) {
  for (const char* typed : {"", "   ", " \t "}) {
    SCOPED_TRACE(::testing::PrintToString(typed));
    Toasts().clear();
    Check(typed);
    Settle();
    // Comparing the whole list also proves that each blank input gives one toast and no more.
    EXPECT_EQ(Toasts(), std::vector<ShownToast>{Error("message_popup_fail_enter_class_code")});
  }
  EXPECT_TRUE(Validations().empty());
}

TEST_F(ClassCode, TheCodeGoesIntoThePathAsOneSegment) {
  struct Case {
    const char* typed;
    const char* path;
  };
  // Reserved characters must be escaped or they would change the route. Left raw, ".." would make
  // /user/departments/../validate, which resolves to /user/validate, and "?" would start a query.
  // The first case shows that outer blanks are removed before the path is built.
  const Case cases[] = {
      {" AB12CD ", "/user/departments/AB12CD/validate"},
      {"A/B", "/user/departments/A%2FB/validate"},
      {"..", "/user/departments/%2E%2E/validate"},
      {"X?Y#Z", "/user/departments/X%3FY%23Z/validate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Requests add up over the cases, so each round waits for one more than it started with.
    size_t before = Validations().size();
    Check(c.typed);
    ASSERT_TRUE(RunUntil([&] { return Validations().size() == before + 1; }));
    EXPECT_EQ(Validations().back().path, c.path);
    Settle();
    // A code that was accepted moves the page on to the nickname step, so the class-code area is
    // brought back for the next case.
    page->ShowClassCodeSignInArea();
  }
}

TEST_F(ClassCode, EachRefusalHasItsToast) {
  struct Case {
    const char* name;
    std::function<void(engine::testing::LoopbackServer&)> fault;
    const char* key;
  };
  const std::string validate = "/user/departments/[^/]*/validate";
  // The 404006 case injects no fault: the fake server itself refuses NOPE42 with that code. The
  // last case is a success without a class id, which must be treated as a failed sign-in since
  // there is no class to join.
  const Case cases[] = {
      {"code 400", [&](auto& s) { s.OverrideBody("GET", validate, R"({"success":false,"code":400})"); }, "message_wrongRequest"},
      {"code 404006", [](auto&) {}, "text_not_class"},
      {"code 404", [&](auto& s) { s.OverrideBody("GET", validate, R"({"success":false,"code":404})"); },
       "message_fail_class_code_bad_request"},
      {"no code", [&](auto& s) { s.OverrideBody("GET", validate, R"({"success":false})"); }, "message_signInFailed"},
      {"no reply", [&](auto& s) { s.DropConnection("GET", validate); }, "message_signInFailed"},
      {"no class id", [&](auto& s) { s.OverrideBody("GET", validate, R"({"success":true,"data":{}})"); }, "message_signInFailed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The faults share one route, so an override left from the case before could answer this one.
    accounts.server().ClearFaults();
    c.fault(accounts.server());
    Toasts().clear();
    Check("NOPE42");
    ASSERT_TRUE(RunUntil([] { return !Toasts().empty(); }));
    EXPECT_EQ(Toasts(), std::vector<ShownToast>{Error(c.key)});
    EXPECT_FALSE(page->gmo_loader->activeSelf());
    EXPECT_FALSE(NicknameShown());
  }
}

TEST_F(ClassCode, ADoubleTapSendsOneValidation) {
  // Holding the reply keeps the first validation, sent by the tap inside Check, in flight while
  // the second tap lands.
  accounts.server().Hold("GET", "/user/departments/[^/]*/validate");
  Check("AB12CD");
  Tap("tr_signInClassCode/btn_verifyingClassCode");
  ASSERT_TRUE(RunUntil([this] { return accounts.server().heldCount() == 1; }));
  accounts.server().Release("GET", "/user/departments/[^/]*/validate");
  ASSERT_TRUE(RunUntil([this] { return NicknameShown(); }));
  EXPECT_EQ(Validations().size(), 1u);
}

TEST_F(ClassCode, CompletingTheNicknameOpensTheAlertWithNameAndClassId) {
  Popup_CodeSignInAlert* alert = OpenAlert("AB12CD", "Kim");
  ASSERT_NE(alert, nullptr);
  auto* controller = alert->GetComponent<Controller_CodeSignInAlert>();
  EXPECT_EQ(controller->nickname(), "Kim");
  EXPECT_EQ(controller->classId(), FakeAccountServer::CLASS_ID);
}

TEST_F(ClassCode, StartJoinsAfterASecondStoresTokenAndMinistryAndEntersTheLobby) {
  // Seeded so that its disappearance at the end of the test shows that sign-in clears the progress
  // stored on the device.
  engine::Prefs::SetString("localLearningStepProgressData_0", "{}");
  Popup_CodeSignInAlert* alert = OpenAlert("AB12CD", "Kim");
  ASSERT_NE(alert, nullptr);
  Tap("btn_Start");
  // This tap falls in the delay, before a request exists, so it is the isJoining flag that has to
  // stop it.
  Tap("btn_Start");
  EXPECT_TRUE(alert->gmo_loader->activeSelf());
  // 0.9 s is just short of the 1000 ms delay, so a join seen here would mean that the wait was
  // skipped or cut.
  Seconds(0.9);
  EXPECT_TRUE(Joins().empty()) << "the join waits 1000 ms of frame time";
  ASSERT_TRUE(RunUntil([] { return !OpensOf(FRAME_KEY::PAGE_LOBBY_START).empty(); }));
  ASSERT_EQ(Joins().size(), 1u) << "two taps, one join";
  EXPECT_EQ(Joins()[0].body, R"({"name":"Kim","departmentId":17})");
  EXPECT_FALSE(engine::testing::HasHeader(Joins()[0], "Authorization"));  // absent, not empty
  EXPECT_EQ(engine::Prefs::GetString("UserToken"), "class-token-1");
  EXPECT_EQ(UserManager::Instance()->UserToken, "class-token-1");
  EXPECT_EQ(UserManager::Instance()->CurrentUser().ministry, FakeAccountServer::CLASS_MINISTRY);
  std::vector<testing::RecordedOpen> lobby = OpensOf(FRAME_KEY::PAGE_LOBBY_START);
  ASSERT_EQ(lobby[0].args.size(), 1u);
  EXPECT_EQ(lobby[0].loadingOverlay, FRAME_KEY::POPUP_LOADING_NILO);
  // The key may go some frames after the lobby is asked for, hence a second wait and not a direct
  // check.
  ASSERT_TRUE(RunUntil([] { return !engine::Prefs::HasKey("localLearningStepProgressData_0"); }, 120));
  EXPECT_EQ(accounts.TemporaryAccounts(), std::vector<std::string>{"Kim"});
}

TEST_F(ClassCode, AFullClassOrAFailedJoinKeepsThePopupWithItsToast) {
  struct Case {
    const char* name;
    std::function<void(engine::testing::LoopbackServer&)> fault;
    const char* key;
  };
  const Case cases[] = {
      {"a full class (400)", [](auto&) {}, "text_quota_exceed_class"},
      {"500", [](auto& s) { s.ForceStatus("POST", "/user/users/anonymous", 500); }, "message_signInFailed"},
      {"no reply", [](auto& s) { s.DropConnection("POST", "/user/users/anonymous"); }, "message_signInFailed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Running the fixture's steps by hand gives each case a newly opened title page. The last
    // SetUp is matched by the TearDown that GoogleTest runs after the test.
    TearDown();
    SetUp();
    c.fault(accounts.server());
    // The code depends on the case's name: one containing "full" uses FULL_CLASS_CODE, whose join
    // the fake server refuses with 400 unaided, and the others use AB12CD. Renaming the first case
    // would therefore change what it tests.
    Popup_CodeSignInAlert* alert =
        OpenAlert(std::string(c.name).find("full") != std::string::npos ? FakeAccountServer::FULL_CLASS_CODE : "AB12CD", "Kim");
    ASSERT_NE(alert, nullptr);
    Tap("btn_Start");
    ASSERT_TRUE(RunUntil([] { return !Toasts().empty(); }));
    EXPECT_EQ(Toasts(), std::vector<ShownToast>{Error(c.key)});
    // The same popup must still be on top with its loader off, so the user can press Start again.
    EXPECT_EQ(TopPopup<Popup_CodeSignInAlert>(), alert);
    EXPECT_FALSE(alert->gmo_loader->activeSelf());
    EXPECT_FALSE(engine::Prefs::HasKey("UserToken"));
  }
}

TEST_F(ClassCode, ClosingThePopupReturnsToTheNicknameStepWithTheName) {
  ASSERT_NE(OpenAlert("AB12CD", "Kim"), nullptr);
  Tap("btn_Close");
  Settle();
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_TRUE(NicknameShown());
  EXPECT_EQ(page->Nickname(), "Kim");
}

TEST_F(ClassCode, AJoinAnsweredAfterThePopupClosedDoesNothing) {
  ASSERT_NE(OpenAlert("AB12CD", "Kim"), nullptr);
  accounts.server().Hold("POST", "/user/users/anonymous");
  Tap("btn_Start");
  // A held request means that the delay is over and the POST has gone out. Closing now exercises
  // the check after the reply, not the earlier one that follows the delay.
  ASSERT_TRUE(RunUntil([this] { return accounts.server().heldCount() == 1; }));
  Tap("btn_Close");
  accounts.server().Release("POST", "/user/users/anonymous");
  // There is no event to wait for when nothing should happen, so a second of frames gives the
  // released reply time to arrive.
  Seconds(1);
  EXPECT_TRUE(OpensOf(FRAME_KEY::PAGE_LOBBY_START).empty());
  EXPECT_FALSE(engine::Prefs::HasKey("UserToken"));
}

TEST_F(ClassCode, PageOneOpenedByKeyValidatesAndAsksForItsMissingNextPage) {
  // The fixture's title page is closed first, so that the standalone page is the one that receives
  // the typing and the tap.
  Manager().CloseAllFrames();
  Settle();
  auto* standalone = OpenPage<Page_SignInClassCode>(FRAME_KEY::PAGE_SIGN_IN_CLASS_CODE);
  ASSERT_NE(standalone, nullptr);
  TypeInto("inputField_classCode", "AB12CD");
  Tap("btn_verifyingClassCode");
  ASSERT_TRUE(RunUntil([this] { return LogHolds("PAGE_CLASS_SIGN_IN_NAME"); }));
  EXPECT_EQ(Validations().size(), 1u);
  // The failed open must leave the user on the page they came from.
  EXPECT_EQ(Manager().CurrentPage(), standalone);
}

}  // namespace
}  // namespace KIVO
