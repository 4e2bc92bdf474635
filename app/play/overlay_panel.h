#pragma once

namespace sim {
class Simulator;
}

namespace play {

// A piece drawn in the debug overlay's Dear ImGui frame (the inspector, the debug views); the
// overlay opens a frame when any panel is visible.
class OverlayPanel {
 public:
  virtual ~OverlayPanel() = default;
  virtual bool IsVisible() const = 0;
  // Inside the overlay's frame: ImGui windows, or lines on its background draw list.
  virtual void Draw(sim::Simulator& simulator) = 0;
};

}  // namespace play
