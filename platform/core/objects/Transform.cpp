#include "platform/core/objects/Transform.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/log/Log.h"
#include "platform/core/objects/ObjectWorld.h"

namespace engine {

Transform* Transform::parent() const {
  GameObject* p = gameObject()->parent_;
  return p ? p->transform() : nullptr;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* p) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == p) return true;
  return false;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  GameObject* go = gameObject();
  GameObject* oldParent = go->parent_;
  GameObject* newParent = p ? p->gameObject() : nullptr;
  if (newParent == oldParent) return;
  if (p && p->IsChildOf(this)) {
    Log::Error(fmt::format("Cannot parent \"{}\" under its own descendant \"{}\"", go->name, newParent->name));
    return;
  }
  (void)worldPositionStays;
  const bool wasActive = go->activeInHierarchy();
  Scene* scene = go->scene();
  auto owned = ObjectAccess::Detach(go);
  ObjectAccess::Place(std::move(owned), newParent, scene, SIZE_MAX);
  if (oldParent) ObjectAccess::NotifyChildrenChanged(oldParent);
  if (newParent) ObjectAccess::NotifyChildrenChanged(newParent);
  if (wasActive != go->activeInHierarchy()) ObjectAccess::SyncSubtree(go);
}

int Transform::childCount() const { return static_cast<int>(gameObject()->children_.size()); }

Transform* Transform::GetChild(int index) const {
  const auto& children = gameObject()->children_;
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return children[static_cast<size_t>(index)]->transform();
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    const size_t cut = path.find('/');
    std::string_view segment = path.substr(0, cut);
    path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
    const Transform* next = nullptr;
    for (const auto& child : t->gameObject()->children_) {
      if (child->name == segment) {
        next = child->transform();
        break;
      }
    }
    if (!next) return nullptr;
    t = next;
  }
  return t == this ? nullptr : const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
  GameObject* go = gameObject();
  const auto& siblings = ObjectAccess::SiblingsOf(go);
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == go) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  GameObject* go = gameObject();
  auto& siblings = ObjectAccess::SiblingsOf(go);
  const int last = static_cast<int>(siblings.size()) - 1;
  index = std::clamp(index, 0, last);
  const int current = GetSiblingIndex();
  if (index == current) return;
  auto owned = std::move(siblings[static_cast<size_t>(current)]);
  siblings.erase(siblings.begin() + current);
  siblings.insert(siblings.begin() + index, std::move(owned));
  ObjectAccess::NotifyChildrenChanged(go->parent_);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(ObjectAccess::SiblingsOf(gameObject()).size()) - 1); }

void Transform::CopyFrom(const Transform& /*other*/) {}

}  // namespace engine
