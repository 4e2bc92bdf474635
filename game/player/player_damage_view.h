#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/color.h"
#include "engine/math/easing.h"
#include "engine/math/vector3.h"
#include "engine/tween/tween.h"

class PlayerHealth;

namespace engine {
class Image;
class ParticleEffect;
}  // namespace engine

namespace Kelvane::Player {

// Answers every hit the player's health takes: a screen image flashes and fades out, and a hit
// effect plays beside the player on the side the damage came from.
class PlayerDamageView : public engine::Component {
 public:
  // Scene settings. The image's colour as set here is the flash at full strength.
  void SetDamageImage(engine::Image* image);
  void SetHitEffect(engine::ParticleEffect* effect);
  // World units from the point 1 unit above the player toward the attacker.
  void SetHitEffectOffset(float offset) { _hitEffectOffset = offset; }
  // Seconds of the flash's fade-out, and its curve.
  void SetAnimDuration(float seconds) { _animDuration = seconds; }
  void SetAnimEase(engine::Ease ease) { _animEase = ease; }

 protected:
  void Created() override;
  void Enabled() override;
  void Disabled() override;

 private:
  void ShowDamage(engine::Vector3 damageDealerPosition);
  void TakeImageColor();

  engine::Handle<engine::Image> _damageImage;
  engine::Handle<engine::ParticleEffect> _hitEffect;
  float _hitEffectOffset = 0.5f;
  float _animDuration = 0.25f;
  // A hit shows at once and dies away quickly.
  engine::Ease _animEase = engine::Ease::OutQuad;

  engine::Handle<::PlayerHealth> _health;
  engine::Color _damageImageColor;
  engine::Tween _showDamageTween;
  bool _isCreated = false;
};

}  // namespace Kelvane::Player
