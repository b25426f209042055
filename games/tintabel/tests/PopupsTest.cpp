/*
 * Opens the tintabel popups through the real UIManager, taps their buttons by path and checks what
 * the learner would see. The fixture adds helpers to TintabelTest, which starts the app before
 * each case and afterwards compares the logged errors with expectedErrors. A case opens a popup
 * with its argument list, lets frames run, then reads the dumped UI text, the popup stack and its
 * own counters. Stack checks after a tap tell whether a button closed its popup, and a second
 * popup beneath shows whether that close asked for a refresh.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/tintabel/TintabelPopups.h"
#include "games/tintabel/tests/TintabelTestSupport.h"
#include "platform/ui/driver/UiDriver.h"

namespace KIVO {
namespace {

using testing::TintabelTest;

class Popups : public TintabelTest {
 protected:
  // Pumps the loop until the open task completes, then takes the top of the popup stack. The
  // result is null when the stack is empty or the top frame is not a T, so callers assert on it
  // before using it.
  template <class T>
  T* Open(FRAME_KEY key, engine::Args args) {
    engine::Task<> opening = UIManager::Instance()->OpenPopupAsync(key, std::move(args));
    EXPECT_TRUE(engine::Loop::RunUntil([&] { return opening.IsCompleted(); }, 60));
    Frames(2);
    std::vector<Frame*> popups = UIManager::Instance()->PopupStack();
    return popups.empty() ? nullptr : dynamic_cast<T*>(popups.back());
  }
  // The frames after the click let its effects settle before the caller's next check.
  static void Tap(const std::string& path) {
    engine::ui::Result result = engine::ui::Click(path);
    EXPECT_TRUE(result) << result.message;
    Frames(2);
  }
  // A plain substring search of the dump. Callers include the element name and both quotes, so
  // that "Leave" cannot be satisfied by "Leave this level?".
  static bool Shows(const std::string& line) { return engine::ui::Dump().find(line) != std::string::npos; }
  // A popup beneath, whose refresh the test counts.
  int* CountRefreshesBeneath(FRAME_KEY key = FRAME_KEY::POPUP_TINTABEL_LEARNING_OBJECTIVE) {
    auto* beneath = Open<Frame>(key, {std::string("fail")});
    // Set only after the popup is open, so refreshes during its own opening are not counted.
    beneath->OnRefresh = [this] { ++refreshes; };
    return &refreshes;
  }
  // A member because the OnRefresh handler outlives the helper that installs it. GoogleTest builds
  // a new fixture for each test, so counting starts at zero.
  int refreshes = 0;
};

TEST_F(Popups, TheAlertShowsItsTextsAndRunsItsActionsWithoutClosingItself) {
  int confirms = 0, cancels = 0;
  // Declared as std::function so that the argument list carries this type and not the lambda's own
  // closure type.
  std::function<void()> confirm = [&] { ++confirms; };
  std::function<void()> cancel = [&] { ++cancels; };
  auto* alert = Open<Popup_TintabelAlert>(FRAME_KEY::POPUP_TINTABEL_ALERT,
                                          {std::string("Leave this level?"), std::string("Leave"), std::string("Cancel"),
                                           confirm, cancel});
  ASSERT_NE(alert, nullptr);
  EXPECT_TRUE(Shows("txt_message \"Leave this level?\"")) << engine::ui::Dump();
  EXPECT_TRUE(Shows("txt_okButtonLabel \"Leave\""));
  EXPECT_TRUE(Shows("txt_cancelButtonLabel \"Cancel\""));
  // The second tap can only succeed if the first one left the alert open.
  Tap("btn_ok");
  Tap("btn_cancel");
  EXPECT_EQ(confirms, 1);
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(PopupKeys(), std::vector<FRAME_KEY>{FRAME_KEY::POPUP_TINTABEL_ALERT});
}

TEST_F(Popups, TheAlertWithoutActionsIgnoresItsButtons) {
  ASSERT_NE(Open<Popup_TintabelAlert>(FRAME_KEY::POPUP_TINTABEL_ALERT, {std::string("Only a text")}), nullptr);
  Tap("btn_ok");
  Tap("btn_cancel");
  EXPECT_EQ(PopupKeys(), std::vector<FRAME_KEY>{FRAME_KEY::POPUP_TINTABEL_ALERT});
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u) << ::testing::PrintToString(log.Texts());
}

TEST_F(Popups, TheClearPopupLightsAsManyStarsAsItIsGiven) {
  // The values 5 and -1 lie outside the three images: 5 must light all of them and -1 none.
  for (int stars : {0, 1, 2, 3, 5, -1}) {
    SCOPED_TRACE(stars);
    auto* clear = Open<Popup_TintabelClear>(FRAME_KEY::POPUP_TINTABEL_CLEAR, {stars, std::string("Well done"), nullptr});
    ASSERT_NE(clear, nullptr);
    ASSERT_EQ(clear->starImages.size(), 3u);
    // The checks below tell lit from unlit by comparing sprites, which means nothing if the two
    // are missing or the same.
    ASSERT_TRUE(clear->starOn && clear->starOff && clear->starOn != clear->starOff);
    int lit = 0;
    for (size_t i = 0; i < clear->starImages.size(); ++i) {
      const bool on = clear->starImages[i]->sprite == clear->starOn;
      // The index is cast to int so that -1 stays negative. In an unsigned comparison it would
      // become huge and every star would be expected lit. For 2 stars, indexes 0 and 1 are on and
      // 2 is off.
      EXPECT_EQ(on, static_cast<int>(i) < stars) << "star " << i;
      EXPECT_TRUE(on || clear->starImages[i]->sprite == clear->starOff);
      lit += on ? 1 : 0;
    }
    EXPECT_EQ(lit, std::clamp(stars, 0, 3));
    EXPECT_TRUE(Shows("txt_message \"Well done\""));
    // Empties the stack so that the next star count starts without the previous popup.
    UIManager::Instance()->CloseAllPopups();
    Frames(2);
  }
}

TEST_F(Popups, ReplayClosesWithoutRefreshThenRunsTheKeptActionAndNextClosesWithRefresh) {
  int* refreshed = CountRefreshesBeneath();
  int shows = 0;
  // Checks the order from inside the action: the clear popup must already be gone from the top of
  // the stack when this runs.
  std::function<void()> showCount = [&] {
    EXPECT_EQ(PopupKeys().back(), FRAME_KEY::POPUP_TINTABEL_LEARNING_OBJECTIVE) << "the action runs after the close";
    ++shows;
  };
  ASSERT_NE(Open<Popup_TintabelClear>(FRAME_KEY::POPUP_TINTABEL_CLEAR, {2, std::string("Great!"), showCount}), nullptr);
  Tap("btn_replay");
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(*refreshed, 0);
  EXPECT_EQ(PopupKeys(), std::vector<FRAME_KEY>{FRAME_KEY::POPUP_TINTABEL_LEARNING_OBJECTIVE});

  // The same action is passed again, but the count must stay at 1 because next does not run it.
  // The refresh count rises to 1, which sets this close apart from the replay one.
  ASSERT_NE(Open<Popup_TintabelClear>(FRAME_KEY::POPUP_TINTABEL_CLEAR, {3, std::string("Perfect"), showCount}), nullptr);
  Tap("btn_next");
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(*refreshed, 1);
  EXPECT_EQ(PopupKeys(), std::vector<FRAME_KEY>{FRAME_KEY::POPUP_TINTABEL_LEARNING_OBJECTIVE});

  ASSERT_NE(Open<Popup_TintabelClear>(FRAME_KEY::POPUP_TINTABEL_CLEAR, {1, std::string("Done")}), nullptr);
  Tap("btn_replay");  // no kept action: only the close
  EXPECT_EQ(PopupKeys(), std::vector<FRAME_KEY>{FRAME_KEY::POPUP_TINTABEL_LEARNING_OBJECTIVE});
}

TEST_F(Popups, TheFailedPopupShowsTheLocalisedReasonAndAnUnknownOneAsEmptyText) {
  struct Case {
    // A Box, so that one table can hold text reasons as well as the number 7.
    engine::Box reason;
    const char* text;
  };
  // The recognised key is spelled "pallete"; "palette" is deliberately among the unknown reasons
  // and must give an empty text.
  for (const Case& c : {Case{std::string("fail"), "The picture is not the same. Try again!"},
                        Case{std::string("pallete"), "Put blocks on the palette first."},
                        Case{std::string("overGrid"), "The painter went past the end of the row."},
                        Case{std::string("palette"), ""}, Case{std::string(""), ""}, Case{7, ""}}) {
    // A reason that is no text is logged as the opener's error.
    if (c.reason.kind() != engine::Box::Kind::STRING) expectedErrors = 1;
    SCOPED_TRACE(c.text);
    auto* failed = Open<Popup_TintabelFailed>(FRAME_KEY::POPUP_TINTABEL_FAILED, {c.reason});
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->txt_message->text, c.text);
    // Closing here leaves the stack empty for the next reason in the table.
    Tap("btn_replay");
    EXPECT_TRUE(PopupKeys().empty());
  }
}

TEST_F(Popups, TheLearningObjectivesOkClosesItWithoutRefresh) {
  // The failed popup goes beneath because the helper's default is the very popup under test.
  int* refreshed = CountRefreshesBeneath(FRAME_KEY::POPUP_TINTABEL_FAILED);
  ASSERT_NE(Open<Popup_TintabelLearningObjective>(FRAME_KEY::POPUP_TINTABEL_LEARNING_OBJECTIVE, {}), nullptr);
  ASSERT_EQ(PopupKeys().size(), 2u);
  Tap("btn_ok");
  EXPECT_EQ(PopupKeys().size(), 1u);
  EXPECT_EQ(*refreshed, 0);
}

}  // namespace
}  // namespace KIVO
