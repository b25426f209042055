// The place of a game object in the tree: its parent, its ordered children and its pose (local
// position, rotation as a quaternion, scale). Every game object has exactly one, as its first
// component. World values are computed from the parents on each read. Children-changed hooks fire
// synchronously on the direct parent, once per add, removal or reorder. The world matrix and its
// inverse are kept from the last read and taken again while the local pose and the parent's matrix
// are what they were computed from, so a change to the object or an ancestor is seen at the next read.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/math/Matrix4x4.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Component.h"

namespace engine {

struct Rect;
class Transform;

// What every level of a branch takes its pose from, from an object up to its root: the local
// position (a rect transform's anchors, pivot, anchored position, size delta and depth instead),
// rotation and scale. What is computed from a branch alone (its world matrices, its rects) comes out
// bit for bit the same while the key stays equal, however the fields were written; so a reader can
// keep its result with the key and skip the walk while nothing changed.
class BranchKey {
 public:
  // Takes the key of the branch from t up to its root, with the level of `mark` in it (t is 0, its
  // parent 1, ...; -1 when mark is neither t nor an ancestor); true when it equals the key taken before.
  bool Take(const Transform* t, const Transform* mark);
  int markLevel() const { return markLevel_; }

 private:
  struct Level {
    Vector3 position;  // a plain transform's; a rect transform derives it from the fields below
    Quaternion rotation;
    Vector3 scale;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    float z = 0;
    uint32_t isRect = 0;
  };
  // l made to hold t's pose inputs.
  static void Keep(Level& l, const Transform& t);

  std::vector<Level> levels_;
  int markLevel_ = -1;
  bool taken_ = false;
};

enum class Space { WORLD = 0, SELF = 1 };

class Transform : public Component {
 public:
  Transform() = default;

  // ---- pose ----
  virtual Vector3 localPosition() const { return localPosition_; }
  virtual void SetLocalPosition(Vector3 value) { localPosition_ = value; }
  Vector3 position() const;
  void SetPosition(Vector3 value);
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion value) { localRotation_ = value.normalized(); }
  Quaternion rotation() const;
  void SetRotation(Quaternion value);
  // Degrees, each in [0, 360).
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 value) { localScale_ = value; }
  // The world scale, as the product of the scales up the tree.
  Vector3 lossyScale() const;
  Vector3 up() const { return rotation() * Vector3::up; }
  Vector3 right() const { return rotation() * Vector3::right; }
  Vector3 forward() const { return rotation() * Vector3::forward; }

  Matrix4x4 localToWorldMatrix() const { return WorldMatrix(); }
  Matrix4x4 worldToLocalMatrix() const { return InverseWorldMatrix(); }
  // What a reader of one branch takes at once (a scroll view reads its content's rect and world
  // matrix and its viewport's inverse) from one walk up the tree: this object's world matrix and rect
  // (a rect transform's; an empty one for a plain transform) and the inverse world matrix of `above`,
  // this object or an ancestor. False, reading nothing, when `above` is neither.
  bool ReadBranch(const Transform* above, Matrix4x4& world, Rect& rect, Matrix4x4& aboveInverse) const;
  Vector3 TransformPoint(Vector3 local) const { return WorldMatrix().MultiplyPoint3x4(local); }
  Vector3 InverseTransformPoint(Vector3 world) const { return InverseWorldMatrix().MultiplyPoint3x4(world); }

  // ---- motion ----
  void Translate(Vector3 translation, Space relativeTo = Space::SELF);
  void Rotate(Vector3 eulers, Space relativeTo = Space::SELF);
  void Rotate(Vector3 axis, float angle, Space relativeTo = Space::SELF);
  // Turns about a world axis through point, moving the position with it.
  void RotateAround(Vector3 point, Vector3 axis, float angle);
  // Points forward at target, with up toward worldUp.
  void LookAt(Vector3 target, Vector3 worldUp = Vector3::up);
  void LookAt(const Transform* target, Vector3 worldUp = Vector3::up);

  // ---- hierarchy ----
  Transform* parent() const;
  Transform* root() const;
  // Moves this object under p (or to the root list of its scene when p is null), as the last child.
  // With worldPositionStays the world pose is kept; otherwise the local pose is.
  // A parent inside this object's own subtree is refused.
  void SetParent(Transform* p, bool worldPositionStays = true);
  bool IsChildOf(const Transform* p) const;

  int childCount() const;
  Transform* GetChild(int index) const;  // null when out of range
  // A relative path of child names, "A/B/C"; the first match at each level wins; inactive children count.
  Transform* Find(std::string_view path) const;

  // Among the siblings (or the scene's roots for a root object).
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);  // clamped to the sibling range
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // Takes over another transform's pose (a RectTransform replacing an object's plain Transform).
  virtual void CopyFrom(const Transform& other);

  // A RectTransform, told without a cast.
  bool isRectTransform() const { return isRect_; }

 protected:
  bool isRect_ = false;

 private:
  friend class BranchKey;
  const Matrix4x4& WorldMatrix() const { return World(nullptr); }
  const Matrix4x4& InverseWorldMatrix() const;
  // The walk behind WorldMatrix; a rect transform's level also gives its rect to ownRect.
  const Matrix4x4& World(Rect* ownRect) const;

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one;

  // What the world matrix was last computed from; stamp 0 is nothing yet.
  struct WorldCache {
    Matrix4x4 world, inverse;
    Vector3 position, scale;
    Quaternion rotation;
    const Transform* parent = nullptr;
    uint64_t parentStamp = 0;
    uint64_t stamp = 0;
    uint64_t inverseStamp = 0;
  };
  mutable WorldCache cache_;
};

}  // namespace engine
