#include "app/play/render/view_setup.h"

#include "engine/camera/camera.h"

namespace play {

ViewSetup ViewSetup::Of(const engine::Camera& camera, float aspect) {
  const engine::Transform& t = camera.GetTransform();
  ViewSetup view;
  view.projection = Mat4::Perspective(camera.FieldOfView(), aspect, camera.NearClip(), camera.FarClip());
  view.view = Mat4::View(t.Position(), t.Rotation());
  view.viewProjection = view.projection * view.view;
  view.eye = t.Position();
  view.right = t.Right();
  view.up = t.Up();
  return view;
}

}  // namespace play
