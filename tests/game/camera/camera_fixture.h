#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "engine/camera/aim_camera.h"
#include "engine/camera/free_look_camera.h"
#include "engine/core/application.h"
#include "engine/core/event.h"
#include "engine/math/quaternion.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/camera/camera_rotator.h"
#include "game/camera/cameras_switcher.h"

namespace camera_tests {

using engine::Vector2;
using engine::Vector3;

// Stands in for the player controller: the object the rotator turns and its respawn event.
class RespawningPlayer : public engine::Component {
 public:
  engine::Event<> OnRespawn;
};

// The rotator's settings, given before its creation hook, as a scene would.
struct RotatorSettings {
  float followRotationSpeed = 35;
  float aimRotationSpeed = 50;
  float maxInputDistance = 50;
  float minVerticalAngle = -45;
  float maxVerticalAngle = 45;
  float defaultVerticalRotation = 0;
  bool hasHorizontalRecentering = false;
  float playerYaw = 0;
  // The follow camera's vertical-axis recentering settings (seconds).
  float recenteringWait = 0.5f;
  float recenteringTime = 1.0f;
};

// A level with a player, the follow and aim cameras, a switcher, and the rotator on a
// full-screen touch area of a 1000 × 500 screen. Fingers act through queued pointer events, one
// frame of 1/60 s per event.
struct CameraScene {
  static constexpr float WIDTH = 1000;
  static constexpr float HEIGHT = 500;
  static constexpr float FRAME = 1.0f / 60;
  static constexpr Vector2 CENTRE{WIDTH / 2, HEIGHT / 2};

  engine::Application app;
  engine::GameObject* playerObject = nullptr;
  RespawningPlayer* player = nullptr;
  engine::FreeLookCamera* follow = nullptr;
  engine::AimCamera* aim = nullptr;
  Kelvane::Camera::CamerasSwitcher* switcher = nullptr;
  Kelvane::Camera::CameraRotator* rotator = nullptr;

  explicit CameraScene(RotatorSettings s = {}) {
    app.GetInput().SetScreenSize({WIDTH, HEIGHT});
    app.Scenes().Register(1, "Level", [this, s](engine::Scene& scene) { Build(scene, s); });
    app.LoadSceneNow(1);
  }

  void Build(engine::Scene& scene, const RotatorSettings& s) {
    playerObject = &scene.CreateObject("Player");
    playerObject->GetTransform().SetLocalEulerAngles({0, s.playerYaw, 0});
    player = &playerObject->AddComponent<RespawningPlayer>();

    follow = &scene.CreateObject("FollowCamera").AddComponent<engine::FreeLookCamera>();
    follow->SetFollow(&playerObject->GetTransform());
    follow->YAxisRecentering().waitTime = s.recenteringWait;
    follow->YAxisRecentering().recenteringTime = s.recenteringTime;
    aim = &scene.CreateObject("AimCamera").AddComponent<engine::AimCamera>();
    aim->SetFollow(&playerObject->GetTransform());
    aim->SetPriority(20);
    aim->SetEnabled(false);

    switcher = &scene.CreateObject("CamerasSwitcher").AddComponent<Kelvane::Camera::CamerasSwitcher>();
    switcher->SetFollowCamera(follow);
    switcher->SetAimCamera(aim);

    engine::GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& view = scene.CreateObject("View", &canvas.GetTransform());
    auto& rect = view.AddComponent<engine::RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    rotator = &view.AddComponent<Kelvane::Camera::CameraRotator>();
    rotator->SetPlayer(playerObject->GetTransform(), player->OnRespawn);
    rotator->SetFollowCamera(follow);
    rotator->SetAimCamera(aim);
    rotator->SetFollowRotationSpeed(s.followRotationSpeed);
    rotator->SetAimRotationSpeed(s.aimRotationSpeed);
    rotator->SetMaxInputDistance(s.maxInputDistance);
    rotator->SetVerticalAngleBounds(s.minVerticalAngle, s.maxVerticalAngle);
    rotator->SetDefaultVerticalRotation(s.defaultVerticalRotation);
    rotator->SetHasHorizontalRecentering(s.hasHorizontalRecentering);
  }

  void Send(engine::PointerEvent::Kind kind, Vector2 at, int pointer = 1) {
    app.GetInput().Queue(engine::PointerEvent{kind, pointer, at});
    app.RunFrames(1);
  }
  void Press(Vector2 at, int pointer = 1) { Send(engine::PointerEvent::Kind::Press, at, pointer); }
  void Drag(Vector2 at, int pointer = 1) { Send(engine::PointerEvent::Kind::Drag, at, pointer); }
  void Release(Vector2 at, int pointer = 1) { Send(engine::PointerEvent::Kind::Release, at, pointer); }
  // Press at `from`, then one drag event per step, each `step` pixels further.
  Vector2 DragSteps(Vector2 from, Vector2 step, int steps) {
    Press(from);
    Vector2 at = from;
    for (int i = 0; i < steps; ++i) Drag(at += step);
    return at;
  }

  // The player's rotation is the one aim rotation gives for the rotator's angles.
  void ExpectPlayerFacing(float pitch, float yaw) const {
    const engine::Quaternion expected = engine::Quaternion::Euler(pitch, yaw, 0);
    EXPECT_NEAR(engine::Quaternion::Angle(expected, playerObject->GetTransform().Rotation()), 0, 0.1f)
        << "pitch " << pitch << " yaw " << yaw;
  }
};

}  // namespace camera_tests
