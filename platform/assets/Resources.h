// The engine's built-in resources: assets packed with the app and loaded by path. They are the
// catalogue entries whose address starts with "Resources/"; Load("Tooltip/Prefab_Tooltip") looks up
// "Resources/Tooltip/Prefab_Tooltip" (with or without its extension). A missing path or one of
// another kind gives none. Built-in scenes are the "Scene" entries addressed by their name or by
// "Scenes/" + name.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/assets/AssetTypes.h"

namespace engine {

// A running load of a built-in resource.
struct ResourceRequest {
  bool isDone = false;
  std::shared_ptr<void> asset;  // the asset once done; none when missing or of another kind
  template <class T>
  std::shared_ptr<T> Asset() const {
    return std::static_pointer_cast<T>(asset);
  }
};

// A running load of a built-in scene. It stops at progress 0.9 while allowSceneActivation is false;
// once allowed, the scene is swapped in on the next frame and progress reads 1.
struct SceneLoadOperation {
  float progress = 0;
  bool isDone = false;
  bool allowSceneActivation = true;
  bool failed = false;
};

class Resources {
 public:
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    return std::static_pointer_cast<T>(LoadUntyped(path, typeid(T)));
  }
  // Ends on the next frame.
  template <class T>
  static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path) {
    return LoadAsyncUntyped(path, typeid(T));
  }
  // Every sprite at path: the sprites of an atlas there, or every sprite (and atlas sprite) in the
  // folder path, in catalogue order.
  static std::vector<std::shared_ptr<Sprite>> LoadAllSprites(std::string_view path);
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadAll(std::string_view path)
    requires std::is_same_v<T, Sprite>
  {
    return LoadAllSprites(path);
  }

  // Defined with the template layer (platform/templates/SceneAssets.cpp).
  static void LoadScene(std::string_view name);
  static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);

  static std::shared_ptr<void> LoadUntyped(std::string_view path, std::type_index type);
  static std::shared_ptr<ResourceRequest> LoadAsyncUntyped(std::string_view path, std::type_index type);
};

}  // namespace engine
