#pragma once
#include <string>

#include "engine/render/renderer.h"

namespace engine {

// A renderer of a static mesh, named by content.
class MeshRenderer : public Renderer {
 public:
  const std::string& Mesh() const { return _mesh; }
  void SetMesh(std::string mesh) { _mesh = std::move(mesh); }

 private:
  std::string _mesh;
};

}  // namespace engine
