/*
 * Sets up the cameras around one target and connects what controls them. The main camera carries
 * the brain that blends between a follow and an aim camera. The switcher and the optional rotator
 * receive the same two pointers, so both act on one pair.
 */
#include "content/camera/camera_rig.h"

#include <vector>

#include "engine/camera/aim_camera.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/free_look_camera.h"
#include "engine/core/scene.h"
#include "game/camera/camera_rotator.h"
#include "game/camera/cameras_switcher.h"

namespace content {

namespace {

// Other cameras in the scene do not count: if none reports IsMain, a new one is created beside
// them.
engine::Camera* FindOrCreateMainCamera(engine::Scene& scene) {
  std::vector<engine::Camera*> cameras;
  scene.FindComponents<engine::Camera>(cameras, true);
  for (engine::Camera* camera : cameras)
    if (camera->IsMain()) return camera;
  return &scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
}

}  // namespace

CameraRig BuildCameraRig(engine::Scene& scene, engine::Transform* target, Kelvane::Camera::CameraRotator* rotator,
                         engine::Camera* mainCamera) {
  CameraRig rig;
  rig.mainCamera = mainCamera ? mainCamera : FindOrCreateMainCamera(scene);
  rig.brain = rig.mainCamera->GetComponent<engine::CameraBrain>();
  // A brain already on the camera is kept, and only its blend settings are overwritten.
  if (!rig.brain) rig.brain = &rig.mainCamera->Object().AddComponent<engine::CameraBrain>();
  rig.brain->SetDefaultBlendTime(CAMERA_BLEND_TIME);
  rig.brain->SetDefaultBlendStyle(engine::CameraBrain::BlendStyle::EaseInOut);

  rig.followCamera = &scene.CreateObject("PlayerFollowCamera").AddComponent<engine::FreeLookCamera>();
  rig.followCamera->SetPriority(FOLLOW_CAMERA_PRIORITY);
  rig.followCamera->SetFollow(target);
  Kelvane::Camera::CamerasSwitcher::SetDefaultOrbits(*rig.followCamera);
  // Only the rotator turns it.
  rig.followCamera->XAxis().ClearInput();
  rig.followCamera->YAxis().ClearInput();

  rig.aimCamera = &scene.CreateObject("PlayerAimCamera").AddComponent<engine::AimCamera>();
  rig.aimCamera->SetPriority(AIM_CAMERA_PRIORITY);
  rig.aimCamera->SetFollow(target);
  rig.aimCamera->SetOffset(AIM_CAMERA_OFFSET);
  // Its priority of 20 beats the follow camera's 10 once it is enabled, so it has to start off or
  // the view would open over the shoulder.
  rig.aimCamera->SetEnabled(false);

  rig.switcher = &scene.CreateObject("CamerasSwitcher").AddComponent<Kelvane::Camera::CamerasSwitcher>();
  rig.switcher->SetFollowCamera(rig.followCamera);
  rig.switcher->SetAimCamera(rig.aimCamera);

  // A caller that passes null can still hand the cameras of the returned rig to a rotator later.
  if (rotator) {
    rotator->SetFollowCamera(rig.followCamera);
    rotator->SetAimCamera(rig.aimCamera);
  }
  return rig;
}

}  // namespace content
