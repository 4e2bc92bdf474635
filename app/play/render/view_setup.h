#pragma once
#include "app/play/render/mat4.h"
#include "app/play/render/view_camera.h"

namespace engine {
class Camera;
}

namespace play {

// What a camera sees through: its projection and the axes camera-facing sprites need.
struct ViewSetup {
  Mat4 view, projection;
  Mat4 viewProjection;
  engine::Vector3 eye;
  engine::Vector3 right, up;

  // The camera's view onto a screen of `aspect` (width over height), as the engine projects it,
  // taken from `pose` (see ViewCamera).
  static ViewSetup Of(const engine::Camera& camera, float aspect, const ViewCamera::Pose& pose);
};

}  // namespace play
