/*
 * Casts a ray through the screen centre stored by Initialize and hands back the Damageable on the
 * object it hits, with the aim mark coloured to match.
 */
#include "game/player/player_aim.h"

#include "engine/camera/camera.h"
#include "engine/physics/physics.h"
#include "engine/ui/screen.h"
#include "game/combat/damageable.h"
#include "game/player/player_aim_view.h"

namespace Kelvane::Player {

void PlayerAim::Created() { _aimView = GetComponent<PlayerAimView>(); }

void PlayerAim::Initialize(engine::Camera* mainCamera) {
  _mainCamera = mainCamera;
  // Whole-pixel halves on purpose: a width of 1081 aims at pixel 540.
  const int halfWidth = engine::Screen::Width() / 2;
  const int halfHeight = engine::Screen::Height() / 2;
  _screenCenter = {static_cast<float>(halfWidth), static_cast<float>(halfHeight), 0};
}

Damageable* PlayerAim::GetTargetInAim() {
  // Without a camera there is no ray, and the mark keeps its last colour.
  if (!_mainCamera) return nullptr;
  engine::Ray ray = _mainCamera->ScreenPointToRay(_screenCenter);
  // Black is set first, so a miss and a hit on an object without a Damageable both leave the mark
  // black.
  if (_aimView) _aimView->BlackAim();
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, engine::PhysicsWorld::INFINITE_DISTANCE, _targetLayers))
    return nullptr;
  engine::GameObject* object = hit.Object();
  Damageable* target = object ? object->GetComponent<Damageable>() : nullptr;
  if (target && _aimView) _aimView->RedAim();
  return target;
}

void PlayerAim::Show() {
  if (_aimView) _aimView->Show();
}

void PlayerAim::Hide() {
  if (_aimView) _aimView->Hide();
}

}  // namespace Kelvane::Player
