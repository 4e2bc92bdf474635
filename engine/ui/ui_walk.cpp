#include "engine/ui/ui_walk.h"

#include <tuple>
#include <vector>

#include "engine/core/application.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_mask.h"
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

struct Walker {
  const std::function<void(const UiVisit&)>& visit;
  int drawIndex = 0;

  void Walk(GameObject& object, UiVisit context) {
    context.object = &object;
    context.drawIndex = drawIndex++;
    std::vector<CanvasGroup*> groups;
    object.GetComponents<CanvasGroup>(groups);
    for (const CanvasGroup* g : groups) context.group = CanvasGroup::Combine(context.group, g->OwnEffect());
    visit(context);
    // The object's own mask clips its children, not itself.
    UiVisit below = context;
    if (const auto* mask = object.GetComponent<RectMask>(); mask && mask->IsEnabled()) {
      Rect local = mask->LocalClipRect();
      Rect r = context.frame.ToPlane(local);
      below.clip = context.clipped ? Rect::Intersect(context.clip, r) : r;
      below.clipped = true;
    }
    // Copy: a visitor never changes the tree, but be safe against re-parenting in between.
    const std::vector<Transform*> children = object.GetTransform().Children();
    for (Transform* child : children) {
      GameObject& c = child->Object();
      if (!c.ActiveSelf()) continue;
      UiVisit next = below;
      if (const auto* canvas = c.GetComponent<Canvas>()) {
        if (!canvas->IsEnabled()) continue;
        next.sortOrder = canvas->SortOrder();
      }
      next.frame = below.frame.Child(c);
      Walk(c, next);
    }
  }
};

}  // namespace

void UiWalk::ForEach(Application& app, const std::function<void(const UiVisit&)>& visit) {
  // Every canvas brings the system about when it is made: without one there is no interface.
  const UiSystem* system = app.FindSystem<UiSystem>();
  if (!system) return;
  int rootIndex = 0;
  for (Scene* scene : {&app.PersistentScene(), &app.ActiveScene()}) {
    // The enabled canvases come in their objects' creation order, which is the scene's order.
    // Copy the roots first: visitors do not change the scene, but the list is the system's own.
    std::vector<Canvas*> roots;
    for (Canvas* canvas : system->Canvases()) {
      const GameObject& o = canvas->Object();
      // An object's first canvas speaks for it.
      if (&o.GetScene() != scene || o.GetComponent<Canvas>() != canvas) continue;
      if (o.ActiveInHierarchy() && canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) roots.push_back(canvas);
    }
    for (Canvas* canvas : roots) {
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
