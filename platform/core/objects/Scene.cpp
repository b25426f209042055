/*
 * Lists the open scenes and their roots, swaps the non-persistent scenes for a new one, and passes
 * application pauses on to behaviours. All of it works on the shared World, whose last scene is
 * the active one.
 */
#include "platform/core/objects/Scene.h"

#include "platform/core/objects/ObjectWorld.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (const auto& root : roots_) out.push_back(root.get());
  return out;
}

Scene* SceneManager::GetActiveScene() { return ObjectAccess::ActiveScene(); }

Scene* SceneManager::persistentScene() {
  ObjectAccess::EnsureInstalled();
  return ObjectAccess::GetWorld().persistent.get();
}

std::vector<Scene*> SceneManager::GetOpenScenes() {
  ObjectAccess::EnsureInstalled();
  World& w = ObjectAccess::GetWorld();
  std::vector<Scene*> out;
  // Walked backwards so that the active scene, at the back, comes first.
  for (auto it = w.scenes.rbegin(); it != w.scenes.rend(); ++it) out.push_back(it->get());
  out.push_back(w.persistent.get());
  return out;
}

Scene* SceneManager::ReplaceScenes(std::string name, const std::function<void(Scene&)>& builder) {
  ObjectAccess::EnsureInstalled();
  World& w = ObjectAccess::GetWorld();
  for (auto& scene : w.scenes) {
    // The list is read again at each turn because destroy hooks can change it.
    while (!scene->roots_.empty()) {
      GameObject* root = scene->roots_.front().get();
      ObjectAccess::DestroyGameObjectNow(root);
      // If the root is still in front, it is dropped here; otherwise the loop would not end.
      if (!scene->roots_.empty() && scene->roots_.front().get() == root) scene->roots_.Take(0);
    }
  }
  w.scenes.clear();
  w.scenes.push_back(std::make_unique<Scene>());
  Scene* scene = w.scenes.back().get();
  scene->name_ = std::move(name);
  // The scene is already the active one when builder runs. A throw is logged and the scene is
  // returned as far as it was filled.
  if (builder) ObjectAccess::Guard(nullptr, "scene builder", [&] { builder(*scene); });
  return scene;
}

void SceneManager::SendApplicationPause(bool paused) {
  World& w = ObjectAccess::GetWorld();
  // Collected first, because a handler may add or destroy behaviours; one destroyed by an earlier
  // handler reads as null and is skipped.
  std::vector<Ref<Behaviour>> receivers;
  for (const auto& slot : w.behaviours)
    if (slot.behaviour && slot.behaviour->isActiveAndEnabled()) receivers.emplace_back(slot.behaviour);
  for (auto& ref : receivers)
    if (Behaviour* b = ref.Get()) ObjectAccess::Guard(b, "OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
}

}  // namespace engine
