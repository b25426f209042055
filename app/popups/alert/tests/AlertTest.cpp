/*
 * Opens the alerts with complete, short and wrongly typed argument arrays and checks the texts,
 * the effect of each button and the portrait canvas match. A test opens a popup, clicks, lets two
 * frames pass and then reads the open popup keys, since closing is given time to finish. The log
 * tells an absent argument, which is accepted silently, from one of the wrong type.
 */
#include "app/popups/alert/Alerts.h"
#include "app/popups/testing/PopupTestSupport.h"

namespace KIVO {
namespace {

using Alerts = testing::PopupTest;

TEST_F(Alerts, AnEmptyArrayGivesEmptyTextsDefaultLabelsAndAnOkThatCloses) {
  auto* one = Open<Popup_AlertOneButton>(FRAME_KEY::POPUP_ALERT_ONE_BUTTON, {});
  ASSERT_NE(one, nullptr) << ::testing::PrintToString(log.Texts());
  EXPECT_EQ(one->gameObject()->name, "Popup_AlertOneButton");
  EXPECT_EQ(TextOf(one->text_title), "");
  EXPECT_EQ(TextOf(one->text_message), "");
  EXPECT_EQ(TextOf(one->text_okButtonLabel), "OK");
  Click(one->button_OK);
  Frames(2);
  EXPECT_TRUE(PopupKeys().empty());
  // Absent entries are a normal way to open an alert, so they must not log errors.
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u) << ::testing::PrintToString(log.Texts());
}

TEST_F(Alerts, TitleAndMessageOnlyGiveTwoClosingButtonsWithTheLocalisedLabels) {
  auto* two = Open<Popup_AlertTwoButton>(FRAME_KEY::POPUP_ALERT_TWO_BUTTON, {"Delete?", "It cannot be undone."});
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(TextOf(two->txt_title), "Delete?");
  EXPECT_EQ(TextOf(two->txt_message), "It cannot be undone.");
  EXPECT_EQ(TextOf(two->txt_okButtonLabel), "OK");
  EXPECT_EQ(TextOf(two->txt_cancelBtnLabel), "Cancel");
  Click(two->btn_cancel);
  Frames(2);
  EXPECT_TRUE(PopupKeys().empty());
  // Opened a second time because the first popup was closed by Cancel, and OK has to be shown to
  // close it as well.
  auto* again = Open<Popup_AlertTwoButton>(FRAME_KEY::POPUP_ALERT_TWO_BUTTON, {"Delete?", "Sure?"});
  ASSERT_NE(again, nullptr);
  Click(again->btn_OK);
  Frames(2);
  EXPECT_TRUE(PopupKeys().empty());
}

TEST_F(Alerts, ACallersActionRunsAndLeavesThePopupOpenWhileTheMissingOneCloses) {
  int oks = 0;
  // The null at index 3 holds the cancel action's place, so that the labels land at 4 and 5.
  auto* two = Open<Popup_AlertTwoButton>(FRAME_KEY::POPUP_ALERT_TWO_BUTTON,
                                         {"Sign out?", "", engine::Box::Action([&] { ++oks; }), nullptr, "Yes", "No"});
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(TextOf(two->txt_okButtonLabel), "Yes");
  EXPECT_EQ(TextOf(two->txt_cancelBtnLabel), "No");
  Click(two->btn_OK);
  Frames(2);
  EXPECT_EQ(oks, 1);
  // The popup is still open after the caller's action ran, which leaves it for the default cancel
  // action to close below.
  EXPECT_EQ(PopupKeys(), std::vector<FRAME_KEY>{FRAME_KEY::POPUP_ALERT_TWO_BUTTON});
  Click(two->btn_cancel);
  Frames(2);
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_EQ(oks, 1);

  int oneOks = 0;
  auto* one = Open<Popup_AlertOneButton>(FRAME_KEY::POPUP_ALERT_ONE_BUTTON,
                                         {"Saved", "Done.", engine::Box::Action([&] { ++oneOks; }), "Fine"});
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(TextOf(one->text_okButtonLabel), "Fine");
  Click(one->button_OK);
  Frames(2);
  EXPECT_EQ(oneOks, 1);
  // The one-button alert likewise stays open after a caller's action, and the test ends with it
  // open.
  EXPECT_EQ(PopupKeys(), std::vector<FRAME_KEY>{FRAME_KEY::POPUP_ALERT_ONE_BUTTON});
}

TEST_F(Alerts, InPortraitTheCanvasMatchIs0585UntilTheAlertCloses) {
  engine::Screen::SetOrientation(engine::ScreenOrientation::PORTRAIT);
  for (FRAME_KEY key : {FRAME_KEY::POPUP_ALERT_ONE_BUTTON, FRAME_KEY::POPUP_ALERT_TWO_BUTTON}) {
    SCOPED_TRACE(std::string(ToString(key)));
    // Opened through the manager because the key varies in the loop, while the Open helper takes
    // the view's type as a template argument. The loop runs until the opening completes, with a
    // limit of 60.
    engine::Task<> opening = Manager().OpenPopupAsync(key, {"Title", "Message"});
    engine::Loop::RunUntil([&] { return opening.IsCompleted(); }, 60);
    ASSERT_EQ(PopupKeys().size(), 1u);
    auto* scaler = Manager().PopupStack().back()->GetComponent<engine::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.585f);
    Manager().CloseFrame(false);
    // Read without letting a frame pass, so the match must be reset within CloseFrame itself. The
    // frames after it let the popup leave the stack before the next round expects exactly one.
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0);
    Frames(2);
  }
  engine::Screen::SetOrientation(engine::ScreenOrientation::LANDSCAPE_LEFT);
  auto* landscape = Open<Popup_AlertOneButton>(FRAME_KEY::POPUP_ALERT_ONE_BUTTON, {});
  ASSERT_NE(landscape, nullptr);
  // In landscape the match is not touched on opening, so it is still 0 while the alert is open.
  EXPECT_FLOAT_EQ(landscape->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight, 0);
}

TEST_F(Alerts, AWronglyTypedEntryIsLoggedAndReadAsAbsent) {
  // A number as title, a text as action and a number as label are each logged with their index and
  // replaced by the default, while the valid message between them is still used.
  auto* one = Open<Popup_AlertOneButton>(FRAME_KEY::POPUP_ALERT_ONE_BUTTON, {42, "Message", "not an action", 7});
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(TextOf(one->text_title), "");
  EXPECT_EQ(TextOf(one->text_message), "Message");
  EXPECT_EQ(TextOf(one->text_okButtonLabel), "OK");
  EXPECT_TRUE(log.Contains("Argument 0 of Controller_AlertOneButton"));
  EXPECT_TRUE(log.Contains("Argument 2 of Controller_AlertOneButton"));
  EXPECT_TRUE(log.Contains("Argument 3 of Controller_AlertOneButton"));
  Click(one->button_OK);  // the wrongly typed action counts as missing: OK closes
  Frames(2);
  EXPECT_TRUE(PopupKeys().empty());
}

}  // namespace
}  // namespace KIVO
