#include "content/dressing/dressing_parts.h"

#include "content/interface/ui_parts.h"

#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "game/combat/character_info.h"
#include "game/scene/fps_clamper.h"
#include "game/scene/look_at_camera.h"
#include "game/scene/loop_rotator.h"
#include "game/weapons/pickupable_weapon.h"

namespace content {

Kelvane::FPSClamper& BuildFrameRateCap(engine::Scene& scene, int maxFPS) {
  auto& clamper = scene.CreateObject("FPSClamper").AddComponent<Kelvane::FPSClamper>();
  clamper.SetMaxFPS(maxFPS);
  return clamper;
}

Kelvane::LoopRotator& AddSpinning(engine::GameObject& object, float turnSeconds) {
  auto& rotator = object.AddComponent<Kelvane::LoopRotator>();
  rotator.SetCircleRotateDuration(turnSeconds);
  return rotator;
}

namespace {

// A part of the model that can turn in place: it draws something, and holds no sign (a canvas)
// and no trigger (a collider).
bool IsModelPart(const engine::GameObject& object) {
  return object.GetComponentInChildren<engine::Renderer>(true) &&
         !object.GetComponentInChildren<engine::Canvas>(true) && !object.GetComponentInChildren<engine::Collider>(true);
}

// Pick-ups lying on the map: a fighter's own weapon models are pick-ups too, but they hang under
// the fighter.
std::vector<Kelvane::Weapons::PickupableWeapon*> MapPickUps(engine::Scene& scene) {
  std::vector<Kelvane::Weapons::PickupableWeapon*> pickUps;
  scene.FindComponents(pickUps, true);
  std::erase_if(pickUps, [](const Kelvane::Weapons::PickupableWeapon* p) {
    return p->Object().GetComponentInParent<Kelvane::CharacterInfo>() != nullptr;
  });
  return pickUps;
}

}  // namespace

int SpinPickUps(engine::Scene& scene) {
  int spun = 0;
  for (auto* pickUp : MapPickUps(scene)) {
    engine::GameObject& root = pickUp->Object();
    // The model turns, not the pick-up: its sign stays readable and its trigger stays put.
    std::vector<engine::GameObject*> parts;
    for (engine::Transform* child : root.GetTransform().Children())
      if (IsModelPart(child->Object())) parts.push_back(&child->Object());
    if (parts.empty() && IsModelPart(root)) parts.push_back(&root);
    bool any = false;
    for (engine::GameObject* part : parts) {
      if (part->GetComponent<Kelvane::LoopRotator>()) continue;
      AddSpinning(*part);
      any = true;
    }
    if (any) ++spun;
  }
  return spun;
}

int FacePickUpSigns(engine::Scene& scene) {
  int turned = 0;
  for (auto* pickUp : MapPickUps(scene)) {
    std::vector<engine::Canvas*> canvases;
    pickUp->Object().GetComponentsInChildren(canvases, true);
    for (engine::Canvas* canvas : canvases) {
      if (canvas->Mode() != engine::Canvas::RenderMode::WorldSpace || !canvas->IsRootCanvas()) continue;
      if (canvas->GetComponent<Kelvane::LookAtCamera>()) continue;
      FaceCamera(canvas->Object());
      ++turned;
    }
  }
  return turned;
}

}  // namespace content
