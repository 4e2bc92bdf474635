#pragma once
#include <vector>

#include "engine/math/vector3.h"
#include "engine/render/renderer.h"

namespace engine {

// A line through its points, drawn with its material (texture tiling and offset lay the texture
// along the line).
class LineRenderer : public Renderer {
 public:
  int PositionCount() const { return static_cast<int>(_points.size()); }
  // New points start at the origin; dropped points are gone.
  void SetPositionCount(int count) { _points.resize(count < 0 ? 0 : static_cast<size_t>(count)); }
  // Out-of-range indices are ignored (set) or read as the origin (get).
  void SetPosition(int index, Vector3 point) {
    if (index >= 0 && index < PositionCount()) _points[static_cast<size_t>(index)] = point;
  }
  Vector3 GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? _points[static_cast<size_t>(index)] : Vector3::Zero();
  }
  void SetPositions(std::vector<Vector3> points) { _points = std::move(points); }
  const std::vector<Vector3>& Positions() const { return _points; }

  // Points in world space (true) or in the object's local space.
  bool UseWorldSpace() const { return _useWorldSpace; }
  void SetUseWorldSpace(bool world) { _useWorldSpace = world; }
  float Width() const { return _width; }
  void SetWidth(float width) { _width = width; }

 private:
  std::vector<Vector3> _points;
  float _width = 0.1f;
  bool _useWorldSpace = true;
};

}  // namespace engine
