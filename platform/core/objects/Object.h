// Base of everything that lives in the object tree: game objects and their components.
// An object stays usable until the destroy phase of the frame in which it was destroyed; from then on
// every Ref to it reads none. The tree owns objects; everyone else borrows or holds a Ref.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Object;

namespace detail {
// Shared by an object and every Ref to it; `object` turns null when the destroy takes effect.
struct Life {
  Object* object = nullptr;
  std::vector<std::function<void()>> onDestroyed;
};
}  // namespace detail

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  int GetInstanceID() const { return instanceId_; }
  // True from the Destroy call until the object is gone.
  bool isDestroyPending() const { return destroyPending_; }

  // Destroys a game object (with its subtree) or a component in the destroy phase of this frame,
  // or of the first frame at which `seconds` of scaled time have passed. Null and repeats do nothing.
  static void Destroy(Object* obj, float seconds = 0);
  // Moves the object's root into the persistent scene, which scene swaps leave alone.
  static void DontDestroyOnLoad(Object* obj);

  // Runs fn once when this object's destroy takes effect (after its OnDestroy).
  void OnDestroyed(std::function<void()> fn);

  const std::shared_ptr<detail::Life>& life() const { return life_; }

 protected:
  Object();

 private:
  friend struct ObjectAccess;
  std::shared_ptr<detail::Life> life_;
  int instanceId_;
  bool destroyPending_ = false;
};

}  // namespace engine
