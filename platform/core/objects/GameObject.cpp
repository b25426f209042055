/*
 * Builds game objects, attaches their components and searches the object tree. Create gives each
 * object a Transform before placing it under a parent or in the active scene, and Attach keeps a
 * transform in the first component slot, which transform() and the tree walks rely on. The typed
 * lookups pass a test function into a few shared walks, which go through components in order and
 * children depth first. Changes of activity are handed to ObjectAccess, which brings the affected
 * behaviours up to date.
 */
#include "platform/core/objects/GameObject.h"

#include <fmt/format.h>

#include "platform/core/log/Log.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/ObjectWorld.h"
#include "platform/core/objects/Transform.h"

namespace engine {

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  ObjectAccess::EnsureInstalled();
  std::unique_ptr<GameObject> go(new GameObject());
  go->name = std::move(name);
  go->Attach(std::make_unique<Transform>());
  // Place takes over ownership, so the plain pointer is saved before the move.
  GameObject* raw = go.get();
  if (parent) {
    ObjectAccess::Place(std::move(go), parent, nullptr, SIZE_MAX);
    ObjectAccess::NotifyChildrenChanged(parent);
  } else {
    ObjectAccess::Place(std::move(go), nullptr, ObjectAccess::ActiveScene(), SIZE_MAX);
  }
  return raw;
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  // One inactive or dying ancestor is enough to make the whole branch inactive, so the walk goes
  // up to the root.
  for (const GameObject* go = this; go; go = go->parent_)
    if (!go->activeSelf_ || go->destroying_) return false;
  return true;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  // The effective state is taken before and after the change. Under an inactive parent both are
  // false, so only the flag changes and the subtree is left alone.
  const bool wasActive = activeInHierarchy();
  activeSelf_ = value;
  if (wasActive != activeInHierarchy()) ObjectAccess::SyncSubtree(this);
}

Transform* GameObject::transform() const {
  // The unchecked cast holds because Create attaches a Transform first and Attach replaces that
  // slot only with another transform.
  return components_.empty() ? nullptr : static_cast<Transform*>(components_.front().get());
}

Scene* GameObject::scene() const { return scene_; }

Component* GameObject::AddComponent(std::string_view typeName) {
  std::unique_ptr<Component> component = ComponentRegistry::Create(typeName);
  if (!component) {
    Log::Error(fmt::format("Unknown component type \"{}\" on \"{}\"", typeName, name));
    return nullptr;
  }
  return Attach(std::move(component));
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
  if (!component) return nullptr;
  World& w = ObjectAccess::GetWorld();
  Component* raw = component.get();
  raw->gameObject_ = this;
  // Numbers are handed out in order of attachment, before the behaviour is registered below.
  raw->creationIndex_ = w.nextCreationIndex++;
  if (dynamic_cast<Transform*>(raw) && !components_.empty()) {
    // A RectTransform takes the place of the plain Transform every object starts with.
    if (!IsExactType<Transform>(components_.front().get())) {
      Log::Error(fmt::format("\"{}\" already has a {}", name, ComponentRegistry::NameOf(*components_.front())));
      return nullptr;
    }
    // Must come before the swap, while transform() still returns the old one.
    static_cast<Transform*>(raw)->CopyFrom(*transform());
    std::unique_ptr<Component> old = std::move(components_.front());
    components_.front() = std::move(component);
    // The old transform is freed when this block ends, so its life record is cleared first and no
    // longer points at it.
    old->life()->object = nullptr;
    return raw;
  }
  components_.push_back(std::move(component));
  // A behaviour is registered even on an inactive object, but it is synced now only if the object
  // is active; otherwise that waits until SetActive syncs the subtree.
  if (Behaviour* b = ObjectAccess::AsBehaviour(raw)) {
    ObjectAccess::Register(b);
    if (activeInHierarchy()) ObjectAccess::Sync(b);
  }
  return raw;
}

// ---- lookups ---------------------------------------------------------------------------------

Component* GameObject::FindComponent(ComponentTest test) const {
  for (const auto& c : components_)
    if (test(c.get())) return c.get();
  return nullptr;
}

std::vector<Component*> GameObject::CollectComponents(ComponentTest test) const {
  std::vector<Component*> out;
  for (const auto& c : components_)
    if (test(c.get())) out.push_back(c.get());
  return out;
}

namespace {

// Depth-first pre-order over the subtree; stops early when firstOnly found one.
void Collect(const GameObject* go, ComponentTest test, bool includeInactive, bool firstOnly,
             std::vector<Component*>& out) {
  // An inactive object has no active descendants, so the whole branch can be skipped.
  if (!includeInactive && !go->activeInHierarchy()) return;
  for (const auto& c : go->components()) {
    if (!test(c.get())) continue;
    out.push_back(c.get());
    // Leaves this object only; the check in the loop below, repeated at each level, ends the rest
    // of the walk. This needs the output to start empty when firstOnly is set.
    if (firstOnly) return;
  }
  Transform* t = go->transform();
  for (int i = 0; i < t->childCount(); ++i) {
    if (firstOnly && !out.empty()) return;
    Collect(t->GetChild(i)->gameObject(), test, includeInactive, firstOnly, out);
  }
}

// Returns true as soon as visit accepts an object, which ends the walk at every level above as
// well. Inactive branches are skipped whole.
template <class Visit>
bool VisitActive(GameObject* go, const Visit& visit) {
  if (!go->activeInHierarchy()) return false;
  if (visit(go)) return true;
  Transform* t = go->transform();
  for (int i = 0; i < t->childCount(); ++i)
    if (VisitActive(t->GetChild(i)->gameObject(), visit)) return true;
  return false;
}

template <class Visit>
GameObject* FindActive(const Visit& visit) {
  // The wrapper around visit records the accepted object here, since VisitActive itself reports
  // only whether to stop.
  GameObject* found = nullptr;
  for (Scene* scene : SceneManager::GetOpenScenes())
    for (GameObject* root : scene->GetRootGameObjects())
      if (VisitActive(root, [&](GameObject* go) { return visit(go) ? (found = go, true) : false; })) return found;
  return nullptr;
}

}  // namespace

Component* GameObject::FindInChildren(ComponentTest test, bool includeInactive) const {
  std::vector<Component*> out;
  Collect(this, test, includeInactive, true, out);
  return out.empty() ? nullptr : out.front();
}

std::vector<Component*> GameObject::CollectInChildren(ComponentTest test, bool includeInactive) const {
  std::vector<Component*> out;
  Collect(this, test, includeInactive, false, out);
  return out;
}

Component* GameObject::FindInParent(ComponentTest test, bool includeInactive) const {
  for (const GameObject* go = this; go; go = go->parent_) {
    // Moves on to the parent instead of giving up, because an ancestor can be active while this
    // object is not.
    if (!includeInactive && !go->activeInHierarchy()) continue;
    if (Component* c = go->FindComponent(test)) return c;
  }
  return nullptr;
}

std::vector<Component*> GameObject::CollectAll(ComponentTest test, bool includeInactive, bool firstOnly) {
  std::vector<Component*> out;
  for (Scene* scene : SceneManager::GetOpenScenes()) {
    for (GameObject* root : scene->GetRootGameObjects()) {
      Collect(root, test, includeInactive, firstOnly, out);
      // Checked after each root, so that a single lookup does not walk the remaining roots and
      // scenes.
      if (firstOnly && !out.empty()) return out;
    }
  }
  return out;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  if (nameOrPath.empty()) return nullptr;
  // A slash anywhere makes the text a path from a root; without one it is a plain name, matched at
  // any depth.
  const size_t slash = nameOrPath.find('/', 1);
  if (nameOrPath.front() == '/' || slash != std::string_view::npos) {
    std::string_view path = nameOrPath.front() == '/' ? nameOrPath.substr(1) : nameOrPath;
    const size_t cut = path.find('/');
    // "A/B/C" splits into the root "A" and the rest "B/C". With no rest, as in "/A", the root
    // itself is the answer.
    std::string_view rootName = path.substr(0, cut);
    std::string_view rest = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
    for (Scene* scene : SceneManager::GetOpenScenes()) {
      for (GameObject* root : scene->GetRootGameObjects()) {
        // Roots may share a name, so when the path fails or ends at an inactive object under one
        // root, the search goes on to the next.
        if (root->name != rootName) continue;
        Transform* t = rest.empty() ? root->transform() : root->transform()->Find(rest);
        if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
      }
    }
    return nullptr;
  }
  return FindActive([nameOrPath](GameObject* go) { return go->name == nameOrPath; });
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  return FindActive([tag](GameObject* go) { return go->tag == tag; });
}

bool GameObject::SendMessage(std::string_view objectName, std::string_view method, std::string_view text) {
  GameObject* go = Find(objectName);
  if (!go) {
    Log::Warning(fmt::format("SendMessage {}: no active object named \"{}\"", method, objectName));
    return false;
  }
  // Handlers are copied out before any of them runs, so one that registers handlers or changes the
  // components cannot disturb the loop. The owners are held as Refs for the check before each
  // call.
  std::vector<std::function<void(const std::string&)>> handlers;
  std::vector<Ref<Behaviour>> owners;
  for (const auto& c : go->components_) {
    Behaviour* b = ObjectAccess::AsBehaviour(c.get());
    if (!b) continue;
    for (const auto& [name, handler] : ObjectAccess::MessageHandlers(b)) {
      if (name != method) continue;
      handlers.push_back(handler);
      owners.emplace_back(b);
    }
  }
  if (handlers.empty()) {
    Log::Warning(fmt::format("SendMessage {} has no receiver on \"{}\"", method, objectName));
    return false;
  }
  const std::string message(text);
  // An owner destroyed by an earlier handler is skipped. The result is still true, as it reports
  // that receivers were found, not that each one ran.
  for (size_t i = 0; i < handlers.size(); ++i)
    if (Behaviour* b = owners[i].Get()) ObjectAccess::Guard(b, "SendMessage", [&] { handlers[i](message); });
  return true;
}

}  // namespace engine
