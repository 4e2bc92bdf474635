#include "app/play/render/view_setup.h"

#include "engine/camera/aim_camera.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/core/game_object.h"

namespace play {

namespace {
// The shoulder (aim) camera sits close behind the player; drawn from this much further back
// along its own line of sight, the player takes a small part of the view while the aim point,
// on that line, stays at the centre of the screen. Only the picture moves: the game aims from
// its own camera.
constexpr float SHOULDER_PULL_BACK = 4.5f;
}  // namespace

float ViewSetup::PullBack(const engine::Camera& camera) {
  const auto* brain = camera.Object().GetComponent<engine::CameraBrain>();
  if (!brain || !brain->IsEnabled() || !brain->ActiveCamera()) return 0;
  const bool aiming = dynamic_cast<const engine::AimCamera*>(brain->ActiveCamera()) != nullptr;
  // Eased in step with the brain's blend, so the switch to and from the shoulder does not jump
  // (the rig's blends are between the shoulder and the follow camera).
  const float t = brain->IsBlending() ? brain->BlendProgress() : 1.0f;
  const float eased = t * t * (3 - 2 * t);
  return SHOULDER_PULL_BACK * (aiming ? eased : brain->IsBlending() ? 1 - eased : 0.0f);
}

ViewSetup ViewSetup::Of(const engine::Camera& camera, float aspect) {
  const engine::Transform& t = camera.GetTransform();
  ViewSetup view;
  const engine::Vector3 eye = t.Position() - t.Forward() * PullBack(camera);
  view.projection = Mat4::Perspective(camera.FieldOfView(), aspect, camera.NearClip(), camera.FarClip());
  view.view = Mat4::View(eye, t.Rotation());
  view.viewProjection = view.projection * view.view;
  view.eye = eye;
  view.right = t.Right();
  view.up = t.Up();
  return view;
}

}  // namespace play
