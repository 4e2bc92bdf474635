#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/core/handle.h"
#include "engine/core/inline_function.h"

namespace engine {

template <class... Args>
class Event;

// One handler's link to an event, broken when the connection is destroyed or released. Movable,
// not copyable. It outlives its event safely: once the event is gone there is nothing to break.
class [[nodiscard]] ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ScopedConnection(ScopedConnection&& other) noexcept
      : _alive(std::move(other._alive)), _event(other._event), _remove(other._remove), _id(other._id) {
    other._remove = nullptr;
  }
  ScopedConnection& operator=(ScopedConnection&& other) noexcept {
    if (this == &other) return *this;
    Release();
    _alive = std::move(other._alive);
    _event = other._event;
    _remove = other._remove;
    _id = other._id;
    other._remove = nullptr;
    return *this;
  }
  ~ScopedConnection() { Release(); }

  // Takes the handler off its event now; harmless when already released or the event is gone.
  void Release() {
    auto remove = std::exchange(_remove, nullptr);
    if (remove && !_alive.expired()) remove(_event, _id);
    _alive.reset();
  }
  bool IsConnected() const { return _remove && !_alive.expired(); }

 private:
  template <class...>
  friend class Event;
  ScopedConnection(std::weak_ptr<char> alive, void* event, void (*remove)(void*, uint64_t), uint64_t id)
      : _alive(std::move(alive)), _event(event), _remove(remove), _id(id) {}

  std::weak_ptr<char> _alive;
  void* _event = nullptr;
  void (*_remove)(void*, uint64_t) = nullptr;
  uint64_t _id = 0;
};

// The connections a component holds while it listens: dropping them (Clear, or the component's
// destruction) unsubscribes every handler at once.
class Connections {
 public:
  Connections() = default;
  Connections(const Connections&) = delete;
  Connections& operator=(const Connections&) = delete;
  Connections(Connections&&) noexcept = default;
  Connections& operator=(Connections&&) noexcept = default;

  Connections& operator+=(ScopedConnection connection) {
    _connections.push_back(std::move(connection));
    return *this;
  }
  // Releases in reverse order of connecting, as the mirrored Remove lists did.
  void Clear() {
    while (!_connections.empty()) _connections.pop_back();
  }
  bool Empty() const { return _connections.empty(); }
  ~Connections() { Clear(); }

 private:
  std::vector<ScopedConnection, PoolAllocator<ScopedConnection>> _connections;
};

template <class... Args>
class EventSink;

// A multicast event. Handlers run synchronously in the order they were added; the same handler
// may be added twice; Remove takes away one matching entry (the last added). Raising works on a
// snapshot: handlers added during a raise run from the next raise on, handlers removed during a
// raise still run in it. Member handlers on components are skipped once the component is gone.
//
// Connect adds a handler and returns the ScopedConnection that removes exactly that entry. Owners
// that raise an event hand subscribers an EventSink (Sink()), which can subscribe but not raise.
//
// The snapshot costs no allocation: each entry carries the serial at which it was added and
// removed, and a raise calls exactly the entries alive at its own serial. Subscriptions come and
// go as components are enabled and disabled: entries keep their handler in place and take their
// memory from the block pool.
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

  template <class T, class... P>
  [[nodiscard]] ScopedConnection Connect(T* object, void (T::*method)(P...)) {
    Add(object, method);
    return ConnectionToLast();
  }
  template <class T, class... P>
  [[nodiscard]] ScopedConnection Connect(T* object, void (T::*method)(P...) const) {
    Add(object, method);
    return ConnectionToLast();
  }
  [[nodiscard]] ScopedConnection Connect(void (*function)(Args...)) {
    Add(function);
    return ConnectionToLast();
  }
  [[nodiscard]] ScopedConnection Connect(std::function<void(Args...)> handler) {
    AddListener(std::move(handler));
    return ConnectionToLast();
  }

  // The subscribing half of this event, for owners that keep Raise to themselves.
  EventSink<Args...> Sink() { return EventSink<Args...>(*this); }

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
  // Room for a member handler (object and member pointer) or a std::function.
  using Handler = InlineFunction<void(Args...), 32>;
  struct Entry : PoolAllocated {
    Handler handler;
    const void* object;
    KeyBytes key;
    std::weak_ptr<char> life;
    bool watched;
    uint64_t added;
    uint64_t removed;
    uint64_t id;
  };

  ScopedConnection ConnectionToLast() {
    if (!_alive) _alive = std::allocate_shared<char>(PoolAllocator<char>(), 0);
    return ScopedConnection(_alive, this, &Event::RemoveThunk, _entries.back()->id);
  }
  static void RemoveThunk(void* event, uint64_t id) { static_cast<Event*>(event)->RemoveById(id); }
  void RemoveById(uint64_t id) {
    for (auto& e : _entries)
      if (e->id == id) {
        if (e->removed == 0) MarkRemoved(*e);
        break;
      }
    Compact();
  }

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

  void AddEntry(Handler handler, const void* object, KeyBytes key, std::weak_ptr<char> life) {
    bool watched = !life.expired();
    auto entry = std::make_unique<Entry>();
    entry->handler = std::move(handler);
    entry->object = object;
    entry->key = key;
    entry->life = std::move(life);
    entry->watched = watched;
    entry->added = ++_serial;
    entry->removed = 0;
    entry->id = ++_nextId;
    _entries.push_back(std::move(entry));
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

  std::vector<std::unique_ptr<Entry>, PoolAllocator<std::unique_ptr<Entry>>> _entries;
  uint64_t _serial = 0;
  uint64_t _nextListener = 0;
  uint64_t _nextId = 0;
  int _raising = 0;
  // Made on the first Connect; connections watch it to know whether this event still exists.
  std::shared_ptr<char> _alive;
};

// Subscribes to an Event without being able to raise it. A view: it must not outlive its event.
template <class... Args>
class EventSink {
 public:
  EventSink(Event<Args...>& event) : _event(&event) {}  // NOLINT(google-explicit-constructor): an event is its own sink

  template <class T, class M>
  void Add(T* object, M method) {
    _event->Add(object, method);
  }
  template <class T, class M>
  void Remove(T* object, M method) {
    _event->Remove(object, method);
  }
  void Add(void (*function)(Args...)) { _event->Add(function); }
  void Remove(void (*function)(Args...)) { _event->Remove(function); }
  typename Event<Args...>::ListenerId AddListener(std::function<void(Args...)> handler) {
    return _event->AddListener(std::move(handler));
  }
  void RemoveListener(typename Event<Args...>::ListenerId id) { _event->RemoveListener(id); }
  template <class... H>
  [[nodiscard]] ScopedConnection Connect(H&&... handler) {
    return _event->Connect(std::forward<H>(handler)...);
  }
  size_t Count() const { return _event->Count(); }

 private:
  Event<Args...>* _event;
};

}  // namespace engine
