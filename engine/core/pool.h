#pragma once
#include <algorithm>
#include <cstddef>
#include <deque>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/core/handle.h"

namespace engine {

// The members of a pool of reusable objects and the queue of the free ones. Members are kept by
// checked handle, so one destroyed with its object drops out of both lists. Take hands out the
// front of the queue; Return puts a member at its end, never twice, so no two takers share one.
// What taking and returning mean (activating, reparenting, listening) stays with the owner.
template <class T>
class Pool {
 public:
  // Every given member (nulls skipped), all free, in the order given.
  void Assign(const std::vector<T*>& members) {
    _members.clear();
    _free.clear();
    for (T* m : members)
      if (m) _members.emplace_back(m);
    FreeAll();
  }
  // A new member: at the end of the queue when free, otherwise out with whoever asked for it.
  void Add(T& member, bool free) {
    _members.emplace_back(&member);
    if (free) _free.emplace_back(&member);
  }
  // The queue holds every live member, in member order.
  void FreeAll() {
    _free.clear();
    for (const auto& m : _members)
      if (m) _free.push_back(m);
  }
  void Clear() {
    _members.clear();
    _free.clear();
  }

  // The first free member, out of the queue; null when none is free.
  [[nodiscard]] T* Take() {
    while (!_free.empty()) {
      T* member = _free.front().Get();
      _free.pop_front();
      if (member) return member;
    }
    return nullptr;
  }
  // Back at the end of the queue (one that is not a member becomes one). False when it was free.
  bool Return(T& member) {
    if (IsFree(member)) return false;
    if (!IsMember(member)) _members.emplace_back(&member);
    _free.emplace_back(&member);
    return true;
  }

  bool IsMember(const T& member) const { return Contains(_members, member); }
  bool IsFree(const T& member) const { return Contains(_free, member); }
  // The live members, in the order they joined.
  std::vector<T*> Members() const { return Live(_members); }
  // The live free members, in queue order.
  std::vector<T*> FreeMembers() const { return Live(_free); }
  size_t MemberCount() const { return CountLive(_members); }
  size_t FreeCount() const { return CountLive(_free); }

 private:
  template <class C>
  static bool Contains(const C& list, const T& member) {
    return std::any_of(list.begin(), list.end(), [&](const Handle<T>& h) { return h.Get() == &member; });
  }
  template <class C>
  static std::vector<T*> Live(const C& list) {
    std::vector<T*> out;
    out.reserve(list.size());
    for (const auto& h : list)
      if (T* m = h.Get()) out.push_back(m);
    return out;
  }
  template <class C>
  static size_t CountLive(const C& list) {
    return static_cast<size_t>(
        std::count_if(list.begin(), list.end(), [](const Handle<T>& h) { return static_cast<bool>(h); }));
  }

  PoolVector<Handle<T>> _members;                         // grows as members are built on first use
  std::deque<Handle<T>, PoolAllocator<Handle<T>>> _free;  // its blocks come and go as members do
};

}  // namespace engine
