/*
 * Builds the parts fighters share as children of the fighter, so they move with it. The health bar
 * and the name label start from the same kind of world-space canvas and differ in what is
 * stretched over it; a hit box is a plain child with a collider. Each public builder returns the
 * component that the caller must still connect to the fighter's health or identity.
 */
#include "content/combat/fighter_parts.h"

#include "content/interface/ui_parts.h"
#include "content/layers.h"
#include "engine/core/scene.h"
#include "engine/math/color.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/combat/damageable.h"
#include "game/combat/health_view.h"

namespace content {

namespace {

// Canvas units per world unit: a bar of 120 × 16 units is 1.2 × 0.16 world units.
constexpr float CANVAS_UNITS_PER_METRE = 100.0f;
constexpr engine::Vector2 BAR_SIZE{120, 16};
constexpr engine::Vector2 LABEL_SIZE{240, 40};
constexpr engine::Color BAR_BACKGROUND{0.1f, 0.1f, 0.1f, 0.7f};
constexpr engine::Color BAR_FILL{0.85f, 0.12f, 0.12f, 1};

engine::Canvas& BuildWorldCanvas(engine::GameObject& fighter, const char* name, float height, engine::Vector2 size) {
  engine::GameObject& object = fighter.GetScene().CreateObject(name, &fighter.GetTransform());
  object.SetLayer(Layers::UI);
  // The height is in the fighter's units, not canvas units: the scale of 0.01 set below shrinks
  // what lies on the canvas, not the canvas's own offset.
  object.GetTransform().SetLocalPosition({0, height, 0});
  const float scale = 1.0f / CANVAS_UNITS_PER_METRE;
  object.GetTransform().SetLocalScale({scale, scale, scale});
  object.AddComponent<engine::RectTransform>().SetSizeDelta(size);
  auto& canvas = object.AddComponent<engine::Canvas>();
  canvas.SetMode(engine::Canvas::RenderMode::WorldSpace);
  // Bars and names read face-on from wherever the camera looks.
  FaceCamera(object);
  return canvas;
}

// Anchors in opposite corners with no extra size make the rectangle as large as its parent, so on
// the 120 × 16 canvas the background and the fill both measure 120 × 16.
engine::RectTransform& Stretch(engine::GameObject& object) {
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  return rect;
}

}  // namespace

HealthView& BuildHealthBar(engine::GameObject& fighter, float height) {
  engine::Canvas& canvas = BuildWorldCanvas(fighter, "HealthBar", height, BAR_SIZE);
  engine::GameObject& bar = fighter.GetScene().CreateObject("HealthSlider", &canvas.GetTransform());
  bar.SetLayer(Layers::UI);
  Stretch(bar);
  bar.AddComponent<engine::Image>().SetColor(BAR_BACKGROUND);
  auto& slider = bar.AddComponent<engine::Slider>();

  // The fill follows the slider's value.
  engine::GameObject& fillObject = fighter.GetScene().CreateObject("HealthFill", &bar.GetTransform());
  fillObject.SetLayer(Layers::UI);
  Stretch(fillObject);
  auto& fill = fillObject.AddComponent<engine::Image>();
  fill.SetColor(BAR_FILL);
  // The listener keeps handles instead of references and looks both up on each call, so it does
  // nothing if either comes back empty.
  engine::Handle<engine::Image> fillHandle(&fill);
  engine::Handle<engine::Slider> sliderHandle(&slider);
  // The event's value is ignored because the fill needs a share of the slider's range: 25 on a
  // range of 0 to 100 fills a quarter. The fill is untouched until the first change.
  slider.OnValueChanged.AddListener([fillHandle, sliderHandle](float) {
    if (engine::Image* image = fillHandle.Get())
      if (engine::Slider* s = sliderHandle.Get()) image->SetFillAmount(s->NormalizedValue());
  });

  auto& view = canvas.Object().AddComponent<HealthView>();
  view.SetCanvas(&canvas);
  view.SetSlider(&slider);
  return view;
}

// The label comes back without text or colour; BuildDummyTarget, for one, passes it to
// CharacterInfo::SetView.
engine::Text& BuildNameLabel(engine::GameObject& fighter, float height) {
  engine::Canvas& canvas = BuildWorldCanvas(fighter, "NameCanvas", height, LABEL_SIZE);
  engine::GameObject& label = fighter.GetScene().CreateObject("NameLabel", &canvas.GetTransform());
  label.SetLayer(Layers::UI);
  Stretch(label);
  return label.AddComponent<engine::Text>();
}

Kelvane::Damageable& BuildHitBox(engine::GameObject& parent, const char* name, engine::Vector3 center,
                                 engine::Vector3 size) {
  engine::GameObject& box = parent.GetScene().CreateObject(name, &parent.GetTransform());
  box.SetLayer(Layers::HIT_BOX);
  // The offset goes into the child's position, so the collider needs no centre of its own.
  box.GetTransform().SetLocalPosition(center);
  box.AddComponent<engine::BoxCollider>(size);
  return box.AddComponent<Kelvane::Damageable>();
}

}  // namespace content
