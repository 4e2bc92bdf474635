#pragma once
#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

// Components of one kind in the order a scene lists them: objects by creation serial, then each
// object's components in attachment order (component serials grow with it). The owner adds and
// removes its components as they come and go, so that a lookup that would walk every object of a
// scene reads this list instead. Objects that move between scenes keep their serials, and so
// their place.
template <class T>
class ComponentRegistry {
 public:
  void Add(T& c) {
    T* p = &c;
    _items.insert(std::upper_bound(_items.begin(), _items.end(), p, ListedBefore), p);
  }
  void Remove(T& c) { std::erase(_items, &c); }
  const std::vector<T*>& Items() const { return _items; }

 private:
  static bool ListedBefore(const T* a, const T* b) {
    const uint64_t oa = a->Object().CreationSerial(), ob = b->Object().CreationSerial();
    return oa != ob ? oa < ob : a->CreationSerial() < b->CreationSerial();
  }
  std::vector<T*> _items;
};

// A component's place in a registry: taken at its creation hook and given up at its destroyed
// hook, or when it is freed without one (its scene torn down directly).
template <class T>
class RegistryPlace {
 public:
  RegistryPlace() = default;
  RegistryPlace(const RegistryPlace&) = delete;
  RegistryPlace& operator=(const RegistryPlace&) = delete;
  ~RegistryPlace() { Leave(); }
  void Join(ComponentRegistry<T>& registry, T& c) {
    Leave();
    _registry = &registry;
    _item = &c;
    registry.Add(c);
  }
  void Leave() {
    if (!_registry) return;
    _registry->Remove(*_item);
    _registry = nullptr;
  }

 private:
  ComponentRegistry<T>* _registry = nullptr;
  T* _item = nullptr;
};

}  // namespace engine
