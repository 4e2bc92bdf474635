/*
 * Turns each damage event of the health on the same object into a flash and a placed effect. The
 * health is looked up at creation and listened to only while this component is enabled, so
 * creation has to come first. The image rests at alpha 0 between hits, and its full colour is kept
 * aside for the next flash.
 */
#include "game/player/player_damage_view.h"

#include "engine/render/particle_effect.h"
#include "engine/ui/image.h"
#include "game/combat/player_health.h"

namespace Kelvane::Player {

void PlayerDamageView::SetDamageImage(engine::Image* image) {
  _damageImage.Reset(image);
  // Given after creation (an object built at run time): take its colour now.
  if (_isCreated) TakeImageColor();
}

void PlayerDamageView::SetHitEffect(engine::ParticleEffect* effect) { _hitEffect.Reset(effect); }

void PlayerDamageView::Created() {
  _isCreated = true;
  _health.Reset(GetComponent<::PlayerHealth>());
  TakeImageColor();
}

void PlayerDamageView::TakeImageColor() {
  engine::Image* image = _damageImage.Get();
  if (!image) return;
  // Read the colour before clearing its alpha, or the stored flash would itself be invisible.
  _damageImageColor = image->GetColor();
  image->SetColor(_damageImageColor.WithAlpha(0));
}

void PlayerDamageView::Enabled() {
  if (::PlayerHealth* health = _health.Get()) health->OnTakeDamage.Add(this, &PlayerDamageView::ShowDamage);
}

void PlayerDamageView::Disabled() {
  if (::PlayerHealth* health = _health.Get()) health->OnTakeDamage.Remove(this, &PlayerDamageView::ShowDamage);
}

void PlayerDamageView::ShowDamage(engine::Vector3 damageDealerPosition) {
  const engine::Vector3 position = GetTransform().Position();
  // Normalized() gives zero for an attacker standing on the player: the effect plays right above.
  const engine::Vector3 direction = (damageDealerPosition - position).Normalized();
  if (engine::ParticleEffect* effect = _hitEffect.Get()) {
    // With the default offset 0.5, a player at (0, 0, 0) hit from (4, 0, 0) gets the effect at
    // (0.5, 1, 0).
    effect->GetTransform().SetPosition(position + engine::Vector3::Up() + direction * _hitEffectOffset);
    effect->Play();
  }
  // A fade left from the previous hit would go on lowering the alpha of the new flash.
  _showDamageTween.Kill();
  engine::Image* image = _damageImage.Get();
  if (!image) return;
  image->SetColor(_damageImageColor);
  _showDamageTween = engine::Tween::Fade(*image, 0, _animDuration).SetEase(_animEase);
}

}  // namespace Kelvane::Player
