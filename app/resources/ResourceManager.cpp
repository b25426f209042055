#include "app/resources/ResourceManager.h"

#include "platform/core/log/Log.h"
#include "platform/templates/SceneAssets.h"

namespace KIVO {

void ResourceManager::Initialize() {
  if (isAlreadyInitialized) return;
  isAlreadyInitialized = true;
}

void ResourceManager::InitializeAddressable() {
  engine::DownloadHandle handle = engine::Assets::InitializeAsync();
  handle.Completed([handle] { handle.Release(); });
}

engine::Task<std::shared_ptr<void>> ResourceManager::LoadCached(std::string key, std::string sub,
                                                                std::type_index type, bool isCachingHandle) {
  if (auto hit = assetPool_.find(key); hit != assetPool_.end())
    co_return hit->second.type == type ? hit->second.object : nullptr;
  engine::Ref<ResourceManager> self(this);
  engine::AssetHandle<void> handle(engine::Assets::Load(key, std::move(sub), type));
  engine::Task<std::shared_ptr<void>> load = handle.Task();
  try {
    co_await load;
  } catch (...) {
    engine::Log::Error("Asset load failed. : " + key);
    throw;
  }
  std::shared_ptr<void> loaded = handle.Result();
  // Another load of the same address may have finished while this one waited: the first one stays.
  if (isCachingHandle && self && !self->assetPool_.contains(key))
    self->assetPool_.emplace(key, CachedAsset{loaded, type, {}});
  co_return loaded;
}

engine::Task<engine::GameObject*> ResourceManager::InstantiateAsync(std::string path, engine::Transform* parent) {
  engine::Ref<ResourceManager> self(this);
  engine::Task<engine::GameObject*> instantiate = engine::Assets::InstantiateAsync(path, parent);
  engine::GameObject* instance = nullptr;
  try {
    instance = co_await instantiate;
  } catch (...) {
    engine::Log::Error("Asset instantiate failed : " + path);
    throw;
  }
  // An address already cached keeps its first entry instead of failing after the instance exists.
  if (self && !self->assetPool_.contains(path))
    self->assetPool_.emplace(path, CachedAsset{nullptr, typeid(engine::GameObject), engine::Ref(instance)});
  co_return instance;
}

void ResourceManager::ReleaseAllAssets() {
  for (const auto& [key, cached] : assetPool_) engine::Assets::Release(cached.object);
  assetPool_.clear();
}

engine::DownloadHandle ResourceManager::DownloadAssetsAsync(std::string label) {
  engine::DownloadHandle handle = engine::Assets::DownloadDependenciesAsync(label, false);
  assetDownloadHanlde = handle;
  ReleaseWhenDone(handle, std::move(label)).Forget();
  return handle;
}

// A task rather than a completion callback on the handle: a callback holding its own handle would
// keep a download that never ends alive for ever.
engine::Task<> ResourceManager::ReleaseWhenDone(engine::DownloadHandle handle, std::string label) {
  engine::Task<> done = handle.Task();
  try {
    co_await done;
  } catch (...) {
    engine::Log::Error("Asset download failed : " + label);
  }
  handle.Release();
}

float ResourceManager::GetDownlaodAssetProgress() const {
  if (assetDownloadHanlde.Status() == engine::AsyncOperationStatus::SUCCEEDED) return 100;
  engine::DownloadStatus status = assetDownloadHanlde.GetDownloadStatus();
  // No total known yet (or nothing to fetch): 0, never a division by zero.
  if (status.total <= 0) return 0;
  return static_cast<float>(static_cast<double>(status.downloaded) / static_cast<double>(status.total) * 100.0);
}

bool ResourceManager::IsDownloadingAssets() const {
  return assetDownloadHanlde.Status() == engine::AsyncOperationStatus::NONE && assetDownloadHanlde.IsValid();
}

engine::Task<int64_t> ResourceManager::GetDownloadSizeAsync(std::string label) {
  return engine::Assets::GetDownloadSizeAsync(label);
}

void ResourceManager::LoadScene(std::string_view sceneName) { engine::Resources::LoadScene(sceneName); }

engine::Task<> ResourceManager::LoadSceneAsync(std::string address, std::function<void()> onComplete) {
  engine::AssetHandle<engine::SceneAsset> handle = engine::Assets::LoadSceneAsync(address, engine::LoadSceneMode::SINGLE);
  // Waits for the end rather than for a completed fraction of 1, which a failed load never reaches.
  engine::Task<> done = engine::WaitUntil([handle] { return handle.IsDone(); });
  co_await done;
  if (handle.Status() != engine::AsyncOperationStatus::SUCCEEDED) {
    // Callers rely on this task never failing for the load itself: the error is only logged.
    std::string what = "unknown error";
    try {
      if (handle.Exception()) std::rethrow_exception(handle.Exception());
    } catch (const std::exception& e) {
      what = e.what();
    }
    engine::Log::Error("Scene load failed : " + address + ": " + what);
    co_return;
  }
  if (onComplete) onComplete();
}

engine::Task<> ResourceManager::LoadMakingSceneAsync(std::string sceneName) {
  std::shared_ptr<engine::SceneLoadOperation> load = engine::Resources::LoadSceneAsync(sceneName);
  load->allowSceneActivation = false;
  makingSceneLoad_ = load;
  engine::Task<> held = engine::WaitUntil([load] { return load->progress >= 0.9f || load->isDone; });
  co_await held;
  if (load->failed) throw engine::AssetException("Scene '" + sceneName + "' could not be loaded");
  engine::Task<> pause = engine::Delay(1000);
  co_await pause;
  load->allowSceneActivation = true;
  engine::Task<> activated = engine::WaitUntil([load] { return load->isDone; });
  co_await activated;
  if (load->failed) throw engine::AssetException("Scene '" + sceneName + "' could not be loaded");
}

}  // namespace KIVO
