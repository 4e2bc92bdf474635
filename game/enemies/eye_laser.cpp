/*
 * Redraws a beam each frame by casting a ray forward and stretching a line to whatever it strikes,
 * or to full reach on a miss. The hit effect moves to the beam's end and plays or stops with the
 * result. The measured length is stored as texture tiling, which the next frame applies before it
 * measures again. Without a line renderer the raycast and the effects still run.
 */
#include "game/enemies/eye_laser.h"

#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_effect.h"

namespace Kelvane {

void EyeLaser::SetHitEffect(engine::ParticleEffect* effect) { _hitEffect.Reset(effect); }

void EyeLaser::SetFlashEffect(engine::ParticleEffect* effect) { _flashEffect.Reset(effect); }

void EyeLaser::BeforeFirstFrame() {
  _laser.Reset(GetComponent<engine::LineRenderer>());
  // FrameStep writes points 0 and 1, so the line needs at least two.
  if (engine::LineRenderer* laser = _laser.Get(); laser && laser->PositionCount() < 2) laser->SetPositionCount(2);
}

void EyeLaser::ApplyTiling() {
  engine::LineRenderer* laser = _laser.Get();
  if (!laser) return;
  if (engine::Material* material = laser->GetMaterial()) {
    // Only x and z follow the beam's length; y and w keep their initial 1, so the tiling across
    // the beam does not change.
    material->SetTextureScale(MAIN_TEXT, {_length.x, _length.y});
    material->SetTextureScale(TEXTURE_NOISE, {_length.z, _length.w});
  }
}

void EyeLaser::FrameStep() {
  ApplyTiling();
  engine::LineRenderer* laser = _laser.Get();
  engine::ParticleEffect* hitEffect = _hitEffect.Get();
  const engine::Transform& self = GetTransform();
  const engine::Vector3 origin = self.Position();
  const engine::Vector3 forward = self.Forward();
  if (laser) laser->SetPosition(0, origin);

  float beamLength;
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(origin, forward, hit, _maxLength, _collisionLayers)) {
    if (laser) laser->SetPosition(1, hit.point);
    if (hitEffect) {
      engine::Transform& effect = hitEffect->GetTransform();
      effect.SetPosition(hit.point + hit.normal * _hitOffset);
      // The point looked at lies one unit out along the normal, so the effect faces away from the
      // surface while _hitOffset is below 1: at 0.1 it looks outward at a point 0.9 units ahead.
      if (_isUseLaserRotation) effect.SetRotation(self.Rotation());
      else effect.LookAt(hit.point + hit.normal);
    }
    if (engine::ParticleEffect* flash = _flashEffect.Get()) flash->Play();
    if (hitEffect) hitEffect->Play();
    beamLength = engine::Vector3::Distance(origin, hit.point);
  } else {
    const engine::Vector3 end = origin + forward * _maxLength;
    if (laser) laser->SetPosition(1, end);
    if (hitEffect) {
      hitEffect->GetTransform().SetPosition(end);
      hitEffect->Stop();
    }
    beamLength = engine::Vector3::Distance(origin, end);
  }
  // A beam of 12 units at 0.5 tiles per unit gives 6 tiles.
  _length.x = _mainTextureLength * beamLength;
  _length.z = _noiseTextureLength * beamLength;

  // Switched on once in the beam's life; whoever switches it off later keeps it off.
  if (laser && !laser->IsEnabled() && !_laserSaver) {
    _laserSaver = true;
    laser->SetEnabled(true);
  }
}

}  // namespace Kelvane
