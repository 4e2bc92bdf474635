/*
 * Waits for a level timer to end and then freezes the fight: it makes the scene's Health
 * components invulnerable and disables five kinds of component. Enabling and disabling this
 * component adds and removes the timer handler, and SetTimer moves the handler from one timer to
 * another. A registry in the application's state lists each instance from Created to Destroyed,
 * whether or not it is enabled.
 */
#include "content/match/match_end.h"

#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/combat/health.h"
#include "game/core/level_timer.h"
#include "game/drones/player_drones_controller.h"
#include "game/enemies/enemy_attacker.h"
#include "game/player/fake/fake_player.h"
#include "game/player/player_attacker.h"
#include "game/services/player_ad_manager.h"

namespace content {

namespace {
// The search finishes before the first SetEnabled call, so code that runs on disabling can't
// disturb it.
template <class T>
void DisableAll(engine::Scene& scene) {
  std::vector<T*> found;
  scene.FindComponents(found, true);
  for (T* c : found) c->SetEnabled(false);
}

using MatchEndRegistry = engine::ComponentRegistry<MatchEnd>;
}  // namespace

const std::vector<MatchEnd*>& MatchEnd::Registered(engine::Application& app) {
  return app.State<MatchEndRegistry>().Items();
}

void MatchEnd::Created() { _listed.Join(App().State<MatchEndRegistry>(), *this); }

void MatchEnd::Destroyed() { _listed.Leave(); }

// While disabled this just stores the timer, and Enabled subscribes later. A null timer leaves
// nothing subscribed.
void MatchEnd::SetTimer(Kelvane::Core::LevelTimer* timer) {
  const bool listening = IsActiveAndEnabled();
  Unsubscribe();
  _timer.Reset(timer);
  if (listening) Subscribe();
}

void MatchEnd::Enabled() { Subscribe(); }

void MatchEnd::Disabled() { Unsubscribe(); }

void MatchEnd::Subscribe() {
  if (Kelvane::Core::LevelTimer* timer = _timer.Get()) {
    timer->OnTimerEnd.Add(this, &MatchEnd::EndMatch);
    // Keeps the timer that really received the handler, so Unsubscribe removes it from that one
    // and not from whatever _timer holds by then.
    _subscribedTimer = _timer;
  }
}

void MatchEnd::Unsubscribe() {
  if (Kelvane::Core::LevelTimer* timer = _subscribedTimer.Get()) timer->OnTimerEnd.Remove(this, &MatchEnd::EndMatch);
  _subscribedTimer.Reset();
}

void MatchEnd::EndMatch() {
  _isOver = true;
  engine::Scene& scene = Object().GetScene();
  // Dead fighters too: they come back after their respawn delay, and stay unhurt then.
  std::vector<Health*> healths;
  scene.FindComponents(healths, true);
  for (Health* health : healths) health->SetInvulnerable(true);
  DisableAll<Kelvane::Player::Fake::FakePlayer>(scene);
  DisableAll<Kelvane::Player::PlayerAttacker>(scene);
  DisableAll<Kelvane::Drones::PlayerDronesController>(scene);
  DisableAll<Kelvane::Enemies::EnemyAttacker>(scene);
  DisableAll<Kelvane::Player::PlayerAdManager>(scene);
}

}  // namespace content
