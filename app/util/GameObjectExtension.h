// Binds a view's widgets by child path: the component (or object) at a path below a root goes into the
// caller's field. Every view binds this way; a missing child or component is logged, never fatal, and
// the field keeps what it held.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/Transform.h"

namespace KIVO {

class GameObjectExtension {
 public:
  template <class T>
  static void LinkComponent(engine::Transform* root, std::string_view path, engine::Ref<T>& field) {
    if (T* found = FindComponent<T>(root, path)) field = engine::Ref<T>(found);
  }
  template <class T>
  static void LinkComponent(engine::Transform* root, std::string_view path, T*& field) {
    if (T* found = FindComponent<T>(root, path)) field = found;
  }

  static void LinkGameObject(engine::Transform* root, std::string_view path, engine::Ref<engine::GameObject>& field);
  static void LinkGameObject(engine::Transform* root, std::string_view path, engine::GameObject*& field);

 private:
  template <class T>
  static T* FindComponent(engine::Transform* root, std::string_view path) {
    engine::Transform* child = FindChild(root, path, "LinkComponent");
    if (!child) return nullptr;
    T* component = child->gameObject()->GetComponent<T>();
    if (!component) LogMissingComponent(root, path);
    return component;
  }
  // The child at the path below root, or null with "Not Found Child" logged for the calling operation.
  static engine::Transform* FindChild(engine::Transform* root, std::string_view path, std::string_view operation);
  static void LogMissingComponent(engine::Transform* root, std::string_view path);
};

}  // namespace KIVO
