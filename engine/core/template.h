#pragma once
#include <functional>
#include <string>

namespace engine {

class GameObject;

// A named object template: instantiating it builds a live object tree from `build`.
// Templates are compared by identity; content keeps them alive as long as the application.
class Template {
 public:
  using Builder = std::function<void(GameObject& root)>;
  Template(std::string name, Builder build) : _name(std::move(name)), _build(std::move(build)) {}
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
