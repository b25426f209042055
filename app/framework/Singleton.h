// The two singleton patterns of the app's managers. SingletonMono<T> is a manager component on a
// scene object under the persistent "Managers" object; Singleton<T> is a plain object. Both are created
// on first use and kept for the whole run (tests clear them with engine::Loop::Reset).
#pragma once

#include <memory>
#include <string>

#include "platform/core/loop/Loop.h"
#include "platform/core/objects/Behaviour.h"

namespace KIVO {

namespace detail {
// The persistent "Managers" object: found by name, else created as the first root object.
engine::GameObject* ManagersObject();
}  // namespace detail

// T names itself for its scene object: static constexpr const char* kFullClassName.
template <class T>
class SingletonMono : public engine::Behaviour {
 public:
  static T* Instance() {
    if (T* held = instance_.Get()) return held;
    // An instance placed in a scene is taken as it is: not moved, not made persistent.
    if (T* found = engine::GameObject::FindObjectOfType<T>()) {
      instance_ = engine::Ref<T>(found);
      return found;
    }
    engine::GameObject* object = engine::GameObject::Create(T::kFullClassName);
    instance_ = engine::Ref<T>(object->AddComponent<T>());
    object->transform()->SetParent(detail::ManagersObject()->transform(), false);
    return instance_.Get();
  }
  static bool HasInstance() { return static_cast<bool>(instance_); }
  bool IsAlreadyInitialized() const { return isAlreadyInitialized; }

 protected:
  bool isAlreadyInitialized = false;

 private:
  static inline engine::Ref<T> instance_;
};

template <class T>
class Singleton {
 public:
  static T& Instance() {
    if (!instance_) {
      instance_ = std::make_unique<T>();
      if (!resetHooked_) {
        resetHooked_ = true;
        engine::Loop::AddResetHook([] { instance_.reset(); });
      }
    }
    return *instance_;
  }

 private:
  static inline std::unique_ptr<T> instance_;
  static inline bool resetHooked_ = false;
};

}  // namespace KIVO
