/*
 * Gives a pick-up the parts it shares with the others: a trigger sphere, a floating sign with a
 * label and a masked fill, and the listeners that hide and show that sign. BuildPickUpParts
 * creates them on and under the root, then hands the trigger, the mask and the mask's limits to
 * the PickupableWeapon. The pick-up's own model is left to the caller.
 */
#include "content/weapons/pick_up_parts.h"

#include "content/layers.h"
#include "content/weapons/weapon_pick_ups.h"
#include "engine/core/handle.h"
#include "engine/core/scene.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/weapons/pickupable_weapon.h"

namespace content {

namespace {

constexpr float CANVAS_UNITS_PER_METRE = 100.0f;
constexpr float SIGN_SIZE = 100.0f;  // canvas units: as tall as PICK_UP_MASK_MIN hides
constexpr float SIGN_HEIGHT = 2.4f;  // world units above the foot
constexpr engine::Color SIGN_BACKGROUND{0.05f, 0.05f, 0.05f, 0.6f};

// Makes a child that stretches over its parent, by anchors at opposite corners and a zero size
// delta. Background, mask, fill and label thus follow SIGN_SIZE without sizes of their own.
engine::GameObject& UiObject(engine::Scene& scene, const char* name, engine::Transform& parent) {
  engine::GameObject& o = scene.CreateObject(name, &parent);
  o.SetLayer(Layers::UI);
  auto& rect = o.AddComponent<engine::RectTransform>();
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  return o;
}

}  // namespace

// Call once per root: each call adds another trigger, sign and pair of listeners.
void BuildPickUpParts(engine::GameObject& root, Kelvane::Weapons::PickupableWeapon& pickUp, const std::string& label,
                      engine::Color fillColor, bool isFree) {
  engine::Scene& scene = root.GetScene();
  root.SetLayer(Layers::TRIGGER);
  auto& trigger = root.AddComponent<engine::SphereCollider>(PICK_UP_RADIUS);
  trigger.SetCenter({0, 1, 0});
  trigger.SetTrigger(true);

  engine::GameObject& sign = scene.CreateObject("Sign", &root.GetTransform());
  sign.SetLayer(Layers::UI);
  sign.GetTransform().SetLocalPosition({0, SIGN_HEIGHT, 0});
  // Turns canvas units into world units: a sign of 100 units at a scale of 0.01 is 1 unit wide and
  // high in the world.
  const float scale = 1.0f / CANVAS_UNITS_PER_METRE;
  sign.GetTransform().SetLocalScale({scale, scale, scale});
  sign.AddComponent<engine::RectTransform>().SetSizeDelta({SIGN_SIZE, SIGN_SIZE});
  sign.AddComponent<engine::Canvas>().SetMode(engine::Canvas::RenderMode::WorldSpace);
  UiObject(scene, "SignBackground", sign.GetTransform()).AddComponent<engine::Image>().SetColor(SIGN_BACKGROUND);
  // Only the fill is a child of the mask and gets clipped by it; background and label hang on the
  // sign itself and stay whole while the padding changes.
  engine::GameObject& maskObject = UiObject(scene, "SignMask", sign.GetTransform());
  auto& mask = maskObject.AddComponent<engine::RectMask>();
  mask.SetPadding(0, 0, 0, PICK_UP_MASK_MAX);
  UiObject(scene, "SignFill", maskObject.GetTransform()).AddComponent<engine::Image>().SetColor(fillColor);
  UiObject(scene, "SignLabel", sign.GetTransform()).AddComponent<engine::Text>().SetText(label);

  pickUp.SetTrigger(&trigger);
  pickUp.SetViewMask(&mask);
  pickUp.SetMaskValues(PICK_UP_MASK_MIN, PICK_UP_MASK_MAX);
  pickUp.SetIsFree(isFree);

  engine::Handle<engine::GameObject> signHandle(&sign);
  // Hides the sign alone and leaves the root active. A caller with a model to hide adds its own
  // listeners, as the bomb does.
  pickUp.OnPickUp.AddListener([signHandle] {
    if (engine::GameObject* s = signHandle.Get()) s->SetActive(false);
  });
  pickUp.OnSpawn.AddListener([signHandle] {
    if (engine::GameObject* s = signHandle.Get()) s->SetActive(true);
  });
}

}  // namespace content
