/*
 * Runs the play page from opening to closing. OnOpen keeps the project and gives the loading
 * overlay a task that loads the play scene; when the overlay reports completion the play target is
 * placed, and when it reports failure the lobby scene is loaded again. The opening counter ties a
 * completion to its own opening, so one that arrives after a close or a second opening is dropped.
 * OnClose destroys what was placed.
 */
#include "makerspace/making/play/MakingContentResult.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "app/util/BindClick.h"
#include "platform/camera/Camera.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"
#include "platform/device/prefs/Prefs.h"

namespace KIVO {

using ExploringContent::Common::ExploringContents;

namespace {

// The co_return makes this a coroutine, so the exception is kept in the task and reaches the
// overlay, instead of leaving the call in LoadSceneAsync.
engine::Task<> Failed(std::string why) {
  throw std::runtime_error(why);
  co_return;
}

// The resource manager only logs a failed scene load; the overlay must see it fail to close the page.
engine::Task<> LoadPlayScene() {
  // The callback and this coroutine share the flag through the pointer, so neither depends on the
  // other's lifetime.
  auto loaded = std::make_shared<bool>(false);
  std::function<void()> onLoaded = [loaded] { *loaded = true; };
  engine::Task<> load = ResourceManager::Instance()->LoadSceneAsync(PlayTargetPlacement::PLAY_SCENE, std::move(onLoaded));
  co_await load;
  if (!*loaded) throw std::runtime_error(std::string("The play scene ") + PlayTargetPlacement::PLAY_SCENE + " did not load");
}

}  // namespace

void Page_MakingContentResult::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("button_back", button_back);
}

void Page_MakingContentResult::Initialize() { BindClick(button_back.Get(), this, &Page_MakingContentResult::OnClickBack); }

void Controller_MakingContentResult::Initialize() {
  if (!page_) return;
  engine::Ref<Controller_MakingContentResult> self(this);
  page_->OnClickBack = [self] {
    if (self) self->OnClickBack();
  };
}

void Controller_MakingContentResult::OnOpen(const engine::Args& objects) {
  ++opening_;
  // An argument that ArgOf can't deliver becomes a null project, which LoadSceneAsync turns into a
  // failed load.
  exploringContents = ArgOf<std::shared_ptr<ExploringContents>>(objects, 0).value_or(nullptr);
  LoadSceneAsync();
}

void Controller_MakingContentResult::LoadSceneAsync() {
  engine::Ref<Controller_MakingContentResult> self(this);
  // Copied for the callback: opening makes the counter 1, a close makes it 2, and the callback
  // still holding 1 then does nothing.
  const int opening = opening_;
  engine::Task<> loading;
  if (!exploringContents) {
    engine::Log::Error("The play page was opened without a project");
    loading = Failed("no project to play");
  } else {
    loading = LoadPlayScene();
  }
  UIManager::Instance()->OpenLoading(
      std::move(loading),
      [self, opening] {
        if (self && self->opening_ == opening) self->InitializePlayTarget();
      },
      // The overlay closes the page on a failure; the learner is back on the lobby scene under it.
      [] { ResourceManager::Instance()->LoadSceneAsync(LOBBY_SCENE, nullptr).Forget(); });
}

void Controller_MakingContentResult::InitializePlayTarget() {
  if (!exploringContents || !page_) return;
  if (!exploringContents->playTarget) {
    engine::Log::Error("The project " + exploringContents->contentName + " has no play target");
    return;
  }
  PlayTargetPlacement::Placed placed =
      PlayTargetPlacement::Place(*exploringContents->playTarget, page_->transform(), exploringContents->contentName);
  playingTarget = placed.target;
  playingTargetModeling = placed.model;
  if (engine::Camera* camera = engine::Camera::main()) mainCameraObject = engine::Ref<engine::GameObject>(camera->gameObject());
}

// The target and its model are destroyed separately, since the model may sit outside the target's
// object; emptying both references leaves a second call nothing to destroy.
void Controller_MakingContentResult::DestroyPlayTarget() {
  if (playingTarget) engine::Object::Destroy(playingTarget->gameObject());
  if (playingTargetModeling) engine::Object::Destroy(playingTargetModeling.Get());
  playingTarget = {};
  playingTargetModeling = {};
}

void Controller_MakingContentResult::OnClose() {
  ++opening_;
  DestroyPlayTarget();
}

void Controller_MakingContentResult::OnClickBack() {
  ResourceManager::Instance()->LoadSceneAsync(LOBBY_SCENE, nullptr).Forget();
  if (exploringContents) engine::Prefs::SetInt(exploringContents->contentName + ExploringContents::PROGRESS_SUFFIX, 0);
  UIManager::Instance()->CloseFrame(true);
}

}  // namespace KIVO
