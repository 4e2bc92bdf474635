#include "engine/ui/ui_control_locator.h"

#include "engine/core/application.h"
#include "engine/ui/button.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_walk.h"

namespace engine {

std::optional<IControlLocator::Area> UiControlLocator::Find(std::string_view name) const {
  const auto* system = _app.FindSystem<UiSystem>();
  if (!system) return std::nullopt;
  const Vector2 screenSize = _app.GetInput().ScreenSize();
  const Rect screen{0, 0, screenSize.x, screenSize.y};
  std::optional<Area> found;
  UiVisit top;
  UiWalk::ForEach(_app, [&](const UiVisit& v) {
    GameObject& o = *v.object;
    if (o.Name() != name) return;
    if (!v.group.interactable || !v.group.blocksPointerEvents || v.group.alpha <= 0) return;
    if (const auto* button = o.GetComponent<Button>(); button && !button->IsPressable()) return;
    const Rect visible = Rect::Intersect(v.VisibleScreenRect(), screen);
    if (visible.IsEmpty()) return;
    GameObject* hit = system->Raycast(visible.Center());
    if (!hit || (hit != &o && !hit->GetTransform().IsChildOf(o.GetTransform()))) return;
    if (found && !v.IsAbove(top)) return;
    Area area{visible.Center(), visible.Size()};
    if (const auto* stick = o.GetComponent<Joystick>(); stick && stick->Background())
      area.size = stick->Background()->ScreenRect().Size();
    found = area;
    top = v;
  });
  return found;
}

}  // namespace engine
