// The screen manager: opens and closes every screen by its FRAME_KEY, creating instances from their
// templates under the main canvas ("MainCanvas") and keeping reusable ones in a pool. It holds the
// page, popup and toast stacks and the current page, sends the back key to the current page and
// prepares the loading overlay of pages that load data. A scene singleton; main thread only. Opens
// are tasks that callers start and do not await (.Forget()). A reusable screen is on its stack at
// most once, and what a close animation finishes acts only on the screen that started closing.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "app/common/Enum.h"
#include "app/framework/Frame.h"
#include "app/framework/FrameData.h"
#include "app/framework/FrameKey.h"
#include "app/framework/Singleton.h"
#include "platform/core/device/Screen.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/core/values/Args.h"
#include "platform/tween/Tween.h"

namespace KIVO {

class UIManager : public SingletonMono<UIManager> {
 public:
  static constexpr const char* kFullClassName = "KIVO.UIManager";

  // Restored when the app is paused; taken from the screen when it resumes.
  engine::ScreenOrientation screenOrientation = engine::ScreenOrientation::LANDSCAPE_LEFT;

  // The main canvas, looked up by name on first use and kept; null (logged once) without one.
  engine::Transform* FrameParent();
  Frame* CurrentPage() const;
  // The most recently prepared loading overlay.
  Frame* LoadingPopup() const;

  // The input's drag threshold := half a centimetre in whole pixels.
  void SetDragThreshold();
  static int DragThresholdPixels(float dpi);

  engine::Task<> OpenPageAsync(FRAME_KEY key, engine::Args objects);
  engine::Task<> OpenPopupAsync(FRAME_KEY key, engine::Args objects);
  engine::Task<> OpenToast(engine::Args objects);
  engine::Task<> OpenPageWithLoadingAsync(Enum::LOADING_TYPE loadingType, FRAME_KEY frameKey, engine::Args args);
  // Hands the page's loading work to the prepared overlay: its OnOpen gets [task, OnComplete, OnFailed].
  // Without a shown overlay (the page was opened without one) a Nilo overlay is obtained for it.
  void OpenLoading(engine::Task<> loadingTask, std::function<void()> OnComplete, std::function<void()> OnFailed);

  // Binds a view with its controller and model; also used by page controllers for their sub-pages.
  void InitializeFrame(Frame* frame);

  // Closes the top popup if one is open, else the current page.
  void CloseFrame(bool isRefreshPrevious);
  void CloseAllPopups();
  // Removes every page, covered or current, and every popup, without OnClose or animation.
  void CloseAllFrames();
  // Destroys the first instance made for the key and forgets it, also in the pool.
  void DestroyFrame(FRAME_KEY key);
  // Drops the page directly beneath the current page.
  void ClosePrevFrame();
  // Closes the top toast and forgets the rest of the toast stack.
  void CloseToast();

  // What is on screen, bottom first (live instances only), for tests and the shell.
  std::vector<Frame*> PageStack() const;
  std::vector<Frame*> PopupStack() const;
  std::vector<Frame*> ToastStack() const;
  // Whether page is current or covered on the page stack (a closed page may outlive its close).
  bool IsPageOpen(const Frame* page) const;
  // True during the OnClose of a page that is closing itself, not of one that another page covers or
  // that goes from beneath another: OnClose runs in all three.
  bool IsLeaving(const Frame* page) const { return page && leaving_ == page; }
  std::optional<FRAME_KEY> KeyOf(const Frame* frame) const;
  Frame* FirstInstanceOf(FRAME_KEY key) const;  // the `frames` entry
  Frame* PooledInstanceOf(FRAME_KEY key) const;
  bool IsFrameListLoaded() const { return frameListState_ == FrameListState::LOADED; }
  int dragThreshold() const { return dragThreshold_; }
  bool isTaskRunning() const { return isTaskRunning_; }

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  enum class FrameListState { LOADING, LOADED, FAILED };
  using FrameRef = engine::Ref<Frame>;

  engine::Task<> LoadFrameList();
  engine::Task<FrameRef> ObtainInstance(FRAME_KEY key);
  engine::Task<FrameRef> CreateInstance(FRAME_KEY key);
  engine::Task<> ObtainOverlayFor(engine::Args args);
  // A screen whose close animation plays; for a page, also the page its close reveals.
  struct Closing {
    FrameRef frame;
    engine::Sequence animation;
    FrameRef previous;
    bool isRefreshPrevious = false;
  };

  void ShowPage(Frame* page, const engine::Args& objects);
  void ClosePage(bool isRefreshPrevious);
  void FinishClosingPage(FrameRef closing, FrameRef previous, bool isRefreshPrevious);
  void CancelClosing(Frame* frame);
  void CancelPageClosing();
  void CompletePageClosing();
  void ClosePopup(bool isRefreshPrevious);
  void CloseLikePopup(FrameRef frame);
  void OpenOnStack(std::vector<FrameRef>& stack, const FrameRef& frame, const engine::Args& objects, bool animate);
  void ReuseOrDestroy(Frame* frame);
  void DropDestroyed();
  static bool IsLive(const FrameRef& frame);
  static std::vector<Frame*> LiveOf(const std::vector<FrameRef>& stack);

  FrameListState frameListState_ = FrameListState::LOADING;
  std::shared_ptr<const Common::UI::FrameData> frameData_;
  engine::Ref<engine::Transform> frameParent_;
  bool missingParentLogged_ = false;
  std::map<FRAME_KEY, FrameRef> framePool_;
  std::map<FRAME_KEY, FrameRef> frames_;
  std::unordered_map<int, FRAME_KEY> keyByInstance_;
  std::vector<FrameRef> pageStack_;
  std::vector<FrameRef> popupStack_;
  std::vector<FrameRef> toastStack_;
  FrameRef currentPage_;
  std::optional<Closing> pageClosing_;
  const Frame* leaving_ = nullptr;  // the page whose own close runs its OnClose
  std::vector<Closing> popupsClosing_;  // popups and toasts
  FrameRef loadingPopup_;
  bool isTaskRunning_ = false;
  int dragThreshold_ = 0;
};

}  // namespace KIVO
