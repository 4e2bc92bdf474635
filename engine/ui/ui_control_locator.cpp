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
  // One walk, of the root canvases that hold pointer targets (a control is hit at its centre, so
  // it lies in one of them): the named objects that could be pressed, and the targets to hit-test.
  _candidates.clear();
  _targets.clear();
  system->PointerTargetRoots(_roots);
  UiWalk::ForEach(
      _app,
      [&](const UiVisit& v) {
        if (UiSystem::IsPointerTargetVisit(v)) _targets.push_back(v);
        GameObject& o = *v.object;
        if (o.Name() != name) return;
        if (!v.group.interactable || !v.group.blocksPointerEvents || v.group.alpha <= 0) return;
        if (const auto* button = o.GetComponent<Button>(); button && !button->IsPressable()) return;
        const Rect visible = Rect::Intersect(v.VisibleScreenRect(), screen);
        if (!visible.IsEmpty()) _candidates.push_back({v, visible});
      },
      _roots);
  std::optional<Area> found;
  const UiVisit* top = nullptr;
  for (const Candidate& c : _candidates) {
    GameObject& o = *c.visit.object;
    GameObject* hit = system->TopmostAt(_targets, c.visible.Center());
    if (!hit || (hit != &o && !hit->GetTransform().IsChildOf(o.GetTransform()))) continue;
    if (found && !c.visit.IsAbove(*top)) continue;
    Area area{c.visible.Center(), c.visible.Size()};
    if (const auto* stick = o.GetComponent<Joystick>(); stick && stick->Background())
      area.size = stick->Background()->ScreenRect().Size();
    found = area;
    top = &c.visit;
  }
  return found;
}

}  // namespace engine
