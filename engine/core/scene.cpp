/*
 * Owns a scene's objects in a list and gives each its index there, so one can be taken out without
 * a search. Taking leaves a null hole that keeps the other indices valid; Compact later closes the
 * holes and renumbers. New objects join at the end, while adopted ones are inserted by serial.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/template.h"

namespace engine {

Scene::Scene(Application& app, int buildIndex, std::string name)
    : _app(app), _buildIndex(buildIndex), _name(std::move(name)) {
  // Objects built while the scene runs (costumes, pooled bolts on first use) join this list:
  // room for a crowded level up front.
  _objects.reserve(OBJECT_ROOM);
}

Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string_view name, Transform* parent) {
  auto object = std::make_unique<GameObject>(*this, name);
  GameObject& ref = *object;
  ref._serial = _app.NextSerial();
  ref._sceneIndex = _objects.size();
  _objects.push_back(std::move(object));
  if (parent) ref.GetTransform().SetParent(parent, false);
  _app.OnObjectCreated(ref);
  return ref;
}

GameObject& Scene::Instantiate(const Template& source, Transform* parent) {
  _app.BeginBuild();
  GameObject& root = CreateObject(source.Name(), parent);
  root._template = &source;
  source.Build(root);
  _app.EndBuild(*this);
  return root;
}

GameObject& Scene::Instantiate(const Template& source, Vector3 position, Quaternion rotation, Transform* parent) {
  _app.BeginBuild();
  GameObject& root = CreateObject(source.Name(), parent);
  root._template = &source;
  source.Build(root);
  // After Build, so that the given pose overrides one the build may have set.
  root.GetTransform().SetPosition(position);
  root.GetTransform().SetRotation(rotation);
  _app.EndBuild(*this);
  return root;
}

GameObject* Scene::Find(std::string_view name, bool includeInactive) const {
  for (const auto& o : _objects)
    if (o && o->Name() == name && !o->IsDestroyPending() && (includeInactive || o->ActiveInHierarchy())) return o.get();
  return nullptr;
}

std::unique_ptr<GameObject> Scene::Take(GameObject& object) {
  const size_t at = object._sceneIndex;
  // An object of another scene, or one already taken, fails this test and gives null.
  if (at >= _objects.size() || _objects[at].get() != &object) return nullptr;
  ++_holes;
  return std::move(_objects[at]);
}

void Scene::Compact() {
  if (_holes == 0) return;
  std::erase_if(_objects, [](const auto& o) { return !o; });
  _holes = 0;
  for (size_t i = 0; i < _objects.size(); ++i) _objects[i]->_sceneIndex = i;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
  // The search below reads the serial of each slot it probes, so no hole may remain.
  Compact();
  object->_scene = this;
  // Keep creation order so lookups stay deterministic.
  auto at = std::upper_bound(_objects.begin(), _objects.end(), object->_serial,
                             [](uint64_t serial, const auto& o) { return serial < o->_serial; });
  at = _objects.insert(at, std::move(object));
  // Everything from the insertion point on has shifted: adopting serial 5 into 3, 7, 9 puts it at
  // 1 and moves 7 and 9 to 2 and 3.
  for (auto i = static_cast<size_t>(at - _objects.begin()); i < _objects.size(); ++i) _objects[i]->_sceneIndex = i;
}

}  // namespace engine
