/*
 * Drives the survey, the customer-service page and the event guide through taps and checks what
 * reaches the fake account server, the recorded toasts and the list of opened URLs. The survey
 * tests sign in first, because the answer goes out with the user's token. Checks of a reply wait
 * in RunUntil, while checks that nothing was sent let some frames pass first. Expected toasts and
 * titles are looked up by key in the language pack.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "accounts/support/BlitzoraGuide.h"
#include "accounts/support/CustomerService.h"
#include "accounts/support/Survey.h"
#include "accounts/testing/AccountsTestSupport.h"
#include "app/ui/palette/KIVOColor.h"
#include "app/user/UserManager.h"
#include "platform/core/device/Application.h"
#include "platform/device/i18n/Localization.h"

namespace KIVO {
namespace {

using testing::AccountsTest;
using testing::FakeAccountServer;
using testing::ShownToast;
using testing::Toasts;
using Json = nlohmann::ordered_json;

// An empty list counts as not tinted; otherwise a toggle whose graphics weren't linked would pass.
bool AllTinted(const std::vector<engine::Ref<engine::Graphic>>& graphics, engine::Color color) {
  if (graphics.empty()) return false;
  for (const engine::Ref<engine::Graphic>& graphic : graphics)
    if (!graphic || !(graphic->color == color)) return false;
  return true;
}

class SurveyPopup : public AccountsTest {
 protected:
  // The base set-up comes first: signing in needs its server and URLs.
  void SetUp() override {
    AccountsTest::SetUp();
    SignInAs(FakeAccountServer::MEMBER_TOKEN);
  }
  Popup_Survey* Open(engine::Args args) {
    survey = OpenPopup<Popup_Survey>(FRAME_KEY::POPUP_SURVEY, std::move(args));
    EXPECT_NE(survey, nullptr) << ::testing::PrintToString(log.Texts());
    return survey;
  }
  bool Shown(const engine::Ref<DesignSystem::CustomButton>& button) const {
    return button && button->gameObject()->activeSelf();
  }
  Popup_Survey* survey = nullptr;
};

// Id 2 chooses the page form, which swaps the two close buttons. The action is passed in so that
// the count can show that closing doesn't call it.
TEST_F(SurveyPopup, SurveyTwoIsAPageWithItsTitle) {
  int called = 0;
  std::function<void()> action = [&] { ++called; };
  ASSERT_TRUE(Open({2, std::string("T"), action}));
  EXPECT_EQ(survey->txt_title->text, "T " + Text("text_satisfaction_assessment"));
  EXPECT_FALSE(Text("text_satisfaction_assessment").empty());
  EXPECT_TRUE(Shown(survey->btn_closePage));
  EXPECT_FALSE(Shown(survey->btn_close));
  EXPECT_EQ(survey->img_background->color, engine::Color(1, 1, 1, 1));
  EXPECT_FALSE(survey->btn_submit->interactable());
  // The page form's close button closes without sending.
  Tap("btn_closePage");
  Settle();
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_EQ(called, 0);
  EXPECT_TRUE(accounts.SurveyAnswers().empty());
}

// The toggles exclude each other: tapping bad also turns good off, whose event greys its graphics
// and leaves isLike to the other.
TEST_F(SurveyPopup, TheRatingsTintTheirGraphicsAndEnableSubmit) {
  ASSERT_TRUE(Open({}));
  Tap("Window/toggle_good");
  EXPECT_TRUE(AllTinted(survey->graphics_good, KIVOColor::success_500()));
  EXPECT_TRUE(survey->btn_submit->interactable());
  EXPECT_TRUE(survey->GetComponent<Controller_Survey>()->isLike);
  Tap("Window/toggle_bad");
  EXPECT_TRUE(AllTinted(survey->graphics_bad, KIVOColor::orange_500()));
  EXPECT_TRUE(AllTinted(survey->graphics_good, KIVOColor::gray_150()));
  EXPECT_FALSE(survey->GetComponent<Controller_Survey>()->isLike);
  EXPECT_TRUE(Shown(survey->btn_close));
  EXPECT_FALSE(Shown(survey->btn_closePage));
}

TEST_F(SurveyPopup, SubmitSendsOneLineClosesEveryPopupThenCallsTheAction) {
  std::vector<std::string> order;
  // Records whether popups were still open at the moment of the call, so the order is proved from
  // inside the action.
  std::function<void()> action = [&] { order.push_back(PopupKeys().empty() ? "action after the close" : "action too early"); };
  // A second popup lies under the survey, to show that submitting closes the whole stack and not
  // just the survey.
  Manager().OpenPopupAsync(FRAME_KEY::POPUP_FIND_PASSWORD, {}).Forget();
  Settle();
  ASSERT_TRUE(Open({2, std::string("T"), action}));
  Tap("Window/toggle_good");
  survey->inputField_response->SetText(" a\nb ");
  Tap("Window/btn_submit");
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_EQ(order, (std::vector<std::string>{"action after the close"}));
  // The reply hasn't come in yet, so a toast here would mean it was shown before the status was
  // known.
  EXPECT_TRUE(Toasts().empty()) << "the toast follows the reply";
  ASSERT_TRUE(RunUntil([] { return !Toasts().empty(); }, 300));
  ASSERT_EQ(accounts.SurveyAnswers().size(), 1u);
  // The typed " a\nb " is trimmed to "a\nb" and then loses its line feed, which leaves "ab".
  EXPECT_EQ(Json::parse(accounts.SurveyAnswers()[0]), Json::parse(R"({"surveyId":2,"response":"ab","like":true})"));
  EXPECT_TRUE(FakeAccountServer::CarriesBearer(accounts.Requests("/user/surveys")[0], FakeAccountServer::MEMBER_TOKEN));
  EXPECT_EQ(Toasts()[0], (ShownToast{Text("text_submitted_answer"), TOAST_CODE::SUCCESS}));
}

TEST_F(SurveyPopup, AFailedAnswerToastsAnErrorAfterTheClose) {
  accounts.server().ForceStatus("POST", "/user/surveys", 500);
  ASSERT_TRUE(Open({1, std::string("Free")}));
  Tap("Window/toggle_bad");
  Tap("Window/btn_submit");
  EXPECT_TRUE(PopupKeys().empty());
  ASSERT_TRUE(RunUntil([] { return !Toasts().empty(); }, 300));
  EXPECT_EQ(Toasts()[0], (ShownToast{Text("text_failed_submitted_answer"), TOAST_CODE::ERROR}));
}

TEST_F(SurveyPopup, WithoutArgumentsItIsSurveyOneAndCloseSendsNothing) {
  ASSERT_TRUE(Open({}));
  EXPECT_EQ(survey->GetComponent<Controller_Survey>()->surveyId, 1);
  Tap("Window/toggle_good");
  Tap("Window/btn_close");
  Settle();
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_TRUE(accounts.Requests("/user/surveys").empty());
  EXPECT_TRUE(Toasts().empty());

  // Opened again to see the default id in what is sent, not just in the controller.
  ASSERT_TRUE(Open({}));
  Tap("Window/toggle_good");
  Tap("Window/btn_submit");
  ASSERT_TRUE(RunUntil([&] { return !accounts.SurveyAnswers().empty(); }, 300));
  EXPECT_EQ(Json::parse(accounts.SurveyAnswers()[0])["surveyId"], 1);
}

class CustomerService : public AccountsTest {};

// The device values carry blanks and a plus, so both escapes are covered: "Pixel 7+" has to arrive
// as "Pixel%207%2B".
TEST_F(CustomerService, TheMailHoldsTheDeviceAndEscapesBlanksAndPluses) {
  engine::SystemInfo::SetDeviceModel("Pixel 7+");
  engine::SystemInfo::SetOperatingSystem("Android OS 14");
  ASSERT_TRUE(OpenPage<Page_CustomerService>(FRAME_KEY::PAGE_CUSTOMER_SERVICE));
  Tap("btn_sendEmail");
  ASSERT_EQ(engine::Application::openedUrls().size(), 1u);
  const std::string url = engine::Application::openedUrls()[0];
  const std::string start = "mailto:help@kivo.test?subject=" + Controller_CustomerService::EscapeURL(Text("message_popup_ask")) + "&body=";
  // A search by rfind from position 0 can match nowhere but at the start, so this is a prefix
  // test.
  EXPECT_EQ(url.rfind(start, 0), 0u) << url;
  EXPECT_NE(url.find("Send%20us%20a%20question"), std::string::npos) << url;
  EXPECT_NE(url.find("Device%20Model%20%3A%20Pixel%207%2B"), std::string::npos) << url;
  EXPECT_NE(url.find("Device%20OS%20%3A%20Android%20OS%2014%0A%0D________"), std::string::npos) << url;
  EXPECT_EQ(url.find('+'), std::string::npos) << url;
  EXPECT_EQ(url.find(' '), std::string::npos) << url;
  EXPECT_EQ(Controller_CustomerService::EscapeURL("a b+c"), "a%20b%2Bc");
}

TEST_F(CustomerService, BackClosesThePage) {
  // A page is opened first so that back has one to return to. It's a recorder, whose refresh would
  // show up in Refreshes.
  Manager().OpenPageAsync(FRAME_KEY::PAGE_MY_PAGE, {}).Forget();
  RunUntil([] { return CurrentPageKey() == FRAME_KEY::PAGE_MY_PAGE; }, 120);
  ASSERT_TRUE(OpenPage<Page_CustomerService>(FRAME_KEY::PAGE_CUSTOMER_SERVICE));
  Tap("btn_back");
  Settle();
  EXPECT_EQ(CurrentPageKey(), FRAME_KEY::PAGE_MY_PAGE);
  EXPECT_TRUE(testing::Refreshes().empty());
}

// The event guide has no key: the test lists its template under a key of its own.
class EventGuide : public AccountsTest {
 protected:
  // Entered before the base set-up, so the address is in place whenever the frame list is loaded.
  void SetUp() override {
    testing::ExtraFrames()[FRAME_KEY::PAGE_CLANG_LESSON_DONE] = "Prefabs/Popups/Popup_BlitzoraGuide";
    AccountsTest::SetUp();
  }
  void TearDown() override {
    AccountsTest::TearDown();
    // The base tear-down leaves this map alone, so it's emptied here; otherwise the next test
    // would get the guide under this key.
    testing::ExtraFrames().clear();
  }
};

TEST_F(EventGuide, TakePartOpensTheEventSiteAndCloseCloses) {
  ASSERT_TRUE(OpenPopup<Popup_BlitzoraGuide>(FRAME_KEY::PAGE_CLANG_LESSON_DONE));
  Tap("Window/btn_partcipate");
  EXPECT_EQ(engine::Application::openedUrls(), (std::vector<std::string>{"https://event.kivo.test"}));
  Tap("Window/btn_close");
  Settle();
  EXPECT_TRUE(Manager().PopupStack().empty());
}

}  // namespace
}  // namespace KIVO
