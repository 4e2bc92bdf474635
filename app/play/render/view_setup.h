#pragma once
#include "app/play/render/mat4.h"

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

  // The camera's view onto a screen of `aspect` (width over height), as the engine projects it.
  static ViewSetup Of(const engine::Camera& camera, float aspect);
  // How far behind the camera the picture is drawn from (world units): the shoulder view is
  // drawn from further back than the game's camera stands.
  static float PullBack(const engine::Camera& camera);
};

}  // namespace play
