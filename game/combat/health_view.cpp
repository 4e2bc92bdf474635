/*
 * Drives a slider as a health bar: Initialize shows it full, UpdateView moves it, and Hide turns
 * its object off until the next Initialize. The canvas must be set before Inject runs, since
 * Constructor hands the camera on at once and does not keep it. Without a slider the bar calls do
 * nothing.
 */
#include "game/combat/health_view.h"

#include "engine/camera/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"

void HealthView::SetCanvas(engine::Canvas* canvas) { _canvas.Reset(canvas); }

void HealthView::SetSlider(engine::Slider* slider) { _slider.Reset(slider); }

void HealthView::Inject(const engine::Container& container) { Constructor(container.Resolve<engine::Camera>()); }

void HealthView::Constructor(engine::Camera* mainCamera) {
  if (engine::Canvas* canvas = _canvas.Get()) canvas->SetWorldCamera(mainCamera);
}

void HealthView::Initialize(float startHealth) {
  engine::Slider* slider = _slider.Get();
  if (!slider) return;
  slider->Object().SetActive(true);
  slider->SetMaxValue(startHealth);
  slider->SetValue(startHealth);
}

void HealthView::UpdateView(float currentHealth) {
  if (engine::Slider* slider = _slider.Get()) slider->SetValue(currentHealth);
}

void HealthView::Hide() {
  if (engine::Slider* slider = _slider.Get()) slider->Object().SetActive(false);
}
