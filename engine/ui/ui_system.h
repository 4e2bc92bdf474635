#pragma once
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/input.h"
#include "engine/core/system.h"
#include "engine/math/vector2.h"
#include "engine/ui/ui_walk.h"

namespace engine {

class Application;
class GameObject;
class Canvas;
class GridLayout;
struct UiVisit;

// Runs the interface: lays out grids, and at the start of each frame routes the frame's pointer
// events. A press goes to the topmost pointer target under the pointer (screen space above world
// space, then sort order, then drawing order): an object with an enabled pointer-target graphic
// or an active pointer handler, not under a canvas group that lets presses through, inside the
// masks above it. From that target the press goes up the parents to the nearest object with a
// press handler (else a click handler); drags go to the nearest drag handler from the target and
// the release to the object that took the press, wherever the pointer is by then; a click follows
// when the pointer lifts over the same click handler it went down on. Handlers run only while
// active and enabled. Registers the control locator service when it is created.
class UiSystem : public System {
 public:
  explicit UiSystem(Application& app);

  int Order() const override { return SystemOrder::UI; }
  void FrameStart() override;
  void LateFrame() override;

  // The topmost pointer target under a screen point, or null.
  GameObject* Raycast(Vector2 screenPoint) const;
  bool IsPointerDown(int pointerId) const;
  // Lays out every active, enabled grid now.
  void LayOutGrids();
  // Grids tell the system when they switch on and off, so no frame searches the scenes for them.
  void AddGrid(GridLayout& grid);
  void RemoveGrid(GridLayout& grid);
  // Canvases do the same, so that a walk of the interface finds its root canvases without
  // searching the scenes. Canvases() holds the active, enabled ones by their objects' creation
  // (then their own).
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  const std::vector<Canvas*>& Canvases() const { return _canvases; }
  // Components that can take presses (pointer handlers, pointer-target graphics) are listed while
  // active and enabled, so that a hit test walks only the root canvases that hold one.
  void AddPointerTarget(Component& target);
  void RemovePointerTarget(Component& target);
  // The root canvases above the listed pointer targets, in no particular order.
  void PointerTargetRoots(std::vector<const Canvas*>& roots) const;
  // A visit of a drawn pointer target that takes presses (no canvas group above lets them through).
  static bool IsPointerTargetVisit(const UiVisit& v);
  // The visits of every such target, in drawing order, from one walk of the root canvases that
  // hold one (of every root canvas with `everyRoot`).
  void CollectPointerTargets(std::vector<UiVisit>& targets, bool everyRoot = false) const;
  // The topmost of `targets` (collected by one walk) under a screen point: Raycast's choice.
  GameObject* TopmostAt(const std::vector<UiVisit>& targets, Vector2 screenPoint) const;

 private:
  struct Pointer {
    Handle<GameObject> press;
    Handle<GameObject> drag;
    Handle<GameObject> click;
    Vector2 pressPosition;
    Vector2 lastPosition;
  };
  void Press(int pointerId, Vector2 position);
  void Drag(int pointerId, Vector2 position);
  void Release(int pointerId, Vector2 position);
  std::vector<std::pair<int, Pointer>>::iterator FindPointer(int pointerId);

  Application& _app;
  // The pointers down, by id: a few at most, kept in a list that keeps its memory between presses.
  std::vector<std::pair<int, Pointer>> _pointers;
  std::vector<GridLayout*> _grids;  // the active, enabled ones
  std::vector<Canvas*> _canvases;   // the active, enabled ones, sorted
  std::vector<Handle<Component>> _pointerTargets;
  // Scratch lists of the hit test, kept for their memory.
  mutable std::vector<const Canvas*> _targetRoots;
  mutable std::vector<UiVisit> _targetVisits;
  // The debug build's check walks every canvas into this one, kept: a steady frame allocates
  // nothing in any build.
  mutable std::vector<UiVisit> _everyVisit;
  std::vector<PointerEvent> _events;  // this frame's, copied: handlers may queue more for the next
};

}  // namespace engine
