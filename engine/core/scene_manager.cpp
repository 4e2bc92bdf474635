/*
 * Keeps a table of scenes by index and records load requests: LoadScene only notes a known index
 * as pending, and the builder kept by Register is not run here.
 */
#include "engine/core/scene_manager.h"

namespace engine {

void SceneManager::Register(int buildIndex, std::string name, Builder build) {
  // Registering an index again replaces its name and builder.
  _scenes[buildIndex] = Entry{std::move(name), std::move(build)};
}

const std::string* SceneManager::NameOf(int buildIndex) const {
  auto it = _scenes.find(buildIndex);
  return it == _scenes.end() ? nullptr : &it->second.name;
}

bool SceneManager::LoadScene(int buildIndex) {
  if (!Has(buildIndex)) return false;
  _pending = buildIndex;
  return true;
}

std::string SceneManager::KnownIndices() const {
  std::string s;
  for (const auto& [index, entry] : _scenes) {
    if (!s.empty()) s += ", ";
    s += std::to_string(index) + " (" + entry.name + ")";
  }
  return s;
}

}  // namespace engine
