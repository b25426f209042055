/*
 * Opens the mascot popups through the screen manager and judges them by action counters, toasts,
 * the popup stack and the log. A test supplies a task that is already done, never ends or fails on
 * demand, lets time run with Seconds, and then looks at what has run. The first tests open the
 * popup by its key. Those named AsThePageOverlay first open a page behind a prepared overlay and
 * hand the task over through OpenLoading. The last group builds the waiting screens without a key
 * from their templates and calls OnOpen and OnClose itself.
 */
#include "app/framework/FrameTemplates.h"
#include "app/popups/loading/LoadingPopups.h"
#include "app/popups/testing/PopupTestSupport.h"
#include "app/popups/toast/Toast.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "platform/core/tasks/TaskCompletionSource.h"

namespace KIVO {
namespace {

// GoogleTest makes a new fixture for each test, so the counters start at 0 and the actions, which
// capture this, belong to one test only. A test that opens several popups in a loop has to reset
// its counter itself.
class LoadingPopups : public testing::PopupTest {
 protected:
  int completions = 0;
  int failures = 0;
  engine::Box::Action onComplete = [this] { ++completions; };
  engine::Box::Action onFailed = [this] { ++failures; };
  // Since nothing sets a result on it, a wait on its task can end only by time-out, by the back
  // button or by a new open.
  engine::TaskCompletionSource<> never;  // a task that never ends

  // The result is set before the task is handed out, so the popup receives a task that is already
  // complete. What delays the completion action after that is the mascot's animation alone.
  static engine::Task<> Done() {
    engine::TaskCompletionSource<> done;
    done.TrySetResult();
    return done.Task();
  }
  Popup_Loading* OpenLoadingPopup(FRAME_KEY key, engine::Task<> task) {
    return Open<Popup_Loading>(key, {task, onComplete, onFailed});
  }
  // The time-out's toasts: the failure text with the ERROR kind's icon, and no other kind's.
  int FailedToasts() const {
    // An unset icon reference counts as not shown: a missing error icon fails the first
    // expectation below, while a missing icon of another kind passes the second.
    auto on = [](const engine::Ref<engine::GameObject>& icon) { return icon && icon->activeSelf(); };
    int n = 0;
    for (auto* toast : engine::GameObject::FindObjectsOfType<Popup_Toast>(true)) {
      // Toasts are told apart by the text they display, not by the message key, so a changed
      // wording of this message has to be followed here.
      if (!toast->txt_message || toast->txt_message->text != "Loading failed") continue;
      EXPECT_TRUE(on(toast->gmo_icon) && on(toast->gmo_errorIcon)) << "a toast of the kind ERROR";
      EXPECT_FALSE(on(toast->gmo_successIcon) || on(toast->gmo_warningIcon) || on(toast->gmo_infoIcon) ||
                   on(toast->gmo_networkIcon));
      ++n;
    }
    return n;
  }
  // Two pages, the second opened behind the prepared overlay of the given type.
  Frame* OpenPageBehindOverlay(Enum::LOADING_TYPE type) {
    // The returned task is dropped, so the loop has to run until the page really is current.
    // Without that wait, the first page could still be missing when the second is opened.
    Manager().OpenPageAsync(FRAME_KEY::PAGE_APP_START, {}).Forget();
    engine::Loop::RunUntil([] { return Manager().CurrentPage() != nullptr; }, 60);
    Frame* first = Manager().CurrentPage();
    // EXPECT and not ASSERT, because GoogleTest's fatal assertions work only in functions that
    // return void.
    EXPECT_NE(first, nullptr) << ::testing::PrintToString(log.Texts());
    Manager().OpenPageWithLoadingAsync(type, FRAME_KEY::PAGE_APP_START, {}).Forget();
    // Both conditions count: the new page has to be current, as it is the one a failure closes,
    // and the overlay has to exist before OpenLoading can give it a task. The first page is
    // returned because it should be current again after a failure.
    engine::Loop::RunUntil([&] { return Manager().CurrentPage() != first && Manager().LoadingPopup(); }, 60);
    return first;
  }
};

TEST_F(LoadingPopups, AFinishedTaskOnNiloCompletesAtThe95PercentOfTheFirstCycleAndHides1sLater) {
  Popup_Loading* popup = OpenLoadingPopup(FRAME_KEY::POPUP_LOADING_NILO, Done());
  ASSERT_NE(popup, nullptr) << ::testing::PrintToString(log.Texts());
  EXPECT_EQ(popup->gameObject()->name, "Popup_LoadingNilo");
  // The checks at 0.9 s and 1.0 s enclose the completion. They fit a cycle of about 1 s, of which
  // 95 % ends at about 0.95 s.
  Seconds(0.9);
  EXPECT_EQ(completions, 0);
  Seconds(0.1);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(popup->gameObject()->activeSelf());
  // The popup stays for 1 s after the completion. With that at about 0.95 s, hiding is due at
  // about 1.95 s: still visible at 1.9 s, gone at 2.1 s.
  Seconds(0.9);
  EXPECT_TRUE(popup->gameObject()->activeSelf());
  Seconds(0.2);
  EXPECT_FALSE(popup->gameObject()->activeSelf());
  EXPECT_EQ(failures, 0);
  // On success the popup only hides: the caller takes it off the stack.
  EXPECT_EQ(PopupKeys(), std::vector<FRAME_KEY>{FRAME_KEY::POPUP_LOADING_NILO});
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u) << ::testing::PrintToString(log.Texts());
}

TEST_F(LoadingPopups, ANeverEndingTaskTimesOutAfter15ScaledSecondsOnce) {
  for (FRAME_KEY key : {FRAME_KEY::POPUP_LOADING_NILO, FRAME_KEY::POPUP_LOADING_TEK}) {
    SCOPED_TRACE(std::string(ToString(key)));
    // Both rounds share the counter, so the failure counted for the first popup must not carry
    // over to the second.
    failures = 0;
    Popup_Loading* popup = OpenLoadingPopup(key, never.Task());
    ASSERT_NE(popup, nullptr);
    engine::Time::SetTimeScale(2);  // scaled time: 15 s pass in 7.5 s
    // At double speed 7.4 s are 14.8 scaled seconds, just short of the limit; 0.2 s more make
    // 15.2, just past it.
    Seconds(7.4);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(FailedToasts(), 0);
    Seconds(0.2);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(FailedToasts(), 1);
    EXPECT_TRUE(PopupKeys().empty());  // the top screen, the loading popup, is closed
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_TRUE(log.Contains("Exceed Timeout:00:00:15"));
    // The checked text stops at the part both popup names share, so one expectation serves Nilo
    // and Tek.
    EXPECT_TRUE(log.Contains(".StartLoading on Popup_Loading"));
    Seconds(20);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(FailedToasts(), 0);  // the toast closed by itself; no second one came
    // Back to normal speed, so that the second round opens its popup under the same conditions as
    // the first.
    engine::Time::SetTimeScale(1);
  }
}

TEST_F(LoadingPopups, NoTimeOutWhileTimeStands) {
  Popup_Loading* popup = OpenLoadingPopup(FRAME_KEY::POPUP_LOADING_NILO, never.Task());
  ASSERT_NE(popup, nullptr);
  engine::Time::SetTimeScale(0);
  // Four times the limit in real time, but no scaled time at all, so the time-out never comes due.
  Seconds(60);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(FailedToasts(), 0);
  EXPECT_TRUE(popup->gameObject()->activeSelf());
  EXPECT_EQ(PopupKeys().size(), 1u);
}

TEST_F(LoadingPopups, BackWhileWaitingRunsTheFailureActionOnceAndClosesTheTopScreen) {
  Popup_Loading* popup = OpenLoadingPopup(FRAME_KEY::POPUP_LOADING_NILO, never.Task());
  ASSERT_NE(popup, nullptr);
  Seconds(2);
  Click(popup->btn_back);
  Seconds(0.5);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_FALSE(popup->gameObject()->activeSelf());
  Click(popup->btn_back);  // no wait runs any more: ignored
  // With the 2.5 s before, this goes past the 15 s of the abandoned wait. A time-out still alive
  // in it would show here as a toast or a second failure.
  Seconds(16);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(FailedToasts(), 0);
}

TEST_F(LoadingPopups, BackWhileTheMascotFinishesItsCycleRunsNoCompletion) {
  Popup_Loading* popup = OpenLoadingPopup(FRAME_KEY::POPUP_LOADING_NILO, Done());
  ASSERT_NE(popup, nullptr);
  // The task is done, but the completion action is not due before about 0.95 s. A press at 0.5 s
  // therefore still counts as abandoning the wait and runs the failure action.
  Seconds(0.5);
  Click(popup->btn_back);
  // Runs on to 2 s, well past the moment at which the completion would have come.
  Seconds(1.5);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(PopupKeys().empty());
}

TEST_F(LoadingPopups, BackInTheFinalSecondOnlyHidesThePopup) {
  Popup_Loading* popup = OpenLoadingPopup(FRAME_KEY::POPUP_LOADING_NILO, Done());
  ASSERT_NE(popup, nullptr);
  // 1.3 s lies between the completion at about 0.95 s and the hiding at about 1.95 s, the only
  // span in which a back press has nothing left to abandon.
  Seconds(1.3);
  ASSERT_EQ(completions, 1);
  Click(popup->btn_back);
  // Only 1.5 s have passed by now, so it is the press that hid the popup and not the end of the
  // final second.
  Seconds(0.2);
  EXPECT_FALSE(popup->gameObject()->activeSelf());
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(PopupKeys(), std::vector<FRAME_KEY>{FRAME_KEY::POPUP_LOADING_NILO});
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u) << ::testing::PrintToString(log.Texts());
}

TEST_F(LoadingPopups, AFailedTaskIsLoggedAndRunsTheFailureActionOnceWithoutAToast) {
  engine::TaskCompletionSource<> failing;
  Popup_Loading* popup = OpenLoadingPopup(FRAME_KEY::POPUP_LOADING_TEK, failing.Task());
  ASSERT_NE(popup, nullptr);
  // The task fails only after the popup is open, so the error reaches a wait that is already
  // running.
  failing.TrySetException(std::make_exception_ptr(std::runtime_error("the course data did not load")));
  Seconds(0.5);
  EXPECT_EQ(failures, 1);
  // The toast belongs to the time-out. A task that fails by itself is logged and runs the failure
  // action, but shows none.
  EXPECT_EQ(FailedToasts(), 0);
  EXPECT_TRUE(log.Contains("the course data did not load"));
  EXPECT_TRUE(PopupKeys().empty());
}

TEST_F(LoadingPopups, TekRunsItsCompletionOnceAlsoWhenItsClosingClipReportsItsEnd) {
  Popup_Loading* popup = OpenLoadingPopup(FRAME_KEY::POPUP_LOADING_TEK, Done());
  ASSERT_NE(popup, nullptr);
  auto* controller = popup->GetComponent<Controller_LoadingTek>();
  ASSERT_NE(controller, nullptr);
  ASSERT_TRUE(controller->animationController);
  // Unlike Nilo, Tek does not wait for a cycle: the completion action comes with the closing
  // trigger, within the first 0.1 s.
  Seconds(0.1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(controller->animationController->Animator()->GetCurrentStateInfo().name, "EndLoading");
  Seconds(0.8);  // the closing clip has reported its end meanwhile
  EXPECT_EQ(completions, 1);
  // Calls the handler as the template's end-of-animation event would. The wait is already marked
  // as completed, so the count has to stay at 1.
  controller->OnAnimationEnded();
  EXPECT_EQ(completions, 1);
  Seconds(1);
  EXPECT_FALSE(popup->gameObject()->activeSelf());
}

TEST_F(LoadingPopups, ANewOpenEndsThePreviousWaitWithoutItsActions) {
  int firstFailures = 0;
  // The first wait gets a failure counter of its own, so a late failure from it cannot be mistaken
  // for one of the second wait.
  Popup_Loading* popup = Open<Popup_Loading>(FRAME_KEY::POPUP_LOADING_NILO,
                                             {never.Task(), nullptr, engine::Box::Action([&] { ++firstFailures; })});
  ASSERT_NE(popup, nullptr);
  Seconds(1);
  // The popup is opened again without being closed and has to be the same object. Its controller
  // therefore still holds the first wait and has to end it.
  ASSERT_EQ(Open<Popup_Loading>(FRAME_KEY::POPUP_LOADING_NILO, {Done(), onComplete, onFailed}), popup);
  // 21 s after the first open, so the first wait's time-out would have struck by now if it were
  // still running.
  Seconds(20);
  EXPECT_EQ(firstFailures, 0);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(FailedToasts(), 0);
}

TEST_F(LoadingPopups, AnEmptyArrayShowsThePopupAndWaitsForNothingAndAbsentActionsAreSkipped) {
  Popup_Loading* popup = Open<Popup_Loading>(FRAME_KEY::POPUP_LOADING_TEK, {});
  ASSERT_NE(popup, nullptr);
  // Without a task no wait has begun, so the press is ignored and the popup stays, also past the
  // 15 s.
  Click(popup->btn_back);
  Seconds(20);
  EXPECT_TRUE(popup->gameObject()->activeSelf());
  // No wait will ever close this popup, so the test takes it off the stack before it opens the
  // next one.
  Manager().CloseFrame(false);
  Popup_Loading* again = Open<Popup_Loading>(FRAME_KEY::POPUP_LOADING_NILO, {never.Task(), nullptr, nullptr});
  ASSERT_NE(again, nullptr);
  // Missing actions are skipped, but the rest of the time-out still happens: the toast appears and
  // the popup is closed.
  Seconds(16);
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_EQ(FailedToasts(), 1);
}

TEST_F(LoadingPopups, AsThePageOverlayAFinishedTaskCompletesAndHides) {
  Frame* first = OpenPageBehindOverlay(Enum::LOADING_TYPE::NILO);
  Frame* loadingPage = Manager().CurrentPage();
  ASSERT_NE(loadingPage, first) << ::testing::PrintToString(log.Texts());
  Frame* overlay = Manager().LoadingPopup();
  ASSERT_NE(overlay, nullptr) << ::testing::PrintToString(log.Texts());
  EXPECT_EQ(overlay->gameObject()->name, "Popup_LoadingNilo");
  Manager().OpenLoading(Done(), onComplete, onFailed);
  Seconds(0.9);
  EXPECT_EQ(completions, 0);
  Seconds(0.2);
  EXPECT_EQ(completions, 1);
  Seconds(1);
  EXPECT_FALSE(overlay->gameObject()->activeSelf());
  // Success takes away only the overlay; the page opened behind it stays current.
  EXPECT_EQ(Manager().CurrentPage(), loadingPage);
  EXPECT_EQ(failures, 0);
}

TEST_F(LoadingPopups, AsThePageOverlayATimeOutClosesTheLoadingPage) {
  Frame* first = OpenPageBehindOverlay(Enum::LOADING_TYPE::TEK);
  ASSERT_NE(Manager().LoadingPopup(), nullptr);
  EXPECT_EQ(Manager().LoadingPopup()->gameObject()->name, "Popup_LoadingTek");
  Manager().OpenLoading(never.Task(), onComplete, onFailed);
  // At normal speed the checks enclose the limit at 14.9 s and 15.1 s.
  Seconds(14.9);
  EXPECT_EQ(failures, 0);
  Seconds(0.2);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(FailedToasts(), 1);
  Seconds(1);
  // Here the top screen that a failure closes is the page behind the overlay, so the first page
  // becomes current again.
  EXPECT_EQ(Manager().CurrentPage(), first);
  EXPECT_TRUE(log.Contains("Exceed Timeout:00:00:15"));
}

TEST_F(LoadingPopups, AsThePageOverlayBackClosesTheLoadingPageWithOneFailure) {
  Frame* first = OpenPageBehindOverlay(Enum::LOADING_TYPE::NILO);
  auto* overlay = dynamic_cast<Popup_Loading*>(Manager().LoadingPopup());
  ASSERT_NE(overlay, nullptr);
  Manager().OpenLoading(never.Task(), onComplete, onFailed);
  Seconds(1);
  Click(overlay->btn_back);
  Seconds(1);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(Manager().CurrentPage(), first);
}

TEST_F(LoadingPopups, AsThePageOverlayNoTimeOutWhileTimeStandsAndBackInTheFinalSecondOnlyHides) {
  Frame* first = OpenPageBehindOverlay(Enum::LOADING_TYPE::NILO);
  Frame* loadingPage = Manager().CurrentPage();
  auto* overlay = dynamic_cast<Popup_Loading*>(Manager().LoadingPopup());
  ASSERT_NE(overlay, nullptr);
  Manager().OpenLoading(never.Task(), onComplete, onFailed);
  // The scale drops to 0 after the wait has begun, so a time-out that is already running has to
  // stand still too.
  engine::Time::SetTimeScale(0);
  Seconds(60);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(FailedToasts(), 0);
  EXPECT_EQ(Manager().CurrentPage(), loadingPage);
  engine::Time::SetTimeScale(1);

  Manager().OpenLoading(Done(), onComplete, onFailed);  // a new wait: the stalled one ends silently
  Seconds(1.3);
  ASSERT_EQ(completions, 1);
  Click(overlay->btn_back);
  Seconds(0.5);
  EXPECT_EQ(failures, 0);
  EXPECT_FALSE(overlay->gameObject()->activeSelf());
  EXPECT_EQ(Manager().CurrentPage(), loadingPage);
  EXPECT_NE(Manager().CurrentPage(), first);
  // Time runs again for more than 15 s in all since the new wait, so neither the stalled wait nor
  // the finished one may bring a late toast.
  Seconds(16);
  EXPECT_EQ(FailedToasts(), 0);
}

// The screens without a key, made from their templates and bound as the manager binds a screen.
class WaitingScreens : public testing::PopupTest {
 protected:
  // Returns null when the template does not arrive in time, fails or is empty. The result is read
  // only after completion and failure have been checked, as the order of the conditions ensures.
  Frame* Make(const std::string& address) {
    engine::Task<engine::Ref<engine::GameObject>> made =
        FrameTemplates::Current().Instantiate(address, engine::Ref<engine::Transform>(Manager().FrameParent()));
    engine::Loop::RunUntil([&] { return made.IsCompleted(); }, 30);
    if (!made.IsCompleted() || made.IsFaulted() || !made.Result()) return nullptr;
    Frame* frame = made.Result()->GetComponent<Frame>();
    Manager().InitializeFrame(frame);
    return frame;
  }
};

TEST_F(WaitingScreens, ContentLoadingShowsATipAndBlursTheCanvasUntilItCloses) {
  Frame* frame = Make("Prefabs/Popups/Popup_ContentLoading");
  ASSERT_NE(frame, nullptr) << ::testing::PrintToString(log.Texts());
  auto* screen = engine::GameObject::Create("ScreenCanvas")->AddComponent<engine::Canvas>();
  frame->OnOpen({engine::Ref<engine::Canvas>(screen)});
  auto* view = dynamic_cast<Popup_ContentLoading*>(frame);
  ASSERT_TRUE(view->text_tipMessage);
  // rfind with start position 0 can match only at the beginning, so this tests for a prefix. The
  // tip is picked at random, which leaves only its beginning to compare.
  EXPECT_EQ(view->text_tipMessage->text.rfind("Tip ", 0), 0u) << view->text_tipMessage->text;
  EXPECT_EQ(screen->renderMode, engine::RenderMode::SCREEN_SPACE_CAMERA);
  EXPECT_TRUE(screen->worldCamera);
  frame->OnClose();
  // Closing has to undo both changes: the render mode goes back to the one the canvas had before,
  // and the popup's camera is let go.
  EXPECT_EQ(screen->renderMode, engine::RenderMode::SCREEN_SPACE_OVERLAY);
  EXPECT_FALSE(screen->worldCamera);
  frame->OnOpen({});  // no canvas: nothing to blur
  frame->OnClose();
}

TEST_F(WaitingScreens, MessageWaitingShowsItsMessageWithThePortraitMatch) {
  // The orientation has to be set before OnOpen, which applies the portrait match checked below.
  engine::Screen::SetOrientation(engine::ScreenOrientation::PORTRAIT);
  Frame* frame = Make("Prefabs/Popups/Popup_MessageWaiting");
  ASSERT_NE(frame, nullptr);
  frame->OnOpen({"Connecting"});
  EXPECT_EQ(TextOf(dynamic_cast<Popup_MessageWaiting*>(frame)->typography_message), "Connecting");
  EXPECT_FLOAT_EQ(frame->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight, 0.585f);
  frame->OnClose();
  // Closing sets the match back to 0, so the portrait value lasts only while the screen is open.
  EXPECT_FLOAT_EQ(frame->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight, 0);
  Frame* basic = Make("Prefabs/Popups/Popup_BasicWaiting");
  ASSERT_NE(basic, nullptr);
  basic->OnOpen({});
  basic->OnClose();
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u) << ::testing::PrintToString(log.Texts());
}

}  // namespace
}  // namespace KIVO
