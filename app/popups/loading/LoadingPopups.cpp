/*
 * Runs the wait behind the loading popups and fills two simpler waiting screens. OnOpen takes a
 * task and two actions; StartLoading awaits the task under a time limit, finishes the animation,
 * runs the completion action and hides the popup a second later. An error, timeout or back click
 * before completion leads to the failure action and closes the frame. Each opening has its own
 * Wait, and wait_ points to the current one, so an older coroutine that resumes late leaves the
 * popup alone. Nilo and Tek differ in how they finish the animation.
 */
#include "app/popups/loading/LoadingPopups.h"

#include <cmath>
#include <exception>
#include <stdexcept>
#include <utility>

#include "app/framework/UIManager.h"
#include "app/popups/PopupCommon.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/tasks/Combinators.h"
#include "platform/core/tasks/TaskCompletionSource.h"
#include "platform/core/tasks/TaskErrors.h"
#include "platform/core/values/Random.h"

namespace KIVO {
namespace {

// Callers may pass an empty action, which would throw if it were called, so it is skipped.
void Run(const std::function<void()>& action, const char* context) {
  if (action) engine::Guard(action, context);
}

}  // namespace

// ---- view ----

void Popup_Loading::Initialize() {
  GameObjectExtension::LinkComponent(transform(), "btn_back", btn_back);
  Popups::BindClick(btn_back.Get(), this, &Popup_Loading::OnClickBack);
}

// ---- the wait ----

void LoadingPopupController::Initialize() {
  animationController = engine::Ref<LoadingAnimationController>(GetComponentInChildren<LoadingAnimationController>(true));
  if (animationController && animationController->Animator()) animationController->Animator()->Rebind();
  if (Popup_Loading* view = popup_Loading()) {
    engine::Ref<LoadingPopupController> self(this);
    // Set once for all openings; whether a click has anything to abandon is decided in
    // OnClickBack.
    view->OnClickBack = [self] {
      if (self) self->OnClickBack();
    };
  }
}

void LoadingPopupController::OnOpen(const engine::Args& objects) {
  if (objects.empty()) return;  // shown, waiting for nothing
  std::optional<engine::Task<>> task = ArgOf<engine::Task<>>(objects, 0);
  // A missing action becomes an empty function, which also clears the one left by an earlier
  // opening.
  OnLoadingComplete = ArgOf<std::function<void()>>(objects, 1).value_or(nullptr);
  OnLoadingFailed = ArgOf<std::function<void()>>(objects, 2).value_or(nullptr);
  auto wait = std::make_shared<Wait>();
  // The wait keeps its own copies, so a later opening that replaces the members does not change
  // what this wait runs.
  wait->onComplete = OnLoadingComplete;
  wait->onFailed = OnLoadingFailed;
  // The previous wait ends without running any of its actions: this one owns the popup now (set
  // first, as the cancelled wait may end at once).
  std::shared_ptr<Wait> previous = std::exchange(wait_, wait);
  tokenSource = wait->source;
  if (previous && !previous->ended) previous->source.Cancel();
  if (!task) {
    // Nothing to wait for is a failed load, so the user is not left under the popup.
    engine::TaskCompletionSource<> missing;
    // The failed task goes through StartLoading like any other, so the error is logged, the
    // failure action runs and the frame closes.
    missing.TrySetException(std::make_exception_ptr(std::runtime_error("no task to wait for (entry 0)")));
    task = missing.Task();
  }
  if (auto* tek = dynamic_cast<Controller_LoadingTek*>(this)) tek->loadingTask = task;
  // Not awaited: OnOpen returns while the wait goes on, and StartLoading catches what the load
  // throws.
  StartLoading(wait, *task).Forget();
}

void LoadingPopupController::OnClickBack() {
  if (!IsWaiting()) return;  // nothing to abandon
  // The failure action runs once, where the abandoned wait ends.
  wait_->source.Cancel();
}

// Reached both from StartLoading and from Tek's animation event. The flag is set before the action
// runs, so the action runs at most once per wait, even if it leads back here.
void LoadingPopupController::Complete(const std::shared_ptr<Wait>& wait) {
  if (wait->completed || wait->ended) return;
  wait->completed = true;
  Run(wait->onComplete, "loading completion action");
}

// Returns normally when the task finishes in time. The limit is given in seconds and converted to
// milliseconds, so 10 becomes 10000. Running out of time cancels the wait's source, shows a toast
// and rethrows.
engine::Task<> LoadingPopupController::Timeout(engine::Task<> task, int timeout, engine::DelayType delayType,
                                               engine::Timing timeoutCheckTiming,
                                               engine::CancellationTokenSource taskCancellationTokenSource) {
  bool canceled = false;
  try {
    engine::Task<> limited = engine::Timeout(task, timeout * 1000.0, delayType, timeoutCheckTiming);
    // Cancellation comes back as a flag and is thrown again below, so a back click ends the wait
    // without the load-failed toast.
    engine::Task<bool> suppressed = engine::SuppressCancellationThrow(limited);
    canceled = co_await suppressed;
  } catch (const engine::TimeoutError&) {
    // The popup lets go of the task; the task itself runs on and its end is ignored.
    taskCancellationTokenSource.Cancel();
    UtilMethod::ShowToast(UtilMethod::GetLocalizedText("message_load_failed"), TOAST_CODE::ERROR);
    throw;
  }
  if (canceled) throw engine::Cancelled();
}

// Takes the wait by shared pointer, so the record outlives its replacement in wait_ while this
// coroutine is suspended.
engine::Task<> LoadingPopupController::StartLoading(std::shared_ptr<Wait> wait, engine::Task<> task) {
  // The controller may be destroyed during any co_await, so the reference is checked after
  // resuming and the screen name is copied beforehand for the log.
  engine::Ref<LoadingPopupController> self(this);
  const std::string screen = ScreenName();
  engine::CancellationToken token = wait->source.Token();
  std::optional<std::string> error;  // the failure's message
  try {
    engine::Task<> attached = engine::AttachExternalCancellation(task, token);
    engine::Task<> limited = Timeout(attached, TIMEOUT_SECONDS, engine::DelayType::DELTA_TIME,
                                     engine::Timing::FIXED_UPDATE, wait->source);
    co_await limited;
    if (!self) throw engine::Cancelled();
    engine::Task<> finishing = self->FinishAnimation(token);
    co_await finishing;
    // FinishAnimation may ignore the token, as Tek's does, so a cancellation during it is caught
    // here, before the completion action can run.
    token.ThrowIfCancellationRequested();
    Complete(wait);
    // Keeps the popup visible for one more second after completion. A cancellation in that second
    // skips the rest of the delay and does not run the failure action.
    engine::Task<> shown = engine::Delay(1000, engine::DelayType::DELTA_TIME, engine::Timing::UPDATE, token);
    co_await shown;
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "unknown error";
  }
  const bool current = self && self->wait_ == wait;
  // Set for a superseded wait too, so that Complete ignores it from now on.
  wait->ended = true;
  if (!current) co_return;  // a newer wait owns the popup, or the popup is gone
  // After the completion action a cancelled wait only hides the popup.
  if (error && !wait->completed) {
    engine::Log::Error(*error);
    engine::Log::Error("  in " + screen + ".StartLoading on " + self->gameObject()->name);
    Run(wait->onFailed, "loading failure action");
    if (UIManager::HasInstance()) UIManager::Instance()->CloseFrame(true);
  }
  // Checked again because the failure action or CloseFrame may have destroyed the popup.
  if (self) self->gameObject()->SetActive(false);
}

// ---- Nilo and Tek ----

engine::Task<> Controller_LoadingNilo::FinishAnimation(engine::CancellationToken token) {
  // Without an animator, or once the first cycle is over, there is nothing to wait for. Otherwise
  // the wait ends near the end of a cycle: the whole part of the time counts finished cycles, so
  // 2.25 is a quarter into the third and is compared as 0.25.
  engine::Animator* animator = animationController ? animationController->Animator() : nullptr;
  if (!animator || animator->GetCurrentStateInfo().normalizedTime >= 1) co_return;
  engine::Ref<engine::Animator> held(animator);
  engine::Task<> cycle = engine::WaitUntil([held] {
    // A destroyed animator ends the wait, which would otherwise have no time left to read.
    if (!held) return true;
    double t = held->GetCurrentStateInfo().normalizedTime;
    return t - std::floor(t) > ANIMATION_END;
  }, engine::Timing::UPDATE, token);
  co_await cycle;
}

engine::Task<> Controller_LoadingNilo::CloseLoading() {
  engine::Ref<Controller_LoadingNilo> self(this);
  // The empty token detaches this from the current wait, so cancelling that wait does not cut the
  // cycle short. The task ends half a second after the cycle and does not hide or close the popup
  // itself.
  engine::Task<> finishing = FinishAnimation({});
  co_await finishing;
  if (!self) co_return;
  engine::Task<> pause = engine::Delay(500);
  co_await pause;
}

// Fires the trigger and returns without waiting for the animation, so StartLoading goes straight
// on to its cancellation check and completion.
engine::Task<> Controller_LoadingTek::FinishAnimation(engine::CancellationToken) {
  if (engine::Animator* animator = animationController ? animationController->Animator() : nullptr)
    animator->SetTrigger("OnEndLoading");
  co_return;
}

void Controller_LoadingTek::OnAnimationEnded() {
  // Does nothing if StartLoading has already completed or ended this wait.
  if (wait_) Complete(wait_);
}

// ---- the waiting screens without a key ----

void Popup_ContentLoading::Initialize() {
  GameObjectExtension::LinkComponent(transform(), "TipContainer/Text_TipMessage", text_tipMessage);
}

void Controller_ContentLoading::OnOpen(const engine::Args& objects) {
  auto* view = dynamic_cast<Popup_ContentLoading*>(GetFrame());
  const int tip = engine::Random::Range(0, TIP_MESSAGES_COUNT);
  // The number selects the text's key: 3 gives "message_popup_Tip_3".
  if (view) Popups::SetText(view->text_tipMessage, UtilMethod::GetLocalizedText("message_popup_Tip_" + std::to_string(tip)));
  Popups::BlurredCanvas blur;
  blur.Set(ObjectArgOf<engine::Canvas>(objects, 0), gameObject());
  // The helper is local, so its state is copied into the controller, where OnClose rebuilds it to
  // restore the canvas.
  blurTargetCanvas = blur.canvas;
  originRenderMode = blur.originRenderMode;
}

void Controller_ContentLoading::OnClose() {
  Popups::BlurredCanvas{blurTargetCanvas, originRenderMode}.Reset();
}

void Popup_MessageWaiting::Initialize() {
  GameObjectExtension::LinkComponent(transform(), "Window/Typography_Message", typography_message);
}

void Popup_MessageWaiting::SetMessage(const std::string& message) { Popups::SetText(typography_message, message); }

void Controller_MessageWaiting::OnOpen(const engine::Args& objects) {
  Popups::SetPortraitMatch(GetComponent<engine::CanvasScaler>());
  // A missing message is set as empty text, which clears whatever the template or an earlier
  // opening left there.
  if (Popup_MessageWaiting* view = popup_MessageWating()) view->SetMessage(ArgOf<std::string>(objects, 0).value_or(""));
}

void Controller_MessageWaiting::OnClose() { Popups::ResetPortraitMatch(GetComponent<engine::CanvasScaler>()); }

}  // namespace KIVO
