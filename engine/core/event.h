#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/handle.h"

namespace engine {

// A multicast event. Handlers run synchronously in the order they were added; the same handler
// may be added twice; Remove takes away one matching entry (the last added). Raising works on a
// snapshot: handlers added during a raise run from the next raise on, handlers removed during a
// raise still run in it. Member handlers on components are skipped once the component is gone.
//
// The snapshot costs no allocation: each entry carries the serial at which it was added and
// removed, and a raise calls exactly the entries alive at its own serial.
template <class... Args>
class Event {
 public:
  using ListenerId = uint64_t;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  template <class T, class... P>
  void Add(T* object, void (T::*method)(P...)) {
    AddEntry([object, method](Args... a) { (object->*method)(a...); }, object, Key(method), LifeOf(object));
  }
  template <class T, class... P>
  void Add(T* object, void (T::*method)(P...) const) {
    AddEntry([object, method](Args... a) { (object->*method)(a...); }, object, Key(method), LifeOf(object));
  }
  template <class T, class... P>
  void Remove(T* object, void (T::*method)(P...)) {
    RemoveEntry(object, Key(method));
  }
  template <class T, class... P>
  void Remove(T* object, void (T::*method)(P...) const) {
    RemoveEntry(object, Key(method));
  }
  void Add(void (*function)(Args...)) { AddEntry(function, nullptr, Key(function), {}); }
  void Remove(void (*function)(Args...)) { RemoveEntry(nullptr, Key(function)); }

  // Any callable; removed by the returned id. Used for handlers bound in the scene.
  ListenerId AddListener(std::function<void(Args...)> handler) {
    ListenerId id = ++_nextListener;
    KeyBytes key{};
    std::memcpy(key.data(), &id, sizeof id);
    AddEntry(std::move(handler), &_nextListener, key, {});
    return id;
  }
  void RemoveListener(ListenerId id) {
    KeyBytes key{};
    std::memcpy(key.data(), &id, sizeof id);
    RemoveEntry(&_nextListener, key);
  }
  void RemoveAll() {
    for (auto& e : _entries) MarkRemoved(*e);
    Compact();
  }

  void Raise(Args... args) {
    if (_entries.empty()) return;
    const uint64_t snapshot = ++_serial;
    ++_raising;
    for (size_t i = 0; i < _entries.size(); ++i) {
      Entry& e = *_entries[i];
      if (e.added >= snapshot || (e.removed != 0 && e.removed < snapshot)) continue;
      if (e.watched && e.life.expired()) {
        if (e.removed == 0) MarkRemoved(e);
        continue;
      }
      e.handler(args...);
    }
    --_raising;
    Compact();
  }
  void operator()(Args... args) { Raise(args...); }

  // Live handlers, counting duplicates.
  size_t Count() const {
    return static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(), [](const auto& e) {
      return e->removed == 0 && !(e->watched && e->life.expired());
    }));
  }

 private:
  using KeyBytes = std::array<unsigned char, 2 * sizeof(void*)>;
  struct Entry {
    std::function<void(Args...)> handler;
    const void* object;
    KeyBytes key;
    std::weak_ptr<char> life;
    bool watched;
    uint64_t added;
    uint64_t removed;
  };

  template <class M>
  static KeyBytes Key(M member) {
    static_assert(sizeof(M) <= sizeof(KeyBytes));
    KeyBytes key{};
    std::memcpy(key.data(), &member, sizeof member);
    return key;
  }
  template <class T>
  static std::weak_ptr<char> LifeOf(T* object) {
    if constexpr (std::is_polymorphic_v<T>) {
      const Lifetime* life = LifetimeOf(object, dynamic_cast<const Component*>(object));
      if (life) return life->Watch();
    }
    return {};
  }

  void AddEntry(std::function<void(Args...)> handler, const void* object, KeyBytes key, std::weak_ptr<char> life) {
    bool watched = !life.expired();
    _entries.push_back(std::make_unique<Entry>(
        Entry{std::move(handler), object, key, std::move(life), watched, ++_serial, 0}));
  }
  void RemoveEntry(const void* object, const KeyBytes& key) {
    for (size_t i = _entries.size(); i-- > 0;) {
      Entry& e = *_entries[i];
      if (e.removed == 0 && e.object == object && e.key == key) {
        MarkRemoved(e);
        break;
      }
    }
    Compact();
  }
  void MarkRemoved(Entry& e) { e.removed = ++_serial; }
  void Compact() {
    if (_raising > 0) return;
    std::erase_if(_entries, [](const auto& e) { return e->removed != 0; });
  }

  std::vector<std::unique_ptr<Entry>> _entries;
  uint64_t _serial = 0;
  uint64_t _nextListener = 0;
  int _raising = 0;
};

}  // namespace engine
