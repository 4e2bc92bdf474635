#include "app/sim/autopilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/sim/trace.h"
#include "content/camera/camera_rig.h"
#include "content/scenes/scene_list.h"
#include "engine/camera/camera.h"
#include "engine/core/application.h"
#include "game/combat/character_info.h"
#include "game/combat/health.h"
#include "game/match/flag.h"
#include "game/player/player.h"
#include "game/player/player_attacker.h"
#include "game/ui/level_selection_button.h"
#include "game/weapons/pickupable_weapon.h"
#include "game/weapons/weapon.h"

namespace sim {

namespace {
constexpr FingerDriver::Hand HAND = FingerDriver::Hand::Autopilot;
constexpr const char* ATTACK = "Attack";
}  // namespace

engine::GameObject* Autopilot::FindObject(const std::string& name) const {
  if (engine::GameObject* o = _app.ActiveScene().Find(name, false)) return o;
  return _app.PersistentScene().Find(name, false);
}

bool Autopilot::Goto(const std::string& objectName, float arriveDistance) {
  if (!FindObject(objectName)) return false;
  _target = objectName;
  _arriveDistance = arriveDistance;
  _startedAt = _app.GetTime().GameTime();
  return true;
}

void Autopilot::AimAt(const std::string& objectName) {
  _aiming = true;
  _aimName = objectName;
}

void Autopilot::StopAiming() {
  _aiming = false;
  _fingers.LiftView();
}

Kelvane::Player::Player* Autopilot::FindPlayer() const {
  // A scene has one player: the one found last stands while it is alive, active and in this scene.
  if (auto* player = _player.Get();
      player && &player->Object().GetScene() == &_app.ActiveScene() && player->Object().ActiveInHierarchy())
    return player;
  auto* player = _app.ActiveScene().FindComponent<Kelvane::Player::Player>();
  _player.Reset(player);
  return player;
}

engine::GameObject* Autopilot::AimTarget() const {
  if (!_aimName.empty()) return FindObject(_aimName);
  auto* player = FindPlayer();
  if (!player) return nullptr;
  std::vector<Health*>& healths = _healths;
  healths.clear();
  _app.ActiveScene().FindComponents<Health>(healths);
  engine::GameObject* best = nullptr;
  float bestDistance = 0;
  for (Health* h : healths) {
    if (h->CurrentHealth() <= 0 || &h->Object() == &player->Object()) continue;
    const Kelvane::CharacterInfo* info = h->CharacterInfo();
    if (info && info->IsMain()) continue;
    float d = engine::Vector3::Distance(h->GetTransform().Position(), player->GetTransform().Position());
    if (!best || d < bestDistance) {
      best = &h->Object();
      bestDistance = d;
    }
  }
  return best;
}

// Drags the view so the player's heading and pitch close on the target. The view turns by the
// drag in pixels times a factor that grows with the drag up to 50 pixels, times the rotation
// speed and the frame time; the autopilot inverts that to pick this frame's drag.
void Autopilot::StepAim() {
  auto* player = FindPlayer();
  engine::GameObject* target = AimTarget();
  if (!player || !target || player->IsDead()) {
    _fingers.LiftView();
    return;
  }
  engine::Transform& body = player->GetTransform();
  // The aim camera looks along the player's heading from over its shoulder.
  const engine::Vector3 offset = content::AIM_CAMERA_OFFSET;
  engine::Vector3 eye = body.Position() + engine::Vector3{0, offset.y, 0};
  engine::Vector3 aimPoint = target->GetTransform().Position() + engine::Vector3{0, 1.1f, 0};
  engine::Vector3 to = aimPoint - eye;
  const float flat = std::sqrt(to.x * to.x + to.z * to.z);
  if (flat < 0.5f) {
    _fingers.LiftView();
    return;
  }
  // Turn a little further so the ray, which runs `offset.x` to the right of the player, crosses the target.
  const float side = std::atan2(offset.x, flat - offset.z);
  const float wantYaw = (std::atan2(to.x, to.z) - side) * engine::Mathf::RAD_TO_DEG;
  const float wantPitch = -std::atan2(to.y, flat) * engine::Mathf::RAD_TO_DEG;
  engine::Vector3 euler = body.EulerAngles();
  const float yawError = engine::Mathf::DeltaAngle(euler.y, wantYaw);
  const float pitchError = engine::Mathf::DeltaAngle(euler.x, wantPitch);
  const float perPixel = 50.0f * _app.GetTime().DeltaTime();  // degrees per pixel at full factor
  auto pixelsFor = [perPixel](float degrees) {
    const float want = std::min(std::fabs(degrees), 12.0f);
    if (want < 0.05f || perPixel <= 0) return 0.0f;
    const float full = want / perPixel;
    const float pixels = full >= 50.0f ? full : std::sqrt(50.0f * want / perPixel);
    return std::copysign(pixels, degrees);
  };
  // Dragging right turns right; dragging up looks up (a smaller pitch).
  _fingers.MoveView(pixelsFor(yawError), -pixelsFor(pitchError));
}

void Autopilot::Play(int level) {
  _playLevel = level;
  _nextDecision = 0;
  _trace.Write("autopilot_plan", {{"level", level}});
}

void Autopilot::GoToMenu() {
  _playLevel = content::MAIN_MENU_SCENE;
  _nextDecision = 0;
  _trace.Write("autopilot_plan", {{"level", "menu"}});
}

void Autopilot::LetGo() {
  if (_target) {
    _trace.Write("goto_abandoned", {{"object", *_target}, {"reason", "leaving the level"}});
    _target.reset();
  }
  _fingers.Stick(0, 0, HAND);
  StopAiming();
  HoldAttack(false);
}

bool Autopilot::TryTap(const char* control, const char* why) {
  try {
    _fingers.Tap(control, HAND);
  } catch (const ControlError&) {
    return false;
  }
  _trace.Write("autopilot_tap", {{"control", control}, {"why", why}});
  return true;
}

// Not yet in the planned scene: in the menu tap the level's button once it is on screen; in a
// level go back to the menu as a person does.
void Autopilot::Navigate(int scene) {
  if (scene == content::MAIN_MENU_SCENE) {
    static const char* BUTTONS[] = {"", "ArenaButton", "DeathmatchButton", "TimerButton"};
    if (_playLevel >= 1 && _playLevel <= 3) TryTap(BUTTONS[_playLevel], "level");
    return;
  }
  LetGo();
  // The in-match button hides when the timed level ends; the big board's pops in instead.
  if (!TryTap("MainMenuButton", "menu")) TryTap("BigBoardMenuButton", "menu");
}

bool Autopilot::TryGoto(const char* objectName, float distance) {
  if (_target && *_target == objectName) return true;
  return Goto(objectName, distance);
}

void Autopilot::HoldAttack(bool hold) {
  if (hold == _fingers.IsPressed(ATTACK, HAND)) return;
  try {
    // While the script holds the button, pressing it is a no-op: the script's finger stays.
    if (hold) _fingers.Press(ATTACK, HAND);
    else _fingers.Release(ATTACK, HAND);
  } catch (const ControlError&) {
    // The attack button is off screen (no weapon in hand): there is nothing to hold.
  }
}

engine::GameObject* Autopilot::NearestFreeWeapon() const {
  auto* player = FindPlayer();
  if (!player) return nullptr;
  std::vector<Kelvane::Weapons::PickupableWeapon*> pickUps;
  _app.ActiveScene().FindComponents(pickUps);
  engine::GameObject* best = nullptr;
  float bestDistance = 0;
  for (auto* p : pickUps) {
    if (!p->IsFreeReward() || p->IsPickedUp()) continue;
    // A pick-up is a fighter's weapon model unless it stands on its own at the top of the tree.
    engine::GameObject& root = p->GetTransform().Root().Object();
    if (root.GetComponent<Kelvane::Player::Player>() || &root != &p->Object()) continue;
    float d = engine::Vector3::Distance(root.GetTransform().Position(), player->GetTransform().Position());
    if (!best || d < bestDistance) {
      best = &root;
      bestDistance = d;
    }
  }
  return best;
}

engine::GameObject* Autopilot::FlagToTake() const {
  std::vector<Kelvane::Flag*> flags;
  _app.ActiveScene().FindComponents(flags);
  auto* player = FindPlayer();
  engine::GameObject* best = nullptr;
  float bestDistance = 0;
  for (auto* f : flags) {
    if (f->CurrentFlagColor() == Kelvane::FlagColor::Yellow) continue;
    float d = player ? engine::Vector3::Distance(f->GetTransform().Position(), player->GetTransform().Position()) : 0;
    if (!best || d < bestDistance) {
      best = &f->Object();
      bestDistance = d;
    }
  }
  return best;
}

// What a person would do next, looked at twice a second.
void Autopilot::Decide() {
  const int scene = _app.Scenes().ActiveSceneIndex();
  if (scene != _sceneSeen) {
    // A finger held in the scene that went away is lifted.
    if (_sceneSeen >= 0 && _fingers.IsPressed(ATTACK, HAND)) _fingers.Release(ATTACK, HAND);
    _sceneSeen = scene;
    _dressed = false;
    _gatesLeft = {"Gate_AddClones", "Gate_Drones", "Gate_SpeedUp"};
  }
  // Level N is the scene of build index N.
  if (scene != _playLevel) {
    Navigate(scene);
    return;
  }
  auto* player = FindPlayer();
  if (!player) return;
  if (player->IsDead()) {
    HoldAttack(false);
    return;
  }
  // A walk under way is finished first (the costume zone, a pick-up, a gate, a flag).
  if (_target) return;
  auto* attacker = player->GetComponent<Kelvane::Player::PlayerAttacker>();
  const bool armed = attacker && (attacker->IsHasWeapon() || attacker->IsUnarmed());
  if (!_dressed) {
    _dressed = true;
    if (TryGoto("CostumeZone_Ninja", 0.5f)) return;
  }
  if (!armed) {
    StopAiming();
    HoldAttack(false);
    if (engine::GameObject* pickUp = NearestFreeWeapon()) TryGoto(pickUp->Name().c_str(), 0.4f);
    return;
  }
  while (!_gatesLeft.empty() && !FindObject(_gatesLeft.front())) _gatesLeft.erase(_gatesLeft.begin());
  if (!_gatesLeft.empty()) {
    std::string gate = _gatesLeft.front();
    _gatesLeft.erase(_gatesLeft.begin());
    if (TryGoto(gate.c_str(), 0.3f)) return;
  }
  if (engine::GameObject* flag = FlagToTake()) TryGoto(flag->Name().c_str(), 2.0f);
  if (!_aiming) AimAt("");
  HoldAttack(true);
  // Close in on the nearest fighter when nothing else calls.
  if (!_target)
    if (engine::GameObject* enemy = AimTarget())
      if (engine::Vector3::Distance(enemy->GetTransform().Position(), player->GetTransform().Position()) > 14)
        Goto(enemy->Name(), 10.0f);
}

void Autopilot::StepPlay() {
  const double now = _app.GetTime().UnscaledTime();
  if (now < _nextDecision) return;
  _nextDecision = now + 0.5;
  Decide();
}

// Trace lines when the script takes a control from the autopilot's reach and gives it back.
void Autopilot::NoteScriptHands() {
  std::vector<std::string> held = _fingers.HeldByScript();
  if (held == _scriptHeld) return;
  if (IsPlaying() || _target || _aiming) {
    for (const auto& c : held)
      if (std::find(_scriptHeld.begin(), _scriptHeld.end(), c) == _scriptHeld.end())
        _trace.Write("autopilot_yield", {{"control", c}});
    for (const auto& c : _scriptHeld)
      if (std::find(held.begin(), held.end(), c) == held.end()) _trace.Write("autopilot_resume", {{"control", c}});
  }
  _scriptHeld = std::move(held);
}

void Autopilot::Step() {
  NoteScriptHands();
  if (_playLevel >= 0) StepPlay();
  if (_aiming) StepAim();
  if (!_target) return;
  auto* player = FindPlayer();
  engine::GameObject* target = FindObject(*_target);
  engine::Camera* camera = engine::Camera::FindMain(_app);
  if (!player || !target || !camera) {
    _trace.Write("goto_abandoned", {{"object", *_target}, {"reason", !target ? "object gone" : "no player"}});
    _fingers.Stick(0, 0, HAND);
    _target.reset();
    return;
  }
  engine::Vector3 to = target->GetTransform().Position() - player->GetTransform().Position();
  to.y = 0;
  const float distance = to.Magnitude();
  if (distance <= _arriveDistance) {
    _fingers.Stick(0, 0, HAND);
    _trace.Write("goto_reached", {{"object", *_target},
                                  {"distance", std::round(static_cast<double>(distance) * 100) / 100},
                                  {"seconds", std::round((_app.GetTime().GameTime() - _startedAt) * 100) / 100}});
    _target.reset();
    return;
  }
  if (player->IsDead()) {
    _fingers.Stick(0, 0, HAND);
    return;
  }
  // The stick is read relative to the camera: up is the camera's horizontal heading.
  engine::Vector3 forward = camera->GetTransform().Forward();
  forward.y = 0;
  forward = forward.Normalized();
  engine::Vector3 right = engine::Vector3::Cross(engine::Vector3::Up(), forward);
  engine::Vector3 dir = to / distance;
  float h = engine::Vector3::Dot(dir, right), v = engine::Vector3::Dot(dir, forward);
  // Ease off close to the target so the player does not overshoot it.
  float strength = std::min(1.0f, 0.35f + distance / 3.0f);
  _fingers.Stick(h * strength, v * strength, HAND);
}

}  // namespace sim
