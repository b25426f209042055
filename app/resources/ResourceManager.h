// The single door through which the app loads its content: data files, sprites, screen templates,
// sound clips, configuration assets and scenes, from the asset store (by address or label) and from
// the built-in resources (by path). Store loads are cached by address until ReleaseAllAssets, which
// the lobby calls; the one label download that the start page and the download popup show is tracked
// here. A scene singleton, initialised first at start-up; main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "app/framework/Singleton.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Resources.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"
#include "platform/core/tasks/Waits.h"

namespace KIVO {

class ResourceManager : public SingletonMono<ResourceManager> {
 public:
  static constexpr const char* kFullClassName = "KIVO.ResourceManager";

  // The handle of the most recently started label download; empty before any.
  engine::DownloadHandle assetDownloadHanlde;

  // Called once by start-up; a second call does nothing. The store initialises itself on first use.
  void Initialize();
  // Starts the store's initialisation and releases its handle when it ends.
  void InitializeAddressable();

  // A built-in resource by path, none when absent or of another kind.
  template <class T>
  std::shared_ptr<T> Load(std::string_view path) {
    return engine::Resources::Load<T>(path);
  }
  // The same, asynchronously, polled once per frame; not cached.
  template <class T>
  engine::Task<std::shared_ptr<T>> LoadAsync(std::string path) {
    std::shared_ptr<engine::ResourceRequest> request = engine::Resources::LoadAsync<T>(path);
    engine::Task<> done = engine::WaitUntil([request] { return request->isDone; });
    co_await done;
    co_return request->Asset<T>();
  }

  // The cached load by address: a cached object returns at once without asking the store (none when
  // it was cached as another type). A failed load is logged and fails the task; nothing is cached.
  template <class T>
  engine::Task<std::shared_ptr<T>> LoadAssetAsync(std::string address, bool isCachingHandle = true) {
    engine::Task<std::shared_ptr<void>> load = LoadCached(std::move(address), {}, typeid(T), isCachingHandle);
    co_return std::static_pointer_cast<T>(co_await load);
  }
  // The same keyed by the reference's asset GUID.
  template <class T>
  engine::Task<std::shared_ptr<T>> LoadAssetAsync(engine::AssetReference reference, bool isCachingHandle = true) {
    engine::Task<std::shared_ptr<void>> load =
        LoadCached(std::move(reference.assetGUID), std::move(reference.subObjectName), typeid(T), isCachingHandle);
    co_return std::static_pointer_cast<T>(co_await load);
  }

  // An instance of the template at path under parent, cached under the path (a path already cached
  // keeps its first entry). A failure is logged and fails the task.
  engine::Task<engine::GameObject*> InstantiateAsync(std::string path, engine::Transform* parent);

  // Releases every cached object through the store and empties the cache.
  void ReleaseAllAssets();

  // Downloads every dependency of the label that is not on the device yet; the handle is kept in
  // assetDownloadHanlde and released when the download ends (a failure is logged).
  engine::DownloadHandle DownloadAssetsAsync(std::string label);
  // Percent of the tracked download, 0–100: 0 with no known total, 100 once it succeeded.
  float GetDownlaodAssetProgress() const;
  bool IsDownloadingAssets() const;
  // Bytes the label still needs to download; 0 when all of it is on the device.
  engine::Task<int64_t> GetDownloadSizeAsync(std::string label);

  // A built-in scene by name, replacing the open scenes.
  void LoadScene(std::string_view sceneName);
  // A scene from the store, replacing the open scenes; onComplete (may be empty) runs once it is in.
  // A failing load is logged and the task still ends without error; only onComplete's own error fails it.
  engine::Task<> LoadSceneAsync(std::string address, std::function<void()> onComplete);
  // A built-in scene held at 0.9 for 1 s of scaled time before it is let in; never ends in under 1 s.
  engine::Task<> LoadMakingSceneAsync(std::string sceneName);
  // The held load of the last LoadMakingSceneAsync, for its loading screen.
  std::shared_ptr<const engine::SceneLoadOperation> makingSceneLoad() const { return makingSceneLoad_; }

  // The cache, for tests and read-outs.
  bool IsCached(std::string_view address) const { return assetPool_.find(address) != assetPool_.end(); }
  size_t CachedCount() const { return assetPool_.size(); }

 private:
  struct CachedAsset {
    std::shared_ptr<void> object;
    std::type_index type;
    engine::Ref<engine::GameObject> instance;  // for InstantiateAsync entries
  };

  static engine::Task<> ReleaseWhenDone(engine::DownloadHandle handle, std::string label);
  engine::Task<std::shared_ptr<void>> LoadCached(std::string key, std::string sub, std::type_index type,
                                                 bool isCachingHandle);

  std::map<std::string, CachedAsset, std::less<>> assetPool_;
  std::shared_ptr<engine::SceneLoadOperation> makingSceneLoad_;
};

}  // namespace KIVO
