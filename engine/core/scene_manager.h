#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {

class Scene;

// Scenes by build index: what builds each, and which one is active.
class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  void Register(int buildIndex, std::string name, Builder build);
  bool Has(int buildIndex) const { return _scenes.count(buildIndex) != 0; }
  const std::string* NameOf(int buildIndex) const;
  // Build index of the active scene, -1 before any load.
  int ActiveSceneIndex() const { return _active; }
  // Asks for a load at the end of the current frame; false for an unknown index.
  bool LoadScene(int buildIndex);
  std::optional<int> PendingLoad() const { return _pending; }
  std::string KnownIndices() const;

 private:
  friend class Application;
  struct Entry {
    std::string name;
    Builder build;
  };
  std::map<int, Entry> _scenes;
  std::optional<int> _pending;
  int _active = -1;
};

}  // namespace engine
