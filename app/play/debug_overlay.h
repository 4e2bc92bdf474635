#pragma once
#include <SDL2/SDL.h>

#include <cstddef>
#include <vector>

#include "app/play/overlay_panel.h"

namespace sim {
class Simulator;
}

namespace play {

// The F1 debug overlay (Dear ImGui): frames per second, scene, game time, the player's position,
// and the run's kills, deaths and money. For debugging only; the game's own interface is drawn by
// the renderer.
class DebugOverlay {
 public:
  DebugOverlay() = default;
  DebugOverlay(const DebugOverlay&) = delete;
  DebugOverlay& operator=(const DebugOverlay&) = delete;
  ~DebugOverlay();

  // Needs the window's current OpenGL context.
  bool Init(SDL_Window* window, void* glContext);
  void Toggle() { _visible = !_visible; }
  bool IsVisible() const { return _visible; }
  // Passes an event to the overlay; true when the overlay uses the mouse and the game should not.
  bool ProcessEvent(const SDL_Event& e);
  // Draws over the frame; `frameSeconds` is the last frame's real time.
  void Draw(sim::Simulator& simulator, double frameSeconds);
  // Also drawn in the overlay's frame while visible; the panel outlives the overlay's use of it.
  void AddPanel(OverlayPanel& panel) { _panels.push_back(&panel); }

 private:
  void ReadTrace(sim::Simulator& simulator);
  void DrawStatus(sim::Simulator& simulator);

  bool _ready = false;
  bool _visible = false;
  double _fps = 0;
  int _kills = 0, _deaths = 0;
  std::vector<OverlayPanel*> _panels;
};

}  // namespace play
