#pragma once
#include "engine/math/vector2.h"
#include "engine/ui/rect.h"

namespace engine {

class Canvas;
class GameObject;
class RectTransform;

// Where an interface object lies in the plane of its root canvas: its own units, measured from
// its pivot, map to plane units as origin + scale × local. The plane is the screen in pixels for
// a screen-space canvas, and the canvas object's local x-y plane for a world-space one.
//
// An object with a RectTransform gets its rectangle from its anchors inside the parent's
// rectangle, its anchored position, size delta and pivot, scaled by its local scale (x, y) about
// its pivot. An object without one shares its parent's frame. Rotations are not applied.
struct PlaneFrame {
  const Canvas* root = nullptr;  // null: not under a canvas
  Vector2 origin;
  Vector2 scale{1, 1};
  Rect rect;  // own units, relative to the pivot

  bool IsValid() const { return root != nullptr; }
  Vector2 ToPlane(Vector2 local) const { return {origin.x + scale.x * local.x, origin.y + scale.y * local.y}; }
  Vector2 ToLocal(Vector2 plane) const;
  Rect ToPlane(Rect local) const;
  Rect PlaneRect() const { return ToPlane(rect); }

  // The frame of a direct child of the object this frame belongs to.
  PlaneFrame Child(const GameObject& child) const;
  // The same, given the child's first RectTransform (null when it has none).
  PlaneFrame Child(const GameObject& child, const RectTransform* rt) const;
  // The frame of any object, walking up to its root canvas.
  static PlaneFrame Of(const GameObject& object);
};

}  // namespace engine
