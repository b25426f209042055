/*
 * Closes two doors over the screen, loads a scene and opens them again, all in one detached
 * coroutine that SetSceneSetting starts. Run waits for each door movement by polling a shared flag
 * that the tween callbacks set. The object can be destroyed during any wait, so Run goes back
 * through its Ref after each one and stops quietly when that is null. Awake has to place the doors
 * outside first, as the closing tween starts from where they stand.
 */
#include "makerspace/making/progress/MakingLoading.h"

#include <exception>
#include <memory>

#include "app/resources/ResourceManager.h"
#include "platform/core/device/Screen.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/tasks/Waits.h"
#include "platform/tween/TweenTargets.h"

namespace KIVO {

namespace {

// Both doors to their x together; done is set when the slower one (they are equal) completes.
void MoveDoors(engine::Transform* left, float leftX, engine::Transform* right, float rightX, engine::Ease ease,
               std::shared_ptr<bool> done) {
  *done = false;
  // Counts just the doors that exist; with none, done is set at once, or the caller's wait would
  // never end.
  int pending = (left ? 1 : 0) + (right ? 1 : 0);
  if (pending == 0) {
    *done = true;
    return;
  }
  // Shared by both callbacks, since the tweens finish long after this function has returned.
  auto remaining = std::make_shared<int>(pending);
  auto finish = [remaining, done] {
    if (--*remaining == 0) *done = true;
  };
  if (left) engine::tween::LocalMoveX(left, leftX, MakingLoading::DOOR_SECONDS).SetEase(ease).OnComplete(finish);
  if (right) engine::tween::LocalMoveX(right, rightX, MakingLoading::DOOR_SECONDS).SetEase(ease).OnComplete(finish);
}

}  // namespace

void MakingLoading::Awake() {
  // One full width to each side: at a width of 1080 the doors start at x = 1080 and x = -1080.
  const float width = static_cast<float>(engine::Screen::width());
  if (engine::Transform* right = rightDoor.Get()) right->SetLocalPosition({width, 0, 0});
  if (engine::Transform* left = leftDoor.Get()) left->SetLocalPosition({-width, 0, 0});
  engine::Object::DontDestroyOnLoad(gameObject());
}

void MakingLoading::SetSceneSetting(const std::string& name, std::function<void()> onDoorClosed) {
  sceneName = name;
  OnDoorClosed = std::move(onDoorClosed);
  Run().Forget();
}

engine::Task<> MakingLoading::Run() {
  engine::Ref<MakingLoading> self = this;
  auto done = std::make_shared<bool>(false);
  MoveDoors(leftDoor.Get(), 0, rightDoor.Get(), 0, engine::Ease::OUT_EXPO, done);
  engine::Task<> closing = engine::WaitUntil([done] { return *done; });
  co_await closing;
  if (!self.Get()) co_return;
  // Whatever the load's outcome, the doors open again: a failed scene must not leave the screen shut.
  engine::Task<> load = ResourceManager::Instance()->LoadMakingSceneAsync(sceneName);
  try {
    co_await load;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("The door transition's scene did not load: ") + e.what());
  }
  MakingLoading* loading = self.Get();
  if (!loading) co_return;
  // Runs after a failed load too. The callback may destroy this object, so the Ref is read again
  // afterwards.
  if (loading->OnDoorClosed) loading->OnDoorClosed();
  loading = self.Get();
  if (!loading) co_return;
  const float width = static_cast<float>(engine::Screen::width());
  // The flag is still true from closing; MoveDoors resets it before the tweens start, so the next
  // wait really covers the opening.
  MoveDoors(loading->leftDoor.Get(), -width, loading->rightDoor.Get(), width, engine::Ease::IN_QUINT, done);
  engine::Task<> opening = engine::WaitUntil([done] { return *done; });
  co_await opening;
  if (MakingLoading* open = self.Get()) engine::Object::Destroy(open->gameObject());
}

void MakingLoading::Fields(engine::FieldVisitor& v) {
  v.Field("rightDoor", rightDoor);
  v.Field("leftDoor", leftDoor);
  v.Field("sceneName", sceneName);
  v.Field("screenWidth", screenWidth);
}

}  // namespace KIVO
