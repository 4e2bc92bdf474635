#include "engine/physics/character_mover.h"

// Move algorithm. After pushing the capsule out of anything it overlaps (up to four contact
// tests), a move runs three sweeps of the capsule, as walking over steps needs:
//   up:   the upward part of the move, plus the step offset when moving sideways;
//   side: the horizontal part, sliding along what it meets (up to four sweeps); walkable slopes
//         are slid along as they are, steeper surfaces as vertical walls;
//   down: the downward part, plus whatever the up sweep lifted for the step.
// Sweeps stop SKIN short of what they hit so that the next one starts outside it. A move that
// lands on a steep surface after lifting, or on something higher than the step offset above the
// feet, is redone without the step lift. The slope of a landing is that of the face under the
// contact, since the round bottom meets the edge of a step at a slant.

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/math/mathf.h"
#include "engine/physics/backend/bullet_world.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

constexpr float SKIN = 0.01f;
constexpr float EPSILON = 1e-5f;
constexpr int SLIDE_ITERATIONS = 4;
constexpr int DEPENETRATION_ITERATIONS = 4;

struct Attempt {
  Vector3 center;
  CollisionFlags flags;
  bool steepLanding = false;
};

}  // namespace

void CharacterMover::SetRadius(float radius) {
  _radius = std::fabs(radius);
  GeometryChanged();
}

void CharacterMover::SetHeight(float height) {
  _height = std::fabs(height);
  GeometryChanged();
}

void CharacterMover::SetSlopeLimit(float degrees) { _slopeLimit = std::clamp(degrees, 0.0f, 90.0f); }

void CharacterMover::DescribeSize(ColliderLocalShape& shape) const {
  shape.radius = _radius;
  shape.height = _height;
}

void CharacterMover::Enabled() {
  Collider::Enabled();
  World()->BodiesChanged(Object());
}

void CharacterMover::Disabled() {
  Collider::Disabled();
  if (World()) World()->BodiesChanged(Object());
  _velocity = Vector3::Zero();
}

void CharacterMover::SetPosition(Vector3 worldPosition) {
  GetTransform().SetPosition(worldPosition);
  if (World()) World()->SyncCollider(*this);
}

CollisionFlags CharacterMover::Move(Vector3 displacement) {
  PhysicsWorld* world = World();
  ColliderProxy* self = Proxy();
  if (!world || !self) return {};
  if (!std::isfinite(displacement.x) || !std::isfinite(displacement.y) || !std::isfinite(displacement.z)) return {};
  world->SyncForQuery();
  BulletWorld& backend = world->Backend();
  QueryFilter filter;
  filter.self = self;
  filter.ignoreTree = &GetTransform();
  filter.touchingLayer = self->layer;
  filter.layers = &world->Layers();
  const float cosSlope = std::cos(_slopeLimit * Mathf::DEG_TO_RAD);
  const Vector3 start = self->geometry.center;

  auto placeAt = [&](Vector3 c) { BulletWorld::PlaceAt(*self, c); };
  // Distance travelled before stopping SKIN short of a hit; `hit.proxy` is null when free.
  auto sweep = [&](Vector3 from, Vector3 dir, float distance, BackendHit& hit) {
    hit = BackendHit{};
    if (!backend.Sweep(*self, from, from + dir * (distance + SKIN), filter, hit)) {
      hit.proxy = nullptr;
      return distance;
    }
    return std::clamp(hit.fraction * (distance + SKIN) - SKIN, 0.0f, distance);
  };

  // A sweep starting inside a wall hits at once: first push out of whatever overlaps.
  Vector3 center = start;
  for (int i = 0; i < DEPENETRATION_ITERATIONS; ++i) {
    placeAt(center);
    Vector3 p;
    if (!backend.DeepestPenetration(*self, filter, p)) break;
    center += p + p.Normalized() * (SKIN * 0.5f);
  }

  const float vertical = displacement.y;
  const Vector3 horizontal{displacement.x, 0, displacement.z};
  const bool sideways = horizontal.SqrMagnitude() > EPSILON * EPSILON;

  auto attempt = [&](float stepOffset) {
    Attempt a;
    Vector3 p = center;
    BackendHit hit;
    const float rise = std::max(vertical, 0.0f);
    float lifted = 0;
    if (rise + stepOffset > EPSILON) {
      lifted = sweep(p, Vector3::Up(), rise + stepOffset, hit);
      p.y += lifted;
      if (hit.proxy && lifted < rise - EPSILON) a.flags.above = true;
    }
    const float stepUsed = std::max(lifted - rise, 0.0f);

    Vector3 remaining = horizontal;
    for (int i = 0; i < SLIDE_ITERATIONS; ++i) {
      const float distance = remaining.Magnitude();
      if (distance < EPSILON) break;
      const Vector3 dir = remaining / distance;
      const float travel = sweep(p, dir, distance, hit);
      p += dir * travel;
      if (!hit.proxy) break;
      const Vector3 n = hit.normal;
      if (n.y >= cosSlope) a.flags.below = true;
      else if (n.y <= -cosSlope) a.flags.above = true;
      else a.flags.sides = true;
      // Too steep to walk: slide as along a vertical wall, never upward.
      Vector3 plane = n;
      if (n.y < cosSlope) {
        const Vector3 flat{n.x, 0, n.z};
        if (flat.SqrMagnitude() > EPSILON * EPSILON) plane = flat.Normalized();
      }
      Vector3 leftover = dir * (distance - travel);
      leftover -= plane * Vector3::Dot(leftover, plane);
      // Sliding back against the wanted direction only makes corners jitter.
      if (Vector3::Dot(leftover, horizontal) <= 0) break;
      remaining = leftover;
    }

    const float down = std::max(-vertical, 0.0f) + stepUsed;
    if (down > EPSILON) {
      const float dropped = sweep(p, Vector3::Down(), down, hit);
      p.y -= dropped;
      if (hit.proxy) {
        a.flags.below = true;
        // Landing on something higher than the lift allowed means climbing a step too high.
        const float feet = center.y - self->geometry.height * 0.5f;
        if (stepUsed > 0 && hit.point.y - feet > rise + stepOffset + SKIN) a.steepLanding = true;
        // The capsule's round bottom meets a step's edge at a slant: judge the face under the contact.
        // The judgement counts only where it can redo the move: after a step lift that rose, but
        // not so far that the move is redone anyway.
        const float rose = p.y - center.y;
        if (stepOffset > 0 && !a.steepLanding && rose > EPSILON && !(rose > rise + stepOffset + SKIN)) {
          BackendHit face;
          const Vector3 at = hit.point;
          const Vector3 reach{0, 0.05f, 0};
          if (backend.Raycast(at + reach, at - reach, filter, face) &&
              BulletWorld::UnitLength(face.normal).y < cosSlope)
            a.steepLanding = true;
        }
      }
    }
    a.center = p;
    return a;
  };

  Attempt result = attempt(sideways ? _stepOffset : 0.0f);
  if (sideways && _stepOffset > 0) {
    const float rose = result.center.y - center.y;
    if ((result.steepLanding && rose > EPSILON) || rose > std::max(vertical, 0.0f) + _stepOffset + SKIN)
      result = attempt(0.0f);
  }

  const Vector3 moved = result.center - start;
  Transform& t = GetTransform();
  t.SetPosition(t.Position() + moved);
  world->SyncCollider(*this);
  _flags = result.flags;
  const float dt = App().GetTime().DeltaTime();
  _velocity = dt > 0 ? moved / dt : Vector3::Zero();
  return _flags;
}

}  // namespace engine
