#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component_cast.h"
#include "engine/core/lifetime.h"
#include "engine/core/transform.h"

namespace engine {

class Application;
class Component;
class Collider;
class Scene;
class Template;

// A named object in a scene: a transform, a layer, an active flag and components it owns. Its
// memory, and its component list's, comes from the block pool.
class GameObject : public PoolAllocated {
 public:
  GameObject(Scene& scene, std::string_view name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& Name() const { return *_name; }
  // Renaming is counted by the application (Application::Renames), for lookups by name it keeps valid.
  void SetName(std::string_view name);
  int Layer() const { return _layer; }
  void SetLayer(int layer) {
    _layer = layer;
    _transform.Changed();
  }

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const;
  // Activating runs creation (first time) and enabled hooks down the tree; deactivating runs the
  // disabled hooks and stops the tree's routines.
  void SetActive(bool active);

  Transform& GetTransform() { return _transform; }
  const Transform& GetTransform() const { return _transform; }
  Scene& GetScene() const { return *_scene; }
  Application& App() const;
  const Lifetime& Life() const { return _life; }
  // The template this object was instantiated from, if any.
  const Template* SourceTemplate() const { return _template; }
  uint64_t CreationSerial() const { return _serial; }

  template <class T, class... A>
  T& AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }

  // First component that is a T (also an interface T); destroyed components are skipped.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : _components)
      if (auto* t = ComponentCast::To<T>(c.get()); t && !IsGone(*c)) return t;
    return nullptr;
  }
  template <class T, class A>
  void GetComponents(std::vector<T*, A>& out) const {
    for (const auto& c : _components)
      if (auto* t = ComponentCast::To<T>(c.get()); t && !IsGone(*c)) out.push_back(t);
  }
  // Calls fn with each T that GetComponents would list, without making the list.
  template <class T, class F>
  void ForEachComponent(F&& fn) const {
    for (const auto& c : _components)
      if (auto* t = ComponentCast::To<T>(c.get()); t && !IsGone(*c)) fn(*t);
  }
  // Depth first, this object included; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : _transform.Children())
      if (T* t = child->Object().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T, class A>
  void GetComponentsInChildren(std::vector<T*, A>& out, bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    GetComponents<T>(out);
    for (Transform* child : _transform.Children()) child->Object().GetComponentsInChildren<T>(out, includeInactive);
  }
  // This object or the nearest ancestor holding a T.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &_transform; t; t = t->Parent())
      if (T* c = t->Object().GetComponent<T>()) return c;
    return nullptr;
  }

  using ComponentList = std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>>;
  const ComponentList& Components() const { return _components; }

  // Removes this object and its children at the end of the frame.
  void Destroy();
  bool IsDestroyPending() const { return _destroyPending; }

  // Sends a trigger report to every component of this object.
  void SendTriggerEntered(Collider& other);
  void SendTriggerLeft(Collider& other);

 private:
  friend class Application;
  friend class Scene;
  friend class Transform;
  friend class Component;

  static bool IsGone(const Component& c);
  void Attach(std::unique_ptr<Component> component);
  // Called after the parent changed; runs activation hooks if active-in-hierarchy changed.
  void OnHierarchyChanged(bool wasActive);

  Scene* _scene;
  // Interned: templates name their objects alike, so a costume or a bolt built while the scene
  // runs finds its names already kept instead of copying them to the heap.
  const std::string* _name;
  // Next to the transform: a collider's sync reads the layer with the pose.
  int _layer = 0;
  Transform _transform;
  ComponentList _components;
  Lifetime _life;
  const Template* _template = nullptr;
  uint64_t _serial = 0;
  // Its place in its scene's list.
  size_t _sceneIndex = 0;
  bool _activeSelf = true;
  bool _destroyPending = false;
  // Built in a pass whose creation hooks have not run yet.
  bool _constructing = false;
};

}  // namespace engine
