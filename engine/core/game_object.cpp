#include "engine/core/game_object.h"

#include <functional>
#include <mutex>
#include <string_view>
#include <unordered_set>

#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"

namespace engine {

namespace {

// Every object name seen, kept for the process: names come from content (templates, placements,
// levels), so the set stays as small as the game's own list of names. Its nodes are pooled; a
// name longer than a string's inline buffer takes its text from the heap the first time only.
// Hashed: an object built mid-frame looks its name up without a walk of string compares.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
};
struct NameEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept { return a == b; }
};
using NameSet = std::unordered_set<std::string, NameHash, NameEqual, PoolAllocator<std::string>>;
// Room for the game's names, so that the table does not grow (from the heap) in a frame.
constexpr size_t NAMES_EXPECTED = 4096;

const std::string& Intern(std::string_view name) {
  static std::mutex mutex;
  // Outlives objects freed at exit.
  static auto* names = [] {
    auto* set = new NameSet;
    set->reserve(NAMES_EXPECTED);
    return set;
  }();
  std::lock_guard lock(mutex);
  auto it = names->find(name);
  if (it == names->end()) it = names->emplace(name).first;
  return *it;
}

}  // namespace

const std::string& InternName(std::string_view name) { return Intern(name); }

GameObject::GameObject(Scene& scene, std::string_view name) : _scene(&scene), _name(&Intern(name)), _transform(*this) {}

void GameObject::SetName(std::string_view name) {
  _name = &Intern(name);
  App().NoteRename();
}

GameObject::~GameObject() = default;

Application& GameObject::App() const { return _scene->App(); }

bool GameObject::ActiveInHierarchy() const {
  for (const Transform* t = &_transform; t; t = t->Parent())
    if (!t->Object()._activeSelf) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  const bool was = ActiveInHierarchy();
  _activeSelf = active;
  if (was != ActiveInHierarchy()) App().ChangeActivation(*this, !was);
}

void GameObject::OnHierarchyChanged(bool wasActive) {
  const bool now = ActiveInHierarchy();
  if (wasActive != now) App().ChangeActivation(*this, now);
}

bool GameObject::IsGone(const Component& c) { return c._destroyed; }

void GameObject::Attach(std::unique_ptr<Component> component) {
  component->_object = this;
  Component& c = *component;
  c._typeNumber = ComponentCast::Classify(c);
  _components.push_back(std::move(component));
  App().RegisterComponent(c);
}

void GameObject::Destroy() { App().RequestDestroy(*this); }

void GameObject::SendTriggerEntered(Collider& other) {
  Handle<GameObject> self(this);
  for (size_t i = 0; i < _components.size() && self; ++i)
    if (!_components[i]->_destroyed) HookDispatch::TriggerEntered(*_components[i], other);
}

void GameObject::SendTriggerLeft(Collider& other) {
  Handle<GameObject> self(this);
  for (size_t i = 0; i < _components.size() && self; ++i)
    if (!_components[i]->_destroyed) HookDispatch::TriggerLeft(*_components[i], other);
}

}  // namespace engine
