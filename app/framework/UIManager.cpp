#include "app/framework/UIManager.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "app/framework/Controller.h"
#include "app/framework/FrameTemplates.h"
#include "app/framework/Model.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/tasks/Waits.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/events/Input.h"

namespace KIVO {
namespace {

constexpr std::string_view kCloneSuffix = "(Clone)";

void Call(const std::function<void()>& action, const char* context) {
  if (action) engine::Guard(action, context);
}

void CallOpen(Frame* frame, const engine::Args& objects) {
  if (frame->OnOpen) engine::Guard([&] { frame->OnOpen(objects); }, "screen OnOpen");
}

std::string WithoutCloneSuffix(std::string name) {
  for (size_t at = name.find(kCloneSuffix); at != std::string::npos; at = name.find(kCloneSuffix))
    name.erase(at, kCloneSuffix.size());
  return name;
}

// Runs then once the frame's animation sequence has completed, inside a sequence of the manager's
// own so that an absent animation still completes on the next update. Killing the returned
// sequence stops the animation without running then.
engine::Sequence AfterAnimation(std::optional<engine::Sequence> animation, std::function<void()> then) {
  engine::Sequence sequence = engine::Sequence::Create();
  if (animation) sequence.Append(*animation);
  sequence.OnComplete(std::move(then));
  return sequence;
}

}  // namespace

// ---- lookups ----

engine::Transform* UIManager::FrameParent() {
  if (engine::Transform* held = frameParent_.Get()) return held;
  if (engine::GameObject* canvas = engine::GameObject::Find("MainCanvas")) {
    frameParent_ = engine::Ref<engine::Transform>(canvas->transform());
    return canvas->transform();
  }
  if (!missingParentLogged_) {
    missingParentLogged_ = true;
    engine::Log::Error("There is no \"MainCanvas\" in the scene: screens are created as root objects");
  }
  return nullptr;
}

bool UIManager::IsLive(const FrameRef& frame) {
  Frame* f = frame.Get();
  return f && !f->isDestroyPending() && !f->gameObject()->isDestroyPending();
}

Frame* UIManager::CurrentPage() const { return IsLive(currentPage_) ? currentPage_.Get() : nullptr; }
Frame* UIManager::LoadingPopup() const { return IsLive(loadingPopup_) ? loadingPopup_.Get() : nullptr; }

std::vector<Frame*> UIManager::LiveOf(const std::vector<FrameRef>& stack) {
  std::vector<Frame*> live;
  for (const FrameRef& frame : stack)
    if (IsLive(frame)) live.push_back(frame.Get());
  return live;
}
std::vector<Frame*> UIManager::PageStack() const { return LiveOf(pageStack_); }

bool UIManager::IsPageOpen(const Frame* page) const {
  if (!page) return false;
  if (CurrentPage() == page) return true;
  for (Frame* covered : PageStack())
    if (covered == page) return true;
  return false;
}
std::vector<Frame*> UIManager::PopupStack() const { return LiveOf(popupStack_); }
std::vector<Frame*> UIManager::ToastStack() const { return LiveOf(toastStack_); }

std::optional<FRAME_KEY> UIManager::KeyOf(const Frame* frame) const {
  if (!frame) return std::nullopt;
  auto it = keyByInstance_.find(frame->GetInstanceID());
  if (it == keyByInstance_.end()) return std::nullopt;
  return it->second;
}

Frame* UIManager::FirstInstanceOf(FRAME_KEY key) const {
  auto it = frames_.find(key);
  return it != frames_.end() && IsLive(it->second) ? it->second.Get() : nullptr;
}

Frame* UIManager::PooledInstanceOf(FRAME_KEY key) const {
  auto it = framePool_.find(key);
  return it != framePool_.end() && IsLive(it->second) ? it->second.Get() : nullptr;
}

// A destroyed screen is never touched again: every entry naming one is dropped before use.
void UIManager::DropDestroyed() {
  auto dead = [](const FrameRef& frame) { return !IsLive(frame); };
  std::erase_if(pageStack_, dead);
  std::erase_if(popupStack_, dead);
  std::erase_if(toastStack_, dead);
  std::erase_if(framePool_, [&](const auto& entry) { return dead(entry.second); });
  std::erase_if(frames_, [&](const auto& entry) { return dead(entry.second); });
}

// ---- start-up, per frame, pause ----

void UIManager::Awake() {
  if (isAlreadyInitialized) return;
  LoadFrameList().Forget();
  SetDragThreshold();
  isAlreadyInitialized = true;
  if (engine::Transform* parent = FrameParent()) engine::Object::DontDestroyOnLoad(parent->gameObject());
}

engine::Task<> UIManager::LoadFrameList() {
  engine::Ref<UIManager> self(this);
  std::shared_ptr<const Common::UI::FrameData> data;
  std::string error;
  try {
    engine::Task<std::shared_ptr<const Common::UI::FrameData>> loading = FrameTemplates::Current().LoadFrameData();
    data = co_await loading;
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!self) co_return;
  if (!data) {
    // Logged here once; every open then fails at once instead of waiting for ever.
    self->frameListState_ = FrameListState::FAILED;
    engine::Log::Error("The frame list \"Common/asset_frameList\" failed to load: " + (error.empty() ? "no data" : error));
    co_return;
  }
  self->frameData_ = std::move(data);
  self->frameListState_ = FrameListState::LOADED;
}

int UIManager::DragThresholdPixels(float dpi) { return static_cast<int>(dpi * 0.5f / 2.54f); }

void UIManager::SetDragThreshold() {
  dragThreshold_ = DragThresholdPixels(engine::Screen::dpi());
  if (engine::EventSystem* events = engine::EventSystem::current()) events->pixelDragThreshold = dragThreshold_;
}

void UIManager::Update() {
  if (!engine::Input::GetKeyUp(engine::KeyCode::ESCAPE)) return;
  // The back key always goes to the current page, also while popups are open above it.
  if (Frame* page = CurrentPage()) Call(page->OnClickAndroidBackButton, "back key");
}

void UIManager::OnApplicationPause(bool paused) {
  if (paused)
    engine::Screen::SetOrientation(screenOrientation);
  else
    screenOrientation = engine::Screen::orientation();
}

// ---- binding and instances ----

void UIManager::InitializeFrame(Frame* frame) {
  Controller* controller = frame ? frame->GetComponent<Controller>() : nullptr;
  Model* model = frame ? frame->GetComponent<Model>() : nullptr;
  if (!frame || !controller) {
    engine::Log::Error("Frame 또는 Controller가 없습니다.");
    return;
  }
  controller->SetFrame(frame);
  controller->SetModel(model);
  frame->Initialize();
  controller->Initialize();
  controller->SetCommonActions();
  // Last: a controller may store the model in Initialize but not rely on the model's own state.
  if (model) model->Initialize();
}

engine::Task<UIManager::FrameRef> UIManager::ObtainInstance(FRAME_KEY key) {
  DropDestroyed();
  if (Frame* pooled = PooledInstanceOf(key)) {
    // Opened again while it closes: the close is called off.
    CancelClosing(pooled);
    pooled->gameObject()->SetActive(true);
    co_return FrameRef(pooled);
  }
  engine::Ref<UIManager> self(this);
  // Awaited tasks are named locals: g++ 12 mishandles temporaries inside co_await expressions.
  if (frameListState_ == FrameListState::LOADING) {
    engine::Task<> loaded = engine::WaitUntil([self] { return !self || self->frameListState_ != FrameListState::LOADING; });
    co_await loaded;
  }
  if (!self) co_return FrameRef();
  engine::Task<FrameRef> creating = self->CreateInstance(key);
  FrameRef made = co_await creating;
  co_return made;
}

engine::Task<UIManager::FrameRef> UIManager::CreateInstance(FRAME_KEY key) {
  const std::string name(ToString(key));
  if (frameListState_ != FrameListState::LOADED) {
    engine::Log::Error("Cannot open " + name + ": the frame list is not loaded");
    co_return FrameRef();
  }
  const std::string* address = frameData_->GetFrameObject(key);
  if (!address) {
    engine::Log::Error("Cannot open " + name + ": the key is not in the frame list");
    co_return FrameRef();
  }
  engine::Ref<UIManager> self(this);
  engine::Ref<engine::GameObject> object;
  std::string error;
  try {
    engine::Task<engine::Ref<engine::GameObject>> instantiating =
        FrameTemplates::Current().Instantiate(*address, engine::Ref<engine::Transform>(FrameParent()));
    object = co_await instantiating;
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!object) {
    engine::Log::Error("Cannot open " + name + ": its template \"" + *address + "\" failed to load" +
                       (error.empty() ? "" : ": " + error));
    co_return FrameRef();
  }
  if (!self) {
    engine::Object::Destroy(object.Get());
    co_return FrameRef();
  }
  object->name = WithoutCloneSuffix(object->name);
  object->SetActive(true);
  Frame* frame = object->GetComponent<Frame>();
  if (!frame) {
    engine::Log::Error("Cannot open " + name + ": its template \"" + *address + "\" has no Frame");
    engine::Object::Destroy(object.Get());
    co_return FrameRef();
  }
  bool bound = false;
  engine::Guard([&] { self->InitializeFrame(frame); bound = true; }, "binding a screen");
  if (!bound) {
    engine::Object::Destroy(object.Get());
    co_return FrameRef();
  }
  self->keyByInstance_[frame->GetInstanceID()] = key;
  self->frames_.try_emplace(key, frame);
  if (frame->IsReuse()) self->framePool_.try_emplace(key, frame);
  co_return FrameRef(frame);
}

void UIManager::ReuseOrDestroy(Frame* frame) {
  if (!frame) return;
  std::optional<FRAME_KEY> key = KeyOf(frame);
  if (frame->IsReuse() && key) {
    auto [slot, added] = framePool_.try_emplace(*key, frame);
    // One kept instance per key: a second reusable instance is not kept hidden for nothing.
    if (added || slot->second.Get() == frame || !IsLive(slot->second)) {
      slot->second = FrameRef(frame);
      frame->gameObject()->SetActive(false);
      return;
    }
  }
  engine::Object::Destroy(frame->gameObject());
}

// ---- opens ----

engine::Task<> UIManager::OpenPageAsync(FRAME_KEY key, engine::Args objects) {
  engine::Ref<UIManager> self(this);
  engine::Task<FrameRef> obtaining = ObtainInstance(key);
  FrameRef page = co_await obtaining;
  if (!self || !IsLive(page)) co_return;
  if (page->IsAnimation()) {
    // The old page stays current while the new one animates in.
    engine::Sequence sequence = engine::Sequence::Create();
    if (auto animation = page->PlayOpenAnimation()) sequence.Append(*animation);
    engine::Task<> animated = sequence.AwaitCompletion();
    co_await animated;
    if (!self || !IsLive(page)) co_return;
  }
  self->ShowPage(page.Get(), objects);
}

void UIManager::ShowPage(Frame* page, const engine::Args& objects) {
  // A page that is still animating out is gone first, so the page it reveals is the one covered.
  CompletePageClosing();
  DropDestroyed();
  Frame* current = CurrentPage();
  if (current && current != page) {
    Call(current->OnClose, "screen OnClose");
    current->SetCanvasEnabled(false);
    pageStack_.emplace_back(current);
  }
  // A reusable page handed out again while it lay covered is one screen: it leaves the stack.
  std::erase_if(pageStack_, [page](const FrameRef& f) { return f.Get() == page; });
  CloseAllPopups();
  // The current page is always shown, also a pooled one that was covered or put away meanwhile.
  page->gameObject()->SetActive(true);
  page->SetCanvasEnabled(true);
  // Current before OnOpen: a page that OnOpen opens at once then covers this one instead of being
  // lost beneath it, and a failing OnOpen still leaves the page on screen.
  currentPage_ = FrameRef(page);
  CallOpen(page, objects);
}

engine::Task<> UIManager::OpenPopupAsync(FRAME_KEY key, engine::Args objects) {
  engine::Ref<UIManager> self(this);
  engine::Task<FrameRef> obtaining = ObtainInstance(key);
  FrameRef popup = co_await obtaining;
  if (!self || !IsLive(popup)) co_return;
  self->OpenOnStack(self->popupStack_, popup, objects, popup->IsAnimation());
}

engine::Task<> UIManager::OpenToast(engine::Args objects) {
  engine::Ref<UIManager> self(this);
  engine::Task<FrameRef> obtaining = ObtainInstance(FRAME_KEY::POPUP_TOAST);
  FrameRef toast = co_await obtaining;
  if (!self || !IsLive(toast)) co_return;
  self->OpenOnStack(self->toastStack_, toast, objects, true);  // toasts animate whatever their flag says
}

void UIManager::OpenOnStack(std::vector<FrameRef>& stack, const FrameRef& frame, const engine::Args& objects,
                            bool animate) {
  // A reusable screen already on its stack is one screen: it moves to the top and only opens again.
  if (auto it = std::find(stack.begin(), stack.end(), frame); it != stack.end()) {
    stack.erase(it);
    stack.push_back(frame);
    CallOpen(frame.Get(), objects);
    return;
  }
  stack.push_back(frame);
  if (animate) frame->PlayOpenAnimation();  // runs by itself, not waited for
  CallOpen(frame.Get(), objects);
}

engine::Task<> UIManager::OpenPageWithLoadingAsync(Enum::LOADING_TYPE loadingType, FRAME_KEY frameKey,
                                                   engine::Args args) {
  if (isTaskRunning_) co_return;
  isTaskRunning_ = true;
  engine::Ref<UIManager> self(this);
  // Cleared on every way out, also when the preparation fails or the manager goes.
  struct ClearRunning {
    engine::Ref<UIManager> manager;
    ~ClearRunning() {
      if (manager) manager->isTaskRunning_ = false;
    }
  } clearRunning{self};

  FRAME_KEY overlayKey =
      loadingType == Enum::LOADING_TYPE::TEK ? FRAME_KEY::POPUP_LOADING_TEK : FRAME_KEY::POPUP_LOADING_NILO;
  engine::Task<FrameRef> obtaining = ObtainInstance(overlayKey);
  FrameRef overlay = co_await obtaining;
  if (!self) co_return;
  if (!IsLive(overlay)) {
    engine::Log::Error("The loading overlay could not be prepared: " + std::string(ToString(frameKey)) +
                       " is not opened");
    co_return;
  }
  // Not initialised again: the overlay's widgets were bound once, when it was created.
  self->loadingPopup_ = overlay;
  self->OpenPageAsync(frameKey, std::move(args)).Forget();
}

void UIManager::OpenLoading(engine::Task<> loadingTask, std::function<void()> OnComplete,
                            std::function<void()> OnFailed) {
  auto boxed = [](std::function<void()> action) { return action ? engine::Box(std::move(action)) : engine::Box(); };
  engine::Args args{engine::Box(loadingTask), boxed(std::move(OnComplete)), boxed(std::move(OnFailed))};
  Frame* overlay = LoadingPopup();
  if (overlay && overlay->gameObject()->activeSelf()) {
    CallOpen(overlay, args);
    return;
  }
  // A page opened without an overlay of its own (after CloseAllFrames) still has its work waited for.
  engine::Log::Warning("OpenLoading: no loading overlay is prepared; a Nilo overlay is obtained for the task");
  ObtainOverlayFor(std::move(args)).Forget();
}

engine::Task<> UIManager::ObtainOverlayFor(engine::Args args) {
  engine::Ref<UIManager> self(this);
  engine::Task<FrameRef> obtaining = ObtainInstance(FRAME_KEY::POPUP_LOADING_NILO);
  FrameRef overlay = co_await obtaining;
  if (!self) co_return;
  if (!IsLive(overlay)) {
    engine::Log::Error("OpenLoading: no loading overlay could be obtained; the task runs unwatched");
    co_return;
  }
  self->loadingPopup_ = overlay;
  CallOpen(overlay.Get(), args);
}

// ---- closes ----

void UIManager::CloseFrame(bool isRefreshPrevious) {
  DropDestroyed();
  if (!popupStack_.empty())
    ClosePopup(isRefreshPrevious);
  else
    ClosePage(isRefreshPrevious);
}

void UIManager::ClosePage(bool isRefreshPrevious) {
  // A close while the page before is still animating out ends that close first: two quick closes
  // go back two pages.
  CompletePageClosing();
  DropDestroyed();
  if (pageStack_.empty()) return;
  FrameRef previous = pageStack_.back();
  pageStack_.pop_back();
  previous->SetCanvasEnabled(true);
  FrameRef closing(CurrentPage());
  if (closing && closing->IsAnimation()) {
    engine::Ref<UIManager> self(this);
    // The finish belongs to this close alone: a reopen calls it off, another page open completes it.
    engine::Sequence animation = AfterAnimation(closing->PlayCloseAnimation(), [self, closing] {
      if (self && self->pageClosing_ && self->pageClosing_->frame == closing) self->CompletePageClosing();
    });
    pageClosing_ = Closing{closing, animation, previous, isRefreshPrevious};
    return;
  }
  FinishClosingPage(closing, previous, isRefreshPrevious);
}

void UIManager::CompletePageClosing() {
  if (!pageClosing_) return;
  Closing done = std::move(*pageClosing_);
  pageClosing_.reset();
  done.animation.Kill();
  FinishClosingPage(done.frame, done.previous, done.isRefreshPrevious);
}

// The close is undone: the page it revealed is covered again, and the closing page stays current.
void UIManager::CancelPageClosing() {
  if (!pageClosing_) return;
  Closing undone = std::move(*pageClosing_);
  pageClosing_.reset();
  undone.animation.Kill();
  if (IsLive(undone.previous)) {
    undone.previous->SetCanvasEnabled(false);
    pageStack_.push_back(undone.previous);
  }
}

void UIManager::CancelClosing(Frame* frame) {
  if (pageClosing_ && pageClosing_->frame.Get() == frame) {
    CancelPageClosing();
    return;
  }
  auto it = std::find_if(popupsClosing_.begin(), popupsClosing_.end(),
                         [frame](const Closing& closing) { return closing.frame.Get() == frame; });
  if (it == popupsClosing_.end()) return;
  engine::Sequence animation = it->animation;
  popupsClosing_.erase(it);
  animation.Kill();
}

void UIManager::FinishClosingPage(FrameRef closing, FrameRef previous, bool isRefreshPrevious) {
  if (IsLive(closing)) {
    const Frame* outer = std::exchange(leaving_, closing.Get());
    Call(closing->OnClose, "screen OnClose");
    leaving_ = outer;
    ReuseOrDestroy(closing.Get());
  }
  currentPage_ = IsLive(previous) ? previous : FrameRef();
  Frame* page = CurrentPage();
  if (page && (page->IsRefresh() || isRefreshPrevious)) Call(page->OnRefresh, "screen OnRefresh");
}

void UIManager::ClosePopup(bool isRefreshPrevious) {
  FrameRef top = popupStack_.back();
  popupStack_.pop_back();
  CloseLikePopup(top);
  if (!isRefreshPrevious) return;
  DropDestroyed();  // the closing popup's OnClose may have destroyed the one beneath
  // Without waiting for the animation; the isRefresh flags play no part here.
  if (!popupStack_.empty())
    Call(popupStack_.back()->OnRefresh, "screen OnRefresh");
  else if (Frame* page = CurrentPage())
    Call(page->OnRefresh, "screen OnRefresh");
}

void UIManager::CloseLikePopup(FrameRef frame) {
  engine::Ref<UIManager> self(this);
  auto finish = [self, frame] {
    if (!self) return;
    std::erase_if(self->popupsClosing_, [&frame](const Closing& closing) { return closing.frame == frame; });
    if (!IsLive(frame)) return;
    Call(frame->OnClose, "screen OnClose");
    self->ReuseOrDestroy(frame.Get());
  };
  if (frame->IsAnimation())
    popupsClosing_.push_back(Closing{frame, AfterAnimation(frame->PlayCloseAnimation(), finish), FrameRef(), false});
  else
    finish();
}

void UIManager::CloseAllPopups() {
  std::vector<FrameRef> popups;
  popups.swap(popupStack_);
  for (auto it = popups.rbegin(); it != popups.rend(); ++it) {
    if (!IsLive(*it)) continue;
    Call((*it)->OnClose, "screen OnClose");
    ReuseOrDestroy(it->Get());
  }
}

void UIManager::CloseAllFrames() {
  // A page animating out goes with the rest, and so does the page its close revealed.
  CancelPageClosing();
  std::vector<FrameRef> pages, popups;
  pages.swap(pageStack_);
  popups.swap(popupStack_);
  for (auto it = pages.rbegin(); it != pages.rend(); ++it)
    if (IsLive(*it)) ReuseOrDestroy(it->Get());
  for (auto it = popups.rbegin(); it != popups.rend(); ++it)
    if (IsLive(*it)) ReuseOrDestroy(it->Get());
  if (Frame* current = CurrentPage()) ReuseOrDestroy(current);
  currentPage_.Reset();
}

void UIManager::DestroyFrame(FRAME_KEY key) {
  auto it = frames_.find(key);
  if (it == frames_.end()) return;
  FrameRef frame = it->second;
  frames_.erase(it);
  // The pool must not hand out an instance that is going away.
  if (auto pooled = framePool_.find(key); pooled != framePool_.end() && pooled->second == frame)
    framePool_.erase(pooled);
  if (IsLive(frame)) engine::Object::Destroy(frame->gameObject());
  DropDestroyed();
}

void UIManager::ClosePrevFrame() {
  DropDestroyed();
  if (pageStack_.empty()) return;
  FrameRef previous = pageStack_.back();
  pageStack_.pop_back();
  Call(previous->OnClose, "screen OnClose");
  ReuseOrDestroy(previous.Get());
}

void UIManager::CloseToast() {
  DropDestroyed();
  if (toastStack_.empty()) return;
  FrameRef top = toastStack_.back();
  // Entries beneath the top are forgotten without being closed.
  toastStack_.clear();
  CloseLikePopup(top);
}

}  // namespace KIVO
