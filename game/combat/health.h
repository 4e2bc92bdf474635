#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"

namespace Kelvane {
class CharacterInfo;
}
class HealthView;

// Hit points of anything that can be killed, its bar, and the events through which the game
// learns of hits and deaths. Alive while CurrentHealth is above 0; dead at 0 or below, and then
// every hit is ignored until Reset.
//
// A hit (TryTakeDamage) runs, in this order: the player's hit credit (only when the dealer is the
// player), the damage, and if it killed: the player's kill credit, OnLastHit(killer, victim),
// OnDead, OnDeadSendSelf.
class Health : public engine::Component {
 public:
  static constexpr float DEFAULT_START_HEALTH = 100.0f;

  ~Health() override;

  // Scene settings: the bar (required) and the hit points after Reset.
  void SetView(HealthView* view);
  HealthView* View() const { return _view.Get(); }
  void SetStartHealth(float startHealth) { _startHealth = startHealth; }
  float StartHealth() const { return _startHealth; }

  float CurrentHealth() const { return _currentHealth; }
  // The owner's identity, the victim of OnLastHit; set by Initialize.
  const Kelvane::CharacterInfo* CharacterInfo() const { return _characterInfo.Get(); }

  // Stores the owner's identity, then resets. Called once by the owner at creation.
  virtual void Initialize(const Kelvane::CharacterInfo& characterInfo);
  // The one entry point for hits.
  virtual void TryTakeDamage(const Kelvane::CharacterInfo& damageDealer, float damage);
  // While on, every hit is ignored (a match that is over); off by default.
  void SetInvulnerable(bool invulnerable) { _isInvulnerable = invulnerable; }
  bool IsInvulnerable() const { return _isInvulnerable; }
  // Full hit points and a full, shown bar.
  virtual void Reset();

  // Raised after every applied hit (PlayerHealth raises its own event instead).
  engine::Event<> OnTakeDamage;
  // Once per death.
  engine::Event<> OnDead;
  engine::Event<Health&> OnDeadSendSelf;
  // On the killing hit, before OnDead, whoever the killer is.
  engine::Event<const Kelvane::CharacterInfo&, const Kelvane::CharacterInfo&> OnLastHit;

  // Every applied hit on any health of the running application, once the hit has been handled
  // in full: the dealer, the health hit, the damage and whether the hit killed. For observers
  // that watch a whole match, such as the simulator's trace.
  static engine::Event<const Kelvane::CharacterInfo&, Health&, float, bool>& OnAnyHit();
  // The application's healths past their creation hook and not yet destroyed, in the order a
  // scene lists its components (objects in creation order, each object's components in order),
  // kept as they come and go: for observers that look over every fighter each frame.
  static const std::vector<Health*>& Registered(engine::Application& app);

 protected:
  void Created() override;
  void Destroyed() override;
  virtual void TakeDamage(float damage);
  virtual void Dead();

  void SetCurrentHealth(float currentHealth) { _currentHealth = currentHealth; }
  void StoreCharacterInfo(const Kelvane::CharacterInfo& characterInfo);

 private:
  engine::Handle<HealthView> _view;
  bool _isInvulnerable = false;
  engine::Handle<const Kelvane::CharacterInfo> _characterInfo;
  float _startHealth = DEFAULT_START_HEALTH;
  float _currentHealth = 0;
  engine::RegistryPlace<Health> _listed;
};
