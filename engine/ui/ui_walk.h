#pragma once
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/plane_frame.h"
#include "engine/ui/rect.h"

namespace engine {

class Application;
class Canvas;
class GameObject;

// One object of the interface as it is drawn now, with what its canvases, groups and masks make
// of it.
struct UiVisit {
  GameObject* object = nullptr;
  const Canvas* root = nullptr;
  PlaneFrame frame;
  // The masks above it clip it to this rectangle of the plane, if `clipped`.
  Rect clip;
  bool clipped = false;
  CanvasGroup::Effect group;
  bool screenSpace = true;
  int sortOrder = 0;
  // Order of its root canvas among all drawn ones, and its place in its root canvas's tree
  // (parents before children, earlier siblings before later ones).
  int rootIndex = 0;
  int drawIndex = 0;

  // Drawn on top of `other`: screen space above world space, then sort order, then drawing order.
  bool IsAbove(const UiVisit& other) const;
  // The part of its rectangle left after the masks, in the plane.
  Rect VisiblePlaneRect() const;
  // That part on screen, in pixels (empty when out of view).
  Rect VisibleScreenRect() const;
  // A point of the plane lies on it and inside its masks.
  bool Covers(Vector2 planePoint) const;
};

// Walks the drawn interface: every active object under an enabled root canvas, skipping the
// subtrees of disabled nested canvases, in drawing order (objects kept across loads first, then
// the active scene; each in creation order of its root canvases).
class UiWalk {
 public:
  // Refers to the caller's visitor for the length of one walk; unlike a std::function it never
  // copies the visitor to the heap.
  class Visitor {
   public:
    template <class F>
    requires(!std::is_same_v<F, Visitor>) Visitor(const F& f)
        : _target(static_cast<const void*>(std::addressof(f))),
          _call([](const void* target, const UiVisit& v) { (*static_cast<const F*>(target))(v); }) {}
    void operator()(const UiVisit& v) const { _call(_target, v); }

   private:
    const void* _target;
    void (*_call)(const void*, const UiVisit&);
  };

  static void ForEach(Application& app, Visitor visit);
  // The same walk over the root canvases in `roots` only, in the same order (rootIndex then counts
  // the walked roots: visits of one walk compare as in the whole walk).
  static void ForEach(Application& app, Visitor visit, const std::vector<const Canvas*>& roots);

 private:
  static void Walk(Application& app, Visitor visit, const std::vector<const Canvas*>* roots);
};

}  // namespace engine
