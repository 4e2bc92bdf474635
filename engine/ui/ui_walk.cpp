#include "engine/ui/ui_walk.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "engine/core/application.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

bool UiVisit::IsAbove(const UiVisit& other) const {
  return std::tie(screenSpace, sortOrder, rootIndex, drawIndex) >
         std::tie(other.screenSpace, other.sortOrder, other.rootIndex, other.drawIndex);
}

Rect UiVisit::VisiblePlaneRect() const {
  const Rect r = frame.PlaneRect();
  return clipped ? Rect::Intersect(r, clip) : r;
}

Rect UiVisit::VisibleScreenRect() const {
  const Rect r = VisiblePlaneRect();
  return r.IsEmpty() || !root ? Rect{} : root->PlaneToScreenRect(r);
}

bool UiVisit::Covers(Vector2 planePoint) const {
  return frame.PlaneRect().Contains(planePoint) && (!clipped || clip.Contains(planePoint));
}

namespace {

// What the walk reads of an object's components, found in one pass over them: the first canvas,
// rect transform and mask, and the canvas groups' effect on top of `outer`.
struct Parts {
  const Canvas* canvas = nullptr;
  const RectTransform* rect = nullptr;
  const RectMask* mask = nullptr;
  CanvasGroup::Effect group;
};

Parts PartsOf(const GameObject& object, CanvasGroup::Effect outer) {
  Parts parts;
  parts.group = outer;
  for (const auto& owned : object.Components()) {
    Component* c = owned.get();
    if (c->IsDestroyed()) continue;
    if (!parts.canvas) parts.canvas = ComponentCast::To<Canvas>(c);
    if (!parts.rect) parts.rect = ComponentCast::To<RectTransform>(c);
    if (!parts.mask) parts.mask = ComponentCast::To<RectMask>(c);
    if (const auto* g = ComponentCast::To<CanvasGroup>(c))
      parts.group = CanvasGroup::Combine(parts.group, g->OwnEffect());
  }
  return parts;
}

struct Walker {
  UiWalk::Visitor visit;
  int drawIndex = 0;

  void Walk(GameObject& object, UiVisit context) { Walk(object, context, PartsOf(object, context.group)); }

  void Walk(GameObject& object, UiVisit context, const Parts& parts) {
    context.object = &object;
    context.drawIndex = drawIndex++;
    context.group = parts.group;
    visit(context);
    // The object's own mask clips its children, not itself.
    UiVisit below = context;
    if (const auto* mask = parts.mask; mask && mask->IsEnabled()) {
      Rect local = mask->LocalClipRect();
      Rect r = context.frame.ToPlane(local);
      below.clip = context.clipped ? Rect::Intersect(context.clip, r) : r;
      below.clipped = true;
    }
    // By index, without a copy: visitors only read the tree (a list that grew stays valid).
    const auto& children = object.GetTransform().Children();
    for (size_t i = 0; i < children.size(); ++i) {
      GameObject& c = children[i]->Object();
      if (!c.ActiveSelf()) continue;
      const Parts childParts = PartsOf(c, below.group);
      UiVisit next = below;
      if (const auto* canvas = childParts.canvas) {
        if (!canvas->IsEnabled()) continue;
        next.sortOrder = canvas->SortOrder();
      }
      next.frame = below.frame.Child(c, childParts.rect);
      Walk(c, next, childParts);
    }
  }
};

}  // namespace

void UiWalk::ForEach(Application& app, Visitor visit) { Walk(app, visit, nullptr); }

void UiWalk::ForEach(Application& app, Visitor visit, const std::vector<const Canvas*>& roots) {
  Walk(app, visit, &roots);
}

void UiWalk::Walk(Application& app, Visitor visit, const std::vector<const Canvas*>* roots) {
  // Every canvas brings the system about when it is made: without one there is no interface.
  const UiSystem* system = app.FindSystem<UiSystem>();
  if (!system) return;
  int rootIndex = 0;
  for (Scene* scene : {&app.PersistentScene(), &app.ActiveScene()}) {
    // The enabled canvases come in their objects' creation order, which is the scene's order.
    // By index, without a copy: visitors only read the scene, so the list stays as it is.
    const auto& canvases = system->Canvases();
    for (size_t i = 0; i < canvases.size(); ++i) {
      Canvas* canvas = canvases[i];
      if (roots && std::find(roots->begin(), roots->end(), canvas) == roots->end()) continue;
      const GameObject& o = canvas->Object();
      // An object's first canvas speaks for it.
      if (&o.GetScene() != scene || o.GetComponent<Canvas>() != canvas) continue;
      if (!o.ActiveInHierarchy() || !canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas()) continue;
      UiVisit context;
      context.root = canvas;
      context.frame = canvas->RootFrame();
      context.screenSpace = canvas->Mode() == Canvas::RenderMode::ScreenSpace;
      context.sortOrder = canvas->SortOrder();
      context.rootIndex = rootIndex++;
      Walker walker{visit};
      walker.Walk(canvas->Object(), context);
    }
  }
}

}  // namespace engine
