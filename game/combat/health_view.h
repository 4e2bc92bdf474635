#pragma once
#include "engine/core/component.h"
#include "engine/core/container.h"
#include "engine/core/handle.h"

namespace engine {
class Camera;
class Canvas;
class Slider;
}  // namespace engine

// A fighter's health bar: a slider in a world-space canvas above the fighter, seen through the
// main camera the scene's container hands over.
class HealthView : public engine::Component, public engine::IInjectable {
 public:
  // Scene settings.
  void SetCanvas(engine::Canvas* canvas);
  void SetSlider(engine::Slider* slider);
  engine::Canvas* Canvas() const { return _canvas.Get(); }
  engine::Slider* Slider() const { return _slider.Get(); }

  void Inject(const engine::Container& container) override;
  // The main camera becomes the canvas's world camera.
  void Constructor(engine::Camera* mainCamera);

  // Shows the bar full: maximum and value both `startHealth`.
  void Initialize(float startHealth);
  void UpdateView(float currentHealth);
  void Hide();

 private:
  engine::Handle<engine::Canvas> _canvas;
  engine::Handle<engine::Slider> _slider;
};
