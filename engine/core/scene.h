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
  template <class T>
  T* FindComponent(bool includeInactive = false) const {
    for (const auto& o : _objects)
      if (includeInactive || o->ActiveInHierarchy())
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  void FindComponents(std::vector<T*>& out, bool includeInactive = false) const {
    for (const auto& o : _objects)
      if (includeInactive || o->ActiveInHierarchy()) o->GetComponents<T>(out);
  }
  const std::vector<std::unique_ptr<GameObject>>& Objects() const { return _objects; }

 private:
  friend class Application;
  std::unique_ptr<GameObject> Take(GameObject& object);
  void Adopt(std::unique_ptr<GameObject> object);

  Application& _app;
  int _buildIndex;
  std::string _name;
  Container _container;
  static constexpr size_t OBJECT_ROOM = 4096;
  std::vector<std::unique_ptr<GameObject>> _objects;
};

}  // namespace engine
