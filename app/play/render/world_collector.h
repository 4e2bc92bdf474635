#pragma once
#include "app/play/render/world_frame.h"

namespace engine {
class Application;
class Camera;
}  // namespace engine

namespace play {

// Reads what the scenes hold (renderers, scenery colliders, lines, playing effects) into a
// WorldFrame, both the active scene and the objects kept across loads.
class FighterPoses;

class WorldCollector {
 public:
  // With `poses`, the fighters' figures move as their animators say (and hits are remembered
  // there between frames); without, they stand as built.
  static WorldFrame Collect(engine::Application& app, const engine::Camera& camera, FighterPoses* poses = nullptr);
};

}  // namespace play
