// Joining a class from the account page (popup 77) and the stand-alone leave popup, against the
// fake account server: the focused name, the capitalised code, the join sequence with its refusal
// table, the failure object, and a nickname change that follows the server's answer.
#include <gtest/gtest.h>

#include "accounts/classroom/EnterClassCode.h"
#include "accounts/classroom/ExitClassCode.h"
#include "accounts/mypage/MyPage.h"
#include "accounts/testing/AccountsTestSupport.h"
#include "app/user/UserManager.h"
#include "platform/cloud/Analytics.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/testing/LoopbackServer.h"

namespace KIVO {
namespace {

using testing::AccountsTest;
using testing::FakeAccountServer;
using testing::ShownToast;
using testing::Toasts;

// Each pattern leaves one path segment open, so VALIDATE fits "/user/departments/AB12CD/validate"
// and JOIN fits "/user/users/department/17/in", whatever the code or id.
constexpr const char* VALIDATE = "/user/departments/[^/]*/validate";
constexpr const char* JOIN = "/user/users/department/[^/]*/in";
// A screen key of the test's own, standing in for the leave popup, which has none.
constexpr FRAME_KEY LEAVE_POPUP = FRAME_KEY::PAGE_VANTRO_KIT;

// A missing object counts as hidden, so a wrong link fails an EXPECT_TRUE instead of crashing the
// test.
bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }

class ClassRoom : public AccountsTest {
 protected:
  // The screen lists are filled before the base set-up and the extra frame is removed after the
  // base tear-down, so the entry exists for the whole life of the base fixture and does not reach
  // the next test.
  void SetUp() override {
    testing::ShippedScreens() = {FRAME_KEY::PAGE_MY_PAGE};
    testing::ExtraFrames()[LEAVE_POPUP] = "Prefabs/Popups/Popup_ExitClassCode";
    AccountsTest::SetUp();
  }
  void TearDown() override {
    AccountsTest::TearDown();
    testing::ExtraFrames().clear();
  }
  // The account page of the member without class, with the join popup over it.
  Popup_EnterClassCode* OpenJoin() {
    // Both sides forget the class, the server's and the local one. This lets a test call OpenJoin
    // again after an earlier join and still find the panel for members without a class.
    accounts.SetClassOf(FakeAccountServer::NO_CLASS_TOKEN, std::nullopt);
    UserManager::Instance()->CurrentClassRoom().Exit();
    SignInAs(FakeAccountServer::NO_CLASS_TOKEN);
    page = OpenPage<Page_MyPage>(FRAME_KEY::PAGE_MY_PAGE);
    EXPECT_NE(page, nullptr);
    Settle();
    Tap("Tabs/toggle_myClass");  // the class panel shows under its tab
    Tap("gameObj_myClass/gameObj_noClass/btn_classCode");
    RunUntil([] { return TopPopup<Popup_EnterClassCode>() != nullptr; }, 120);
    popup = TopPopup<Popup_EnterClassCode>();
    EXPECT_NE(popup, nullptr);
    // Taken once the popup is open, so the requests that opened the page stay out of
    // RequestsSince.
    before = accounts.Requests().size();
    return popup;
  }
  void TypeName(const std::string& name) {
    // The field opens with the current name, so it is emptied first and the typed name stands
    // alone.
    popup->inputField_name->SetText("");
    TypeInto("Popup_EnterClassCode/Window/inputField_name", name);
  }
  void Join(const std::string& code) {
    TypeInto("Popup_EnterClassCode/Window/inputField_classCode", code);
    Tap("Popup_EnterClassCode/Window/button_ok");
  }
  // Gives the requests after the mark in before as "METHOD path" lines, in the order the server
  // lists them.
  std::vector<std::string> RequestsSince() {
    std::vector<std::string> lines;
    std::vector<engine::testing::ReceivedRequest> requests = accounts.Requests();
    for (size_t i = before; i < requests.size(); ++i) lines.push_back(requests[i].method + " " + requests[i].path);
    return lines;
  }
  bool Sent(const std::string& line) {
    std::vector<std::string> lines = RequestsSince();
    // Whole lines are compared, so "PUT /user/users" does not match "PUT
    // /user/users/department/17/in".
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  Page_MyPage* page = nullptr;
  Popup_EnterClassCode* popup = nullptr;
  // Index of the first request that belongs to the step under test; tests without OpenJoin set it
  // themselves if they use RequestsSince.
  size_t before = 0;
};

TEST_F(ClassRoom, TheJoinPopupFocusesTheNameAndCapitalisesTheCode) {
  ASSERT_TRUE(OpenJoin());
  EXPECT_EQ(popup->Name(), "Solo");
  EXPECT_TRUE(popup->inputField_name->isFocused());
  TypeInto("Popup_EnterClassCode/Window/inputField_classCode", "ab12cd");
  EXPECT_EQ(popup->ClassCode(), "AB12CD");
}

TEST_F(ClassRoom, AJoinChecksJoinsReloadsAndReports) {
  ASSERT_TRUE(OpenJoin());
  Join("ab12cd");
  ASSERT_TRUE(RunUntil([] { return TopPopup<Popup_EnterClassCode>() == nullptr; }));
  // The full list is compared, so an extra, missing or misplaced request fails. The typed code
  // appears only in the check, while the join carries the numeric id 17. No name request is
  // expected, since the name was left as it was.
  EXPECT_EQ(RequestsSince(), (std::vector<std::string>{"GET /user/departments/AB12CD/validate",
                                                       "PUT /user/users/department/17/in", "GET /user/users"}));
  for (const auto& request : accounts.Requests("/user/departments/"))
    EXPECT_TRUE(FakeAccountServer::CarriesBearer(request, FakeAccountServer::NO_CLASS_TOKEN));
  ASSERT_FALSE(Toasts().empty());
  EXPECT_EQ(Toasts().back(), (ShownToast{Text("message_success_enter_class"), TOAST_CODE::SUCCESS}));
  // The account page beneath must already show the class, which proves that the join reached it
  // through its callback or the reloaded data.
  EXPECT_TRUE(Shown(page->gameObj_class));
  EXPECT_EQ(page->text_className->text, FakeAccountServer::CLASS_NAME);
  // The analytics identity must follow the join too, with the user id and the ministry of the new
  // class.
  EXPECT_EQ(engine::cloud::Analytics::userId(), "44");
  EXPECT_EQ(engine::cloud::Analytics::userProperties().at("ministry"), FakeAccountServer::CLASS_MINISTRY);
}

TEST_F(ClassRoom, AnEmptyCodeToastsAndSendsNothing) {
  ASSERT_TRUE(OpenJoin());
  // Three spaces are not an empty string, yet they must be treated as one: an error toast, no
  // request and a popup that stays open.
  Join("   ");
  Settle();
  ASSERT_FALSE(Toasts().empty());
  EXPECT_EQ(Toasts().back(), Error("message_popup_fail_enter_class_code"));
  EXPECT_TRUE(RequestsSince().empty());
  EXPECT_NE(TopPopup<Popup_EnterClassCode>(), nullptr);
}

TEST_F(ClassRoom, RefusalsOfEitherRequestToastTheirKeyAndKeepThePopup) {
  struct Case {
    const char* method;
    const char* pattern;
    int code;
    const char* key;
  };
  // Three codes are tried on each of the two requests. In the PUT cases the check is left to the
  // server's normal answer, so the refusal strikes only at the second step.
  for (const Case& c : {Case{"GET", VALIDATE, 404006, "text_not_class"}, Case{"GET", VALIDATE, 409002, "text_quota_exceed_class"},
                        Case{"GET", VALIDATE, 400, "message_fail_class_code_bad_request"},
                        Case{"PUT", JOIN, 404006, "text_not_class"}, Case{"PUT", JOIN, 409002, "text_quota_exceed_class"},
                        Case{"PUT", JOIN, 400, "message_fail_class_code_bad_request"}}) {
    SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.code));
    // For the first case the body becomes {"success": false, "code": 404006}.
    accounts.server().OverrideBody(c.method, c.pattern, R"({"success": false, "code": )" + std::to_string(c.code) + "}");
    ASSERT_TRUE(OpenJoin());
    // Without this, a toast left from the previous pass would end the wait below at once.
    Toasts().clear();
    Join("AB12CD");
    ASSERT_TRUE(RunUntil([] { return !Toasts().empty(); }));
    EXPECT_EQ(Toasts().back(), Error(c.key));
    EXPECT_NE(TopPopup<Popup_EnterClassCode>(), nullptr);
    // A refusal must hide the loader and leave no class behind, so the user can correct the code
    // and try again.
    EXPECT_FALSE(Shown(popup->loader));
    EXPECT_FALSE(UserManager::Instance()->CurrentClassRoom().HasClassRoom());
    // The override and the frames are removed before the next pass, which then meets only its own
    // fault and a new popup.
    accounts.server().ClearFaults();
    Manager().CloseAllFrames();
    Settle();
  }
}

TEST_F(ClassRoom, ARefusalWithCodeTwoHundredGoesOn) {
  // The code 200 outweighs "success": false, so RefusalOf reports nothing. The body still needs
  // "data", because the join takes its id, 17, from there.
  accounts.server().OverrideBody("GET", VALIDATE, R"({"success": false, "code": 200, "data": {"id": 17}})");
  ASSERT_TRUE(OpenJoin());
  Join("AB12CD");
  ASSERT_TRUE(RunUntil([] { return TopPopup<Popup_EnterClassCode>() == nullptr; }));
  EXPECT_TRUE(Sent("PUT /user/users/department/17/in"));
}

TEST_F(ClassRoom, NoUsableReplyGivesTheLoadFailedToast) {
  // The connection breaks without any reply, so there is no refusal code to look up and the
  // general failure text is expected.
  accounts.server().DropConnection("GET", VALIDATE);
  ASSERT_TRUE(OpenJoin());
  Join("AB12CD");
  ASSERT_TRUE(RunUntil([] { return !Toasts().empty(); }, 900));
  EXPECT_EQ(Toasts().back(), Error("message_load_failed"));
  EXPECT_NE(TopPopup<Popup_EnterClassCode>(), nullptr);
  EXPECT_FALSE(Shown(popup->loader));
}

TEST_F(ClassRoom, AChangedNameIsSentBesideTheJoinAndAnUnchangedOneIsNot) {
  ASSERT_TRUE(OpenJoin());
  Join("AB12CD");
  ASSERT_TRUE(RunUntil([] { return TopPopup<Popup_EnterClassCode>() == nullptr; }));
  // Gives a late name request time to arrive; without it the check below could pass too early.
  Settle();
  EXPECT_FALSE(Sent("PUT /user/users"));
  Manager().CloseAllFrames();
  Settle();

  ASSERT_TRUE(OpenJoin());
  TypeName("Solo2");
  Join("AB12CD");
  ASSERT_TRUE(RunUntil([] { return TopPopup<Popup_EnterClassCode>() == nullptr; }));
  // The name travels beside the join, so its answer may come after the popup has closed. The page
  // is therefore waited for separately.
  ASSERT_TRUE(RunUntil([this] { return page->text_userNickname->text == "Solo2"; }));
  EXPECT_TRUE(Sent("PUT /user/users"));
  // The new name must be held in three places: the page, the local user and the server's record.
  EXPECT_EQ(UserManager::Instance()->CurrentUser().name, "Solo2");
  EXPECT_EQ(accounts.UserOf(FakeAccountServer::NO_CLASS_TOKEN)->nickName, "Solo2");
  std::vector<engine::cloud::AnalyticsEvent> events = engine::cloud::Analytics::events();
  auto changed = std::find_if(events.begin(), events.end(),
                              [](const auto& e) { return e.name == "kivo_action_change_nickname"; });
  EXPECT_NE(changed, events.end());
}

TEST_F(ClassRoom, ARefusedNicknameKeepsTheOldName) {
  accounts.server().OverrideBody("PUT", "/user/users", R"({"success": false, "code": 400})");
  // With the check refused there is no user reload, so a name on the page can come only from the
  // nickname request.
  accounts.server().OverrideBody("GET", VALIDATE, R"({"success": false, "code": 404006})");  // no reload
  ASSERT_TRUE(OpenJoin());
  TypeName("Solo2");
  Join("AB12CD");
  ASSERT_TRUE(RunUntil([this] { return Sent("PUT /user/users"); }));
  Settle();
  EXPECT_EQ(UserManager::Instance()->CurrentUser().name, "Solo");
  EXPECT_EQ(page->text_userNickname->text, "Solo");
  // The refused check shows a toast of its own and the two replies have no fixed order, so the
  // whole list is searched instead of its last entry.
  EXPECT_NE(std::find(Toasts().begin(), Toasts().end(), Error("message_load_failed")), Toasts().end());
}

TEST_F(ClassRoom, AJoinPopupClosedBeforeTheRepliesLeavesTheAccountPageAlone) {
  ASSERT_TRUE(OpenJoin());
  accounts.server().Hold("GET", VALIDATE);
  Join("AB12CD");
  // Waits until the check is really held at the server, so the popup closes while its reply is
  // still open.
  ASSERT_TRUE(RunUntil([this] { return accounts.server().heldCount() == 1; }));
  Tap("Popup_EnterClassCode/Window/button_close");
  ASSERT_TRUE(RunUntil([] { return PopupKeys().empty(); }, 60));
  // The reply now arrives for a closed popup. It must not lead to a join, a toast or a change of
  // page.
  accounts.server().Release("GET", VALIDATE);
  Settle();
  EXPECT_EQ(CurrentPageKey(), FRAME_KEY::PAGE_MY_PAGE);
  EXPECT_FALSE(Sent("PUT /user/users/department/17/in"));
  EXPECT_TRUE(Toasts().empty());
}

TEST_F(ClassRoom, TheStandAloneLeavePopupLeavesThenReportsAndCloses) {
  SignInAs(FakeAccountServer::MEMBER_TOKEN);
  OpenPage<Frame>(FRAME_KEY::PAGE_LOBBY_START);
  std::vector<std::string> calls;
  engine::Box::BoolAction changed = [&calls](bool shown) { calls.push_back(shown ? "true" : "false"); };
  engine::Box::Action done = [&calls] { calls.push_back("done"); };
  // The null fills the unused index 2, so that done lands at index 3, where OnOpen looks for it.
  ASSERT_NE((OpenPopup<Popup_ExitClassCode>(LEAVE_POPUP, engine::Args{"17", changed, nullptr, done})), nullptr);
  before = accounts.Requests().size();
  Tap("Popup_ExitClassCode/Window/Buttons/Button_OK");
  ASSERT_TRUE(RunUntil([&calls] { return calls.size() == 2; }));
  // The order matters: "false" comes from inside the leave sequence, "done" only after the popup
  // was told to close.
  EXPECT_EQ(calls, (std::vector<std::string>{"false", "done"}));
  EXPECT_EQ(RequestsSince(), (std::vector<std::string>{"GET /user/users", "PUT /user/users/department/17/out"}));
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_FALSE(UserManager::Instance()->CurrentClassRoom().HasClassRoom());
}

TEST_F(ClassRoom, TheStandAloneLeavePopupKeepsTheClassOnARefusal) {
  SignInAs(FakeAccountServer::MEMBER_TOKEN);
  std::vector<std::string> calls;
  engine::Box::BoolAction changed = [&calls](bool) { calls.push_back("changed"); };
  // The member belongs to class 17, so leaving 99 is refused by the server.
  ASSERT_NE((OpenPopup<Popup_ExitClassCode>(LEAVE_POPUP, engine::Args{"99", changed, nullptr, nullptr})), nullptr);
  Tap("Popup_ExitClassCode/Window/Buttons/Button_OK");
  ASSERT_TRUE(RunUntil([] { return !Toasts().empty(); }));
  EXPECT_EQ(Toasts().back(), Error("message_load_failed"));
  EXPECT_TRUE(calls.empty());
  // The popup stays open for another try, since it is closed only after a successful leave.
  EXPECT_EQ(PopupKeys(), std::vector<FRAME_KEY>{LEAVE_POPUP});
  EXPECT_EQ(UserManager::Instance()->CurrentClassRoom().classRoomId, "17");
}

}  // namespace
}  // namespace KIVO
