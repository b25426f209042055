// The asset store: assets loaded by address, remote content downloaded by label into a
// local cache, with download sizes and progress. Every operation ends on a later frame, on the main
// thread. The store keeps no cache of loaded objects (the app's resource manager does): each load
// reads the file again, so each load of a Material gives its own instance.
//
// Local files live under the assets folder (Assets::SetRoot), whose catalogue.json lists the
// addresses (Catalogue.h). Remote files come from the content source into the cache folder.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/assets/AssetHandle.h"
#include "platform/assets/Catalogue.h"
#include "platform/assets/ContentSource.h"

namespace engine {

class GameObject;
class SceneAsset;
class Transform;

enum class LoadSceneMode { SINGLE = 0 };

// A serialised pointer to an asset: its address (the key) and an optional sub-asset name.
struct AssetReference {
  std::string assetGUID;
  std::string subObjectName;

  // True when the key names an entry of the catalogue.
  bool RuntimeKeyIsValid() const;
};

class Assets {
 public:
  // ---- set-up (tests and the shell); Loop::Reset puts back the defaults ----
  // The assets folder; default: $KIVO_ASSETS, else "assets" under $KIVO_SOURCE_DIR, else "assets".
  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& root();
  // Where downloaded files go; default: "asset_cache" in the app's persistent data folder.
  static void SetCacheDirectory(std::filesystem::path folder);
  static std::filesystem::path cacheDirectory();
  // Uses this catalogue instead of reading catalogue.json.
  static void SetCatalogue(Catalogue catalogue);
  static void SetContentSource(std::shared_ptr<ContentSource> source);

  // Reads the catalogue (the store also does so on first use); fails when it cannot be read.
  static DownloadHandle InitializeAsync();

  template <class T>
  static AssetHandle<T> LoadAssetAsync(std::string_view address) {
    return AssetHandle<T>(Load(address, {}, typeid(T)));
  }
  template <class T>
  static AssetHandle<T> LoadAssetAsync(const AssetReference& reference) {
    return AssetHandle<T>(Load(reference.assetGUID, reference.subObjectName, typeid(T)));
  }
  template <class T>
  static void Release(const AssetHandle<T>& handle) {
    handle.Release();
  }
  static void Release(const DownloadHandle& handle) { handle.Release(); }
  // A loaded object given back; the store keeps none, so this only marks the caller's release.
  static void Release(const std::shared_ptr<void>& asset) { (void)asset; }

  // Bytes the label still has to download: 0 once all of its remote files are in the cache.
  static Task<int64_t> GetDownloadSizeAsync(std::string_view label);
  // Downloads every remote file of the label that is not in the cache. Files go to temporary names
  // and are renamed only when all have arrived, so a failed download leaves the cache as it was.
  static DownloadHandle DownloadDependenciesAsync(std::string_view label, bool autoRelease = false);

  // ---- templates and scenes (defined with the template layer, platform/templates/SceneAssets.cpp) ----
  // Loads the template at address and instantiates it under parent (local placement). Fails with the
  // load's AssetException.
  static Task<GameObject*> InstantiateAsync(std::string_view address, Transform* parent = nullptr);
  // Loads the scene at address and swaps it in (SceneManager::ReplaceScenes): persistent objects stay,
  // the new objects awake at once and start on the next frame. PercentComplete reaches 1 with success.
  static AssetHandle<SceneAsset> LoadSceneAsync(std::string_view address, LoadSceneMode mode = LoadSceneMode::SINGLE);

  // The untyped load behind LoadAssetAsync: checks the entry's kind against `type`.
  static std::shared_ptr<detail::AssetOperation> Load(std::string_view address, std::string sub, std::type_index type);
  // Reads and loads an entry now, throwing AssetException on failure (built-in resources, scenes).
  static std::shared_ptr<void> LoadNow(const CatalogueEntry& entry, const std::string& sub,
                                       const std::filesystem::path& file);
  // Loads a catalogued asset now (template fields, built-in resources): a local file, or a remote one
  // already in the cache. Throws AssetException naming the address.
  static std::shared_ptr<void> LoadSync(std::string_view address, const std::string& sub, std::type_index type);
  static const Catalogue* catalogue();
};

}  // namespace engine
