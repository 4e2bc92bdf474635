#include "app/play/render/view_camera.h"

#include <algorithm>
#include <cmath>

#include "content/layers.h"
#include "engine/camera/aim_camera.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"

namespace play {

namespace {

using engine::Vector3;

// The point of the player the eye keeps in sight: its chest, above its feet (times its scale).
constexpr float FOCUS_HEIGHT = 1.1f;
// Its feet, where its ring lies, just above the floor.
constexpr float FEET_HEIGHT = 0.25f;
// Landscape screens up to this narrow keep VIEW_DEPTH; narrower (tall) ones see less across at
// the same depth, so the eye stands further off, by up to MOST_TALL_DEPTH_FACTOR.
constexpr float LANDSCAPE_ASPECT = 16.0f / 9.0f;
constexpr float MOST_TALL_DEPTH_FACTOR = 2.0f;
constexpr int BISECTIONS = 10;

}  // namespace

bool ViewCamera::Inside(Vector3 point, const std::vector<Box>& boxes, float radius) {
  for (const Box& box : boxes) {
    const Vector3 o = engine::Quaternion::Inverse(box.rotation) * (point - box.center);
    if (std::abs(o.x) < box.halfExtents.x + radius && std::abs(o.y) < box.halfExtents.y + radius &&
        std::abs(o.z) < box.halfExtents.z + radius)
      return true;
  }
  return false;
}

float ViewCamera::FirstHit(Vector3 from, Vector3 to, const std::vector<Box>& boxes, float radius) {
  float first = 1;
  for (const Box& box : boxes) {
    // The slab test in the box's own frame.
    const engine::Quaternion inverse = engine::Quaternion::Inverse(box.rotation);
    const Vector3 o = inverse * (from - box.center), d = inverse * (to - from);
    const Vector3 half = box.halfExtents + Vector3::One() * radius;
    bool inside = true;
    float enter = 0, leave = 1;
    for (int axis = 0; axis < 3 && enter <= leave; ++axis) {
      inside = inside && std::abs(o[axis]) <= half[axis];
      if (std::abs(d[axis]) < 1e-9f) {
        if (std::abs(o[axis]) > half[axis]) leave = -1;
        continue;
      }
      float t0 = (-half[axis] - o[axis]) / d[axis], t1 = (half[axis] - o[axis]) / d[axis];
      if (t0 > t1) std::swap(t0, t1);
      enter = std::max(enter, t0);
      leave = std::min(leave, t1);
    }
    if (inside || enter > leave) continue;
    first = std::min(first, enter);
  }
  return first;
}

Vector3 ViewCamera::Shot::Eye(Shift s) const {
  const Vector3 onLine = camera - forward * (wanted - s.in);
  return onLine + (overhead - onLine) * s.crane;
}

bool ViewCamera::Shot::Sees(Shift s, const std::vector<Box>& boxes, bool feetToo) const {
  // Thin lines of sight to the player's chest (and feet), and room around the eye for the near clip.
  const Vector3 eye = Eye(s);
  return FirstHit(focus, eye, boxes, 0) >= 1 && (!feetToo || FirstHit(feet, eye, boxes, 0) >= 1) &&
         !Inside(eye, boxes, EYE_RADIUS);
}

ViewCamera::Shift ViewCamera::ClearShift(const Shot& shot, const std::vector<Box>& boxes) {
  // Each search keeps `clear` where the eye sees the player and `blocked` where it does not, and
  // ends as near the unshifted eye as it gets: craned over the wall toward the place above the
  // player first, else in along the line of sight to in front of the wall. The whole player
  // first; pressed against a wall, its chest at least.
  const float most = shot.wanted - shot.least;
  for (const bool feetToo : {true, false}) {
    auto sees = [&](Shift s) { return shot.Sees(s, boxes, feetToo); };
    auto search = [&](Shift clear, Shift blocked) {
      for (int i = 0; i < BISECTIONS; ++i) {
        const Shift middle{(clear.in + blocked.in) * 0.5f, (clear.crane + blocked.crane) * 0.5f};
        (sees(middle) ? clear : blocked) = middle;
      }
      return clear;
    };
    if (sees({})) return {};
    if (sees({0, 1})) return search({0, 1}, {});
    if (sees({most, 0})) return search({most, 0}, {});
  }
  return {0, 1};
}

void ViewCamera::Advance(engine::Application& app) {
  engine::Camera* camera = engine::Camera::FindMain(app);
  const auto* brain = camera ? camera->Object().GetComponent<engine::CameraBrain>() : nullptr;
  const engine::VirtualCamera* live = brain && brain->IsEnabled() ? brain->ActiveCamera() : nullptr;
  const engine::Transform* player = live ? live->Follow() : nullptr;
  const bool fresh = camera != _camera;
  _camera = camera;
  if (!camera) return;
  const engine::Transform& view = camera->GetTransform();
  _pose = {view.Position(), view.Rotation()};
  if (!player) {
    _shift = {};
    return;
  }

  _boxes.clear();
  if (const auto* physics = app.FindSystem<engine::PhysicsWorld>())
    for (const engine::Collider* collider : physics->Colliders()) {
      if (collider->IsTrigger() || !collider->IsStatic() ||
          !(engine::LayerBit(collider->Object().Layer()) & content::Layers::GROUND_MASK))
        continue;
      const engine::ColliderGeometry g = collider->WorldGeometry();
      if (g.shape == engine::ColliderShape::Box) _boxes.push_back({g.center, g.rotation, g.halfExtents});
    }

  const float scale = std::max(0.1f, player->LossyScale().y);
  const engine::Vector2 screen = app.GetInput().ScreenSize();
  const float aspect = screen.y > 0 ? screen.x / screen.y : LANDSCAPE_ASPECT;
  const float tall = std::clamp(std::sqrt(LANDSCAPE_ASPECT / aspect), 1.0f, MOST_TALL_DEPTH_FACTOR);
  Shot shot;
  shot.camera = view.Position();
  shot.forward = view.Forward();
  shot.focus = player->Position() + Vector3{0, FOCUS_HEIGHT * scale, 0};
  shot.feet = player->Position() + Vector3{0, FEET_HEIGHT * scale, 0};
  const float ahead = Vector3::Dot(shot.focus - shot.camera, shot.forward);
  shot.wanted = std::max(0.0f, VIEW_DEPTH * scale * tall - ahead);
  shot.least = std::min(shot.wanted, LEAST_DEPTH * scale - ahead);
  Vector3 level{shot.forward.x, 0, shot.forward.z};
  level = level.SqrMagnitude() > 1e-8f ? level.Normalized() : Vector3{0, 0, 1};
  shot.overhead = shot.focus + (Vector3{0, OVERHEAD_RISE, 0} - level * OVERHEAD_BACK) * scale;

  // Out of a wall's way at once, so it never hides the player; back eased, so passing one does
  // not jolt the view.
  const Shift target = ClearShift(shot, _boxes);
  const float keep = std::exp(-app.GetTime().DeltaTime() / EASE_BACK_SECONDS);
  auto ease = [&](float now, float to) { return to >= now ? to : to + (now - to) * keep; };
  Shift eased{std::min(ease(_shift.in, target.in), shot.wanted - shot.least), ease(_shift.crane, target.crane)};
  _shift = fresh || (!shot.Sees(eased, _boxes, true) && !shot.Sees(eased, _boxes, false)) ? target : eased;

  _pose.eye = shot.Eye(_shift);
  // Craned off the line of sight, the eye still looks at what the camera looks at: the aim point
  // far along it, or the player the follow camera keeps in the middle.
  if (_shift.crane > 0) {
    const bool aims = dynamic_cast<const engine::AimCamera*>(live) != nullptr;
    const engine::Transform* looked = live->LookAt() ? live->LookAt() : player;
    const Vector3 at = aims ? shot.camera + shot.forward * AIM_DISTANCE : looked->Position();
    _pose.rotation = engine::Quaternion::LookRotation(at - _pose.eye);
  }
}

ViewCamera::Pose ViewCamera::PoseFor(const engine::Camera& camera) const {
  if (&camera == _camera) return _pose;
  return {camera.GetTransform().Position(), camera.GetTransform().Rotation()};
}

}  // namespace play
