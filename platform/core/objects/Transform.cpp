/*
 * Moves game objects within their tree and converts poses between local and world space. Setters
 * taking world values turn them into local ones through the parent, so just the local pose is
 * stored. Matrix reads recurse to the root and come back down, each level reusing its cached
 * matrix while its local inputs and the parent's stamp are unchanged. Stamps come from one counter
 * shared by all transforms, so setters need not mark descendants as stale. BranchKey compares the
 * raw pose fields instead, letting a reader skip that walk.
 */
#include "platform/core/objects/Transform.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "platform/core/log/Log.h"
#include "platform/core/objects/ObjectWorld.h"
#include "platform/core/objects/RectTransform.h"

namespace engine {

// Relies on the transform being the first component of its object; a parent that has no components
// yet counts as no parent.
Transform* Transform::parent() const {
  const GameObject* p = gameObject()->parent_;
  return p && !p->components_.empty() ? static_cast<Transform*>(p->components_.front().get()) : nullptr;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return const_cast<Transform*>(t);
}

// The walk starts at this object itself, so a transform counts as its own child; SetParent needs
// that to refuse an object as its own parent. A null p gives false.
bool Transform::IsChildOf(const Transform* p) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == p) return true;
  return false;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  GameObject* go = gameObject();
  GameObject* oldParent = go->parent_;
  GameObject* newParent = p ? p->gameObject() : nullptr;
  // Asking for the present parent changes nothing: the sibling order stays and no hook fires, also
  // for a root object given null.
  if (newParent == oldParent) return;
  if (p && p->IsChildOf(this)) {
    Log::Error(fmt::format("Cannot parent \"{}\" under its own descendant \"{}\"", go->name, newParent->name));
    return;
  }
  // The world pose, active state and scene are read while the old parent is still attached; after
  // Detach they could no longer be derived from it.
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();
  const bool wasActive = go->activeInHierarchy();
  Scene* scene = go->scene();
  auto owned = ObjectAccess::Detach(go);
  // The owning pointer travels from Detach to Place, which keeps go alive while it is in neither
  // list. SIZE_MAX asks for the last place among the new siblings.
  ObjectAccess::Place(std::move(owned), newParent, scene, SIZE_MAX);
  if (worldPositionStays) {
    SetRotation(worldRotation);
    const Vector3 parentScale = p ? p->lossyScale() : Vector3::one;
    // Undoes the new parent's scale per axis: a world scale of 6 under a parent scale of 2 gives a
    // local 3. A parent axis of 0 has no answer, so the world value is used as it is.
    auto divide = [](float a, float b) { return b == 0 ? a : a / b; };
    SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                   divide(worldScale.z, parentScale.z)});
    SetPosition(worldPosition);
  }
  // Both hooks wait until the object is placed and posed, so a handler sees the finished move. The
  // old parent hears first.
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

// Takes one segment per round: "A/B" looks for A among the children, then for B among A's. There
// is no backtracking, so if the first A has no B the result is null even when a second A has one.
// An empty path also gives null, and a trailing slash is ignored.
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
  // An object is in its own sibling list, so last is at least 0 and the clamp range is valid. With
  // 4 siblings, 9 becomes 3 and -1 becomes 0.
  index = std::clamp(index, 0, last);
  const int current = GetSiblingIndex();
  if (index == current) return;
  // A terminal of 500 lines takes its first line to the end at every print: the list moves no sibling for that.
  siblings.Move(static_cast<size_t>(current), static_cast<size_t>(index));
  ObjectAccess::NotifyChildrenChanged(go->parent_);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(ObjectAccess::SiblingsOf(gameObject()).size()) - 1); }

// The position goes through the virtual accessors, because a derived transform may keep it in
// other fields. Rotation and scale are copied as stored, without normalizing again.
void Transform::CopyFrom(const Transform& other) {
  SetLocalPosition(other.localPosition());
  localRotation_ = other.localRotation_;
  localScale_ = other.localScale_;
}

// ---- pose ------------------------------------------------------------------------------------

Vector3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->TransformPoint(localPosition()) : localPosition();
}

void Transform::SetPosition(Vector3 value) {
  const Transform* p = parent();
  SetLocalPosition(p ? p->InverseTransformPoint(value) : value);
}

Quaternion Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

// Solves parent * local = value for local. With the parent turned 30 degrees about an axis and 90
// wanted about the same one, the local turn becomes 60.
void Transform::SetRotation(Quaternion value) {
  const Transform* p = parent();
  SetLocalRotation(p ? Quaternion::Inverse(p->rotation()) * value : value);
}

// Multiplies axis by axis and ignores rotations between the levels, so it can't express the skew
// that a turned child of an unevenly scaled parent has in its matrix.
Vector3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

namespace {

// Every world matrix computed gets a new stamp, so a child sees that its parent's has changed.
uint64_t lastWorldStamp = 0;

// Bit for bit, so the cached matrix is exactly the one a fresh computation gives.
bool Same(const void* a, const void* b, size_t size) { return std::memcmp(a, b, size) == 0; }

}  // namespace

// Returns a reference into the cache, whose contents change when a later read recomputes the
// matrix.
const Matrix4x4& Transform::World(Rect* ownRect) const {
  const Transform* p = parent();
  // A rect transform is placed in its parent's rect, and a stretched one sized by it: the parent's
  // level of this walk hands its rect down, so no level walks up the tree again for it.
  Rect parentRect;
  const Matrix4x4* parentWorld = p ? &p->World(isRect_ ? &parentRect : nullptr) : nullptr;
  // Read after the parent's own World call, which may have just given it a new stamp; read
  // earlier, it could be the old one and hide the parent's change.
  const uint64_t parentStamp = p ? p->cache_.stamp : 0;
  Vector3 position;
  if (isRect_) {
    const auto* self = static_cast<const RectTransform*>(this);
    position = self->LocalPositionIn(parentRect);
    // Filled before the cache test, so the caller gets the rect even when the matrix is reused. A
    // plain transform leaves ownRect untouched.
    if (ownRect) *ownRect = self->RectIn(parentRect);
  } else {
    position = localPosition();
  }
  WorldCache& c = cache_;
  // If a grandparent moves, its new stamp makes the parent recompute and take a new stamp too, and
  // that one fails the test here, although no local field of this object changed.
  if (c.stamp != 0 && c.parent == p && c.parentStamp == parentStamp && Same(&c.position, &position, sizeof position) &&
      Same(&c.rotation, &localRotation_, sizeof localRotation_) && Same(&c.scale, &localScale_, sizeof localScale_))
    return c.world;
  const Matrix4x4 local = Matrix4x4::TRS(position, localRotation_, localScale_);
  c.world = parentWorld ? *parentWorld * local : local;
  c.position = position;
  c.rotation = localRotation_;
  c.scale = localScale_;
  c.parent = p;
  c.parentStamp = parentStamp;
  // Incremented before use, so the first stamp is 1 and 0 stays free for an empty cache. The
  // inverse now has an older stamp and is computed again when next asked for.
  c.stamp = ++lastWorldStamp;
  return c.world;
}

bool Transform::ReadBranch(const Transform* above, Matrix4x4& world, Rect& rect, Matrix4x4& aboveInverse) const {
  if (!above || !IsChildOf(above)) return false;
  // Cleared first because World writes no rect for a plain transform.
  rect = Rect();
  world = World(&rect);
  // That walk took every matrix up the branch again, the one of `above` among them.
  WorldCache& c = above->cache_;
  if (c.inverseStamp != c.stamp) {
    c.inverse = c.world.inverse();
    c.inverseStamp = c.stamp;
  }
  aboveInverse = c.inverse;
  return true;
}

void BranchKey::Keep(Level& l, const Transform& t) {
  // Starts from defaults so a level that held a rect transform keeps none of its fields when a
  // plain one takes its place.
  l = Level();
  l.position = t.localPosition_;
  l.rotation = t.localRotation_;
  l.scale = t.localScale_;
  if (!t.isRect_) return;
  const auto& r = static_cast<const RectTransform&>(t);
  l.anchorMin = r.anchorMin;
  l.anchorMax = r.anchorMax;
  l.pivot = r.pivot;
  l.anchoredPosition = r.anchoredPosition;
  l.sizeDelta = r.sizeDelta;
  l.z = r.localZ_;
  l.isRect = 1;
}

// Compares values and depth, not addresses, so a move to a parent whose branch holds the same
// values still gives true. The first call gives false, having nothing to compare with.
bool BranchKey::Take(const Transform* t, const Transform* mark) {
  // Whether l holds t's pose inputs bit for bit: the whole cost of a read whose key holds.
  auto holds = [](const Level& l, const Transform& t) {
    if (!Same(&l.position, &t.localPosition_, sizeof l.position) || !Same(&l.rotation, &t.localRotation_, sizeof l.rotation) ||
        !Same(&l.scale, &t.localScale_, sizeof l.scale) || l.isRect != static_cast<uint32_t>(t.isRect_))
      return false;
    if (!t.isRect_) return true;
    const auto& r = static_cast<const RectTransform&>(t);
    return Same(&l.anchorMin, &r.anchorMin, sizeof l.anchorMin) && Same(&l.anchorMax, &r.anchorMax, sizeof l.anchorMax) &&
           Same(&l.pivot, &r.pivot, sizeof l.pivot) && Same(&l.anchoredPosition, &r.anchoredPosition, sizeof l.anchoredPosition) &&
           Same(&l.sizeDelta, &r.sizeDelta, sizeof l.sizeDelta) && Same(&l.z, &r.localZ_, sizeof l.z);
  };
  int markLevel = -1;
  size_t n = 0;
  // While the levels hold, only compare; from the first that differs on, take them as they are.
  if (taken_) {
    for (const size_t held = levels_.size(); t && n < held && holds(levels_[n], *t); t = t->parent(), ++n)
      if (t == mark) markLevel = static_cast<int>(n);
  }
  // Equal means both ended together. With 3 levels kept and a branch now 2 deep, the loop stops at
  // n = 2 with t null, and the size test reports the change.
  bool same = taken_ && !t && n == levels_.size();
  taken_ = true;
  for (; t; t = t->parent(), ++n) {
    if (t == mark) markLevel = static_cast<int>(n);
    if (n == levels_.size()) levels_.emplace_back();
    Keep(levels_[n], *t);
  }
  if (n != levels_.size()) levels_.resize(n);
  if (markLevel != markLevel_) {
    markLevel_ = markLevel;
    same = false;
  }
  return same;
}

const Matrix4x4& Transform::InverseWorldMatrix() const {
  // Must come first: it brings the stamp up to date, and the test below compares against it.
  const Matrix4x4& world = WorldMatrix();
  if (cache_.inverseStamp != cache_.stamp) {
    cache_.inverse = world.inverse();
    cache_.inverseStamp = cache_.stamp;
  }
  return cache_.inverse;
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
  // For SELF the offset is turned by the world rotation but not scaled, so its length stays in
  // world units.
  SetPosition(position() + (relativeTo == Space::SELF ? rotation() * translation : translation));
}

void Transform::Rotate(Vector3 eulers, Space relativeTo) {
  const Quaternion turn = Quaternion::Euler(eulers);
  if (relativeTo == Space::SELF) {
    // A turn multiplied on the right acts about the object's own axes; on the left of the world
    // rotation, as below, it acts about the world's.
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo) {
  const Quaternion turn = Quaternion::AngleAxis(angle, axis);
  if (relativeTo == Space::SELF) {
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
  const Quaternion turn = Quaternion::AngleAxis(angle, axis);
  // Turns the offset from the point: position (3,0,0) turned 180 degrees about y around (1,0,0)
  // has offset (2,0,0), which becomes (-2,0,0) and gives (-1,0,0).
  SetPosition(point + turn * (position() - point));
  SetRotation(turn * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
  const Vector3 direction = target - position();
  // A target at the object's own position gives no direction, so the rotation is left as it is.
  if (direction.sqrMagnitude() == 0) return;
  SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform* target, Vector3 worldUp) {
  if (target) LookAt(target->position(), worldUp);
}

}  // namespace engine
