/*
 * Opens toasts through the manager, steps simulated time and checks how each one ends: by its
 * timer, a tap, a swipe, a newer toast, the manager or direct destruction. ToastCount reads the
 * manager's stack and LiveToasts searches the world, so a toast that leaves one but not the other
 * is noticed. Several tests run on past the 4 s mark and then expect no logged error, which would
 * reveal a scheduled close that outlived its toast.
 */
#include "app/popups/testing/PopupTestSupport.h"
#include "app/popups/toast/Toast.h"
#include "app/ui/palette/KIVOColor.h"
#include "platform/ui/driver/UiDriver.h"

namespace KIVO {
namespace {

class Toasts : public testing::PopupTest {
 protected:
  // Takes the code as a Box so that a test can pass an empty one. The newest toast is the last on
  // the stack; null means that none arrived.
  Popup_Toast* Show(const std::string& message, engine::Box code) {
    engine::Task<> opening = Manager().OpenToast({message, code});
    engine::Loop::RunUntil([&] { return opening.IsCompleted(); }, 60);
    std::vector<Frame*> toasts = Manager().ToastStack();
    return toasts.empty() ? nullptr : dynamic_cast<Popup_Toast*>(toasts.back());
  }
  static size_t ToastCount() { return Manager().ToastStack().size(); }
  static int LiveToasts() {
    int n = 0;
    // Destroy takes effect at the frame's end, so objects already marked for it are not counted.
    for (auto* toast : engine::GameObject::FindObjectsOfType<Popup_Toast>(true))
      if (!toast->gameObject()->isDestroyPending()) ++n;
    return n;
  }
};

TEST_F(Toasts, AToastSlidesInWithItsIconAndGoesByItselfAt4Seconds) {
  Popup_Toast* toast = Show("Saved", TOAST_CODE::ERROR);
  ASSERT_NE(toast, nullptr) << ::testing::PrintToString(log.Texts());
  EXPECT_EQ(toast->gameObject()->name, "Popup_Toast");
  EXPECT_EQ(TextOf(toast->txt_message), "Saved");
  EXPECT_TRUE(toast->gmo_errorIcon->activeSelf());
  EXPECT_FALSE(toast->gmo_successIcon->activeSelf());
  EXPECT_TRUE(toast->gmo_icon->activeSelf());
  // 0.3 s is 18 ticks, twice the 9 that the opening animation needs.
  Seconds(0.3);
  EXPECT_FLOAT_EQ(toast->canvasGroup->alpha, 1);
  EXPECT_FLOAT_EQ(toast->rectTransform->anchoredPosition.y, -70);
  // This brings the time since opening to about 3.9 s, just short of the timer.
  Seconds(3.6);
  EXPECT_EQ(ToastCount(), 1u);
  Seconds(0.4);  // 4 s, then the 0.15 s close animation
  EXPECT_EQ(ToastCount(), 0u);
  EXPECT_EQ(LiveToasts(), 0);
  Manager().CloseToast();  // after the self-close: nothing left to touch
  Frames(5);
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u) << ::testing::PrintToString(log.Texts());
}

TEST_F(Toasts, ASecondToastInQuickSuccessionLeavesOnlyTheSecond) {
  Popup_Toast* first = Show("First", TOAST_CODE::SUCCESS);
  ASSERT_NE(first, nullptr);
  // Taken while the first toast is alive: the Ref turns null with its object, whereas the raw
  // pointer would dangle.
  engine::Ref<engine::GameObject> firstObject(first->gameObject());
  Popup_Toast* second = Show("Second", TOAST_CODE::INFO);
  ASSERT_NE(second, nullptr);
  Frames(1);
  EXPECT_FALSE(firstObject);  // gone at the frame's end, without its close animation
  EXPECT_EQ(ToastCount(), 1u);
  EXPECT_EQ(LiveToasts(), 1);
  EXPECT_EQ(Model_Toast::currentToastPopup.Get(), second->gameObject());
  Seconds(4.5);  // the first one's scheduled close died with it; the second closes by itself
  EXPECT_EQ(LiveToasts(), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u) << ::testing::PrintToString(log.Texts());
}

TEST_F(Toasts, ANoneToastHasNoIconAndStaysUntilTheManagerClosesIt) {
  Popup_Toast* toast = Show("Copied", TOAST_CODE::NONE);
  ASSERT_NE(toast, nullptr);
  EXPECT_FALSE(toast->gmo_icon->activeSelf());
  EXPECT_EQ(toast->txt_message->color, KIVOColor::success_500());
  // 128/255 is 0.502, so the tolerance of 0.01 covers the difference from 0.5.
  EXPECT_NEAR(toast->img_window->color.a, 0.5f, 0.01f);
  EXPECT_NEAR(toast->img_window->color.r, 12 / 255.0f, 1e-4);
  Seconds(10);
  EXPECT_EQ(ToastCount(), 1u);
  Manager().CloseToast();
  Seconds(0.3);
  EXPECT_EQ(LiveToasts(), 0);
  EXPECT_FALSE(Model_Toast::currentToastPopup);
}

TEST_F(Toasts, ATapAtOneSecondClosesAtOnceAndNothingHappensAt4Seconds) {
  Popup_Toast* toast = Show("Offline", TOAST_CODE::NETWORK_ERROR);
  ASSERT_NE(toast, nullptr);
  Seconds(1);
  ASSERT_TRUE(engine::ui::Click("Popup_Toast/btn_window")) << engine::ui::Dump();
  // 12 ticks, enough for the 9 of the close animation.
  Seconds(0.2);
  EXPECT_EQ(ToastCount(), 0u);
  EXPECT_EQ(LiveToasts(), 0);
  // Passes the moment at which the cancelled timer would have fired.
  Seconds(4);
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u) << ::testing::PrintToString(log.Texts());
}

TEST_F(Toasts, TheManagersCloseDuringASelfCloseEndsTheToastOnce) {
  Popup_Toast* toast = Show("Twice", TOAST_CODE::INFO);
  ASSERT_NE(toast, nullptr);
  Seconds(1);
  ASSERT_TRUE(engine::ui::Click("Popup_Toast/btn_window"));
  // Called without waiting for the 0.15 s close animation, so the manager's close meets the
  // toast's own.
  Manager().CloseToast();
  Seconds(0.5);
  EXPECT_EQ(LiveToasts(), 0);
  EXPECT_FALSE(Model_Toast::currentToastPopup);
  Seconds(4);
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u) << ::testing::PrintToString(log.Texts());
}

TEST_F(Toasts, AShortSwipeSnapsBackAndALongOneClosesTheToast) {
  Popup_Toast* toast = Show("Swipe me", TOAST_CODE::WARNING);
  ASSERT_NE(toast, nullptr);
  Seconds(0.3);
  // Measured after the opening slide is over; otherwise the slide itself would move the toast
  // between the two readings.
  const engine::Vector3 before = toast->draggable->transform()->position();
  ASSERT_TRUE(engine::ui::Drag("Popup_Toast/btn_window", {0, 60}));
  Frames(2);
  EXPECT_EQ(ToastCount(), 1u);
  EXPECT_NEAR(toast->draggable->transform()->position().y, before.y, 0.01f);
  // Upwards like the 60 before it, but far enough; the swipe limit lies between the two distances.
  ASSERT_TRUE(engine::ui::Drag("Popup_Toast/btn_window", {0, 200}));
  Seconds(0.3);
  EXPECT_EQ(LiveToasts(), 0);
}

TEST_F(Toasts, ADestroyedToastLeavesTheStackAndTakesItsScheduledCloseAlong) {
  Popup_Toast* toast = Show("Gone", TOAST_CODE::SUCCESS);
  ASSERT_NE(toast, nullptr);
  // Goes round both ClosePopup and the manager's close, so the stack has to notice the loss by
  // itself.
  engine::Object::Destroy(toast->gameObject());
  Frames(1);
  EXPECT_EQ(ToastCount(), 0u);
  Manager().CloseToast();
  Seconds(5);
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u) << ::testing::PrintToString(log.Texts());
}

TEST_F(Toasts, UtilShowToastOpensOneAndAMissingCodeIsLoggedButStillCloses) {
  UtilMethod::ShowToast("Hello", TOAST_CODE::SUCCESS);
  // ShowToast is not awaited here, so a few frames give the toast time to open.
  Frames(3);
  EXPECT_EQ(ToastCount(), 1u);
  Popup_Toast* bare = Show("No code", engine::Box());
  ASSERT_NE(bare, nullptr);
  EXPECT_TRUE(log.Contains("no TOAST_CODE"));
  // Covers the 4 s timer and the 0.15 s close animation, 4.15 s together.
  Seconds(4.3);
  EXPECT_EQ(LiveToasts(), 0);
}

}  // namespace
}  // namespace KIVO
