/*
 * Applies hits to a hit-point count and reports the outcome to the bar, the events and the
 * player's credit. TryTakeDamage filters the hit, then calls the virtual TakeDamage and, when
 * nothing is left, the virtual Dead, so a subclass can change those steps but not their order. The
 * count starts at 0, so hits are ignored until it is first filled, normally by Reset. The any-hit
 * event and the registry of healths live in the application's State.
 */
#include "game/combat/health.h"

#include <cmath>

#include "engine/core/application.h"
#include "engine/core/component_registry.h"
#include "game/combat/character_info.h"
#include "game/combat/health_view.h"
#include "game/combat/kill_credit.h"

namespace {
struct HealthReports {
  engine::Event<const Kelvane::CharacterInfo&, Health&, float, bool> onAnyHit;
};

using HealthRegistry = engine::ComponentRegistry<Health>;
}  // namespace

engine::Event<const Kelvane::CharacterInfo&, Health&, float, bool>& Health::OnAnyHit() {
  return engine::Application::Current().State<HealthReports>().onAnyHit;
}

const std::vector<Health*>& Health::Registered(engine::Application& app) { return app.State<HealthRegistry>().Items(); }

void Health::Created() { _listed.Join(App().State<HealthRegistry>(), *this); }

void Health::Destroyed() { _listed.Leave(); }

Health::~Health() = default;

void Health::SetView(HealthView* view) { _view.Reset(view); }

void Health::StoreCharacterInfo(const Kelvane::CharacterInfo& characterInfo) { _characterInfo.Reset(&characterInfo); }

void Health::Initialize(const Kelvane::CharacterInfo& characterInfo) {
  StoreCharacterInfo(characterInfo);
  Reset();
}

void Health::TryTakeDamage(const Kelvane::CharacterInfo& damageDealer, float damage) {
  // A hit of no number would leave a health that is neither alive nor dead: it is no hit.
  if (!(_currentHealth > 0) || std::isnan(damage) || _isInvulnerable) return;
  const bool byPlayer = damageDealer.IsMain();
  // Credits the full damage, even beyond what is left: a hit of 30 on a health of 10 credits 30.
  if (byPlayer) Kelvane::KillCredit::CreditHit(GetTransform().Position(), damage);
  TakeDamage(damage);
  // From 100, a hit of 40 leaves 60 and ends here; a hit of 100 leaves 0 and goes on to the death
  // steps.
  if (_currentHealth > 0) {
    OnAnyHit().Raise(damageDealer, *this, damage, false);
    return;
  }
  if (byPlayer) Kelvane::KillCredit::CreditKill(GetTransform().Position());
  // A health whose owner never introduced itself reports no kill: there is no victim to name.
  if (const Kelvane::CharacterInfo* victim = _characterInfo.Get()) OnLastHit.Raise(damageDealer, *victim);
  Dead();
  // The flag tells of the kill, because an OnDead subscriber may already have called Reset and
  // CurrentHealth can be above 0 again.
  OnAnyHit().Raise(damageDealer, *this, damage, true);
}

void Health::TakeDamage(float damage) {
  _currentHealth -= damage;
  if (HealthView* view = _view.Get()) view->UpdateView(_currentHealth);
  OnTakeDamage.Raise();
}

void Health::Dead() {
  if (HealthView* view = _view.Get()) view->Hide();
  OnDead.Raise();
  OnDeadSendSelf.Raise(*this);
}

void Health::Reset() {
  _currentHealth = _startHealth;
  if (HealthView* view = _view.Get()) view->Initialize(_startHealth);
}
