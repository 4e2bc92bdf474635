#include "game/combat/health.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "game/combat/character_info.h"
#include "game/combat/health_view.h"
#include "game/combat/kill_credit.h"

namespace {
struct HealthReports {
  engine::Event<const Kelvane::CharacterInfo&, Health&, float, bool> onAnyHit;
};

struct HealthRegistry {
  std::vector<Health*> healths;
};

// A scene lists objects by creation serial, then each object's components in attachment order
// (component serials grow with it).
bool ListedBefore(const Health* a, const Health* b) {
  const uint64_t oa = a->Object().CreationSerial(), ob = b->Object().CreationSerial();
  return oa != ob ? oa < ob : a->CreationSerial() < b->CreationSerial();
}
}  // namespace

engine::Event<const Kelvane::CharacterInfo&, Health&, float, bool>& Health::OnAnyHit() {
  return engine::Application::Current().State<HealthReports>().onAnyHit;
}

const std::vector<Health*>& Health::Registered(engine::Application& app) { return app.State<HealthRegistry>().healths; }

void Health::Created() {
  std::vector<Health*>& healths = App().State<HealthRegistry>().healths;
  healths.insert(std::upper_bound(healths.begin(), healths.end(), this, ListedBefore), this);
  _registered = true;
}

void Health::Destroyed() {
  if (!_registered) return;
  _registered = false;
  std::erase(App().State<HealthRegistry>().healths, this);
}

// A health freed without its destroyed hook (its scene torn down directly) leaves the list too.
Health::~Health() {
  if (_registered) std::erase(App().State<HealthRegistry>().healths, this);
}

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
  if (byPlayer) Kelvane::KillCredit::CreditHit(GetTransform().Position(), damage);
  TakeDamage(damage);
  if (_currentHealth > 0) {
    OnAnyHit().Raise(damageDealer, *this, damage, false);
    return;
  }
  if (byPlayer) Kelvane::KillCredit::CreditKill(GetTransform().Position());
  // A health whose owner never introduced itself reports no kill: there is no victim to name.
  if (const Kelvane::CharacterInfo* victim = _characterInfo.Get()) OnLastHit.Raise(damageDealer, *victim);
  Dead();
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
