/*
 * Opens the board selection, compile monitor and scan popups with chosen arguments, clicks their
 * buttons by path and checks the texts shown, the callbacks run and the popups left on the stack.
 * The order of the arguments is part of what is tested, since the board popup reads different
 * lists and actions from the same positions. Time moves through Frames and Seconds, so a check
 * made after a click or a close relies on the frames run in between. The remembered board index is
 * static and outlives a popup, which is why the fixture clears it around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/Enum.h"
#include "device/testing/DeviceTestSupport.h"
#include "device/upload/popups/CompileMonitor.h"
#include "device/upload/popups/ScanPopups.h"
#include "device/upload/popups/SelectSketchUploaderBoard.h"
#include "device/testing/TutorialStandIn.h"
#include "platform/core/device/Clipboard.h"
#include "platform/core/device/Screen.h"
#include "platform/device/i18n/Localization.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/driver/UiDriver.h"

namespace KIVO {
namespace {

using Board = Controller_SelectSketchUploaderBoard;

// Resets the static selectedBoardType on both sides of a test: before, so that an index left by
// other code cannot preselect an entry, and after, so that an upload made here does not leak into
// a later test.
class DevicePopups : public testing::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    Board::selectedBoardType = 0;
  }
  void TearDown() override {
    Board::selectedBoardType = 0;
    DeviceTest::TearDown();
  }
  // Gives null when no frame opened or the frame has no Board, so callers that go on to read the
  // popup depend on a successful open.
  Board* OpenBoard(engine::Args args) {
    Frame* frame = Open(testing::BOARD_SELECTION_KEY, std::move(args));
    return frame ? frame->GetComponent<Board>() : nullptr;
  }
  // Copies the visible texts in list order. The position matters as much as the text, because the
  // index of an entry is what the popup hands to its callback.
  static std::vector<std::string> OptionsOf(Board* board) {
    std::vector<std::string> texts;
    for (const auto& option : board->popup_SelectSketchUploaderBoard->dropdown_arduinoBoard->options)
      texts.push_back(option.text);
    return texts;
  }
  // A failed click is reported with the driver's message but does not stop the test. The two
  // frames let the popup act on the click before the caller looks at the result.
  static void Tap(const std::string& path) {
    engine::ui::Result result = engine::ui::Click(path);
    EXPECT_TRUE(result) << result.message;
    Frames(2);
  }
};

// Runs eight argument lists through the same popup. The second argument switches the simulation
// entry on, and a string "Rovik" in third place cuts the list down to one board, but only while
// the simulation flag is false.
TEST_F(DevicePopups, TheBoardListsInBothLanguagesWithTheSimulationEntryAndForRovik) {
  const std::vector<std::string> english = {"Arduino Uno", "Arduino Nano ATmega328 (baude 57600)",
                                            "Arduino Nano ATmega328 (baude 115200)", "Arduino Nano ATmega168",
                                            "Arduino Mega 2560"};
  const std::vector<std::string> korean = {"아두이노 우노", "아두이노 나노 ATmega328 (baude 57600)",
                                           "아두이노 나노 ATmega328 (baude 115200)", "아두이노 나노 ATmega168",
                                           "아두이노 메가 2560"};
  std::function<void(int)> chosen = [](int) {};
  std::function<void()> nothing = [] {};
  struct Case {
    const char* language;
    engine::Args args;
    std::vector<std::string> options;
  };
  std::vector<std::string> englishWithSimulation = english;
  // The simulation entry goes in at index 1, so the boards behind it move up by one: the 57600
  // Nano is entry 1 in the plain list and entry 2 in this one.
  englishWithSimulation.insert(englishWithSimulation.begin() + 1, "Simulation with application");
  std::vector<std::string> koreanWithSimulation = korean;
  koreanWithSimulation.insert(koreanWithSimulation.begin() + 1, "앱에서 시뮬레이션");
  const std::vector<Case> cases = {
      {"English", {chosen}, english},
      {"Korean", {chosen}, korean},
      {"English", {chosen, true, nothing, nothing}, englishWithSimulation},
      {"Korean", {chosen, true, nothing, nothing}, koreanWithSimulation},
      {"English", {chosen, false, std::string("Rovik")}, {english[2]}},
      {"Korean", {chosen, false, std::string("Rovik")}, {korean[2]}},
      {"English", {chosen, false, std::string("Other")}, english},
      {"English", {chosen, true, std::string("Rovik"), nothing}, englishWithSimulation},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.args.size()) + " arguments");
    engine::Localization::SetCurrentLanguage(c.language);
    Board* board = OpenBoard(c.args);
    ASSERT_NE(board, nullptr) << ::testing::PrintToString(log.Texts());
    EXPECT_EQ(OptionsOf(board), c.options);
    // The fixture starts with index 0 and no case uploads, so the caption has to be the first
    // option of whichever list was built.
    EXPECT_EQ(board->popup_SelectSketchUploaderBoard->dropdown_arduinoBoard->captionText->text, c.options[0]);
    // The board has to be closed before the next case, otherwise the next language and arguments
    // would open on top of a popup that is still there.
    Manager().CloseFrame(false);
    Frames(1);
  }
}

// Follows one index through three openings: 4 is stored by the upload, preselected in the next
// full list, then replaced by 0 in a list too short for it.
TEST_F(DevicePopups, TheRememberedEntryIsSelectedAndClampedToTheNewList) {
  std::vector<int> chosen;
  std::function<void(int)> onChosen = [&](int index) { chosen.push_back(index); };
  Board* board = OpenBoard({onChosen});
  // Index 4 is the last of the five boards, so it is valid here and out of range for the one-board
  // list opened at the end.
  board->popup_SelectSketchUploaderBoard->dropdown_arduinoBoard->SetValue(4);
  Tap("Popup_oneBtn_dropDown/Button");
  EXPECT_EQ(chosen, std::vector<int>{4});
  EXPECT_EQ(Board::selectedBoardType, 4);
  EXPECT_TRUE(PopupKeys().empty());  // closed without refresh
  Frames(1);

  board = OpenBoard({onChosen});
  EXPECT_EQ(board->popup_SelectSketchUploaderBoard->SelectedIndex(), 4);
  EXPECT_EQ(board->popup_SelectSketchUploaderBoard->dropdown_arduinoBoard->captionText->text, "Arduino Mega 2560");
  Manager().CloseFrame(false);
  Frames(1);

  // The one-board list holds only entry 0, so the remembered 4 falls back to it.
  board = OpenBoard({onChosen, false, std::string("Rovik")});
  EXPECT_EQ(board->popup_SelectSketchUploaderBoard->SelectedIndex(), 0);
  Tap("Popup_oneBtn_dropDown/Button");
  // The second upload reports the clamped index, not the remembered one, and stores it too, so the
  // 4 is gone afterwards.
  EXPECT_EQ(chosen, (std::vector<int>{4, 0}));
  EXPECT_EQ(Board::selectedBoardType, 0);
}

// Entry 1 means two things: the simulation when the popup was opened with that entry, otherwise a
// board. Both the label of the button and the action behind it have to follow that difference.
TEST_F(DevicePopups, UploadWithTheSimulationEntryCallsTheSimulationActionAndReadsPlay) {
  int simulations = 0, closes = 0;
  std::vector<int> chosen;
  std::function<void(int)> onChosen = [&](int index) { chosen.push_back(index); };
  std::function<void()> simulate = [&] { ++simulations; };
  std::function<void()> close = [&] { ++closes; };
  Board* board = OpenBoard({onChosen, true, simulate, close});
  Popup_SelectSketchUploaderBoard* view = board->popup_SelectSketchUploaderBoard.Get();
  EXPECT_EQ(view->UploadLabel(), "Transmit");
  view->dropdown_arduinoBoard->SetValue(1);
  EXPECT_EQ(view->UploadLabel(), "Play");
  // Going to a board and back shows that the label is worked out again on a change of selection
  // and does not stay at "Play".
  view->dropdown_arduinoBoard->SetValue(2);
  EXPECT_EQ(view->UploadLabel(), "Transmit");
  view->dropdown_arduinoBoard->SetValue(1);
  Tap("Popup_oneBtn_dropDown/Button");
  EXPECT_EQ(simulations, 1);
  // Starting the simulation replaces the board callback, and it does not count as closing by the
  // user, so the close action stays untouched.
  EXPECT_TRUE(chosen.empty());
  EXPECT_EQ(closes, 0);
  Frames(1);

  // Without the simulation entry, entry 1 is a board and reads "Transmit".
  board = OpenBoard({onChosen});
  board->popup_SelectSketchUploaderBoard->dropdown_arduinoBoard->SetValue(1);
  EXPECT_EQ(board->popup_SelectSketchUploaderBoard->UploadLabel(), "Transmit");
  Tap("Popup_oneBtn_dropDown/Button");
  EXPECT_EQ(chosen, std::vector<int>{1});

  // The close button runs the fourth argument. The simulation count is not affected by this path.
  board = OpenBoard({onChosen, true, simulate, close});
  Tap("Popup_oneBtn_dropDown/Btn_ic_none_Close");
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(PopupKeys().empty());
}

// Checks the three conditions around the tutorial: no simulation entry means no tutorial and no
// stored key, a stored "false" lets it open, and the "true" written on opening keeps it from
// opening again.
TEST_F(DevicePopups, TheSimulationTutorialOpensOnceFromTheBoardDropDown) {
  std::function<void(int)> onChosen = [](int) {};
  std::function<void()> nothing = [] {};
  Board* plain = OpenBoard({onChosen});
  Tap("Popup_oneBtn_dropDown/TextForm_Option");
  EXPECT_EQ(PopupKeys(), std::vector<FRAME_KEY>{testing::BOARD_SELECTION_KEY});  // only with the simulation entry
  EXPECT_FALSE(engine::Prefs::HasKey(Model_SelectSketchUploaderBoard::TUTORIAL_KEY));
  ASSERT_NE(plain, nullptr);
  Manager().CloseFrame(false);
  Frames(1);

  // The value is stored before the popup opens, because ShouldShowTutorial is read right after
  // opening and must already be true.
  engine::Prefs::SetString(Model_SelectSketchUploaderBoard::TUTORIAL_KEY, "false");
  Board* board = OpenBoard({onChosen, true, nothing, nothing});
  EXPECT_TRUE(board->model_SelectSketchUploaderBoard->ShouldShowTutorial);
  Tap("Popup_oneBtn_dropDown/TextForm_Option");
  // The tutorial is a second popup opened on top of the board selection, so it gets more frames
  // than the two that Tap runs.
  Frames(5);
  ASSERT_EQ(PopupKeys(), (std::vector<FRAME_KEY>{testing::BOARD_SELECTION_KEY, FRAME_KEY::POPUP_CURRICULUM_UNIT_TUTORIAL}));
  auto* tutorial = Manager().PopupStack().back()->GetComponent<Controller_TutorialStandIn>();
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ(tutorial->tutorial, Enum::CURRICULUM_TEMPLATE_TUTORIAL::SELECT_SIMULATION);
  EXPECT_EQ(engine::Prefs::GetString(Model_SelectSketchUploaderBoard::TUTORIAL_KEY), "true");
  Tap("Popup_TutorialStandIn/Window/btn_close");
  EXPECT_EQ(PopupKeys(), std::vector<FRAME_KEY>{testing::BOARD_SELECTION_KEY});
  // The same popup instance is tapped again, so the tutorial must stay away even without reopening
  // the board selection.
  Tap("Popup_oneBtn_dropDown/TextForm_Option");
  Frames(5);
  EXPECT_EQ(PopupKeys(), std::vector<FRAME_KEY>{testing::BOARD_SELECTION_KEY});
}

TEST_F(DevicePopups, ThePortraitMatchIsSetWhileOpenAndResetOnClose) {
  engine::Screen::SetOrientation(engine::ScreenOrientation::PORTRAIT);
  std::function<void(int)> onChosen = [](int) {};
  // Made from its template as a host without a key would.
  Frame* frame = Make("Prefabs/Device/Popup_SelectSketchUploaderBoard");
  ASSERT_NE(frame, nullptr);
  // The test calls OnOpen and OnClose itself here, which lets it read the scaler after closing,
  // while the frame still exists.
  frame->OnOpen({onChosen});
  auto* scaler = frame->GetComponent<engine::CanvasScaler>();
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.585f);
  frame->OnClose();
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0);
  Frame* monitor = Open(testing::COMPILE_MONITOR_KEY, {std::string("e")});
  ASSERT_NE(monitor, nullptr);
  EXPECT_FLOAT_EQ(monitor->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight, 0.585f);
  Manager().CloseFrame(false);
  Frames(1);
}

// Covers the decoding alone first, then the same decoding as seen in the popup, on the clipboard
// and after repeated copying.
TEST_F(DevicePopups, TheCompileMonitorDecodesTheErrorAndCopyAppendsALineEachTime) {
  EXPECT_EQ(Controller_CompileMonitor::DecodeErrorText("first%20word\\nsecond"), "first word\nsecond");
  // Without the C++ escaping the input is a, two backslashes, n, b, backslash. The second
  // backslash joins the n into a line break, the first stays, and the last one has no partner and
  // stays as well.
  EXPECT_EQ(Controller_CompileMonitor::DecodeErrorText("a\\\\nb\\"), "a\\\nb\\");
  // The three escapes are the UTF-8 bytes of one character and must be joined as bytes. "%zz" is
  // not hexadecimal and passes through unchanged.
  EXPECT_EQ(Controller_CompileMonitor::DecodeErrorText("%E2%9C%93%zz"), "✓%zz");
  int closes = 0;
  std::function<void()> close = [&] { ++closes; };
  Frame* frame = Open(testing::COMPILE_MONITOR_KEY, {std::string("sketch.ino:3:%20error\\nexpected%20%3B"), close});
  ASSERT_NE(frame, nullptr);
  auto* monitor = frame->GetComponent<Controller_CompileMonitor>();
  const std::string shown = "Compile error\n\n\nsketch.ino:3: error\nexpected ;";
  EXPECT_EQ(monitor->popup_CompileMonitor->ContentText(), shown);
  Tap("Popup_CompileMonitor/Window/Button_Copy");
  Tap("Popup_CompileMonitor/Window/Button_Copy");
  // The clipboard holds the decoded error without the "Compile error" heading and without the
  // notices that the first copy added to the shown text.
  EXPECT_EQ(engine::Clipboard::text(), "sketch.ino:3: error\nexpected ;");
  EXPECT_EQ(monitor->popup_CompileMonitor->ContentText(),
            shown + "Copied to the clipboard.\nCopied to the clipboard.\n");
  Tap("Popup_CompileMonitor/Window/Button_Close");
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(PopupKeys().empty());
}

// Follows the callback from the scan effect, which does not run it, to the complete popup, which
// runs it when the send button is clicked.
TEST_F(DevicePopups, TheScanEffectClosesAfterThreeSecondsAndTheCompletePopupSendsTheAction) {
  int completions = 0;
  std::function<void()> done = [&] { ++completions; };
  Frame* frame = Open(testing::SCAN_EFFECT_KEY, {done});
  ASSERT_NE(frame, nullptr);
  // Held as a Ref because the object is destroyed during the test: the Ref then tests false, where
  // a plain pointer would dangle.
  engine::Ref<engine::RectTransform> window = frame->GetComponent<Popup_ScanEffect>()->rectTransform_ScanEffect;
  ASSERT_TRUE(window);
  Seconds(1.5);
  EXPECT_GT(window->anchoredPosition.y, 0);
  EXPECT_LT(window->anchoredPosition.y, 1080);
  EXPECT_EQ(PopupKeys(), std::vector<FRAME_KEY>{testing::SCAN_EFFECT_KEY});
  Seconds(1.4);
  EXPECT_TRUE(window);  // not yet at 2.9 s
  // The steps add up to 1.5 + 1.4 + 0.2 = 3.1 seconds, just past the limit of three. The extra
  // frames leave room for the effect to go and the next popup to open.
  Seconds(0.2);
  Frames(3);
  EXPECT_FALSE(window);  // the scan effect closed itself
  ASSERT_EQ(PopupKeys(), std::vector<FRAME_KEY>{FRAME_KEY::POPUP_SCAN_COMPLETE});
  auto* complete = dynamic_cast<Popup_ScanComplete*>(Manager().PopupStack().back());
  ASSERT_NE(complete, nullptr);
  // The complete popup is caught while it fades in. After another 0.9 seconds it must be fully
  // opaque, with the callback still waiting for the click.
  EXPECT_LT(complete->canvasGroup->alpha, 1);
  Seconds(0.9);
  EXPECT_FLOAT_EQ(complete->canvasGroup->alpha, 1);
  EXPECT_EQ(completions, 0);
  Tap("Popup_ScanComplete/Window/button_send");
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(PopupKeys().empty());
}

// An alert is opened first, so that an empty stack at the end proves that sending closes the
// popups beneath as well. The empty argument list must not log an error either.
TEST_F(DevicePopups, TheScanCompletePopupWithoutAnActionOnlyClosesEveryPopup) {
  Open(FRAME_KEY::POPUP_ALERT_ONE_BUTTON, {std::string("beneath")});
  ASSERT_NE(Open(FRAME_KEY::POPUP_SCAN_COMPLETE, {}), nullptr);
  Seconds(1);
  Tap("Popup_ScanComplete/Window/button_send");
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u) << ::testing::PrintToString(log.Texts());
}

}  // namespace
}  // namespace KIVO
