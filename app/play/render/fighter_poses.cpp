#include "app/play/render/fighter_poses.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "game/combat/health.h"

namespace play {

namespace {

using engine::Quaternion;
using engine::Vector3;

constexpr float PI = 3.14159265f;
// A death tips the body over in this share of the dead clip, falling faster as it goes.
constexpr float FALL_SHARE = 0.3f;

bool Has(std::string_view name, std::string_view word) { return name.find(word) != std::string_view::npos; }
float Fraction(float t) { return t - std::floor(t); }

}  // namespace

bool FighterPoses::IsFighter(const engine::Animator& animator) {
  const engine::AnimatorController* controller = animator.Controller();
  return controller && (controller->Name() == COSTUME || controller->Name() == ENEMY);
}

FighterPose FighterPoses::PoseOf(const engine::GameObject& figure, const engine::Animator& animator, double now) {
  FighterPose pose;
  const engine::AnimatorStateInfo base = animator.GetCurrentStateInfo(0);
  const std::string_view state = base.name;
  float pitch = 0, roll = 0, yaw = 0, lift = 0, squash = 1, arms = 0;
  const bool costume = animator.Controller() && animator.Controller()->Name() == COSTUME;
  const bool armed = costume && animator.GetInteger("locomotionType") >= 0;
  if (armed) arms = 70;  // a weapon held out in front
  if (Has(state, "Walk") || Has(state, "Run")) {
    const bool run = Has(state, "Run");
    // One clip is two steps: the body bobs twice, the arms swing once each way.
    const float phase = Fraction(base.normalizedTime) * 2 * PI;
    lift = std::abs(std::sin(phase)) * (run ? 0.12f : 0.06f);
    pitch = run ? 12.0f : 5.0f;
    roll = std::sin(phase) * 3.0f;
    const float swing = std::sin(phase) * (run ? 40.0f : 25.0f);
    pose.leftArm = swing;
    pose.rightArm = -swing;
  } else if (state == "Jump Start") {
    squash = 0.85f + 0.15f * std::clamp(base.normalizedTime, 0.0f, 1.0f);
  } else if (state == "Free Fall") {
    squash = 1.06f;
    arms = std::max(arms, 120.0f);
  } else if (state == "Jump Land") {
    squash = 0.88f + 0.12f * std::clamp(base.normalizedTime, 0.0f, 1.0f);
  } else if (state == "Unarmed Attack") {
    // The blow lands at 0.4 of the clip: wind up, strike, come back.
    const float t = std::clamp(base.normalizedTime, 0.0f, 1.0f);
    const float strike = t < 0.4f ? t / 0.4f : 1 - (t - 0.4f) / 0.6f;
    pose.rightArm = 100 * strike;
    yaw = -20 * strike;
    pitch = 8 * strike;
  } else if (state == "Dead") {
    const float t = std::clamp(base.normalizedTime / FALL_SHARE, 0.0f, 1.0f);
    pitch = -90 * t * t;  // backwards, as if knocked over
    lift = 0.4f * t * t;  // lying on its back, not half in the floor
    pose.lying = t >= 1;
    arms = 0;
  }
  if (state == "Take Damage") pose.flash = 1 - std::clamp(base.normalizedTime, 0.0f, 1.0f);
  if (costume && animator.LayerCount() > 1 && !Has(state, "Dead")) {
    const engine::AnimatorStateInfo shooting = animator.GetCurrentStateInfo(1);
    if (Has(shooting.name, "Shoot")) {
      // A kick back on each shot, fading over the clip.
      const float kick = 1 - std::clamp(shooting.normalizedTime, 0.0f, 1.0f);
      pitch -= 6 * kick;
      arms = std::max(arms, 80.0f + 10 * kick);
    }
  }
  pose.leftArm += arms;
  pose.rightArm += arms;

  // A hit: the health dropped since the last frame.
  Memory& memory = _memory[&figure];
  const auto* health = figure.GetComponentInParent<Health>();
  if (health) {
    if (memory.seen && health->CurrentHealth() < memory.health) memory.hitAt = now;
    memory.health = health->CurrentHealth();
  }
  memory.seen = true;
  if (memory.hitAt >= 0 && now - memory.hitAt < FLASH_SECONDS)
    pose.flash = std::max(pose.flash, 1 - static_cast<float>((now - memory.hitAt) / FLASH_SECONDS));

  const engine::Transform& t = figure.GetTransform();
  const Vector3 feet = t.Position();
  const Quaternion turn = t.Rotation();
  const Quaternion local = Quaternion::Euler(pitch, yaw, roll);
  pose.body = Mat4::Translation(feet + Vector3{0, lift, 0}) * Mat4::Rotation(turn * local * Quaternion::Inverse(turn)) *
              Mat4::Rotation(turn) * Mat4::Scale({1 / std::sqrt(squash), squash, 1 / std::sqrt(squash)}) *
              Mat4::Rotation(Quaternion::Inverse(turn)) * Mat4::Translation(-feet);
  return pose;
}

void FighterPoses::EndFrame() {
  for (auto it = _memory.begin(); it != _memory.end();) {
    if (!it->second.seen) it = _memory.erase(it);
    else (it++)->second.seen = false;
  }
}

}  // namespace play
