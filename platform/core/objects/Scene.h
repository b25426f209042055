// Scenes: the open scenes, each with its ordered root objects, and the persistent scene whose
// objects survive scene swaps. There is always one active scene; new roots go there.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/objects/SiblingList.h"

namespace engine {

class GameObject;

class Scene {
 public:
  const std::string& name() const { return name_; }
  bool isPersistent() const { return persistent_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  int rootCount() const { return static_cast<int>(roots_.size()); }

 private:
  friend struct ObjectAccess;
  friend class SceneManager;
  std::string name_;
  bool persistent_ = false;
  SiblingList<GameObject> roots_;
};

class SceneManager {
 public:
  static Scene* GetActiveScene();
  static Scene* persistentScene();
  // The open scenes in search order: the active scene, then the persistent one.
  static std::vector<Scene*> GetOpenScenes();

  // The single-mode swap: every object outside the persistent scene is destroyed now (OnDisable,
  // OnDestroy), then a new active scene named `name` is opened and builder fills it. The new
  // objects get Start on the next frame.
  static Scene* ReplaceScenes(std::string name, const std::function<void(Scene&)>& builder);

  // Tells every active, enabled component that the app was paused or resumed.
  static void SendApplicationPause(bool paused);
};

}  // namespace engine
