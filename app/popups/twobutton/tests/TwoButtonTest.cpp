/*
 * Opens the two-button popups through the frame manager with argument arrays of different lengths
 * and contents, then checks the texts, the visible parts, which action ran and which popups stay
 * open. The length of the array matters as much as its entries, because later entries count only
 * from a certain length on. Presses reach the fixture's two counters through the boxed actions,
 * while the popup list and the captured log come from the base fixture. Openings that should start
 * alone are preceded by a close, since a caller's action leaves its popup open.
 */
#include "app/popups/testing/PopupTestSupport.h"
#include "app/popups/twobutton/TwoButtonPopups.h"
#include "app/ui/palette/KIVOColor.h"
#include "platform/ui/driver/UiDriver.h"

namespace KIVO {
namespace {

using IMAGE_TYPE = Enum::POPUP_NILOTEK_IMAGE_TYPE;
using SMALL_TYPE = Enum::POPUP_NILOTEK_SMALL_IMAGE_TYPE;

class TwoButtonPopups : public testing::PopupTest {
 protected:
  // GoogleTest builds a new fixture object per test, so both counts start at 0, but they add up
  // over several openings inside one test.
  int firsts = 0, seconds = 0;
  // Captures the fixture itself, so a popup must not run it after the test object is gone.
  engine::Box::Action first = [this] { ++firsts; };
  engine::Box::Action second = [this] { ++seconds; };

  // Names come back in the order of the list below, and unset references are skipped. A picture
  // counts only if its parents are active too, so one that is switched on inside a hidden image
  // area is not listed.
  static std::vector<std::string> ShownPictures(const Popup_TwoBtnDefault* view) {
    std::vector<std::string> shown;
    for (const auto* picture : {&view->gmo_surprisedTek, &view->gmo_cryingNilo, &view->gmo_questionTek,
                                &view->gmo_hypedNilo, &view->gmo_toolsTek})
      if (*picture && (*picture)->activeInHierarchy()) shown.push_back((*picture)->name);
    return shown;
  }
};

// Three entries carry no action at all: the third one becomes the label of the single button, and
// pressing that button closes the popup.
TEST_F(TwoButtonPopups, TheDefaultPopupWithoutActionsHasOneClosingButtonAndNoPicture) {
  auto* view = Open<Popup_TwoBtnDefault>(FRAME_KEY::POPUP_TWO_BTN_DEFAULT, {"Leave?", "Saved.", "Stay"});
  ASSERT_NE(view, nullptr) << ::testing::PrintToString(log.Texts());
  EXPECT_EQ(TextOf(view->txt_title), "Leave?");
  EXPECT_EQ(TextOf(view->txt_message), "Saved.");
  EXPECT_TRUE(Shown(view->btn_oneBtn));
  EXPECT_FALSE(Shown(view->btn_firstBtn));
  EXPECT_FALSE(Shown(view->btn_secondBtn));
  EXPECT_FALSE(Shown(view->btn_firstIconBtn));
  EXPECT_EQ(TextOf(view->txt_oneBtnTxt), "Stay");
  EXPECT_FALSE(view->gmo_imageArea->activeSelf());
  EXPECT_TRUE(ShownPictures(view).empty());
  // Presses by hierarchy path instead of by reference, so renaming or moving the button in the
  // template breaks this line. The dump is printed only on failure.
  ASSERT_TRUE(engine::ui::Click("Popup_TwoBtnDefault/Window/btn_oneBtn")) << engine::ui::Dump();
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u) << ::testing::PrintToString(log.Texts());
}

TEST_F(TwoButtonPopups, TheDefaultPopupsLayoutsWith5And7And8Entries) {
  // 5 entries: a first action and no second one, so the single button runs it and the popup stays.
  auto* view = Open<Popup_TwoBtnDefault>(FRAME_KEY::POPUP_TWO_BTN_DEFAULT, {"Sign in", "Needed.", "OK", "Later", first});
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(Shown(view->btn_oneBtn));
  EXPECT_FALSE(Shown(view->btn_secondBtn));
  Click(view->btn_oneBtn);
  EXPECT_EQ(firsts, 1);
  // The action ran but the popup is still listed, which is why the test has to close it itself
  // before the next opening.
  EXPECT_EQ(PopupKeys().size(), 1u);
  Manager().CloseFrame(false);

  // 7 entries with both actions and a picture: two plain buttons and the crying Nilo.
  view = Open<Popup_TwoBtnDefault>(FRAME_KEY::POPUP_TWO_BTN_DEFAULT,
                                   {"Delete?", "Gone for good.", "Delete", "Keep", first, second, IMAGE_TYPE::CRYING_NILO});
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(Shown(view->btn_firstBtn));
  EXPECT_TRUE(Shown(view->btn_secondBtn));
  EXPECT_FALSE(Shown(view->btn_oneBtn));
  EXPECT_FALSE(Shown(view->btn_firstIconBtn));
  EXPECT_EQ(TextOf(view->txt_firstBtnTxt), "Delete");
  EXPECT_EQ(TextOf(view->txt_secondBtnTxt), "Keep");
  EXPECT_TRUE(view->gmo_imageArea->activeSelf());
  EXPECT_EQ(ShownPictures(view), std::vector<std::string>{"gmo_cryingNilo"});
  Click(view->btn_secondBtn);
  EXPECT_EQ(seconds, 1);
  Manager().CloseFrame(false);

  // 8 entries with the flag: the first button is the icon variant; an unknown picture is the surprised Tek.
  view = Open<Popup_TwoBtnDefault>(FRAME_KEY::POPUP_TWO_BTN_DEFAULT, {"Share?", "", "Share", "No", first, second, 42, true});
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(Shown(view->btn_firstIconBtn));
  EXPECT_FALSE(Shown(view->btn_firstBtn));
  EXPECT_TRUE(Shown(view->btn_secondBtn));
  EXPECT_EQ(TextOf(view->txt_firstIconBtnTxt), "Share");
  // 42 is passed as a plain number that the test treats as no known picture type, so this checks
  // the fallback and not an error.
  EXPECT_EQ(ShownPictures(view), std::vector<std::string>{"gmo_surprisedTek"});
  Click(view->btn_firstIconBtn);
  // 2 and not 1: the single button of the first layout already counted one press.
  EXPECT_EQ(firsts, 2);
  Manager().CloseFrame(false);

  // The flag in a 7-entry array's reach is not read: 7 entries never give the icon variant.
  view = Open<Popup_TwoBtnDefault>(FRAME_KEY::POPUP_TWO_BTN_DEFAULT, {"A", "B", "C", "D", first, second, IMAGE_TYPE::NONE});
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(Shown(view->btn_firstBtn));
  EXPECT_FALSE(view->gmo_imageArea->activeSelf());
}

// Instances are reused, so a picture or image area left over from the previous opening would show
// up here. The order picture, NONE, other picture covers switching off as well as on again.
TEST_F(TwoButtonPopups, AReusedDefaultPopupShowsOnlyThisOpeningsPicture) {
  auto* view = Open<Popup_TwoBtnDefault>(FRAME_KEY::POPUP_TWO_BTN_DEFAULT,
                                         {"A", "B", "C", "D", first, second, IMAGE_TYPE::CRYING_NILO});
  ASSERT_NE(view, nullptr);
  Manager().CloseFrame(false);
  auto* again = Open<Popup_TwoBtnDefault>(FRAME_KEY::POPUP_TWO_BTN_DEFAULT, {"A", "B", "C", "D", first, second, IMAGE_TYPE::NONE});
  ASSERT_EQ(again, view);  // the same instance, handed out again
  EXPECT_FALSE(again->gmo_imageArea->activeSelf());
  EXPECT_TRUE(ShownPictures(again).empty());
  Manager().CloseFrame(false);
  again = Open<Popup_TwoBtnDefault>(FRAME_KEY::POPUP_TWO_BTN_DEFAULT, {"A", "B", "C", "D", first, second, IMAGE_TYPE::TOOLS_TEK});
  EXPECT_TRUE(again->gmo_imageArea->activeSelf());
  EXPECT_EQ(ShownPictures(again), std::vector<std::string>{"gmo_toolsTek"});
}

TEST_F(TwoButtonPopups, AWronglyTypedEntryIsLoggedAndReadAsAbsent) {
  auto* view = Open<Popup_TwoBtnDefault>(FRAME_KEY::POPUP_TWO_BTN_DEFAULT, {5, "Message", "Go", "Back", "not an action", second});
  ASSERT_NE(view, nullptr);
  // A number is not turned into text: the title stays empty while the remaining entries are still
  // used.
  EXPECT_EQ(TextOf(view->txt_title), "");
  EXPECT_TRUE(log.Contains("Argument 0 of Controller_TwoBtnDefault"));
  EXPECT_TRUE(log.Contains("Argument 4 of Controller_TwoBtnDefault"));
  Click(view->btn_firstBtn);  // the first action counts as missing: it closes
  EXPECT_TRUE(PopupKeys().empty());
}

TEST_F(TwoButtonPopups, TheFinishPopupClosesWithoutActionsAndShowsTekByDefault) {
  auto* view = Open<Popup_TwoBtnFinish>(FRAME_KEY::POPUP_TWO_BTN_FINISH, {"Well done!", "Again", "Next"});
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(TextOf(view->text_message), "Well done!");
  EXPECT_EQ(TextOf(view->text_firstBtnTxt), "Again");
  EXPECT_EQ(TextOf(view->text_secondBtnTxt), "Next");
  EXPECT_TRUE(view->gameObj_tek->activeSelf());
  EXPECT_FALSE(view->gameObj_nilo->activeSelf());
  // The opening animation takes 0.5 s, so 0.6 s is enough for the window to reach its final
  // position of 90.
  Seconds(0.6);
  EXPECT_FLOAT_EQ(view->rectTransform_window->anchoredPosition.y, 90);
  Click(view->button_secondBtn);
  Frames(2);
  EXPECT_TRUE(PopupKeys().empty());

  // Only the second action is null, so the two buttons differ: the first runs the caller's action
  // and leaves the popup open, the second closes it.
  view = Open<Popup_TwoBtnFinish>(FRAME_KEY::POPUP_TWO_BTN_FINISH, {"Done", "A", "B", first, nullptr, SMALL_TYPE::NILO});
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->gameObj_nilo->activeSelf());
  EXPECT_FALSE(view->gameObj_tek->activeSelf());
  Click(view->button_firstBtn);
  EXPECT_EQ(firsts, 1);
  EXPECT_EQ(PopupKeys().size(), 1u);
  Click(view->button_secondBtn);
  Frames(2);
  EXPECT_TRUE(PopupKeys().empty());
}

TEST_F(TwoButtonPopups, TheTextInputSendsThePlaceholderForAnEmptyFieldAndElseTheText) {
  std::vector<std::string> sent;
  // Holds a reference to the local list, so it may only be pressed while this test body is
  // running.
  engine::Box::StringAction ok = [&](std::string text) { sent.push_back(text); };
  auto* view = Open<Popup_TwoBtnTextInput>(FRAME_KEY::POPUP_TWO_BTN_TEXT_INPUT,
                                           {"Game code", "Ask your teacher.", "ABC123", ok, second, "Join", "Back"});
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(TextOf(view->txt_title), "Game code");
  EXPECT_EQ(TextOf(view->txt_explain), "Ask your teacher.");
  EXPECT_EQ(TextOf(view->txt_ok), "Join");
  EXPECT_EQ(TextOf(view->txt_cancel), "Back");
  // The field is still empty, so this press sends the placeholder ABC123. The one after typing
  // sends XYZ, which gives the two entries in that order.
  Click(view->btn_ok);
  ASSERT_TRUE(engine::ui::Type("Popup_TwoBtnTextInput/Window/inputField_main", "XYZ")) << engine::ui::Dump();
  Click(view->btn_ok);
  EXPECT_EQ(sent, (std::vector<std::string>{"ABC123", "XYZ"}));
  Click(view->btn_reset);
  EXPECT_EQ(view->inputField_main->text(), "");
  Click(view->btn_cancel);
  EXPECT_EQ(seconds, 1);
  EXPECT_EQ(PopupKeys().size(), 1u);  // the caller's action decides

  view->SetInputWrong("Wrong code");
  EXPECT_FLOAT_EQ(view->img_inputField->borderWidth, 3);
  EXPECT_EQ(view->img_inputField->borderColor, KIVOColor::danger_500());
  EXPECT_TRUE(view->txt_wrongText->gameObject()->activeSelf());
  EXPECT_EQ(view->txt_wrongText->color, KIVOColor::danger_500());
  EXPECT_EQ(TextOf(view->txt_wrongText), "Wrong code");
}

TEST_F(TwoButtonPopups, TheTextInputReadsItsLabelsOnlyFrom7EntriesAndMissingActionsDoNothing) {
  // Six entries are one too few: the label "Yes" is present but ignored, and both buttons keep
  // their default texts.
  auto* view = Open<Popup_TwoBtnTextInput>(FRAME_KEY::POPUP_TWO_BTN_TEXT_INPUT, {"Name", "", "", nullptr, nullptr, "Yes"});
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(TextOf(view->txt_ok), "OK");
  EXPECT_EQ(TextOf(view->txt_cancel), "Cancel");
  Click(view->btn_ok);
  Click(view->btn_cancel);
  EXPECT_EQ(PopupKeys().size(), 1u);
  Manager().CloseFrame(false);
  view = Open<Popup_TwoBtnTextInput>(FRAME_KEY::POPUP_TWO_BTN_TEXT_INPUT, {"Name", "", "", nullptr, nullptr, "Yes", nullptr});
  EXPECT_EQ(TextOf(view->txt_ok), "Yes");
  // With seven entries the labels are read, and a null one gives an empty text instead of falling
  // back to "Cancel".
  EXPECT_EQ(TextOf(view->txt_cancel), "");
}

TEST_F(TwoButtonPopups, AReusedTextInputOpenedThreeTimesRunsOkOncePerPress) {
  int oks = 0;
  engine::Box::StringAction ok = [&](std::string) { ++oks; };
  Popup_TwoBtnTextInput* view = nullptr;
  for (int i = 0; i < 3; ++i) {
    Popup_TwoBtnTextInput* opened = Open<Popup_TwoBtnTextInput>(FRAME_KEY::POPUP_TWO_BTN_TEXT_INPUT, {"T", "E", "P", ok, nullptr});
    ASSERT_NE(opened, nullptr);
    if (view) {
      EXPECT_EQ(opened, view);
    }
    view = opened;
    // The last opening stays up so that there is a popup to press.
    if (i < 2) Manager().CloseFrame(false);
  }
  Click(view->btn_ok);
  // If each opening added another listener to the OK button, this single press would count 3.
  EXPECT_EQ(oks, 1);
}

TEST_F(TwoButtonPopups, TheTimerRecordShowsHoursMinutesAndSecondsAndKeepsTheMatch) {
  Voltiad::VoltiadMatchData match{7, "final", "open", "2026-12-26", 4321};
  // 3725.9 s is 3600 + 120 + 5.9, so 1 hour, 2 minutes and 5 seconds: the fraction is cut off, not
  // rounded up to 6.
  auto* view = Open<Popup_TwoBtnTimerRecord>(FRAME_KEY::POPUP_TWO_BTN_TIMER_RECORD, {3725.9f, match, first, second, "Again"});
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(TextOf(view->txt_timer[0]), "01");
  EXPECT_EQ(TextOf(view->txt_timer[1]), "02");
  EXPECT_EQ(TextOf(view->txt_timer[2]), "05");
  EXPECT_EQ(TextOf(view->txt_secondBtn), "Again");
  EXPECT_EQ(view->GetComponent<Controller_TwoBtnTimerRecord>()->matchData, match);
  Click(view->btn_first);
  Click(view->btn_second);
  EXPECT_EQ(firsts, 1);
  EXPECT_EQ(seconds, 1);
  EXPECT_EQ(PopupKeys().size(), 1u);

  struct Case {
    // Boxed so that the cases can mix floats, a whole number and null in the same argument
    // position.
    engine::Box time;
    std::vector<std::string> shown;
  };
  // A negative time and a null both read as zero, 360000 / 3600 gives a three-digit hour of 100,
  // and 59 shows that an integer entry is accepted like a float.
  for (const Case& c : {Case{-12.5f, {"00", "00", "00"}}, Case{360000.0f, {"100", "00", "00"}}, Case{59, {"00", "00", "59"}},
                        Case{nullptr, {"00", "00", "00"}}}) {
    view->SetTimerRecord(0);
    // Nothing is closed between the rounds, and the check after the loop relies on more than one
    // popup being open.
    auto* shown = Open<Popup_TwoBtnTimerRecord>(FRAME_KEY::POPUP_TWO_BTN_TIMER_RECORD, {c.time, nullptr, nullptr, nullptr, ""});
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ((std::vector<std::string>{TextOf(shown->txt_timer[0]), TextOf(shown->txt_timer[1]), TextOf(shown->txt_timer[2])}),
              c.shown);
    // A null match must give a default one, not the match of an earlier opening.
    EXPECT_EQ(shown->GetComponent<Controller_TwoBtnTimerRecord>()->matchData, Voltiad::VoltiadMatchData{});
    Click(shown->btn_first);  // no action: nothing happens
    Click(shown->btn_second);
  }
  EXPECT_GE(PopupKeys().size(), 2u);
  // Pressed on the popup opened first, although others were opened after it: one press has to
  // empty the whole list.
  Click(view->btn_close);  // every popup closes
  Frames(2);
  EXPECT_TRUE(PopupKeys().empty());
  // Null entries count as absent and must not be logged as errors.
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u) << ::testing::PrintToString(log.Texts());
}

}  // namespace
}  // namespace KIVO
