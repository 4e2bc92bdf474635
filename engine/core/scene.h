#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/container.h"
#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"

namespace engine {

class Application;
class Template;

// The objects of a scene in creation order, skipping the places of objects taken out while a
// teardown is under way.
class SceneObjects {
 public:
  using Slot = std::unique_ptr<GameObject>;
  class Iterator {
   public:
    Iterator(const Slot* at, const Slot* end) : _at(at), _end(end) { Skip(); }
    const Slot& operator*() const { return *_at; }
    Iterator& operator++() {
      ++_at;
      Skip();
      return *this;
    }
    bool operator==(const Iterator& other) const { return _at == other._at; }

   private:
    void Skip() {
      while (_at != _end && !*_at) ++_at;
    }
    const Slot* _at;
    const Slot* _end;
  };
  SceneObjects(const std::vector<Slot>& slots, size_t holes) : _slots(slots), _holes(holes) {}
  Iterator begin() const { return {_slots.data(), _slots.data() + _slots.size()}; }
  Iterator end() const { return {_slots.data() + _slots.size(), _slots.data() + _slots.size()}; }
  size_t size() const { return _slots.size() - _holes; }
  bool empty() const { return size() == 0; }
  // In creation order, with an empty slot for each object taken out since the holes last closed.
  const std::vector<Slot>& Slots() const { return _slots; }

 private:
  const std::vector<Slot>& _slots;
  size_t _holes;
};

// A loaded scene: it owns its game objects (flat, in creation order) and its dependency container.
class Scene {
 public:
  Scene(Application& app, int buildIndex, std::string name);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  int BuildIndex() const { return _buildIndex; }
  const std::string& Name() const { return _name; }
  Application& App() const { return _app; }
  Container& GetContainer() { return _container; }

  // A new empty, active object. Outside scene building its components' hooks run as they are added.
  GameObject& CreateObject(std::string_view name, Transform* parent = nullptr);
  // Builds a live instance of the template and runs its creation hooks at once.
  GameObject& Instantiate(const Template& source, Transform* parent = nullptr);
  GameObject& Instantiate(const Template& source, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

  // First object with this name, in creation order.
  GameObject* Find(std::string_view name, bool includeInactive = true) const;
  // The component is looked for before the walk up the parents: most objects have none.
  template <class T>
  T* FindComponent(bool includeInactive = false) const {
    for (const auto& o : _objects)
      if (T* t = o ? o->GetComponent<T>() : nullptr; t && (includeInactive || o->ActiveInHierarchy())) return t;
    return nullptr;
  }
  template <class T>
  void FindComponents(std::vector<T*>& out, bool includeInactive = false) const {
    for (const auto& o : _objects) {
      if (!o) continue;
      const size_t before = out.size();
      o->GetComponents<T>(out);
      if (out.size() > before && !includeInactive && !o->ActiveInHierarchy()) out.resize(before);
    }
  }
  SceneObjects Objects() const { return {_objects, _holes}; }

 private:
  friend class Application;
  // Takes the object out, leaving a hole in its place until Compact (each take is constant time,
  // so tearing down a scene is linear in its objects).
  std::unique_ptr<GameObject> Take(GameObject& object);
  void Compact();
  // Compact once holes are an eighth of the list: a destroy in a big scene costs no pass over it.
  void CompactIfSparse() {
    if (_holes * 8 > _objects.size()) Compact();
  }
  void Adopt(std::unique_ptr<GameObject> object);

  Application& _app;
  int _buildIndex;
  std::string _name;
  Container _container;
  static constexpr size_t OBJECT_ROOM = 4096;
  // In creation order; each object knows its place (GameObject::_sceneIndex).
  std::vector<std::unique_ptr<GameObject>> _objects;
  size_t _holes = 0;
};

}  // namespace engine
