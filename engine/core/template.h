#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
// Keeps a name in the table that objects take their names from (game_object.cpp).
const std::string& InternName(std::string_view name);

// A named object template: instantiating it builds a live object tree from `build`.
// Templates are compared by identity; content keeps them alive as long as the application.
class Template {
 public:
  using Builder = std::function<void(GameObject& root)>;
  // The name is kept for objects at once: a template's first instance may come mid-run.
  Template(std::string name, Builder build) : _name(std::move(name)), _build(std::move(build)) { InternName(_name); }
  Template(const Template&) = delete;
  Template& operator=(const Template&) = delete;

  const std::string& Name() const { return _name; }
  void Build(GameObject& root) const {
    if (_build) _build(root);
  }

 private:
  std::string _name;
  Builder _build;
};

}  // namespace engine
