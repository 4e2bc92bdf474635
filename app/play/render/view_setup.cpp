/*
 * Combines the camera's lens settings with a separately supplied pose, so eye, rotation and sprite
 * axes follow that pose.
 */
#include "app/play/render/view_setup.h"

#include "engine/camera/camera.h"

namespace play {

ViewSetup ViewSetup::Of(const engine::Camera& camera, float aspect, const ViewCamera::Pose& pose) {
  ViewSetup view;
  view.projection = Mat4::Perspective(camera.FieldOfView(), aspect, camera.NearClip(), camera.FarClip());
  view.view = Mat4::View(pose.eye, pose.rotation);
  // Projection stands on the left, so the view matrix applies first.
  view.viewProjection = view.projection * view.view;
  view.eye = pose.eye;
  view.right = pose.rotation * engine::Vector3::Right();
  view.up = pose.rotation * engine::Vector3::Up();
  return view;
}

}  // namespace play
