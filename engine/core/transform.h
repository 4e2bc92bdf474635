#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

class GameObject;
class Transform;

// Hears of pose, parent and layer changes of watched transforms (see Transform::Watch): once per
// transform until the watcher starts a new round, however often it changes in between.
class TransformWatcher {
 public:
  // `changed` or one of its ancestors moved: every watched transform at or below it may have.
  virtual void TransformChanged(Transform& changed) = 0;

 protected:
  ~TransformWatcher() = default;
  // Every transform is reported again at its next change.
  void NewRound() { ++_round; }

 private:
  friend class Transform;
  uint64_t _round = 1;
};

// Local pose relative to the parent, and the parent-child tree of game objects.
// World values are composed from the parent chain on request.
class Transform {
 public:
  explicit Transform(GameObject& owner) : _owner(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& Object() const { return _owner; }

  Vector3 LocalPosition() const { return _localPosition; }
  void SetLocalPosition(Vector3 p) {
    _localPosition = p;
    Touch();
  }
  Quaternion LocalRotation() const { return _localRotation; }
  void SetLocalRotation(Quaternion q) {
    _localRotation = q.Normalized();
    Touch();
  }
  Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
  Vector3 LocalScale() const { return _localScale; }
  void SetLocalScale(Vector3 s) {
    _localScale = s;
    Touch();
  }

  Vector3 Position() const { return _parent ? _parent->TransformPoint(_localPosition) : _localPosition; }
  void SetPosition(Vector3 world);
  Quaternion Rotation() const { return _parent ? _parent->Rotation() * _localRotation : _localRotation; }
  void SetRotation(Quaternion world);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  // World scale, ignoring the skew a rotated, non-uniformly scaled parent would add.
  Vector3 LossyScale() const;
  void SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
  }

  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }
  void SetForward(Vector3 forward) { SetRotation(Quaternion::LookRotation(forward)); }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(Rotation()) * world; }

  void Translate(Vector3 worldDelta) { SetPosition(Position() + worldDelta); }
  // Turns by Euler degrees about the object's own axes.
  void Rotate(Vector3 degrees) { SetLocalRotation(_localRotation * Quaternion::Euler(degrees)); }
  void LookAt(Vector3 worldTarget, Vector3 up = Vector3::Up());

  Transform* Parent() const { return _parent; }
  // Re-parents; with worldPositionStays the world pose is kept, else the local pose is.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& Root();
  bool IsChildOf(const Transform& ancestor) const;
  size_t ChildCount() const { return _children.size(); }
  Transform& Child(size_t index) const { return *_children[index]; }
  using ChildList = std::vector<Transform*, PoolAllocator<Transform*>>;
  const ChildList& Children() const { return _children; }
  size_t SiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsLastSibling();
  // Child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;

  // Asks for the memory a world pose (and the object's layer) is read from, ahead of reading it.
  void PrefetchPose() const {
    __builtin_prefetch(&_owner);
    __builtin_prefetch(&_version);
    __builtin_prefetch(&_nextWatchedSibling);
  }
  // Grows whenever this pose changes, so caches can tell when to refresh.
  uint64_t Version() const { return _version; }

  // While watched, a change of this pose, parent or object layer, or of an ancestor's pose or
  // parent, is reported to the watcher (one watcher per application). Watch and Unwatch pair up.
  void Watch(TransformWatcher& watcher);
  void Unwatch();
  // Watches at or below this transform: the subtree's changes matter to a watcher.
  uint32_t WatchCount() const { return _watchCount; }
  // The children with watches at or below them, in no set order: a watcher walks only these.
  template <typename F>
  void ForEachWatchedChild(F&& f) const {
    for (Transform* c = _firstWatchedChild; c; c = c->_nextWatchedSibling) f(*c);
  }
  bool IsWatched() const { return _watchedHere > 0; }
  // The watcher's own note on this transform (what it watches here), kept for it.
  void* WatcherNote() const { return _watcherNote; }
  void SetWatcherNote(void* note) { _watcherNote = note; }

 private:
  friend class GameObject;
  friend class Application;
  void Touch() {
    ++_version;
    Changed();
  }
  void Changed() {
    if (_watchCount == 0 || _reportedRound == _watcher->_round) return;
    _reportedRound = _watcher->_round;
    _watcher->TransformChanged(*this);
  }
  // Adds `count` watches here, joining or leaving the parent's watched children.
  void AddWatches(int64_t count);
  // Adds `count` watches to the ancestors of this transform.
  void AddWatchesAbove(int64_t count);
  void LinkWatchedChild(Transform& child);
  void UnlinkWatchedChild(Transform& child);
  void Detach();

  // What a world pose and a watcher's walk read, together, ahead of the child list.
  GameObject& _owner;
  Transform* _parent = nullptr;
  Vector3 _localPosition;
  Quaternion _localRotation;
  Vector3 _localScale = Vector3::One();
  uint64_t _version = 0;
  TransformWatcher* _watcher = nullptr;
  uint32_t _watchCount = 0;   // at or below
  uint32_t _watchedHere = 0;  // on this transform itself
  uint64_t _reportedRound = 0;
  void* _watcherNote = nullptr;
  Transform* _firstWatchedChild = nullptr;
  Transform* _nextWatchedSibling = nullptr;
  ChildList _children;
};

}  // namespace engine
