#pragma once
#include "app/play/render/world_frame.h"

namespace engine {
class Application;
class Camera;
}  // namespace engine

namespace play {

// Reads what the scenes hold (renderers, scenery colliders, lines, playing effects) into a
// WorldFrame, both the active scene and the objects kept across loads.
class WorldCollector {
 public:
  static WorldFrame Collect(engine::Application& app, const engine::Camera& camera);
};

}  // namespace play
