/*
 * Composes world poses from the parent chain on request, and edits the tree so that two sets of
 * links stay in step: the child lists, and the chains of watched children that let a watcher pass
 * over unwatched subtrees. World setters convert to local values and go through the local setters,
 * which raise the version and report the change. A transform counts the watches at or below it, so
 * watching, unwatching and re-parenting must carry the count up through the ancestors.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include "engine/core/assert.h"

#include "engine/core/game_object.h"

namespace engine {

void Transform::SetPosition(Vector3 world) {
  SetLocalPosition(_parent ? _parent->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quaternion world) {
  SetLocalRotation(_parent ? Quaternion::Inverse(_parent->Rotation()) * world : world);
}

Vector3 Transform::LossyScale() const {
  return _parent ? Vector3::Scale(_parent->LossyScale(), _localScale) : _localScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  // Up the parent chain, this transform first.
  Vector3 p = local;
  for (const Transform* t = this; t; t = t->_parent)
    p = t->_localRotation * Vector3::Scale(t->_localScale, p) + t->_localPosition;
  return p;
}

// Undoes TransformPoint from the outermost parent inward: position, then rotation, then scale.
// With position 5 and scale 2 on an axis, world 9 gives (9 - 5) / 2 = 2. An axis scaled to zero
// gives 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 p = _parent ? _parent->InverseTransformPoint(world) : world;
  Vector3 q = Quaternion::Inverse(_localRotation) * (p - _localPosition);
  auto safe = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
  return {safe(q.x, _localScale.x), safe(q.y, _localScale.y), safe(q.z, _localScale.z)};
}

void Transform::LookAt(Vector3 worldTarget, Vector3 up) {
  Vector3 d = worldTarget - Position();
  // A target closer than about a millionth of a unit gives no usable direction, so the rotation
  // stays.
  if (d.SqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d, up));
}

void Transform::Watch(TransformWatcher& watcher) {
  // Set before the count rises, because Changed reads the watcher whenever the count is not zero.
  _watcher = &watcher;
  ++_watchedHere;
  AddWatches(1);
  AddWatchesAbove(1);
}

void Transform::Unwatch() {
  ENGINE_ASSERT(_watchedHere > 0, "Unwatch without a matching Watch");
  if (_watchedHere == 0) return;
  --_watchedHere;
  AddWatches(-1);
  AddWatchesAbove(-1);
}

void Transform::AddWatches(int64_t count) {
  const bool was = _watchCount > 0;
  _watchCount = static_cast<uint32_t>(_watchCount + count);
  const bool is = _watchCount > 0;
  // Only a crossing between zero and non-zero alters the parent's chain; going from 2 to 3 does
  // not.
  if (_parent && was != is) {
    if (is) _parent->LinkWatchedChild(*this);
    else _parent->UnlinkWatchedChild(*this);
  }
}

void Transform::AddWatchesAbove(int64_t count) {
  // Without this, attaching an unwatched child would overwrite the ancestors' watcher with its
  // own, possibly null, one.
  if (count == 0) return;
  for (Transform* t = _parent; t; t = t->_parent) {
    t->_watcher = _watcher;
    t->AddWatches(count);
  }
}

// Last, so a walk meets colliders much in the order they came, as the sync wants them.
void Transform::LinkWatchedChild(Transform& child) {
  Transform** link = &_firstWatchedChild;
  while (*link) link = &(*link)->_nextWatchedSibling;
  child._nextWatchedSibling = nullptr;
  *link = &child;
}

void Transform::UnlinkWatchedChild(Transform& child) {
  for (Transform** link = &_firstWatchedChild; *link; link = &(*link)->_nextWatchedSibling)
    if (*link == &child) {
      *link = child._nextWatchedSibling;
      break;
    }
  child._nextWatchedSibling = nullptr;
}

void Transform::Detach() {
  if (!_parent) return;
  // This transform keeps its own count, so AddWatchesAbove will not unlink it. Both steps need
  // _parent, which is cleared last.
  if (_watchCount > 0) _parent->UnlinkWatchedChild(*this);
  AddWatchesAbove(-static_cast<int64_t>(_watchCount));
  auto& siblings = _parent->_children;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  _parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  ENGINE_ASSERT(!parent || (parent != this && !parent->IsChildOf(*this)), "a transform cannot be its own ancestor");
  // A cycle would make the walks up the parent chain endless.
  if (parent && (parent == this || parent->IsChildOf(*this))) return;
  const bool wasActive = _owner.ActiveInHierarchy();
  // The world pose is only read to be kept: each of its parts walks the whole parent chain.
  Vector3 p, s;
  Quaternion r;
  if (worldPositionStays) {
    p = Position();
    r = Rotation();
    s = LossyScale();
  }
  Detach();
  _parent = parent;
  if (parent) parent->_children.push_back(this);
  if (parent && _watchCount > 0) parent->LinkWatchedChild(*this);
  AddWatchesAbove(_watchCount);
  if (worldPositionStays) {
    SetPosition(p);
    SetRotation(r);
    Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
    // World scale 6 under a parent scale of 2 becomes 3; a parent axis of zero cannot be divided
    // out, so the world value is used as it is.
    auto safe = [](float v, float d) { return d != 0 ? v / d : v; };
    SetLocalScale({safe(s.x, ps.x), safe(s.y, ps.y), safe(s.z, ps.z)});
  }
  // With the local pose kept no setter has run, yet the world pose may have changed.
  Touch();
  _owner.OnHierarchyChanged(wasActive);
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->_parent)
    if (t == &ancestor) return true;
  return false;
}

size_t Transform::SiblingIndex() const {
  if (!_parent) return 0;
  auto& s = _parent->_children;
  return static_cast<size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(size_t index) {
  if (!_parent) return;
  auto& s = _parent->_children;
  s.erase(std::find(s.begin(), s.end(), this));
  // The index counts the siblings without this one, and is cut to the end, which SetAsLastSibling
  // relies on. Moving A to 1 in A, B, C gives B, A, C.
  s.insert(s.begin() + static_cast<std::ptrdiff_t>(std::min(index, s.size())), this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<size_t>(-1)); }

// Each pass steps to the first child with the next name and never goes back to try a later
// namesake. An empty path gives this transform, and a trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : t->_children)
      if (c->_owner.Name() == name) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    t = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t);
}

}  // namespace engine
