// The mascot loading popups (Nilo and Tek), used as an ordinary popup or as the screen manager's
// page-loading overlay, both opened with [task, on complete?, on failed?]. A wait races the task
// against a 15 s time-out on scaled time; the back button abandons it. Success: (Nilo: the mascot's
// first cycle played to 95 % | Tek: the closing trigger) → the completion action → 1 s → hidden.
// Failure, time-out or back: logged → the failure action, once → the top screen closed with a
// refresh → hidden. A back press after the completion action only hides the popup; one with no
// wait running is ignored; a new open ends the previous wait without any of its actions.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/effects/Animations.h"
#include "app/ui/effects/LoadingIndicators.h"  // the templates' spinners
#include "app/ui/kit/button/CustomButton.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Cancellation.h"
#include "platform/core/tasks/Task.h"
#include "platform/core/tasks/Waits.h"
#include "platform/templates/Methods.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/text/Text.h"

namespace KIVO {

// The view of both loading popups: the back button; the mascot animation lives in the template.
class Popup_Loading : public Frame {
 public:
  engine::Ref<DesignSystem::CustomButton> btn_back;
  std::function<void()> OnClickBack;
  void Initialize() override;
};
class Popup_LoadingNilo : public Popup_Loading {};
class Popup_LoadingTek : public Popup_Loading {};

class LoadingPopupController : public Controller {
 public:
  static constexpr int TIMEOUT_SECONDS = 15;

  engine::Ref<LoadingAnimationController> animationController;
  std::function<void()> OnLoadingComplete;
  std::function<void()> OnLoadingFailed;
  engine::CancellationTokenSource tokenSource;

  Popup_Loading* popup_Loading() const { return dynamic_cast<Popup_Loading*>(GetFrame()); }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnClickBack();
  // The task's outcome, or after `timeout` seconds (of delayType, tested at timeoutCheckTiming) the
  // "message_load_failed" toast, taskCancellationTokenSource cancelled and a TimeoutError
  // "Exceed Timeout:00:00:15" (for 15 s). A cancelled task raises Cancelled.
  static engine::Task<> Timeout(engine::Task<> task, int timeout, engine::DelayType delayType,
                                engine::Timing timeoutCheckTiming, engine::CancellationTokenSource taskCancellationTokenSource);
  // Whether a wait runs (begun and not yet ended).
  bool IsWaiting() const { return wait_ && !wait_->ended; }

 protected:
  struct Wait {
    engine::CancellationTokenSource source;
    std::function<void()> onComplete;
    std::function<void()> onFailed;
    bool completed = false;  // the completion action has run
    bool ended = false;
  };
  // What comes between the task and the completion action.
  virtual engine::Task<> FinishAnimation(engine::CancellationToken token) = 0;
  virtual const char* ScreenName() const = 0;
  // Runs the wait's completion action unless it has run already.
  static void Complete(const std::shared_ptr<Wait>& wait);
  std::shared_ptr<Wait> wait_;

 private:
  engine::Task<> StartLoading(std::shared_ptr<Wait> wait, engine::Task<> task);
};

class Controller_LoadingNilo : public LoadingPopupController {
 public:
  static constexpr float ANIMATION_END = 0.95f;
  // Waits for the end of the current animation cycle, then 500 ms.
  engine::Task<> CloseLoading();

 protected:
  engine::Task<> FinishAnimation(engine::CancellationToken token) override;
  const char* ScreenName() const override { return "Controller_LoadingNilo"; }
};

class Controller_LoadingTek : public LoadingPopupController {
 public:
  std::optional<engine::Task<>> loadingTask;
  // Reached through the template's end-of-animation event: the completion action, at most once a wait.
  void OnAnimationEnded();

 protected:
  engine::Task<> FinishAnimation(engine::CancellationToken token) override;
  const char* ScreenName() const override { return "Controller_LoadingTek"; }
};

// The three waiting screens without a screen key.
class Popup_ContentLoading : public Frame {
 public:
  engine::Ref<engine::Text> text_tipMessage;
  void Initialize() override;
};
class Controller_ContentLoading : public Controller {
 public:
  static constexpr int TIP_MESSAGES_COUNT = 7;
  engine::Ref<engine::Canvas> blurTargetCanvas;
  engine::RenderMode originRenderMode = engine::RenderMode::SCREEN_SPACE_OVERLAY;

  void Initialize() override {}
  // [canvas]: a random tip, and the canvas shown behind the popup through its camera.
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override;
};

class Popup_BasicWaiting : public Frame {
 public:
  void Initialize() override {}
};
class Controller_BasicWaiting : public Controller {
 public:
  void Initialize() override {}
  void OnOpen(const engine::Args&) override {}
  void OnClose() override {}
};

class Popup_MessageWaiting : public Frame {
 public:
  engine::Ref<engine::Text> typography_message;
  void Initialize() override;
  void SetMessage(const std::string& message);
};
class Controller_MessageWaiting : public Controller {
 public:
  Popup_MessageWaiting* popup_MessageWating() const { return dynamic_cast<Popup_MessageWaiting*>(GetFrame()); }
  void Initialize() override {}
  // [message]: the portrait match and the message.
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override;
};

}  // namespace KIVO
