// The question-and-answer popup from its shipped template: its twenty list children link ten
// questions, a tap unfolds and folds an answer, and the window fades and scales in and out.
#include <gtest/gtest.h>

#include "accounts/support/QnA.h"
#include "accounts/testing/AccountsTestSupport.h"

namespace KIVO {
namespace {

using testing::AccountsTest;

class QnAPopup : public AccountsTest {};

TEST_F(QnAPopup, TwentyChildrenLinkTenQuestionsAndATapFlipsItsAnswer) {
  Popup_QnA* popup = OpenPopup<Popup_QnA>(FRAME_KEY::POPUP_QNA);
  ASSERT_TRUE(popup);
  engine::Transform* content = popup->transform()->Find(Popup_QnA::CONTENT);
  ASSERT_TRUE(content);
  EXPECT_EQ(content->childCount(), 20);
  // An assert, since the loop below indexes up to 9 and must not run on a shorter list.
  ASSERT_EQ(popup->button_questionList.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(popup->button_questionList[i]);
    EXPECT_EQ(popup->button_questionList[i]->gameObject()->name, "Button_ItemQ" + std::to_string(i));
    ASSERT_TRUE(popup->answerContainers[i]);
    EXPECT_FALSE(popup->answerContainers[i]->activeSelf());
  }
  // Eighteen frames, twice the 0.15 s of the opening animation, so the tap meets a window at full
  // size.
  Seconds(0.3);
  Tap("Popup_QnA/Window/ScrollRect_QnAContainer/Content/Button_ItemQ3");
  EXPECT_TRUE(popup->answerContainers[3]->activeSelf());
  // Answer 2 stays folded while 3 opens, which shows that the listener holds its own question's
  // answer.
  EXPECT_FALSE(popup->answerContainers[2]->activeSelf());
  Tap("Popup_QnA/Window/ScrollRect_QnAContainer/Content/Button_ItemQ3");
  EXPECT_FALSE(popup->answerContainers[3]->activeSelf());
}

TEST_F(QnAPopup, TheWindowFadesAndScalesInAndOutAndCloseClosesThePopup) {
  // Opened without waiting for the end, so that two frames in, about 0.03 s of 0.15 s, the window
  // is still caught near alpha 0 and scale 0.75.
  Manager().OpenPopupAsync(FRAME_KEY::POPUP_QNA, {}).Forget();
  Frames(2);
  Popup_QnA* popup = TopPopup<Popup_QnA>();
  ASSERT_TRUE(popup);
  engine::CanvasGroup* window = popup->canvasGroup.Get();
  ASSERT_TRUE(window);
  EXPECT_LT(window->alpha, 0.5f);
  EXPECT_LT(window->transform()->localScale().x, 0.9f);
  Seconds(0.3);
  EXPECT_FLOAT_EQ(window->alpha, 1);
  EXPECT_FLOAT_EQ(window->transform()->localScale().x, 1);

  Tap("Popup_QnA/Window/Button_Close");
  Frames(2);
  // The popup may already have left the stack here, so the window pointer is read just while the
  // popup is still on it.
  if (TopPopup<Popup_QnA>()) {
    EXPECT_LT(window->alpha, 1);
    EXPECT_LE(window->transform()->localScale().x, 0.95f);
  }
  Seconds(0.3);
  EXPECT_TRUE(PopupKeys().empty());
}

TEST_F(QnAPopup, TheAnimationsStartFromTheirOwnValues) {
  Popup_QnA* popup = OpenPopup<Popup_QnA>(FRAME_KEY::POPUP_QNA);
  ASSERT_TRUE(popup);
  Seconds(0.3);
  // Called by hand on an open window at full size: the values checked right after it are set by
  // the method itself, before a frame runs, and the 0.3 s that follow let the tweens reach their
  // ends.
  std::optional<engine::Sequence> opening = popup->PlayOpenAnimation();
  ASSERT_TRUE(opening);
  EXPECT_FLOAT_EQ(popup->canvasGroup->alpha, 0);
  EXPECT_FLOAT_EQ(popup->canvasGroup->transform()->localScale().x, 0.75f);
  Seconds(0.3);
  std::optional<engine::Sequence> closing = popup->PlayCloseAnimation();
  ASSERT_TRUE(closing);
  EXPECT_FLOAT_EQ(popup->canvasGroup->alpha, 1);
  EXPECT_FLOAT_EQ(popup->canvasGroup->transform()->localScale().x, 0.95f);
  Seconds(0.3);
  EXPECT_FLOAT_EQ(popup->canvasGroup->alpha, 0);
  EXPECT_FLOAT_EQ(popup->canvasGroup->transform()->localScale().x, 0.75f);
}

}  // namespace
}  // namespace KIVO
