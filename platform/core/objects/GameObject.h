// A node of the object tree: name, tag, layer, active flag, ordered children and components.
// Objects are created with GameObject::Create (a root of the active scene, or the last child of a
// parent) and owned by their parent or scene; callers borrow the returned pointer or keep a Ref.
// Hierarchy and pose are read and changed through the object's Transform (Transform.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/objects/Component.h"
#include "platform/core/objects/Object.h"
#include "platform/core/objects/SiblingList.h"

namespace engine {

class Scene;

class GameObject final : public Object {
 public:
  static GameObject* Create(std::string name = "New Game Object", GameObject* parent = nullptr);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  // Activation runs Awake (first time) and OnEnable on the subtree's components, in tree pre-order
  // and creation order per object; deactivation runs OnDisable and stops the subtree's routines.
  void SetActive(bool value);
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  bool CompareTag(std::string_view value) const { return tag == value; }

  Transform* transform() const;
  Scene* scene() const;

  // Adds a component; if the object is active its Awake and OnEnable run inside this call.
  template <class T> T* AddComponent() { return static_cast<T*>(Attach(std::make_unique<T>())); }
  // By registered type name (KIVO_COMPONENT); null with an error logged when the name is unknown.
  Component* AddComponent(std::string_view typeName);
  Component* Attach(std::unique_ptr<Component> component);

  template <class T> T* GetComponent() const { return Found<T>(FindComponent(&IsComponentOf<T>)); }
  template <class T> bool TryGetComponent(T*& out) const { return (out = GetComponent<T>()) != nullptr; }
  template <class T> std::vector<T*> GetComponents() const {
    return Cast<T>(CollectComponents(&IsComponentOf<T>));
  }
  // Depth-first pre-order, this object first; inactive objects are skipped unless includeInactive.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
    return Found<T>(FindInChildren(&IsComponentOf<T>, includeInactive));
  }
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    return Cast<T>(CollectInChildren(&IsComponentOf<T>, includeInactive));
  }
  // This object, then its ancestors.
  template <class T> T* GetComponentInParent(bool includeInactive = false) const {
    return Found<T>(FindInParent(&IsComponentOf<T>, includeInactive));
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Global lookups over every open scene (the persistent one last), in tree pre-order.
  // Find takes a name, or a path "Root/Child" from a root; only active objects are found.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  template <class T> static T* FindObjectOfType(bool includeInactive = false) {
    std::vector<Component*> all = CollectAll(&IsComponentOf<T>, includeInactive, true);
    return all.empty() ? nullptr : Found<T>(all.front());
  }
  template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Cast<T>(CollectAll(&IsComponentOf<T>, includeInactive, false));
  }

  // The platform message channel: calls the handlers that components of the active object named
  // objectName registered under method. Returns whether any handler ran.
  static bool SendMessage(std::string_view objectName, std::string_view method, std::string_view text);

  // Non-template lookups behind the templates above.
  Component* FindComponent(ComponentTest test) const;
  std::vector<Component*> CollectComponents(ComponentTest test) const;
  Component* FindInChildren(ComponentTest test, bool includeInactive) const;
  std::vector<Component*> CollectInChildren(ComponentTest test, bool includeInactive) const;
  Component* FindInParent(ComponentTest test, bool includeInactive) const;
  static std::vector<Component*> CollectAll(ComponentTest test, bool includeInactive, bool firstOnly);

 private:
  friend struct ObjectAccess;
  friend class Transform;
  GameObject() = default;

  // A component the lookup's test already matched to T: a component type needs no second check.
  template <class T> static T* Found(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) {
      return static_cast<T*>(c);
    } else {
      return dynamic_cast<T*>(c);
    }
  }
  template <class T> static std::vector<T*> Cast(const std::vector<Component*>& found) {
    std::vector<T*> out;
    out.reserve(found.size());
    for (Component* c : found) out.push_back(Found<T>(c));
    return out;
  }

  bool activeSelf_ = true;
  bool destroying_ = false;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;  // the scene of the root
  SiblingList<GameObject> children_;
  std::vector<std::unique_ptr<Component>> components_;  // [0] is the Transform
};

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> bool Component::TryGetComponent(T*& out) const { return gameObject_->TryGetComponent(out); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
