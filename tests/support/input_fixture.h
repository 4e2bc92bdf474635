#pragma once
#include <gtest/gtest.h>

#include <optional>

#include "content/camera/camera_rig.h"
#include "content/object_names.h"
#include "content/player/player_interface.h"
#include "engine/camera/camera.h"
#include "engine/core/application.h"
#include "engine/core/control_locator.h"
#include "engine/core/event.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/camera/camera_rotator.h"
#include "game/player/player_input.h"
#include "game/ui/custom_attack_button.h"
#include "game/ui/floating_joystick.h"

namespace input_tests {

using engine::PointerEvent;
using engine::Vector2;
using engine::Vector3;

// Stands in for the player controller: the object the rotator turns and its respawn event.
class RespawningPlayer : public engine::Component {
 public:
  engine::Event<> OnRespawn;
};

// A level with a main camera, a player carrying PlayerInput and the in-level interface on a
// 1920 × 1080 screen; with `withRig`, the camera rig too (its brain then places the main camera).
// Fingers act through queued pointer events, one frame per event, finding controls as the
// simulator does.
struct InputScene {
  static constexpr float WIDTH = 1920;
  static constexpr float HEIGHT = 1080;
  static constexpr int STICK_FINGER = 1;

  engine::Application app;
  engine::Camera* camera = nullptr;
  engine::GameObject* playerObject = nullptr;
  RespawningPlayer* player = nullptr;
  Kelvane::Player::PlayerInput* input = nullptr;
  content::PlayerInterface ui;
  content::CameraRig rig;
  int downs = 0, ups = 0, jumps = 0;

  explicit InputScene(bool withRig = false) {
    app.GetInput().SetScreenSize({WIDTH, HEIGHT});
    app.Scenes().Register(1, "Level", [this, withRig](engine::Scene& scene) { Build(scene, withRig); });
    app.LoadSceneNow(1);
    input->OnAttackButtonDown.AddListener([this] { ++downs; });
    input->OnAttackButtonUp.AddListener([this] { ++ups; });
    input->OnJumpButtonClicked.AddListener([this] { ++jumps; });
    app.RunFrames(1);
  }

  void Build(engine::Scene& scene, bool withRig) {
    engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.GetTransform().SetPosition({0, 2, -6});
    camera = &cameraObject.AddComponent<engine::Camera>();
    playerObject = &scene.CreateObject("Player");
    player = &playerObject->AddComponent<RespawningPlayer>();
    input = &playerObject->AddComponent<Kelvane::Player::PlayerInput>();
    ui = content::BuildPlayerInterface(scene);
    content::ConnectPlayerInput(*input, ui);
    input->Initialize(camera);
    ui.rotator->SetPlayer(playerObject->GetTransform(), player->OnRespawn);
    if (withRig) rig = content::BuildCameraRig(scene, &playerObject->GetTransform(), ui.rotator, camera);
  }

  std::optional<engine::IControlLocator::Area> Find(const char* control) const {
    const auto* locator = app.Service<engine::IControlLocator>();
    return locator ? locator->Find(control) : std::nullopt;
  }
  Vector2 Centre(const char* control) const {
    auto area = Find(control);
    EXPECT_TRUE(area.has_value()) << control << " is not on screen";
    return area ? area->centre : Vector2{};
  }

  void Send(PointerEvent::Kind kind, Vector2 at, int pointer) {
    app.GetInput().Queue(PointerEvent{kind, pointer, at});
    app.RunFrames(1);
  }
  void Press(Vector2 at, int pointer = 2) { Send(PointerEvent::Kind::Press, at, pointer); }
  void Drag(Vector2 at, int pointer = 2) { Send(PointerEvent::Kind::Drag, at, pointer); }
  void Release(Vector2 at, int pointer = 2) { Send(PointerEvent::Kind::Release, at, pointer); }
  void Tap(Vector2 at, int pointer = 2) {
    Press(at, pointer);
    Release(at, pointer);
  }

  // Holds the stick at (h, v) as the simulator's finger does: a press at the touch area's centre,
  // then a drag by the axes times half the stick's size.
  void Stick(float h, float v) {
    auto area = Find(content::ObjectNames::JOYSTICK);
    ASSERT_TRUE(area.has_value());
    if (!_stickCentre) {
      _stickCentre = area->centre;
      Press(*_stickCentre, STICK_FINGER);
    }
    Drag(*_stickCentre + Vector2{h * area->size.x * 0.5f, v * area->size.y * 0.5f}, STICK_FINGER);
  }
  void LiftStick() {
    if (_stickCentre) Release(*_stickCentre, STICK_FINGER);
    _stickCentre.reset();
  }

 private:
  std::optional<Vector2> _stickCentre;
};

inline void ExpectVector(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace input_tests
