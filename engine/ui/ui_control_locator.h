#pragma once
#include <vector>

#include "engine/core/control_locator.h"
#include "engine/ui/ui_walk.h"

namespace engine {

class Application;

// Finds on-screen controls by object name for finger drivers. A control is found when its object
// is drawn (active, under enabled canvases), no canvas group above it is faded out, locked or lets
// presses through, a button on it is pressable, some of it is on screen inside its masks, and a
// press at the centre of that part would land on it (nothing drawn above covers it). Of several
// such objects the topmost wins. The area is that visible part; for a joystick the size is its
// background's size, so a drag of axis × half the size moves the stick by axis.
class UiControlLocator : public IControlLocator {
 public:
  explicit UiControlLocator(Application& app) : _app(app) {}
  std::optional<Area> Find(std::string_view name) const override;

 private:
  struct Candidate {
    UiVisit visit;
    Rect visible;
  };
  Application& _app;
  // Scratch lists of a search, kept for their memory.
  mutable std::vector<const Canvas*> _roots;
  mutable std::vector<UiVisit> _targets;
  mutable std::vector<Candidate> _candidates;
};

}  // namespace engine
