#pragma once
#include <string>

#include "app/play/overlay_panel.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace play {

// The F2 inspector (Dear ImGui): the active scene's objects as a tree, and for the one picked its
// components with their state while the game runs (transform, health, weapon and rounds, group
// members, zone stays, flags, the ad front). It reads the game and changes nothing.
class Inspector : public OverlayPanel {
 public:
  void Toggle() { _visible = !_visible; }
  void Show() { _visible = true; }
  // Picks the object with this name (for a first look, and for tests' screenshots).
  void Select(std::string name) { _selected = std::move(name); }
  bool IsVisible() const override { return _visible; }
  void Draw(sim::Simulator& simulator) override;

 private:
  void DrawTree(const engine::GameObject& object);
  void DrawComponent(const engine::Component& component);

  bool _visible = false;
  std::string _selected;  // by name: an object may be gone by the next frame
  std::string _filter;
};

}  // namespace play
