#pragma once
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {
class Application;
class Camera;
}  // namespace engine

namespace play {

// Where the window draws the game's main camera from. The game aims and projects from its own
// camera; the picture is taken from further back along that camera's line of sight, so that the
// player stands small in it (VIEW_DEPTH deep, scaled with the player) while the aim point, on
// that line, stays at the centre of the screen. A static wall between the player and that eye
// moves the eye at once: craned up over the wall toward a place above the player (still looking
// at what the camera looks at), and where that is not enough, in along the line of sight to in
// front of the wall. Once the wall is passed the eye eases back. The game's camera, and so everything the game does, is
// left as it is: the physics world's colliders are only read.
class ViewCamera {
 public:
  // World units from the eye to the player's chest along the line of sight, for a player of
  // scale 1 on a landscape screen; a giant stands as much further off as it is larger.
  static constexpr float VIEW_DEPTH = 8.0f;
  // Never nearer the player than this, even when a wall is closer still (world units).
  static constexpr float LEAST_DEPTH = 1.6f;
  // Over a wall the eye cranes toward a place this high over the player's chest and this far
  // behind it (world units, times the player's scale).
  static constexpr float OVERHEAD_RISE = 4.0f;
  static constexpr float OVERHEAD_BACK = 1.5f;
  // A craned eye looks at the point this far along the camera's line of sight (world units).
  static constexpr float AIM_DISTANCE = 20.0f;
  // The eye keeps this far from walls (as a sphere), beyond the camera's near clip.
  static constexpr float EYE_RADIUS = 0.35f;
  // Seconds of game time in which the eye makes up about two thirds of its way back.
  static constexpr float EASE_BACK_SECONDS = 0.35f;

  // A box of static level geometry.
  struct Box {
    engine::Vector3 center;
    engine::Quaternion rotation;
    engine::Vector3 halfExtents;
  };
  // Where a picture is taken from.
  struct Pose {
    engine::Vector3 eye;
    engine::Quaternion rotation;
  };
  // How the eye stands off the camera's pulled-back place: `in` world units in along the line of
  // sight, then `crane` of the way (0 to 1) to the place over the player.
  struct Shift {
    float in = 0, crane = 0;
  };
  // The camera and player one frame sees.
  struct Shot {
    engine::Vector3 camera, forward;  // the game camera's position and line of sight
    engine::Vector3 focus, feet;      // the player's chest and feet
    float wanted = 0;                 // pull-back that puts the focus at the view's depth
    float least = 0;                  // pull-back that puts it at the least depth
    engine::Vector3 overhead;         // the place over the player a craned eye moves toward

    engine::Vector3 Eye(Shift s) const;
    bool Sees(Shift s, const std::vector<Box>& boxes, bool feetToo) const;
  };

  // The least shift (crane first, then in) that lets the eye see the player's chest and feet past
  // the boxes.
  static Shift ClearShift(const Shot& shot, const std::vector<Box>& boxes);
  // Where along the segment from `from` to `to` (a share of it, 1 when clear) it first enters a
  // box grown by `radius`; boxes around `from` do not count.
  static float FirstHit(engine::Vector3 from, engine::Vector3 to, const std::vector<Box>& boxes, float radius);
  // Whether `point` lies in a box grown by `radius`.
  static bool Inside(engine::Vector3 point, const std::vector<Box>& boxes, float radius);

  // Follows the game by one of its frames: call after every step, so that a run in fixed steps
  // draws the same picture at the same game time however often it is drawn.
  void Advance(engine::Application& app);
  // Where the picture of `camera` is taken from: its own pose unless it is the one followed.
  Pose PoseFor(const engine::Camera& camera) const;

 private:
  const engine::Camera* _camera = nullptr;  // the camera the pose was worked out for
  Pose _pose;
  Shift _shift;  // as eased
  std::vector<Box> _boxes;
};

}  // namespace play
