#pragma once
#include <gtest/gtest.h>

#include <string>

#include "content/player/costume_animator.h"
#include "engine/animation/animator.h"
#include "engine/core/application.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/physics_layers.h"
#include "engine/ui/image.h"
#include "game/player/ground_checker.h"
#include "game/player/player_animator.h"
#include "game/player/player_jump.h"
#include "game/player/player_mover.h"
#include "game/ui/image_timer_view.h"

namespace movement_test {

using engine::GameObject;
using engine::Vector3;
using Kelvane::GroundChecker;
using Kelvane::Player::PlayerAnimator;
using Kelvane::Player::PlayerJump;
using Kelvane::Player::PlayerMover;

inline constexpr int GROUND_LAYER = engine::DEFAULT_LAYER;
// The character's own capsule must not count as ground.
inline constexpr int CHARACTER_LAYER = 8;
inline constexpr float FRAME = 1.0f / 60;

// Runs the movement part of the player controller's frame step: jump or fall, gravity, ground
// check, landing flag, then the move. Records what the tests look at.
class Driver : public engine::Component {
 public:
  Vector3 direction = Vector3::Forward();
  float stick = 0;
  bool aiming = false;
  bool jumpRequested = false;
  bool moves = true;
  // Vertical velocity right after this frame's TryJump (while grounded).
  float velocityAfterTryJump = 0;

 protected:
  void FrameStep() override {
    auto* ground = GetComponent<GroundChecker>();
    auto* jump = GetComponent<PlayerJump>();
    if (ground->IsGrounded()) {
      jump->TryJump(jumpRequested);
      velocityAfterTryJump = jump->VerticalVelocity();
    } else {
      jump->FreeFall();
      jumpRequested = false;
    }
    jump->UseGravity();
    ground->CheckGround();
    if (animator) animator->IsJumpLandAnim(ground->IsGrounded());
    if (moves) GetComponent<PlayerMover>()->ProcessMove(direction, jump->GetJumpVector(), stick, aiming);
  }

 public:
  PlayerAnimator* animator = nullptr;
};

// An application with a floor (top at y = 0) and a character: capsule mover, mover, jump, ground
// check and a costume child wearing the costumes' animator, driven as the player controller does.
// Table cases build one world each.
class MovementWorld {
 public:
  engine::Scene& GetScene() { return app.ActiveScene(); }

  engine::BoxCollider& Box(const std::string& name, Vector3 center, Vector3 size, int layer = GROUND_LAYER,
                           bool trigger = false) {
    GameObject& o = GetScene().CreateObject(name);
    o.SetLayer(layer);
    o.GetTransform().SetPosition(center);
    auto& box = o.AddComponent<engine::BoxCollider>(size);
    box.SetTrigger(trigger);
    return box;
  }
  engine::BoxCollider& Floor() { return Box("Floor", {0, -0.5f, 0}, {200, 1, 200}); }

  // The character with its feet at `feet`.
  GameObject& Character(Vector3 feet) {
    GameObject& o = GetScene().CreateObject("Character");
    o.SetLayer(CHARACTER_LAYER);
    o.GetTransform().SetPosition(feet);
    characterController = &o.AddComponent<engine::CharacterMover>();
    characterController->SetCenter({0, 1, 0});
    mover = &o.AddComponent<PlayerMover>();
    jump = &o.AddComponent<PlayerJump>();
    ground = &o.AddComponent<GroundChecker>();
    ground->SetGroundLayers(engine::LayerBit(GROUND_LAYER));
    driver = &o.AddComponent<Driver>();

    GameObject& costume = GetScene().CreateObject("Costume", &o.GetTransform());
    animatorEngine = &costume.AddComponent<engine::Animator>();
    animatorEngine->SetController(content::CostumeAnimatorController());
    animator = &costume.AddComponent<PlayerAnimator>();

    GameObject& timer = GetScene().CreateObject("SpeedUpTimer");
    timerImage = &timer.AddComponent<engine::Image>();
    timerImage->SetEnabled(false);
    timerView = &timer.AddComponent<Kelvane::UI::ImageTimerView>();
    timerView->SetInvisibilityTimerImage(timerImage);
    mover->SetTimerView(timerView);

    mover->Initialize(characterController, animator);
    jump->Initialize(animator);
    driver->animator = animator;
    return o;
  }
  // A character standing on the floor at the origin, settled.
  void StandingCharacter() {
    Floor();
    Character({0, 0, 0});
    Frames(10);
  }

  Vector3 Feet() const { return characterController->GetTransform().Position(); }
  double Now() { return app.GetTime().LevelTime(); }
  void Frames(int count) { app.RunFrames(count); }
  // Runs frames until the level clock reaches `levelTime`.
  void RunUntil(double levelTime) {
    while (Now() < levelTime - 1e-6) app.RunFrames(1);
  }

  engine::Application app;
  engine::CharacterMover* characterController = nullptr;
  PlayerMover* mover = nullptr;
  PlayerJump* jump = nullptr;
  GroundChecker* ground = nullptr;
  Driver* driver = nullptr;
  engine::Animator* animatorEngine = nullptr;
  PlayerAnimator* animator = nullptr;
  engine::Image* timerImage = nullptr;
  Kelvane::UI::ImageTimerView* timerView = nullptr;
};

class MovementFixture : public ::testing::Test, public MovementWorld {};

}  // namespace movement_test
