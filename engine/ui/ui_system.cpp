#include "engine/ui/ui_system.h"

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/application.h"
#include "engine/core/assert.h"
#include "engine/ui/canvas.h"
#include "engine/ui/drag_handler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/pointer_click_handler.h"
#include "engine/ui/pointer_down_handler.h"
#include "engine/ui/pointer_up_handler.h"
#include "engine/ui/ui_control_locator.h"
#include "engine/ui/ui_walk.h"

namespace engine {

namespace {

bool IsPointerTarget(const GameObject& o) {
  for (const auto& c : o.Components()) {
    if (!c->IsActiveAndEnabled()) continue;
    if (auto* g = ComponentCast::To<Graphic>(c.get()); g && g->IsPointerTarget()) return true;
    if (ComponentCast::To<IPointerDownHandler>(c.get()) || ComponentCast::To<IPointerUpHandler>(c.get()) ||
        ComponentCast::To<IDragHandler>(c.get()) || ComponentCast::To<IPointerClickHandler>(c.get()))
      return true;
  }
  return false;
}

template <class I>
bool Handles(const GameObject& o) {
  for (const auto& c : o.Components())
    if (c->IsActiveAndEnabled() && ComponentCast::To<I>(c.get())) return true;
  return false;
}

// The target itself or the nearest parent with an active handler of kind I.
template <class I>
GameObject* FindHandler(GameObject* from) {
  for (Transform* t = from ? &from->GetTransform() : nullptr; t; t = t->Parent())
    if (Handles<I>(t->Object())) return &t->Object();
  return nullptr;
}

// Calls every active handler of kind I on the object, in component order; a handler may
// deactivate or destroy things, so each is checked again right before its call.
template <class I>
void Send(GameObject* object, const PointerEventData& data, void (I::*method)(const PointerEventData&)) {
  if (!object || !object->ActiveInHierarchy()) return;
  // One scratch list for all sends; a handler that sends again stacks its targets above ours.
  static std::vector<Handle<Component>> targets;
  const size_t first = targets.size();
  for (const auto& c : object->Components())
    if (ComponentCast::To<I>(c.get())) targets.emplace_back(c.get());
  const size_t end = targets.size();
  for (size_t i = first; i < end; ++i) {
    Component* c = targets[i].Get();
    if (c && c->IsActiveAndEnabled()) (ComponentCast::To<I>(c)->*method)(data);
  }
  targets.resize(first);
}

}  // namespace

UiSystem::UiSystem(Application& app) : _app(app) {
  app.SetService<IControlLocator>(std::make_shared<UiControlLocator>(app));
}

void UiSystem::AddGrid(GridLayout& grid) {
  if (std::find(_grids.begin(), _grids.end(), &grid) == _grids.end()) _grids.push_back(&grid);
}

void UiSystem::RemoveGrid(GridLayout& grid) { std::erase(_grids, &grid); }

namespace {
bool CreatedBefore(const Canvas* a, const Canvas* b) {
  return std::tuple(a->Object().CreationSerial(), a->CreationSerial()) <
         std::tuple(b->Object().CreationSerial(), b->CreationSerial());
}
}  // namespace

void UiSystem::AddCanvas(Canvas& canvas) {
  auto at = std::lower_bound(_canvases.begin(), _canvases.end(), &canvas, CreatedBefore);
  if (at == _canvases.end() || *at != &canvas) _canvases.insert(at, &canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) { std::erase(_canvases, &canvas); }

void UiSystem::AddPointerTarget(Component& target) {
  for (const auto& t : _pointerTargets)
    if (t.Get() == &target) return;
  _pointerTargets.emplace_back(&target);
}

void UiSystem::RemovePointerTarget(Component& target) {
  std::erase_if(_pointerTargets, [&](const Handle<Component>& t) { return t.Get() == &target || !t.Get(); });
}

void UiSystem::PointerTargetRoots(std::vector<const Canvas*>& roots) const {
  roots.clear();
  for (const auto& t : _pointerTargets) {
    const Component* c = t.Get();
    if (!c) continue;
    const Canvas* root = Canvas::RootOf(c->Object());
    if (root && std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
  }
}

void UiSystem::LayOutGrids() {
  // In the scenes' order: objects kept across loads first, then by creation (nested grids lay out
  // their parents first).
  const Scene* persistent = &_app.PersistentScene();
  auto key = [persistent](const GridLayout* g) {
    return std::tuple(&g->Object().GetScene() != persistent, g->Object().CreationSerial(), g->CreationSerial());
  };
  std::sort(_grids.begin(), _grids.end(), [&](const GridLayout* a, const GridLayout* b) { return key(a) < key(b); });
  for (size_t i = 0; i < _grids.size(); ++i) _grids[i]->LayOut();
}

bool UiSystem::IsPointerTargetVisit(const UiVisit& v) {
  return v.group.blocksPointerEvents && IsPointerTarget(*v.object);
}

void UiSystem::CollectPointerTargets(std::vector<UiVisit>& targets, bool everyRoot) const {
  targets.clear();
  auto visit = [&](const UiVisit& v) {
    if (IsPointerTargetVisit(v)) targets.push_back(v);
  };
  if (everyRoot) {
    UiWalk::ForEach(_app, visit);
    return;
  }
  PointerTargetRoots(_targetRoots);
  UiWalk::ForEach(_app, visit, _targetRoots);
}

GameObject* UiSystem::TopmostAt(const std::vector<UiVisit>& targets, Vector2 screenPoint) const {
  const UiVisit* top = nullptr;
  // Each root canvas maps the screen point into its plane once.
  const Canvas* lastRoot = nullptr;
  Vector2 plane;
  bool onPlane = false;
  // Found once, when a canvas first needs it: nothing a hit test does can change which camera
  // is the main one.
  const Camera* mainCamera = nullptr;
  bool mainCameraFound = false;
  for (const UiVisit& v : targets) {
    if (v.root != lastRoot) {
      lastRoot = v.root;
      if (!mainCameraFound && v.root->Mode() != Canvas::RenderMode::ScreenSpace && !v.root->WorldCamera()) {
        mainCamera = Camera::FindMain(_app);
        mainCameraFound = true;
      }
      onPlane = v.root->TryScreenToPlane(screenPoint, plane, mainCamera);
    }
    if (onPlane && v.Covers(plane) && (!top || v.IsAbove(*top))) top = &v;
  }
  return top ? top->object : nullptr;
}

GameObject* UiSystem::Raycast(Vector2 screenPoint) const {
  CollectPointerTargets(_targetVisits, false);
  GameObject* hit = TopmostAt(_targetVisits, screenPoint);
#ifndef NDEBUG
  // Every pointer target must be listed: a debug build checks against the walk of every canvas.
  CollectPointerTargets(_everyVisit, true);
  ENGINE_ASSERT(hit == TopmostAt(_everyVisit, screenPoint),
                "a component that takes pointer events derives from PointerTarget (or lists itself here)");
#endif
  return hit;
}

void UiSystem::FrameStart() {
  LayOutGrids();
  // Copy: handlers may queue more input, which belongs to the next frame.
  _events = _app.GetInput().FrameEvents();
  for (const PointerEvent& e : _events) {
    switch (e.kind) {
      case PointerEvent::Kind::Press: Press(e.pointerId, e.position); break;
      case PointerEvent::Kind::Drag: Drag(e.pointerId, e.position); break;
      case PointerEvent::Kind::Release: Release(e.pointerId, e.position); break;
    }
  }
}

void UiSystem::LateFrame() { LayOutGrids(); }

std::vector<std::pair<int, UiSystem::Pointer>>::iterator UiSystem::FindPointer(int pointerId) {
  return std::find_if(_pointers.begin(), _pointers.end(), [&](const auto& e) { return e.first == pointerId; });
}

bool UiSystem::IsPointerDown(int pointerId) const {
  return std::any_of(_pointers.begin(), _pointers.end(), [&](const auto& e) { return e.first == pointerId; });
}

void UiSystem::Press(int pointerId, Vector2 position) {
  // A second press of a pointer that is still down lifts it first.
  if (auto it = FindPointer(pointerId); it != _pointers.end()) Release(pointerId, it->second.lastPosition);
  GameObject* hit = Raycast(position);
  GameObject* down = FindHandler<IPointerDownHandler>(hit);
  GameObject* click = FindHandler<IPointerClickHandler>(hit);
  Pointer p;
  p.press.Reset(down ? down : click);
  p.drag.Reset(FindHandler<IDragHandler>(hit));
  p.click.Reset(click);
  p.pressPosition = position;
  p.lastPosition = position;
  if (auto it = FindPointer(pointerId); it != _pointers.end()) it->second = p;
  else _pointers.emplace_back(pointerId, p);
  Send<IPointerDownHandler>(down, {pointerId, position, {}, position}, &IPointerDownHandler::OnPointerDown);
}

void UiSystem::Drag(int pointerId, Vector2 position) {
  auto it = FindPointer(pointerId);
  if (it == _pointers.end()) return;
  // Not used after the handler runs: it may press or lift pointers, moving the list.
  Pointer& p = it->second;
  const PointerEventData data{pointerId, position, position - p.lastPosition, p.pressPosition};
  p.lastPosition = position;
  GameObject* drag = p.drag.Get();
  Send<IDragHandler>(drag, data, &IDragHandler::OnDrag);
}

void UiSystem::Release(int pointerId, Vector2 position) {
  auto it = FindPointer(pointerId);
  if (it == _pointers.end()) return;
  const Pointer p = it->second;
  _pointers.erase(it);
  const PointerEventData data{pointerId, position, position - p.lastPosition, p.pressPosition};
  Send<IPointerUpHandler>(p.press.Get(), data, &IPointerUpHandler::OnPointerUp);
  GameObject* click = p.click.Get();
  if (click && FindHandler<IPointerClickHandler>(Raycast(position)) == click)
    Send<IPointerClickHandler>(click, data, &IPointerClickHandler::OnPointerClick);
}

}  // namespace engine
