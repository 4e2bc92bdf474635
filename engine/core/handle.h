#pragma once
#include <memory>
#include <type_traits>

#include "engine/core/lifetime.h"

namespace engine {

class Component;
const Lifetime* LifetimeOf(const void* object, const Component* asComponent);

// A checked, non-owning reference to a game object, a component or an interface a component
// implements. It reads as null once the target has been destroyed. A target with no lifetime of
// its own (neither an object nor a component: a service, a plain model) is held as given and
// reads as itself: it must outlive the handle, as the Application's services do.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) { Reset(target); }

  void Reset(T* target = nullptr) {
    _target = target;
    _life.reset();
    _watched = true;
    if (!target) return;
    if constexpr (requires { target->Life(); }) {
      _life = target->Life().Watch();
    } else {
      const Component* component = nullptr;
      if constexpr (std::is_polymorphic_v<T>) component = dynamic_cast<const Component*>(target);
      const Lifetime* life = LifetimeOf(target, component);
      if (life) _life = life->Watch();
      _watched = life != nullptr;
    }
  }

  [[nodiscard]] T* Get() const { return _target && !(_watched && _life.expired()) ? _target : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  T* _target = nullptr;
  std::weak_ptr<char> _life;
  // False for a target without a lifetime: nothing tells when it goes, so it reads as itself.
  bool _watched = true;
};

}  // namespace engine
