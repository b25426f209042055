/*
 * Pins the FRAME_KEY numbers and their conversion to and from text. One test checks the set of
 * numbers as a whole, one takes sample members through ToString, ParseFrameKey and IsPopupKey, and
 * one covers input that matches no member. Adding or removing a member changes the count and has
 * to be followed here.
 */
#include "app/framework/FrameKey.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace KIVO {
namespace {

TEST(FrameKey, HasEveryMemberWithItsNumber) {
  auto keys = AllFrameKeys();
  ASSERT_EQ(keys.size(), 108u);
  std::set<int> numbers;
  for (FRAME_KEY key : keys) numbers.insert(static_cast<int>(key));
  // The set drops repeats, so 108 entries mean no shared number; 0 to 109 is 110 numbers, less the
  // gaps 25 and 102.
  EXPECT_EQ(numbers.size(), 108u);
  EXPECT_EQ(*numbers.begin(), 0);
  EXPECT_EQ(*numbers.rbegin(), 109);
  EXPECT_FALSE(numbers.count(25));
  EXPECT_FALSE(numbers.count(102));
}

TEST(FrameKey, NamesRoundTripAndPagesPrecedePopups) {
  struct Case {
    FRAME_KEY key;
    const char* name;
    int number;
  };
  for (const Case& c : {Case{FRAME_KEY::PAGE_APP_START, "PAGE_APP_START", 0},
                        Case{FRAME_KEY::PAGE_EXPLORING_MAIN, "PAGE_EXPLORING_MAIN", 26},
                        Case{FRAME_KEY::PAGE_CODING_LESSON_PT, "PAGE_CODING_LESSON_PT", 64},
                        Case{FRAME_KEY::POPUP_FETCH_USER_DATA, "POPUP_FETCH_USER_DATA", 65},
                        Case{FRAME_KEY::POPUP_ADDITIONAL_RESOURECS_DOWNLOAD, "POPUP_ADDITIONAL_RESOURECS_DOWNLOAD", 92},
                        Case{FRAME_KEY::POPUP_CLASS_CODE_ALERT, "POPUP_CLASS_CODE_ALERT", 103},
                        Case{FRAME_KEY::POPUP_TWO_BTN_TIMER_RECORD, "POPUP_TWO_BTN_TIMER_RECORD", 109}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(static_cast<int>(c.key), c.number);
    EXPECT_EQ(ToString(c.key), c.name);
    EXPECT_EQ(ParseFrameKey(c.name), c.key);
    EXPECT_EQ(IsPopupKey(c.key), c.number >= 65);
  }
  for (FRAME_KEY key : AllFrameKeys()) EXPECT_EQ(key >= FRAME_KEY::POPUP_FETCH_USER_DATA, IsPopupKey(key));
}

TEST(FrameKey, ParseIsExactAndCaseSensitive) {
  EXPECT_FALSE(ParseFrameKey("page_app_start"));
  EXPECT_FALSE(ParseFrameKey("PAGE_APP_START "));
  EXPECT_FALSE(ParseFrameKey(""));
  // 25 is one of the gaps, so the cast gives a value without a member, and its text is empty.
  EXPECT_EQ(ToString(static_cast<FRAME_KEY>(25)), "");
}

}  // namespace
}  // namespace KIVO
