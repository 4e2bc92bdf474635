#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/play/overlay_panel.h"
#include "app/play/render/view_camera.h"
#include "engine/math/vector3.h"

namespace play {

// Lines over the 3D view, each set on its own key: colliders (solid grey, triggers green) on F3,
// the navigation mesh and the agents' paths to their destinations on F4, each AI's current target
// and the player's aim ray on F5. They read the game and change nothing.
class DebugViews : public OverlayPanel {
 public:
  enum class View { Colliders, Navigation, Targets };
  void Toggle(View view);
  bool IsOn(View view) const { return _on[static_cast<int>(view)]; }
  bool IsVisible() const override { return _on[0] || _on[1] || _on[2]; }
  void Draw(sim::Simulator& simulator) override;
  // Where the window takes the picture from (it stands off the game's camera), so that the lines
  // lie over what is drawn.
  void SetView(const ViewCamera::Pose& pose) { _view = pose; }

 private:
  void DrawColliders(sim::Simulator& simulator);
  void DrawNavigation(sim::Simulator& simulator);
  void DrawTargets(sim::Simulator& simulator);

  bool _on[3] = {false, false, false};
  std::optional<ViewCamera::Pose> _view;
  // The mesh as last read, and the scene and polygon count it was read for.
  std::vector<std::vector<engine::Vector3>> _polygons;
  int _polygonsOfScene = -1;
  int _polygonCount = -1;
};

}  // namespace play
