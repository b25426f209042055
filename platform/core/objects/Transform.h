// The place of a game object in the tree: its parent, its ordered children and (with the maths
// types) its pose. Every game object has exactly one, as its first component. Children-changed
// hooks fire synchronously on the direct parent, once per add, removal or reorder.
#pragma once

#include <string_view>

#include "platform/core/objects/Component.h"

namespace engine {

class Transform : public Component {
 public:
  Transform* parent() const;
  Transform* root() const;
  // Moves this object under p (or to the root list of its scene when p is null), as the last child.
  // A parent inside this object's own subtree is refused.
  void SetParent(Transform* p, bool worldPositionStays = true);
  bool IsChildOf(const Transform* p) const;

  int childCount() const;
  Transform* GetChild(int index) const;  // null when out of range
  // A relative path of child names, "A/B/C"; the first match at each level wins.
  Transform* Find(std::string_view path) const;

  // Among the siblings (or the scene's roots for a root object).
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);  // clamped to the sibling range
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // Takes over another transform's pose (a RectTransform replacing an object's plain Transform).
  virtual void CopyFrom(const Transform& other);
};

}  // namespace engine
