#include "app/sim/autopilot.h"

#include <cmath>

#include "app/sim/trace.h"
#include "engine/camera/camera.h"
#include "engine/core/application.h"
#include "game/player/player.h"

namespace sim {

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

void Autopilot::Cancel() {
  if (!_target) return;
  _trace.Write("goto_cancelled", {{"object", *_target}});
  _target.reset();
}

void Autopilot::Step() {
  if (!_target) return;
  auto* player = _app.ActiveScene().FindComponent<Kelvane::Player::Player>();
  engine::GameObject* target = FindObject(*_target);
  engine::Camera* camera = engine::Camera::FindMain(_app);
  if (!player || !target || !camera) {
    _trace.Write("goto_abandoned", {{"object", *_target}, {"reason", !target ? "object gone" : "no player"}});
    _fingers.Stick(0, 0);
    _target.reset();
    return;
  }
  engine::Vector3 to = target->GetTransform().Position() - player->GetTransform().Position();
  to.y = 0;
  const float distance = to.Magnitude();
  if (distance <= _arriveDistance) {
    _fingers.Stick(0, 0);
    _trace.Write("goto_reached", {{"object", *_target},
                                  {"distance", std::round(static_cast<double>(distance) * 100) / 100},
                                  {"seconds", std::round((_app.GetTime().GameTime() - _startedAt) * 100) / 100}});
    _target.reset();
    return;
  }
  if (player->IsDead()) {
    _fingers.Stick(0, 0);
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
  _fingers.Stick(h * strength, v * strength);
}

}  // namespace sim
