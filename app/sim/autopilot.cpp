#include "app/sim/autopilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/sim/trace.h"
#include "app/sim/trace_events.h"
#include "content/camera/camera_rig.h"
#include "content/flags/flags.h"
#include "content/levels/levels.h"
#include "content/levels/scene_list.h"
#include "content/match/match_end.h"
#include "content/object_names.h"
#include "content/weapons/bomb_pick_up.h"
#include "engine/camera/camera.h"
#include "engine/core/application.h"
#include "engine/navigation/nav_mesh.h"
#include "game/combat/character_info.h"
#include "game/combat/health.h"
#include "game/enemies/enemies_holder.h"
#include "game/match/flag.h"
#include "game/player/player.h"
#include "game/player/player_attacker.h"
#include "game/ui/level_selection_button.h"
#include "game/weapons/bomb.h"
#include "game/weapons/pickupable_weapon.h"
#include "game/weapons/weapon.h"

namespace sim {

namespace {

// Active in the scene being played: what a walk of that scene's objects would meet.
bool InPlay(const engine::Component& c, const engine::Scene& scene) {
  return &c.Object().GetScene() == &scene && c.Object().ActiveInHierarchy();
}
constexpr FingerDriver::Hand HAND = FingerDriver::Hand::Autopilot;
constexpr const char* ATTACK = content::ObjectNames::ATTACK;
// How far from the player and its object a walk looks for the mesh (world units).
constexpr float PATH_SEARCH = 3.0f;
// A corner of the way counts as passed this close (world units, on the ground plane).
constexpr float CORNER_REACHED = 0.6f;
// Close in on the nearest fighter when it is farther than this, to this distance (world units).
constexpr float CHASE_FROM = 14.0f;
constexpr float CHASE_TO = 10.0f;
// Seconds on the bomb: the stay it asks for, and a little more.
constexpr double BOMB_STAY = 5.5;
// The bomb is worth an advertisement when this many opponents are alive.
constexpr int BOMB_WORTH = 3;
// Choosing a flag, an opponent in its zone weighs as much as this much more way (world units).
constexpr float FLAG_OPPONENT_COST = 30.0f;
// Seconds between two looks at the game.
constexpr double DECISION_SECONDS = 0.5;

float FlatDistance(engine::Vector3 a, engine::Vector3 b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}
}  // namespace

engine::GameObject* Autopilot::FindObject(std::string_view name) const {
  if (engine::GameObject* o = _app.ActiveScene().Find(name, false)) return o;
  return _app.PersistentScene().Find(name, false);
}

engine::GameObject* Autopilot::FindTarget() {
  const engine::Scene& scene = _app.ActiveScene();
  const auto& slots = scene.Objects().Slots();
  if (_named.scene != &scene || _named.name != *_target || _named.renames != _app.Renames()) {
    _named.scene = &scene;
    _named.name = *_target;
    _named.renames = _app.Renames();
    _named.lastSerial = 0;
    _named.objects.clear();
  }
  // A scene keeps its objects in creation order: those made since the last look are at the end.
  // Empty slots are objects taken out of the scene.
  size_t first = slots.size();
  while (first > 0 && (!slots[first - 1] || slots[first - 1]->CreationSerial() > _named.lastSerial)) --first;
  for (size_t i = first; i < slots.size(); ++i)
    if (slots[i] && slots[i]->Name() == _named.name) _named.objects.emplace_back(slots[i].get());
  for (size_t i = slots.size(); i > first; --i)
    if (slots[i - 1]) {
      _named.lastSerial = std::max(_named.lastSerial, slots[i - 1]->CreationSerial());
      break;
    }
  // As Scene::Find: the first of them alive, not being destroyed, active, and still in this scene.
  for (const auto& handle : _named.objects)
    if (engine::GameObject* o = handle.Get();
        o && &o->GetScene() == &scene && !o->IsDestroyPending() && o->ActiveInHierarchy())
      return o;
  return _app.PersistentScene().Find(*_target, false);
}

bool Autopilot::Goto(std::string_view objectName, float arriveDistance) {
  if (!FindObject(objectName)) return false;
  // Through the kept buffer: a walk starts now and then all through a run.
  _targetSpare.assign(objectName);
  _target = std::move(_targetSpare);
  _arriveDistance = arriveDistance;
  _startedAt = _app.GetTime().GameTime();
  _path.clear();
  _plannedAt = -REPLAN_SECONDS;
  _stuckReplans = 0;
  _progressSince = _startedAt;
  if (auto* player = FindPlayer()) _progressFrom = player->GetTransform().Position();
  return true;
}

bool Autopilot::IsAvoided(std::string_view name) const {
  const double now = _app.GetTime().GameTime();
  for (const auto& [object, until] : _avoid)
    if (object == name && now < until) return true;
  return false;
}

void Autopilot::EndWalk(const char* event, const char* reason) {
  if (!_target) return;
  if (reason) _trace.Write(event, {{"object", *_target}, {"reason", reason}});
  _fingers.Stick(0, 0, HAND);
  _targetSpare = std::move(*_target);
  _target.reset();
  _path.clear();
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

template <class T, class R>
T* Autopilot::FindOne(engine::Handle<T>& remembered, const std::vector<R*>& registered) const {
  const engine::Scene& scene = _app.ActiveScene();
  if (T* t = remembered.Get(); t && InPlay(*t, scene)) return t;
  // A registry lists its scene's components in the scene's order: its first fit is the one a
  // walk of the scene's objects would find.
  T* found = nullptr;
  for (R* r : registered) {
    if (!InPlay(*r, scene)) continue;
    if ((found = engine::ComponentCast::To<T>(r))) break;
  }
  remembered.Reset(found);
  return found;
}

engine::GameObject* Autopilot::AimTarget() const {
  if (!_aimName.empty()) return FindObject(_aimName);
  auto* player = FindPlayer();
  if (!player) return nullptr;
  // The registered healths of this scene are the scene's own healths, in the order it lists them,
  // without a walk over all of its objects. Only those of active objects count.
  const engine::Scene& scene = _app.ActiveScene();
  engine::GameObject* best = nullptr;
  float bestDistance = 0;
  for (Health* h : Health::Registered(_app)) {
    if (&h->Object().GetScene() != &scene) continue;
    if (h->CurrentHealth() <= 0 || &h->Object() == &player->Object() || !h->Object().ActiveInHierarchy()) continue;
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
  _trace.Write(TraceEvent::AUTOPILOT_PLAN, {{"level", level}});
}

void Autopilot::GoToMenu() {
  _playLevel = content::MAIN_MENU_SCENE;
  _nextDecision = 0;
  _trace.Write(TraceEvent::AUTOPILOT_PLAN, {{"level", "menu"}});
}

void Autopilot::LetGo() {
  EndWalk(TraceEvent::GOTO_ABANDONED, "leaving the level");
  _fingers.Stick(0, 0, HAND);
  StopAiming();
  HoldAttack(false);
}

bool Autopilot::TryTap(const char* control, const char* why) {
  try {
    _fingers.Tap(control, HAND);
  } catch (const ControlError&) { return false; }
  _trace.Write(TraceEvent::AUTOPILOT_TAP, {{"control", control}, {"why", why}});
  return true;
}

// Not yet in the planned scene: in the menu tap the level's button once it is on screen; in a
// level go back to the menu as a person does.
void Autopilot::Navigate(int scene) {
  if (scene == content::MAIN_MENU_SCENE) {
    if (const content::Level* level = content::FindLevel(_playLevel)) TryTap(level->button.c_str(), "level");
    return;
  }
  LetGo();
  // The in-match button hides when the timed level ends; the big board's pops in instead.
  if (!TryTap(content::ObjectNames::MAIN_MENU_BUTTON, "menu"))
    TryTap(content::ObjectNames::BIG_BOARD_MENU_BUTTON, "menu");
}

bool Autopilot::TryGoto(const char* objectName, float distance) {
  if (_target && *_target == objectName) return true;
  // Already there (waiting on a stay): nothing to walk.
  auto* player = FindPlayer();
  engine::GameObject* object = FindObject(objectName);
  if (player && object &&
      FlatDistance(object->GetTransform().Position(), player->GetTransform().Position()) <= distance)
    return true;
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
  // The registry lists the scene's pick-ups in its order, as a walk of its objects would.
  const engine::Scene& scene = _app.ActiveScene();
  engine::GameObject* best = nullptr;
  float bestDistance = 0;
  for (auto* p : Kelvane::Weapons::PickupableWeapon::Registered(_app)) {
    if (!InPlay(*p, scene)) continue;
    if (!p->IsFreeReward() || p->IsPickedUp()) continue;
    // A pick-up is a fighter's weapon model unless it stands on its own at the top of the tree.
    engine::GameObject& root = p->GetTransform().Root().Object();
    if (root.GetComponent<Kelvane::Player::Player>() || &root != &p->Object() || IsAvoided(root.Name())) continue;
    float d = engine::Vector3::Distance(root.GetTransform().Position(), player->GetTransform().Position());
    if (!best || d < bestDistance) {
      best = &root;
      bestDistance = d;
    }
  }
  return best;
}

// The flag worth taking: not the team's own, with the fewest opponents in its zone, then the nearest.
engine::GameObject* Autopilot::FlagToTake() const {
  const engine::Scene& scene = _app.ActiveScene();
  auto* player = FindPlayer();
  engine::GameObject* best = nullptr;
  float bestScore = 0;
  for (auto* f : Kelvane::Flag::Registered(_app)) {
    if (!InPlay(*f, scene)) continue;
    if (f->CurrentFlagColor() == Kelvane::FlagColor::Yellow || IsAvoided(f->Object().Name())) continue;
    const int yellow = Kelvane::Flag::TeamSlot(Kelvane::FlagColor::Yellow);
    int opponents = 0;
    for (int slot = 0; slot < Kelvane::Flag::TEAM_COUNT; ++slot)
      if (slot != yellow) opponents += f->AlliesInZone(slot);
    const float d = player ? FlatDistance(f->GetTransform().Position(), player->GetTransform().Position()) : 0;
    const float score = d + FLAG_OPPONENT_COST * static_cast<float>(opponents);
    if (!best || score < bestScore) {
      best = &f->Object();
      bestScore = score;
    }
  }
  return best;
}

bool Autopilot::InFlagZone(const engine::GameObject& flag) const {
  auto* player = FindPlayer();
  if (!player) return false;
  const engine::Vector3 p = player->GetTransform().Position(), f = flag.GetTransform().Position();
  // Well inside the zone, so a step aside while fighting does not leave it.
  const float inside = content::FLAG_ZONE_SIZE.x * 0.5f - 1.5f;
  return std::fabs(p.x - f.x) < inside && std::fabs(p.z - f.z) < inside;
}

// The bomb, once a level, while enough opponents are alive for its advertisement to pay.
bool Autopilot::TryTakeBomb() {
  if (_bombTried) return false;
  auto* bomb = FindOne(_bomb, Kelvane::Weapons::PickupableWeapon::Registered(_app));
  if (!bomb || bomb->IsPickedUp() || !bomb->EnemiesHolder() || IsAvoided(bomb->Object().Name())) return false;
  if (bomb->EnemiesHolder()->LivesEnemiesCount() < BOMB_WORTH) return false;
  _bombTried = true;
  if (!TryGoto(bomb->Object().Name().c_str(), 0.3f)) return false;
  _holdUntil = _app.GetTime().GameTime() + BOMB_STAY;
  return true;
}

// What a person would do next, looked at twice a second.
void Autopilot::Decide() {
  const int scene = _app.Scenes().ActiveSceneIndex();
  if (scene != _sceneSeen) {
    // A finger held in the scene that went away is lifted.
    if (_sceneSeen >= 0 && _fingers.IsPressed(ATTACK, HAND)) _fingers.Release(ATTACK, HAND);
    _sceneSeen = scene;
    _dressed = false;
    _bombTried = false;
    _holdUntil = 0;
    _avoid.clear();
    // Every gate of the level once, in the table's order.
    _gatesLeft.clear();
    if (const content::Level* level = content::FindLevel(scene))
      for (const content::PlacedGate& gate : level->gates) _gatesLeft.emplace_back(gate.settings.name);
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
  // Time is up: nothing is left to do but read the board.
  if (auto* end = FindOne(_matchEnd, content::MatchEnd::Registered(_app)); end && end->IsOver()) {
    EndWalk(TraceEvent::GOTO_ABANDONED, "match over");
    _fingers.Stick(0, 0, HAND);
    StopAiming();
    HoldAttack(false);
    return;
  }
  auto* attacker = player->GetComponent<Kelvane::Player::PlayerAttacker>();
  const bool armed = attacker && (attacker->IsHasWeapon() || attacker->IsUnarmed());
  // Shoot whoever is near while walking, once there is something to shoot with.
  if (armed) {
    if (!_aiming) AimAt("");
    HoldAttack(true);
  }
  // A walk under way is finished first (the costume zone, a pick-up, a gate, a flag), and a stay.
  if (_target || _app.GetTime().GameTime() < _holdUntil) return;
  if (!_dressed) {
    _dressed = true;
    if (TryGoto("CostumeZone_Ninja", 0.5f)) return;
  }
  // The flags are looked over only when it comes to them (a walk to a gate or the bomb goes first).
  if (!armed) {
    StopAiming();
    HoldAttack(false);
    // Standing in a flag's zone counts even bare-handed: the weapon can wait for the flag.
    if (engine::GameObject* flag = FlagToTake(); flag && InFlagZone(*flag)) return;
    if (engine::GameObject* pickUp = NearestFreeWeapon()) TryGoto(pickUp->Name().c_str(), 0.4f);
    return;
  }
  while (!_gatesLeft.empty() && (!FindObject(_gatesLeft.front()) || IsAvoided(_gatesLeft.front())))
    _gatesLeft.erase(_gatesLeft.begin());
  if (!_gatesLeft.empty()) {
    std::string gate = std::move(_gatesLeft.front());
    _gatesLeft.erase(_gatesLeft.begin());
    if (TryGoto(gate.c_str(), 0.3f)) return;
  }
  if (TryTakeBomb()) return;
  // Hold a flag's zone until the flag is the team's, fighting whoever comes.
  if (engine::GameObject* flag = FlagToTake()) {
    if (!InFlagZone(*flag)) TryGoto(flag->Name().c_str(), 1.0f);
    return;
  }
  // Close in on the nearest fighter when nothing else calls.
  if (engine::GameObject* enemy = AimTarget())
    if (engine::Vector3::Distance(enemy->GetTransform().Position(), player->GetTransform().Position()) > CHASE_FROM &&
        !IsAvoided(enemy->Name()))
      Goto(enemy->Name(), CHASE_TO);
}

void Autopilot::StepPlay() {
  const double now = _app.GetTime().UnscaledTime();
  if (now < _nextDecision) return;
  _nextDecision = now + DECISION_SECONDS;
  Decide();
}

// Trace lines when the script takes a control from the autopilot's reach and gives it back.
void Autopilot::NoteScriptHands() {
  std::vector<std::string> held = _fingers.HeldByScript();
  if (held == _scriptHeld) return;
  if (IsPlaying() || _target || _aiming) {
    for (const auto& c : held)
      if (std::find(_scriptHeld.begin(), _scriptHeld.end(), c) == _scriptHeld.end())
        _trace.Write(TraceEvent::AUTOPILOT_YIELD, {{"control", c}});
    for (const auto& c : _scriptHeld)
      if (std::find(held.begin(), held.end(), c) == held.end())
        _trace.Write(TraceEvent::AUTOPILOT_RESUME, {{"control", c}});
  }
  _scriptHeld = std::move(held);
}

void Autopilot::Step() {
  NoteScriptHands();
  if (_playLevel >= 0) StepPlay();
  if (_aiming) StepAim();
  if (_target) StepWalk();
}

void Autopilot::Plan(engine::Vector3 from, engine::Vector3 to) {
  // Off the mesh (or without one) the way is the straight line: no corners.
  if (!engine::NavMesh::CalculatePath(from, to, PATH_SEARCH, _path)) _path.clear();
  _corner = 1;
  _plannedAt = _app.GetTime().GameTime();
  _plannedTo = to;
}

// One frame of the walk under way: arrival, headway, the next corner of the way, the stick.
void Autopilot::StepWalk() {
  auto* player = FindPlayer();
  engine::GameObject* target = FindTarget();
  engine::Camera* camera = engine::Camera::FindMain(_app);
  if (!player || !target || !camera) {
    EndWalk(TraceEvent::GOTO_ABANDONED, !target ? "object gone" : "no player");
    return;
  }
  const engine::Vector3 at = player->GetTransform().Position();
  const engine::Vector3 goal = target->GetTransform().Position();
  const float distance = FlatDistance(goal, at);
  const double now = _app.GetTime().GameTime();
  if (distance <= _arriveDistance) {
    _trace.Write(TraceEvent::GOTO_REACHED, {{"object", *_target},
                                            {"distance", std::round(static_cast<double>(distance) * 100) / 100},
                                            {"seconds", std::round((now - _startedAt) * 100) / 100}});
    EndWalk(TraceEvent::GOTO_REACHED, nullptr);
    return;
  }
  const bool scriptSteers = _fingers.HoldsStick(FingerDriver::Hand::Script);
  if (player->IsDead() || scriptSteers) {
    // Headway is measured only while the autopilot itself walks.
    _progressFrom = at;
    _progressSince = now;
    if (player->IsDead()) _fingers.Stick(0, 0, HAND);
    return;
  }
  if (now - _progressSince >= STUCK_SECONDS) {
    const bool stuck = FlatDistance(at, _progressFrom) < STUCK_DISTANCE;
    _progressFrom = at;
    _progressSince = now;
    if (stuck) {
      if (_stuckReplans >= STUCK_REPLANS) {
        _avoid.emplace_back(*_target, now + AVOID_SECONDS);
        EndWalk(TraceEvent::GOTO_ABANDONED, "stuck");
        return;
      }
      ++_stuckReplans;
      _plannedAt = -REPLAN_SECONDS;
    }
  }
  if (now - _plannedAt >= REPLAN_SECONDS || FlatDistance(goal, _plannedTo) > REPLAN_MOVE) Plan(at, goal);
  // Make for the next corner not yet passed; past the last one, for the object itself (the mesh
  // keeps clear of walls, the object may stand closer to one).
  while (_corner < _path.size() && FlatDistance(_path[_corner], at) < CORNER_REACHED) ++_corner;
  const engine::Vector3 toward = _corner + 1 < _path.size() ? _path[_corner] : goal;
  engine::Vector3 to = toward - at;
  to.y = 0;
  const float leg = to.Magnitude();
  if (leg < 1e-4f) return;
  // The stick is read relative to the camera: up is the camera's horizontal heading.
  engine::Vector3 forward = camera->GetTransform().Forward();
  forward.y = 0;
  forward = forward.Normalized();
  engine::Vector3 right = engine::Vector3::Cross(engine::Vector3::Up(), forward);
  engine::Vector3 dir = to / leg;
  float h = engine::Vector3::Dot(dir, right), v = engine::Vector3::Dot(dir, forward);
  // Ease off close to the object so the player does not overshoot it.
  float strength = std::min(1.0f, 0.35f + distance / 3.0f);
  _fingers.Stick(h * strength, v * strength, HAND);
}

}  // namespace sim
