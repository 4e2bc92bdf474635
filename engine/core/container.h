#pragma once
#include <typeindex>
#include <unordered_map>

#include "engine/core/component.h"

namespace engine {

// The scene's dependency container: single shared instances bound by type.
class Container {
 public:
  template <class T>
  void BindInstance(T* instance) {
    _bindings[std::type_index(typeid(T))] = instance;
  }
  template <class T>
  T* Resolve() const {
    auto it = _bindings.find(std::type_index(typeid(T)));
    return it == _bindings.end() ? nullptr : static_cast<T*>(it->second);
  }
  void Clear() { _bindings.clear(); }

 private:
  std::unordered_map<std::type_index, void*> _bindings;
};

// Fills the container when its scene starts, before anything is injected.
class Installer : public Component {
 public:
  virtual void InstallBindings() = 0;

 protected:
  Container& GetContainer() const;
};

// A component with operations the container calls with bound instances when its scene starts
// (and when it is instantiated later), before its creation hook.
class IInjectable {
 public:
  virtual ~IInjectable() = default;
  virtual void Inject(const Container& container) = 0;
};

}  // namespace engine
