/*
 * Drives the serial monitor through simulated taps and a fake USB plugin, then checks both ends:
 * the calls the plugin received and what the page shows. The fixture opens a base page and the
 * monitor over it, so a test starts with the view event logged and the port already opened.
 * Answers from the fake need frames to arrive, which is why the steps run the loop before they
 * check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/palette/KIVOColor.h"
#include "app/webview/WebViewManager.h"
#include "device/serial/SerialMonitor.h"
#include "device/serial/SerialMonitorPlugin.h"
#include "device/testing/DeviceTestSupport.h"
#include "platform/core/device/Screen.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/tasks/Task.h"
#include "platform/ui/driver/UiDriver.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/text/Unicode.h"

namespace KIVO {
namespace {

class SerialMonitor : public testing::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    // The editor's page beneath, to which the monitor returns.
    ASSERT_NE(Open(FRAME_KEY::PAGE_LEARNING_MAIN, {}), nullptr);
    // Turned to portrait by hand, so the tests of closing can see the screen go back to landscape.
    engine::Screen::SetOrientation(engine::ScreenOrientation::PORTRAIT);
    page = dynamic_cast<Page_SerialMonitor*>(Open(FRAME_KEY::PAGE_SERIAL_MONITOR, {}));
    ASSERT_NE(page, nullptr) << ::testing::PrintToString(log.Texts());
    controller = page->GetComponent<Controller_SerialMonitor>();
  }
  static void Tap(const std::string& path) {
    engine::ui::Result result = engine::ui::Click(path);
    EXPECT_TRUE(result) << result.message;
    // Gives the fake plugin's answer time to reach the page before the caller checks.
    Frames(2);
  }
  // The plugin's log only grows during a test, so seen marks how much of it was already checked.
  // With seen at 1 and three calls logged, the last two are returned and seen becomes 3.
  std::vector<std::string> CallsSince(size_t& seen) {
    std::vector<std::string> calls = PluginCalls();
    std::vector<std::string> fresh(calls.begin() + static_cast<long>(seen), calls.end());
    seen = calls.size();
    return fresh;
  }
  Page_SerialMonitor* page = nullptr;
  Controller_SerialMonitor* controller = nullptr;
};

TEST_F(SerialMonitor, OpeningLogsTheViewAsksForThePortAndTheAnswersSwitchTheIndicator) {
  EXPECT_EQ(Events(), std::vector<std::string>{"viewed_serialMonitor"});
  ASSERT_EQ(PluginCalls(), std::vector<std::string>{"OpenSerialPort"});
  // The stand-in answered "serialPort_opened" on the next frame.
  EXPECT_TRUE(controller->isConnection);
  EXPECT_TRUE(page->gmo_on->activeSelf());
  EXPECT_FALSE(page->gmo_off->activeSelf());
  EXPECT_EQ(page->img_connectionBackground->color, KIVOColor::success_500());
  EXPECT_TRUE(page->inputField_send->interactable());
  EXPECT_TRUE(page->btn_send->interactable());
  EXPECT_EQ(page->GetTextInputField(), "");
  EXPECT_EQ(page->inputField_send->textComponent->color, KIVOColor::gray_700());

  Tap("btn_connection");  // open: the button closes it, once the plugin answers
  EXPECT_EQ(PluginCalls().back(), "CloseSerialPort");
  EXPECT_FALSE(controller->isConnection);
  EXPECT_FALSE(page->gmo_on->activeSelf());
  EXPECT_TRUE(page->gmo_off->activeSelf());
  EXPECT_EQ(page->img_connectionBackground->color, KIVOColor::gray_100());
  EXPECT_FALSE(page->inputField_send->interactable());
  EXPECT_FALSE(page->btn_send->interactable());
  EXPECT_EQ(page->GetTextInputField(), "Connect a board by USB");
  EXPECT_EQ(page->inputField_send->textComponent->color, KIVOColor::gray_200());

  // An unknown text, an empty one and the right text in the wrong case must all leave the port
  // shown as closed.
  for (const char* other : {"serialPort_busy", "", "SERIALPORT_OPENED"})
    engine::GameObject::SendMessage("SerialMonitorPlugin", "SerialMonitorMessage", other);
  EXPECT_FALSE(controller->isConnection);
  Tap("btn_connection");
  EXPECT_EQ(PluginCalls().back(), "OpenSerialPort");
  EXPECT_TRUE(controller->isConnection);
}

TEST_F(SerialMonitor, ANewPageShowsThePortClosedUntilThePluginAnswers) {
  Manager().CloseFrame(false);
  // Lets the loading popup of the first page finish before the next page opens.
  Seconds(3);
  // Set before the page opens, so no "opened" answer comes and the checks see the state painted by
  // Initialize.
  plugin->boardConnected = false;
  page = dynamic_cast<Page_SerialMonitor*>(Open(FRAME_KEY::PAGE_SERIAL_MONITOR, {}));
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->gmo_off->activeSelf());
  EXPECT_FALSE(page->gmo_on->activeSelf());
  EXPECT_FALSE(page->inputField_send->interactable());
  EXPECT_FALSE(page->btn_send->interactable());
  EXPECT_EQ(page->GetTextInputField(), "Connect a board by USB");
  EXPECT_EQ(PluginCalls().back(), "OpenSerialPort");
}

TEST_F(SerialMonitor, WithoutABoardThePortNeverOpensAndTheFieldAsksForOne) {
  Tap("btn_connection");  // closes the port opened at the start
  plugin->boardConnected = false;
  Tap("btn_connection");
  // Several frames pass so that a late answer would be noticed.
  Frames(5);
  EXPECT_EQ(PluginCalls().back(), "OpenSerialPort");
  EXPECT_FALSE(controller->isConnection);
  EXPECT_FALSE(page->inputField_send->interactable());
  EXPECT_EQ(page->GetTextInputField(), "Connect a board by USB");
}

TEST_F(SerialMonitor, ABaudToggleTurnedOnSendsItsRateAndShowsItsLabel) {
  // Skips the call made while opening, so only the baud calls are compared.
  size_t seen = PluginCalls().size();
  Tap("toggle_dropDown");
  ASSERT_TRUE(page->gmo_dropDownList->activeSelf());
  Tap("gmo_dropDownList/toggle_57600");
  EXPECT_EQ(CallsSince(seen), std::vector<std::string>{"SetBaudRate 57600"});
  EXPECT_EQ(plugin->baudRate, 57600);
  EXPECT_EQ(page->txt_baudRate->text, "57600");
  EXPECT_FALSE(page->gmo_dropDownList->activeSelf());
  EXPECT_FALSE(page->toggle_dropDown->isOn());
  // Turning one off (the group turns 57600 off for 115200) sends only the new rate.
  page->SetActiveDropDownList(true);
  Tap("gmo_dropDownList/toggle_115200");
  EXPECT_EQ(CallsSince(seen), std::vector<std::string>{"SetBaudRate 115200"});
  // An off report stops at the first check in OnClickBaudRate, so the log must not grow.
  page->toggles_baudRate[4]->SetIsOn(false);
  EXPECT_TRUE(CallsSince(seen).empty());
}

TEST_F(SerialMonitor, ABaudLabelThatIsNotAWholeNumberIsShownButSendsNothing) {
  // "fast" and the empty text hold no leading digits, while "96 00" stops at the space with "00"
  // unread.
  for (const char* label : {"fast", "", "96 00", "9600baud", "99999999999"}) {
    SCOPED_TRACE(label);
    EXPECT_FALSE(Controller_SerialMonitor::ParseBaudRate(label));
  }
  EXPECT_EQ(Controller_SerialMonitor::ParseBaudRate("19200"), 19200);
  size_t seen = PluginCalls().size();
  // Changing the label on the real toggle takes the bad text through the whole path: it is
  // displayed, but SetBaudRate is not called.
  page->toggles_baudRate[1]->GetComponentInChildren<Typography>(true)->text = "fast";
  page->toggles_baudRate[1]->SetIsOn(true);
  EXPECT_TRUE(CallsSince(seen).empty());
  EXPECT_EQ(page->txt_baudRate->text, "fast");
}

TEST_F(SerialMonitor, SendWritesTheFieldAsItIsAndEmptiesIt) {
  size_t seen = PluginCalls().size();
  // PluginCalls puts strings in quotes, so an empty write is still visible in the log as a pair of
  // quotes.
  Tap("btn_send");  // an empty field still writes
  ASSERT_TRUE(engine::ui::Type("inputField_send", "hello board"));
  Frames(1);
  Tap("btn_send");
  EXPECT_EQ(CallsSince(seen), (std::vector<std::string>{"WriteBytes \"\"", "WriteBytes \"hello board\""}));
  EXPECT_EQ(plugin->written, (std::vector<std::string>{"", "hello board"}));
  EXPECT_EQ(page->GetTextInputField(), "");
}

TEST_F(SerialMonitor, TheOutputKeepsExactlyTheNewestSixteenThousandCharacters) {
  // 20,000 characters of mixed widths in pieces of every size from 1 on, one piece bigger than the cap.
  std::u32string all;
  // The three kinds take three, two and one bytes in UTF-8, so a cap counted in bytes would keep a
  // different text. The test for 7 comes first: at 77, which both 7 and 11 divide, the wide
  // character is used.
  for (int i = 0; i < 20000; ++i) all += i % 7 == 0 ? U'한' : (i % 11 == 0 ? U'é' : static_cast<char32_t>(U'a' + i % 26));
  std::u32string sent;
  size_t at = 0;
  for (size_t size = 1; at < all.size(); ++size) {
    std::u32string piece = all.substr(at, size == 150 ? 17000 : size);
    at += piece.size();
    sent += piece;
    plugin->Print(engine::text::ToUtf8(piece));
    Frames(1);
    // Worked out from everything sent so far, independently of the page's buffer, and compared
    // after each piece, so a wrong cut shows at the piece that caused it.
    std::u32string expected = sent.size() > 16000 ? sent.substr(sent.size() - 16000) : sent;
    ASSERT_EQ(page->txt_output->text, engine::text::ToUtf8(expected)) << "after " << sent.size();
  }
  EXPECT_EQ(engine::text::FromUtf8(page->txt_output->text).size(), 16000u);
  Tap("btn_clear");
  EXPECT_EQ(page->txt_output->text, "");
  // Printing after the clear shows that the buffer was emptied too; otherwise the old text would
  // return in front of "next".
  plugin->Print("next");
  Frames(1);
  EXPECT_EQ(page->txt_output->text, "next");
}

TEST_F(SerialMonitor, BackClosesThePortAndTheLoadingPopupTurnsToLandscapeAndShowsTheWebView) {
  auto* rect = engine::GameObject::Create("EditorArea")->AddComponent<engine::RectTransform>();
  WebViewManager::Instance()->OpenWebView("http://127.0.0.1:9/editor", rect, nullptr);
  WebViewManager::Instance()->ShowWebView();
  Frames(30);
  Tap("btn_back");
  EXPECT_EQ(PluginCalls().back(), "CloseSerialPort");
  // Checked while the popup is still up: the screen turns at the start of the closing task, not
  // after its wait.
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::LANDSCAPE_LEFT);
  EXPECT_EQ(PopupKeys(), std::vector<FRAME_KEY>{FRAME_KEY::POPUP_LOADING_NILO});
  // Well beyond the 0.4 s wait, so the success step has closed the popup and shown the web view.
  Seconds(3);
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_EQ(Manager().KeyOf(Manager().CurrentPage()), FRAME_KEY::PAGE_LEARNING_MAIN);
  EXPECT_TRUE(WebViewManager::Instance()->webView()->visible());
}

TEST_F(SerialMonitor, AFailedClosingTaskShowsTheToastAndStillTurnsToLandscape) {
  controller->closingTask = []() -> engine::Task<> {
    // Portrait is set inside the task, so the landscape expected below can come only from the
    // failure callback.
    engine::Screen::SetOrientation(engine::ScreenOrientation::PORTRAIT);
    throw std::runtime_error("the web view did not answer");
    // Never reached, but its presence makes the lambda a coroutine. The exception then ends up in
    // the task instead of being thrown straight out of the call in OnClose.
    co_return;
  };
  Tap("btn_back");
  Seconds(2);
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::LANDSCAPE_LEFT);
  ASSERT_FALSE(Manager().ToastStack().empty());
  EXPECT_TRUE(engine::ui::Dump().find("Loading failed") != std::string::npos) << engine::ui::Dump();
}

}  // namespace
}  // namespace KIVO
